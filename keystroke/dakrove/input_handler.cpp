#include "input_handler.h"

#include <algorithm>
#include <cstring>

#include "common/log_message.h"
#include "engine/syllable_codec.h"
#include "engine/syllable_text.h"
#include "engine_state.h"
#include "platform/keyboard.h"

// The log shows the pipeline's decisions and the lengths of what it handles,
// never the keys, codes or words themselves: they are what the user types.

namespace {

const char* const kSource = "InputHandler";

// The keys besides digits, letters and the numeric keypad that belong to a
// word, in the order they are searched; the table ends with 0xFF.
const unsigned char kValidKeys[] = {0x1B, 0xC0, 0xBD, 0xBB, 0xDC, 0x08, 0xDB, 0xDD,
                                    0xBA, 0xDE, 0xBC, 0xBE, 0xBF, 0xFF};

bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// ISCII's INV: the rules leave a sign that moves behind a letter yet to come
// where it was typed, behind an INV.
constexpr char kInv = '\xD9';

}  // namespace

CInputHandler::CInputHandler(EngineBinding& binding) : binding_(binding), lastFont_(kInitialSettings.font) {}

int CInputHandler::IsValidKey(int vk) {
  if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F)) return 1;
  for (const unsigned char* k = kValidKeys; *k != 0xFF; ++k)
    if (*k == vk) return 1;
  return 0;
}

ILogMessage* CInputHandler::SetLogger(ILogMessage* logger) {
  if (!logger_) logger_ = logger;
  return logger_;
}

int CInputHandler::ClearBuffers() {
  lcWord_.clear();
  fcWord_.clear();
  keyCodeCounts_.clear();
  displayText_.clear();
  units_.clear();
  walkedCodes_ = walkedGlyphs_ = sameAsWalked_ = 0;
  walked_ = false;
  scriptWord_.clear();
  cuts_.clear();
  toDelete_ = 0;
  extraDeletes_ = 0;
  return 0;
}

int CInputHandler::ConvertKeystroke(int vk, int keyFlags) {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CInputHandler::ConvertKeystroke");
  EngineBinding::KeyScope settings(binding_);  // one reading of the settings for the whole key
  if (binding_.SharedSettingsFollowed())
    LOG_TRACE(logger_, kSource, __LINE__,
              "\tshared settings file was deleted or replaced: the settings now are those of the file in its place");
  if (binding_.SharedSettingsLost())
    LOG_TRACE(logger_, kSource, __LINE__,
              "\tshared settings file could not be opened, mapped again or followed: this process does not share "
              "its settings and keeps its own from now on");
  extraDeletes_ = 0;
  displayText_.clear();
  SetParams(vk, keyFlags);

  if (!IsKeyProcessable()) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tThe key is not processable");
    return 0;
  }
  int valid = IsInputValid();
  if (valid == 0) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tInvalid input. Cleared buffer");
    ClearBuffers();
    return 0;
  }
  if (valid == 2) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tValid input with no output.");
    return 1;
  }
  if (HasVokStateChanged()) ClearBuffers();

  if (vk_ == VK_BACK) {
    HandleBackSpace();
    if (lcWord_.empty()) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tNo current word. Returning");
      return 1;
    }
  } else {
    if (!KC2LC(vk_, keyFlags_, shiftDown_, keyCodes_)) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tKC2LC failed");
      return 0;
    }
    LOG_TRACE(logger_, kSource, __LINE__, "\tLC length for this char = %d", keyCodes_.GetLength());
    lcWord_ += static_cast<const char*>(keyCodes_);
    // A key that gives no code changes nothing: there is nothing to take back.
    if (!keyCodes_.IsEmpty()) keyCodeCounts_.push_back(keyCodes_.GetLength());
  }

  LOG_TRACE(logger_, kSource, __LINE__, "\tLC length for current word = %d", static_cast<int>(lcWord_.size()));
  size_t kept = 0;
  std::string tail;
  Redraw(kept, tail);
  LOG_TRACE(logger_, kSource, __LINE__, "\tFC length for current word = %d", static_cast<int>(fcWord_.size()));
  LOG_TRACE(logger_, kSource, __LINE__, "\tFC length for new word = %d", static_cast<int>(kept + tail.size()));
  GetDiffChars(kept, tail);
  keyCodes_.Empty();
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::ConvertKeystroke");
  return 1;
}

