// What Dakrove keeps between calls besides the word being composed: the
// current language, keyboard and font (per process, or shared by every process
// that loads Dakrove), and its binding to the language and script manager vok.
#pragma once

#include "engine/app_lsm.h"
#include "platform/api.h"
#include "platform/shared_section.h"

class ILogMessage;

// The display font's name holds at most 127 characters and its terminator.
constexpr int kFontNameSize = 128;

struct EngineSettings {
  int language;
  int keyboard;
  char font[kFontNameSize];
};

// The settings every process starts with, shared and own alike.
constexpr EngineSettings kInitialSettings = {1, 1, "HINtarv0"};

// The name of the shared section of the settings.
constexpr const char kSharedSettingsName[] = "dakrovsh";

struct EngineState {
  int perProcess = 0;  // 0: the shared settings; nonzero: the process's own
  EngineSettings own = kInitialSettings;
};

class EngineBinding {
 public:
  EngineBinding();
  ~EngineBinding();
  EngineBinding(const EngineBinding&) = delete;
  EngineBinding& operator=(const EngineBinding&) = delete;

  // The current settings, shared or own as the state says.
  int GetLanguage();
  void SetLanguageId(int id);
  int GetKeyboard();
  void SetKeyboardId(int id);
  // Valid until the next GetFont.
  const char* GetFont();
  void SetFontName(const char* name);

  // While one lives, every read of the settings answers the values read when it
  // was made: one keystroke is converted with one keyboard, language and font,
  // whatever another process writes meanwhile.
  class KeyScope {
   public:
    explicit KeyScope(EngineBinding& binding) : binding_(binding) {
      binding_.key_ = binding_.Read();
      ++binding_.keyDepth_;
    }
    ~KeyScope() { --binding_.keyDepth_; }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

   private:
    EngineBinding& binding_;
  };
  int SetState(int value);

  int LoadILComp();
  int UninitDakrove();
  CAppLSM* Manager() { return bound_ ? manager_ : nullptr; }
  // The logger vok is bound with from now on. vok's manager, and the scripts
  // and languages it made, keep the logger they were made with: when that one
  // is withdrawn (null), a bound manager is made again without it.
  void SetLogger(ILogMessage* logger);

  int SetLanguage(const char* name);
  int SetKeyboardType(const char* name);
  int SetFont(const char* name);
  int GetAllLanguages(char* buffer, int size, int* needed);
  int GetKeyboards(const char* language, char* buffer, int size, int* needed);
  int GetLanguageIdOf(const char* name);
  static int IsSupportedLanguage(int id);

  // True once, when the settings called shared are this process's alone:
  // their section could not be opened at all (something that is no file at
  // its name), or could not be mapped again after its file was cut, or its
  // file deleted or replaced could not be followed.
  bool SharedSettingsLost();
  // True once after the shared settings followed their file to a new one
  // (deleted and made again, or replaced by another process's).
  bool SharedSettingsFollowed();

  // Loads the current language into the manager when it is not loaded yet:
  // vok answers a language it has not loaded with the one used last.
  int EnsureLanguageLoaded();

 private:
  EngineSettings& Current() { return state_.perProcess ? state_.own : shared_.Use(); }
  // After a write of the current settings: shared ones are kept with their
  // file, which a cut then cannot take.
  void Stored();
  // A copy of the current settings (see the definition).
  EngineSettings Read();

  HMODULE module_ = nullptr;
  CAppLSM* manager_ = nullptr;
  int bound_ = 0;
  EngineState state_;
  ILogMessage* logger_ = nullptr;
  // When the machine root cannot hold the section, Dakrove works on with
  // settings that stay in this process.
  platform::SectionHolder<EngineSettings> shared_{kSharedSettingsName, kInitialSettings};
  EngineSettings key_ = kInitialSettings;   // the settings of the keystroke in progress
  int keyDepth_ = 0;
  EngineSettings fontRead_ = kInitialSettings;  // holds the name GetFont answers
};
