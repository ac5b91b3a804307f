// What the keys type on the suite's shipped keyboards: keys typed through the
// staged keystroke engine, which gives the text in the HINtarv0 display code,
// and the US characters of the platform's key table.
#pragma once

#include <string>

namespace enginekeys {

class EngineKeyboard {
 public:
  EngineKeyboard() = default;
  ~EngineKeyboard();
  EngineKeyboard(const EngineKeyboard&) = delete;
  EngineKeyboard& operator=(const EngineKeyboard&) = delete;

  // Binds the engine of the staged suite folder ("…/stage/suite") with the
  // Hindi keyboard of that name ("Inscript", "Typewriter"); false with a message.
  bool Open(const std::string& suite_folder, const std::string& keyboard, std::string* error);

  // The HINtarv0 text that the keys (characters as printed on the US keyboard)
  // type from an empty word; "" when the engine takes none of them.
  std::string Type(const std::string& keys);

 private:
  void* module_ = nullptr;
  struct Procs;
  Procs* procs_ = nullptr;
};

// The character that a key types on the US keyboard, by scan code, unshifted
// or with Shift; 0 when it types none.
char UsCharacter(int scan, bool shift);

}  // namespace enginekeys