void CInputHandler::SetParams(int vk, int keyFlags) {
  vk_ = vk;
  keyFlags_ = keyFlags;
  SHORT shift = GetAsyncKeyState(VK_SHIFT);
  ctrlDown_ = Down(VK_CONTROL);
  shiftDown_ = (shift & 0x8000) != 0;
  menuActive_ = (static_cast<unsigned>(keyFlags) & 0x30000000u) != 0;
  LOG_TRACE(logger_, kSource, __LINE__, "\t\tCInputHandler::SetParams - shift key status %d", shift);
}

int CInputHandler::IsKeyProcessable() {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CInputHandler::IsKeyProcessable");
  if (keyFlags_ < 0) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tkeyup message");
    return 0;
  }
  if (vk_ == VK_SHIFT || vk_ == VK_CONTROL || vk_ == VK_MENU) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tsingle modifier key. returning without processing");
    return 0;
  }
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::IsKeyProcessable");
  return 1;
}

int CInputHandler::IsInputValid() {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CInputHandler::IsInputValid");
  int result;
  if (ctrlDown_) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tcontrol key is pressed");
    if (vk_ == VK_SPACE) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tcontrol+space key is pressed");
      LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::IsInputValid");
      return 2;
    }
    if (!Down(VK_SPACE)) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tInvalid combination with control");
      LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::IsInputValid");
      return 0;
    }
    LOG_TRACE(logger_, kSource, __LINE__, "\tValid combination control+space+key");
  }
  if (IsValidKey(vk_)) {
    result = 1;
    if (menuActive_) {
      LOG_TRACE(logger_, kSource, __LINE__, "\tmenu is active");
      result = 0;
    }
  } else {
    LOG_TRACE(logger_, kSource, __LINE__, "\tinvalid key");
    result = 0;
  }
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::IsInputValid");
  return result;
}

int CInputHandler::HasVokStateChanged() {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CInputHandler::HasVokStateChanged");
  int changed = 0;
  int keyboard = binding_.GetKeyboard();
  if (keyboard != lastKeyboard_) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tKeyboard has changed between 2 keystrokes");
    lastKeyboard_ = keyboard;
    changed = 1;
  }
  const char* font = binding_.GetFont();
  if (lastFont_.CompareNoCase(font) != 0) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tFont has changed between 2 keystrokes");
    lastFont_ = font;
    changed = 1;
  }
  int language = binding_.GetLanguage();
  if (language != lastLanguage_) {
    LOG_TRACE(logger_, kSource, __LINE__, "\tLanguage has changed between 2 keystrokes");
    lastLanguage_ = language;
    changed = 1;
  }
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::HasVokStateChanged");
  return changed;
}

void CInputHandler::HandleBackSpace() {
  LOG_TRACE(logger_, kSource, __LINE__, "Starting HandleBackspace");
  LOG_TRACE(logger_, kSource, __LINE__, "\tlc length=%d", static_cast<int>(lcWord_.size()));
  LOG_TRACE(logger_, kSource, __LINE__, "\tfc length=%d", static_cast<int>(fcWord_.size()));
  extraDeletes_ = 1;
  if (lcWord_.empty()) return;  // the caller deletes one character of its own text
  // The codes of the last key (one code when the word was not built here key
  // by key, which cannot happen but costs nothing to bound).
  size_t codes = 1;
  if (!keyCodeCounts_.empty()) {
    codes = static_cast<size_t>(std::max(keyCodeCounts_.back(), 1));
    keyCodeCounts_.pop_back();
  }
  codes = std::min(codes, lcWord_.size());
  std::string lastFc;
  LC2FC(lcWord_.substr(lcWord_.size() - codes), lastFc);
  lcWord_.resize(lcWord_.size() - codes);
  sameAsWalked_ = std::min(sameAsWalked_, lcWord_.size());
  // A word taken back whole takes its whole glyph word from the caller's text.
  size_t n = lcWord_.empty() ? fcWord_.size() : std::min(fcWord_.size(), lastFc.size());
  fcWord_.resize(fcWord_.size() - n);
  extraDeletes_ = static_cast<int>(n);
  if (lcWord_.empty()) keyCodeCounts_.clear();
  LOG_TRACE(logger_, kSource, __LINE__, "\tafter deleting last char");
  LOG_TRACE(logger_, kSource, __LINE__, "\tlc length=%d", static_cast<int>(lcWord_.size()));
  LOG_TRACE(logger_, kSource, __LINE__, "\tfc length=%d", static_cast<int>(fcWord_.size()));
  LOG_TRACE(logger_, kSource, __LINE__, "\tno of bksp=%d", extraDeletes_);
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::HandleBackSpace");
}

