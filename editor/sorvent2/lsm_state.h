// CLSMState: one editor's choices per language (the keyboard) and per script
// (display font name and size), seeded from the script engine's manager and
// changed through the control's properties. It owns its states and borrows
// the manager.
//
// Lookup by id remembers the state found last; an id without a state answers
// the first state (the font of a script the manager never enumerated is the
// first script's); while there is no state at all, gets answer 0 or "" and
// sets do nothing.
#pragma once

#include <memory>
#include <vector>

#include "common/smart_string.h"

class CAppLSM;

class CLSMLangState {
 public:
  explicit CLSMLangState(int id) : id_(id) {}
  virtual ~CLSMLangState() = default;
  virtual void Release() {}
  // The keyboard is the manager's id of the language's default keyboard.
  virtual int Init(CAppLSM* manager);

  int id_;
  int keyboard_ = 0;
};

class CLSMScriptState {
 public:
  explicit CLSMScriptState(int id) : id_(id) {}
  virtual ~CLSMScriptState() = default;
  // The manager's default display font and size of the script.
  virtual int Init(CAppLSM* manager);
  virtual void Release() {}

  int id_;
  CSmartString font_;
  float size_ = 0;
};

class CLSMState {
 public:
  explicit CLSMState(CAppLSM* manager) : manager_(manager) {}
  CLSMState(const CLSMState&) = delete;
  CLSMState& operator=(const CLSMState&) = delete;
  virtual ~CLSMState();

  virtual std::unique_ptr<CLSMLangState> CreateLanguageState(int id);
  virtual std::unique_ptr<CLSMScriptState> CreateScriptState(int id);

  // A state for every language and script the manager enumerates that has
  // none yet.
  void Init();
  int GetLanguageKeyboard(int language);
  // Kept only when the manager calls the keyboard valid for the language.
  void SetLanguageKeyboard(int language, int keyboard);
  const char* GetScriptFont(int script);
  float GetScriptFontSize(int script);
  // Kept only when given and the manager counts it a font of the script.
  void SetScriptFont(int script, const char* font);
  void SetScriptFontSize(int script, float size);
  CAppLSM* Manager() const { return manager_; }

 private:
  CLSMLangState* FindLanguage(int id);
  CLSMScriptState* FindScript(int id);

  CAppLSM* manager_;
  std::vector<std::unique_ptr<CLSMLangState>> languages_;
  size_t lastLanguage_ = 0;
  std::vector<std::unique_ptr<CLSMScriptState>> scripts_;
  size_t lastScript_ = 0;
};
