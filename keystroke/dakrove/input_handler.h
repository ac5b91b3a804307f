// CInputHandler: the keystroke pipeline. Each key press either joins the word
// being composed (its language code is appended and the word reconverted to
// glyph codes) or ends it. The new glyph word is compared with the one shown,
// so the caller learns how many characters before the caret to delete and what
// to type in their place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/smart_string.h"

class CAppLSM;

class EngineBinding;
class ILogMessage;

class CInputHandler {
 public:
  // The room for the language codes of one key. A keyboard gives at most nine
  // codes per stroke (one entry of its layout), so the repeat count passed on is
  // cut to what this room holds, whatever count the key message carries.
  static constexpr int kKeyOutputSize = 128;
  static constexpr int kMaxCodesPerStroke = 9;
  static constexpr unsigned kMaxRepeat = (kKeyOutputSize - 1) / kMaxCodesPerStroke;

  explicit CInputHandler(EngineBinding& binding);

  int ConvertKeystroke(int vk, int keyFlags);
  int ClearBuffers();
  int GetGlyphWordSize() const { return static_cast<int>(fcWord_.size()); }
  int GetGlyphWord(char* buffer, int* count);
  int GetFontcodeBuffer(char* buffer, int size);
  // Sets the logger when none is set yet; returns the one in use.
  ILogMessage* SetLogger(ILogMessage* logger);
  bool HasLogger() const { return logger_ != nullptr; }
  // Lets the logger go when it is this one (its giver withdrew it).
  void DropLogger(ILogMessage* logger) {
    if (logger_ == logger) logger_ = nullptr;
  }

  static int IsValidKey(int vk);

 private:
  void SetParams(int vk, int keyFlags);
  int IsKeyProcessable();
  int IsInputValid();
  int HasVokStateChanged();
  void HandleBackSpace();
  // The word's glyph codes after a change to its end: fcWord_ from `kept` on
  // is to become `tail`.
  void GetDiffChars(size_t kept, const std::string& tail);
  int KC2LC(int vk, int keyFlags, int shift, CSmartString& out);
  void LC2FC(const std::string& text, std::string& out);
  // Converts the word again after a key: from the first unit of its script
  // text that the key's change can reach, where the last conversion was
  // walked unit by unit; else whole. Sets `kept` (the glyph codes kept) and
  // `tail` (the codes from there on).
  void Redraw(size_t& kept, std::string& tail);
  // A keyboard of rules: the word's script text (scriptWord_) converted again
  // from its last cut on. False when the rules convert nothing.
  bool ConvertByRules(CAppLSM* manager, int language, int keyboard);
  // The rules' script text of lcWord_'s codes from `from` to `to`.
  const std::string& Rules(CAppLSM* manager, int language, int keyboard, size_t from, size_t to, std::string& out);

  EngineBinding& binding_;
  int lastKeyboard_ = 1;
  CSmartString lastFont_;
  int lastLanguage_ = 1;
  int ctrlDown_ = 0;
  int shiftDown_ = 0;
  int menuActive_ = 0;
  int vk_ = 0;
  int keyFlags_ = 0;
  // The word's codes grow a key at a time: strings that grow by doubling, so
  // that a long word costs its length, not its length squared.
  std::string lcWord_;
  std::string fcWord_;
  int toDelete_ = 0;
  std::string displayText_;
  ILogMessage* logger_ = nullptr;
  int extraDeletes_ = 0;
  CSmartString keyCodes_;  // the language codes of the current key
  // How many codes each key of the word appended, in order: Backspace takes
  // back the last key whole, so that the word is again exactly what it was
  // before that key (a key of several codes, the virama with RA say, would
  // otherwise leave a code that shows nothing and changes the next letter).
  std::vector<int> keyCodeCounts_;
  // Conversion buffers, kept so that a keystroke seldom allocates.
  std::vector<char> scriptBuffer_;
  std::vector<char> fontBuffer_;
  // The last conversion of the word, where it was walked unit by unit (the
  // keyboard's codes are the script's own): how many codes of lcWord_ each
  // unit took and how many glyph codes it drew, in order (four bytes a unit,
  // its place the sum of those before it); walkedCodes_ and walkedGlyphs_
  // are the sums of all. sameAsWalked_: how many of lcWord_'s first codes
  // are still those the walk went over. A unit's codes depend on its own
  // codes and the few after it that the script's codec reads, so a key that
  // changes the word's end redraws only the units that reach it: the word is
  // not redrawn whole at every key, and a long word costs its length.
  struct UnitSpan {
    uint16_t codes;
    uint16_t glyphs;
  };
  std::vector<UnitSpan> units_;
  size_t walkedCodes_ = 0;
  size_t walkedGlyphs_ = 0;
  size_t sameAsWalked_ = 0;
  bool walked_ = false;
  // A keyboard whose codes are turned into the script's by rules: the
  // word's script text, and cuts in the word, places where its codes part
  // into two whose conversions joined are the conversion of the whole (the
  // rules' keys and moves do not reach across). A cut stands while the codes
  // around it still convert so: a key converts the codes from the last cut
  // on, and a little before it to check the cut, not the whole word. Cuts
  // are made as the word grows, a window of codes apart, where the codes
  // before leave nothing open that later codes could still move (the rules
  // keep a moving sign that has nowhere to go yet behind an INV).
  struct Cut {
    size_t codes;   // of lcWord_ before it
    size_t script;  // of scriptWord_ before it
  };
  static constexpr size_t kRuleWindow = 64;
  std::string scriptWord_;
  std::vector<Cut> cuts_;
  std::string ruleText_, ruleOut_, ruleTail_, ruleWider_, ruleBefore_;
};