void CInputHandler::GetDiffChars(size_t kept, const std::string& tail) {
  LOG_TRACE(logger_, kSource, __LINE__, "Entering CInputHandler::GetDiffChars");
  toDelete_ = 0;
  LOG_TRACE(logger_, kSource, __LINE__, "\tnew word length=%d", static_cast<int>(kept + tail.size()));
  // The codes before `kept` are the word's as shown (Redraw keeps no more
  // than are shown): the common prefix is sought from there.
  const size_t shown = fcWord_.size();
  size_t i = std::min(kept, shown);
  while (i < shown && i - kept < tail.size() && fcWord_[i] == tail[i - kept]) ++i;
  LOG_TRACE(logger_, kSource, __LINE__, "\tfirst different char index=%d", static_cast<int>(i));
  toDelete_ = static_cast<int>(shown - i);
  LOG_TRACE(logger_, kSource, __LINE__, "\tnumber of chars to delete=%d", toDelete_);
  displayText_.assign(tail, i - kept);
  fcWord_.resize(i);
  fcWord_ += displayText_;
  LOG_TRACE(logger_, kSource, __LINE__, "\tnumber of chars to display=%d", static_cast<int>(displayText_.size()));
  LOG_TRACE(logger_, kSource, __LINE__, "Leaving CInputHandler::GetDiffChars");
}

int CInputHandler::KC2LC(int vk, int keyFlags, int shift, CSmartString& out) {
  if (!binding_.LoadILComp() || !binding_.EnsureLanguageLoaded()) return 0;
  CAppLSM* manager = binding_.Manager();
  // A keyboard the language does not have (its layout could not be loaded)
  // types nothing: the manager would answer with another of its keyboards.
  if (!manager->IsKeyboardValid(binding_.GetLanguage(), binding_.GetKeyboard())) {
    LOG_TRACE(logger_, kSource, __LINE__, "	keyboard %d is not loaded", binding_.GetKeyboard());
    return 0;
  }
  unsigned repeat = std::min(static_cast<unsigned>(keyFlags) & 0xFFu, kMaxRepeat);
  char codes[kKeyOutputSize] = {};
  int length = 0;
  manager->KC2LC(binding_.GetLanguage(), binding_.GetKeyboard(), vk, repeat, keyFlags >> 16, shift, codes, &length);
  codes[kKeyOutputSize - 1] = '\0';
  // Take no more than the codes really in the buffer, whatever length is reported.
  int n = static_cast<int>(strnlen(codes, kKeyOutputSize - 1));
  if (length >= 0 && length < n) n = length;
  codes[n] = '\0';
  out = codes;
  return 1;
}

// Both conversions may give five output bytes per input byte.
void CInputHandler::LC2FC(const std::string& text, std::string& out) {
  out.clear();
  if (!binding_.LoadILComp()) return;
  CAppLSM* manager = binding_.Manager();
  int language = binding_.GetLanguage();
  int keyboard = binding_.GetKeyboard();
  const char* script = text.c_str();
  int length = static_cast<int>(text.size());
  if (length == 0) return;
  if (manager->NeedsLC2SC(language, keyboard)) {
    scriptBuffer_.assign(static_cast<size_t>(length) * kAppLSMFontCodePerByte + 1, 0);
    manager->LC2SC(language, keyboard, script, scriptBuffer_.data());
    scriptBuffer_.back() = '\0';
    script = scriptBuffer_.data();
    length = static_cast<int>(std::strlen(script));
    if (length == 0) return;
  }
  // The font name may sit in the shared section: work on a copy of it.
  char font[kFontNameSize];
  std::strncpy(font, binding_.GetFont(), kFontNameSize - 1);
  font[kFontNameSize - 1] = '\0';
  fontBuffer_.assign(static_cast<size_t>(length) * kAppLSMFontCodePerByte + 1, 0);
  manager->SC2FC(manager->GetLanguageScript(language), script, length, fontBuffer_.data(), font);
  fontBuffer_.back() = '\0';
  out = fontBuffer_.data();
}

