// CInputHandler: the keystroke pipeline. Each key press either joins the word
// being composed (its language code is appended and the whole word reconverted
// to glyph codes) or ends it. The new glyph word is compared with the one shown,
// so the caller learns how many characters before the caret to delete and what
// to type in their place.
#pragma once

#include <vector>

#include "common/smart_string.h"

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
  int GetGlyphWordSize() const { return fcWord_.GetLength(); }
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
  void GetDiffChars(const CSmartString& newFc);
  int KC2LC(int vk, int keyFlags, int shift, CSmartString& out);
  void LC2FC(const CSmartString& text, CSmartString& out);

  EngineBinding& binding_;
  int lastKeyboard_ = 1;
  CSmartString lastFont_;
  int lastLanguage_ = 1;
  int ctrlDown_ = 0;
  int shiftDown_ = 0;
  int menuActive_ = 0;
  int vk_ = 0;
  int keyFlags_ = 0;
  CSmartString lcWord_;
  CSmartString fcWord_;
  int toDelete_ = 0;
  CSmartString displayText_;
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
};