const std::string& CInputHandler::Rules(CAppLSM* manager, int language, int keyboard, size_t from, size_t to,
                                        std::string& out) {
  out.clear();
  if (to <= from) return out;
  ruleText_.assign(lcWord_, from, to - from);
  const size_t room = ruleText_.size() * kAppLSMFontCodePerByte + 1;
  if (scriptBuffer_.size() < room) scriptBuffer_.resize(room);
  scriptBuffer_[0] = '\0';
  manager->LC2SC(language, keyboard, ruleText_.c_str(), scriptBuffer_.data());
  out.assign(scriptBuffer_.data(), strnlen(scriptBuffer_.data(), room - 1));
  return out;
}

bool CInputHandler::ConvertByRules(CAppLSM* manager, int language, int keyboard) {
  const size_t length = lcWord_.size();
  // Cuts that leave no codes after them (Backspace took them) go.
  while (!cuts_.empty() && cuts_.back().codes >= length) cuts_.pop_back();
  // The last cut stands while the codes a window before it and those after
  // it convert as they do apart: a key's codes that reach back across it (a
  // key that joins the key before into one, the reph moving to the front of
  // the cluster before it) would convert otherwise. Then the word is
  // converted whole, and cut afresh.
  Cut top{0, 0};
  if (!cuts_.empty()) {
    top = cuts_.back();
    const size_t from = top.codes > kRuleWindow ? top.codes - kRuleWindow : 0;
    Rules(manager, language, keyboard, top.codes, length, ruleTail_);
    Rules(manager, language, keyboard, from, top.codes, ruleBefore_);
    Rules(manager, language, keyboard, from, length, ruleWider_);
    const bool stands = ruleWider_.size() == ruleBefore_.size() + ruleTail_.size() &&
                        ruleWider_.compare(0, ruleBefore_.size(), ruleBefore_) == 0 &&
                        ruleWider_.compare(ruleBefore_.size(), std::string::npos, ruleTail_) == 0;
    if (!stands) {
      cuts_.clear();
      top = {0, 0};
    }
  }
  if (cuts_.empty()) Rules(manager, language, keyboard, 0, length, ruleTail_);
  if (ruleTail_.empty()) return false;
  // The codes before the first that changed were walked as they are.
  size_t same = top.script;
  while (same < scriptWord_.size() && same - top.script < ruleTail_.size() &&
         scriptWord_[same] == ruleTail_[same - top.script])
    ++same;
  sameAsWalked_ = std::min(sameAsWalked_, same);
  scriptWord_.resize(top.script);
  scriptWord_ += ruleTail_;
  // A new cut a window before the end, once the codes past the last are two
  // windows long: at the first key's end (going back a few keys) where the
  // codes before and after it convert as they do together, and the codes
  // before it leave nothing open.
  if (length - top.codes > 2 * kRuleWindow) {
    size_t at = length;
    size_t keys = keyCodeCounts_.size();
    while (keys > 0 && length - at < kRuleWindow) at -= static_cast<size_t>(keyCodeCounts_[--keys]);
    for (int tries = 0; tries < 8 && keys > 0 && at > top.codes; ++tries) {
      Rules(manager, language, keyboard, top.codes, at, ruleBefore_);
      Rules(manager, language, keyboard, at, length, ruleWider_);
      if (ruleBefore_.size() + ruleWider_.size() == ruleTail_.size() &&
          ruleTail_.compare(0, ruleBefore_.size(), ruleBefore_) == 0 &&
          ruleTail_.compare(ruleBefore_.size(), std::string::npos, ruleWider_) == 0 &&
          ruleBefore_.find(kInv) == std::string::npos) {
        cuts_.push_back({at, top.script + ruleBefore_.size()});
        break;
      }
      at -= static_cast<size_t>(keyCodeCounts_[--keys]);
    }
  }
  return true;
}

void CInputHandler::Redraw(size_t& kept, std::string& tail) {
  kept = 0;
  tail.clear();
  const bool bound = binding_.LoadILComp() != 0;
  CAppLSM* manager = binding_.Manager();
  const int language = binding_.GetLanguage();
  const int keyboard = binding_.GetKeyboard();
  // A keyboard whose codes are turned into the script's by rules: the word's
  // script text, converted from its last cut on, is walked.
  const bool rules = bound && manager->NeedsLC2SC(language, keyboard);
  if (!bound || (rules && !ConvertByRules(manager, language, keyboard))) {
    units_.clear();
    walked_ = false;
    LC2FC(lcWord_, tail);
    return;
  }
  const std::string& word = rules ? scriptWord_ : lcWord_;
  const int script = manager->GetLanguageScript(language);
  char font[kFontNameSize];
  std::strncpy(font, binding_.GetFont(), kFontNameSize - 1);
  font[kFontNameSize - 1] = '\0';
  const size_t length = word.size();
  const size_t room = length * kAppLSMFontCodePerByte;
  if (!walked_) {
    units_.clear();
    walkedCodes_ = walkedGlyphs_ = 0;
  }
  // The units kept: those that read no code past the ones the word still
  // has from the last walk (a unit reads at most SYLLABLE_SOURCE_MAX codes,
  // the script codecs' contract), whose codes the caller still shows and
  // the new word's room holds. The last unit is always drawn again (the walk
  // goes on from where it began). Sought from the end: a key reaches back a
  // few units only.
  size_t from = walkedCodes_;
  kept = walkedGlyphs_;
  const size_t shown = std::min(fcWord_.size(), room);
  while (!units_.empty()) {
    from -= units_.back().codes;
    kept -= units_.back().glyphs;
    units_.pop_back();
    const size_t before = units_.empty() ? 0 : from - units_.back().codes;
    if (kept <= shown && (units_.empty() || before + SYLLABLE_SOURCE_MAX <= sameAsWalked_)) break;
  }
  // Room for what the walk can write from there: a unit's codes at most, a
  // unit's room more for the one it draws in place, within the word's room.
  const size_t left = room - kept;
  const size_t codes = std::min(left, (length - std::min(from, length)) * (syllable_text::kUnitRoom - 1) +
                                          syllable_text::kUnitRoom);
  if (fontBuffer_.size() < codes + 1) fontBuffer_.resize(codes + 1);
  signed char blank[256];
  std::memset(blank, -1, sizeof blank);
  auto isBlank = [&](char c) {
    signed char& b = blank[static_cast<unsigned char>(c)];
    if (b < 0) b = manager->IsBlankChar(script, c, font) ? 1 : 0;
    return b != 0;
  };
  auto unit = [&](const char* source, char* out, int* consumed, int wordStart, bool) {
    int produced = 0;
    int flag = 0;
    manager->SC2FCSyllable(script, source, out, consumed, &produced, &flag, font, wordStart);
    return syllable_text::CodesLength(out);
  };
  auto noRun = [](const char*, char*, size_t, int*) { return size_t{0}; };
  // Each unit's span is known where the next begins, the last one's where
  // the word ends.
  size_t unitCodes = from, unitGlyphs = 0;
  bool fits = true;
  auto close = [&](size_t codesEnd, size_t glyphsEnd) {
    const size_t c = codesEnd - unitCodes, g = glyphsEnd - unitGlyphs;
    fits = fits && c <= UINT16_MAX && g <= UINT16_MAX;
    units_.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(g)});
  };
  bool open = false;
  auto began = [&](int pos, size_t written) {
    if (open) close(static_cast<size_t>(pos), written);
    unitCodes = static_cast<size_t>(pos);
    unitGlyphs = written;
    open = true;
  };
  const size_t written = syllable_text::Walk(word.c_str(), static_cast<int>(length), static_cast<int>(from),
                                             fontBuffer_.data(), left, isBlank, unit, noRun, began);
  if (open) close(std::max(length, unitCodes), written);
  walkedCodes_ = std::max(length, unitCodes);
  walkedGlyphs_ = kept + written;
  // A span too long to keep (no codec's unit is): the next key draws whole.
  walked_ = fits;
  tail.assign(fontBuffer_.data(), written);
  sameAsWalked_ = length;
}

// The caller's pointers are checked for null only: probing a buffer's pages for
// writability costs system calls on every key, and the size the caller must
// give is the one GetGlyphWordSize answered.
int CInputHandler::GetGlyphWord(char* buffer, int* count) {
  if (!count || !buffer) return 0;
  *count = toDelete_ + extraDeletes_;
  std::memcpy(buffer, displayText_.c_str(), displayText_.size() + 1);
  toDelete_ = 0;
  extraDeletes_ = 0;
  return 1;
}

int CInputHandler::GetFontcodeBuffer(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const size_t n = fcWord_.size();
  if (n > 0 && n < static_cast<size_t>(size)) std::memcpy(buffer, fcWord_.c_str(), n + 1);
  return buffer[0] != '\0';
}
