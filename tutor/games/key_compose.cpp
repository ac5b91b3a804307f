/*
 * Turns single key presses into font glyphs by remembering the keys before them, for a typewriter
 * layout and for Tamil fonts. Both routines are called from a box's key-press handler and share
 * one state record, App().TypewriterComposeState. The typewriter routine returns its text for
 * TypeTypewriterKey to insert, while the Tamil one writes into the box itself; in both, the box
 * types whatever code is left over. To replace a glyph, a Backspace first goes through the same
 * handler, so a routine is re-entered in the middle of a key and the new glyph must be inserted
 * only afterwards.
 */
#include "key_compose.h"

#include <cstring>

#include "program_state.h"

namespace vorpel {

namespace forms = platform::forms;

namespace {

// ---- Shared -----------------------------------------------------------------

// The Backspace of a combining sequence, to the box the key came from.
void SendBackspace(forms::TextControl& box) {
  // ComposeTamFontKey tests this flag and leaves its state alone during the re-entrant pass.
  // ComposeTypewriterKey does not, so there the Backspace drops the dead key and becomes
  // PreviousKey. Without the focus nothing is deleted, yet the caller still writes its glyph.
  App().SyntheticKey = kTrue;
  if (box.HasFocus() && forms::App().ActiveForm() == &box.Parent()) forms::SendKeys("{BACKSPACE}", true);
  App().SyntheticKey = kFalse;
}

// Code 0 gives a string of one NUL character, not an empty string; codes outside 0 to 255 give an
// empty one.
std::string KeyText(int code) { return code >= 0 && code < 256 ? std::string(1, static_cast<char>(code)) : ""; }

// ---- Typewriter -------------------------------------------------------------

struct SecondKeyTexts {
  int code;
  const char* after[5];  // after ";", "p", "P", "[", "{"
};

// Plain texts, string numbers 32 to 126 (the key codes); "" where the table has none.
const char* const kPlainText[95] = {
    "", "\372", "\353", "%", "\374", "\247", "", "\351",
    "(", ")", "'", "", "\336", "/", "", ".",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "", "", "\337", "=", "\077", "-",
    "\042", "", "\371\243", "\341", "\302", "\270", "\260", "\277",
    "\366", "\344", "\266", "\272", "\264", "\335", "\305", "\257",
    "", "", "\262", "\300", "\303", "\274", "\343", "\301",
    "\346", "\275", "\355\243", "", "", "\375", "\250", "\377",
    "\347", "\362", "\252", "\340", "\371", "\357", "\350", "\360",
    "\243", "\254", "\356", "\361", "\354", "\334", "\253", "\256",
    "", "\265", "\352", "\367", "\365", "\363", "\342", "\370",
    "\345", "\364", "\355", "", "", "", "*",
};

// The second keys with texts of their own after ";", "p", "P", "[" and "{"
// (string numbers k + 200, 400, 600, 800, 1000); nullptr where the key takes its plain text.
const SecondKeyTexts kSecondKeyTexts[] = {
    {33, {"v", "R", "n", nullptr, nullptr}},
    {36, {"x", "T", "p", nullptr, nullptr}},
    {93, {"y", "U", "q", nullptr, nullptr}},
    {119, {"\237", "P", "l", nullptr, nullptr}},
    {101, {"\211", "G", "c", nullptr, nullptr}},
    {114, {"\204", "C", "Y", nullptr, nullptr}},
    {116, {"\232", "M", "i", "\276", "\327"}},
    {121, {"\231", "L", "h", nullptr, nullptr}},
    {117, {"\230", "K", "g", nullptr, nullptr}},
    {97, {"\214", "J", "f", "\273", "\316"}},
    {115, {"\234", "O", "k", nullptr, nullptr}},
    {100, {"\241", "Q", "m", nullptr, nullptr}},
    {102, {"\202", "A", "W", nullptr, nullptr}},
    {103, {"\212", "H", "d", "\271", "\314"}},
    {72, {"\233", "N", "j", nullptr, nullptr}},
    {106, {"\210", "F", "b", nullptr, nullptr}},
    {107, {"\213", "I", "e", nullptr, nullptr}},
    {108, {"\206", "\256", "\257", nullptr, nullptr}},
    {39, {"\203", "B", "X", "\261", "\304"}},
    {34, {"\205", "D", "Z", "\263", "\306"}},
    {122, {"\207", "E", "a", nullptr, nullptr}},
};

// The table starts at code 32: "a" is 97, so entry 65, "\362".
std::string PlainText(int code) { return code >= 32 && code <= 126 ? kPlainText[code - 32] : ""; }

const SecondKeyTexts* SecondKey(int code) {
  for (const SecondKeyTexts& s : kSecondKeyTexts)
    if (s.code == code) return &s;
  return nullptr;
}

// The lower bound matters because strchr also finds the terminating NUL, which would make key 0 a
// dead key.
bool IsDeadKey(int code) { return code > 0 && code < 128 && std::strchr("&:;pP[{}", code); }

// The text of the second key k after the dead key, and whether the dead key
// stays in DeadKey afterwards.
std::string Resolve(int dead, int k, bool* keeps) {
  *keeps = true;
  // Keeping the dead key shows at the next Z or B, whose own rule in ComposeTypewriterKey needs
  // DeadKey to be 0. After ";" and "a", a "Z" therefore writes its plain text "\355\243" instead
  // of becoming code 251.
  const SecondKeyTexts* second = SecondKey(k);
  switch (dead) {
    case ':': {
      static const struct {
        char key;
        const char* text;
      } kColon[] = {{'L', "\307"}, {'K', "\315"}, {'U', "\317"}, {'G', "\330"}, {'S', "\331"}, {'Z', "\373"}};
      *keeps = false;
      for (const auto& c : kColon)
        if (k == c.key) return c.text;
      return PlainText(k);
    }
    case ';':
    case 'p':
    case 'P': {
      const int column = dead == ';' ? 0 : dead == 'p' ? 1 : 2;
      // The first three columns are filled in each row, so there is no null check; a new row must
      // fill them too, since a null pointer cannot become a std::string.
      if (second) return second->after[column];
      if (k == 'Z') return dead == ';' ? "w" : dead == 'p' ? "S" : "o";
      if (k == 'B') return dead == ';' ? "z" : dead == 'p' ? "V" : "r";
      break;
    }
    case '[':
      if (k == ']') return PlainText(k);
      // A row with no text for "[" falls through to the plain text and gives up the dead key. The
      // "{" case also returns the plain text then, but keeps the dead key.
      if (second && second->after[3]) return second->after[3];
      if (k == 'Z') return "\373";
      break;
    case '{':
      if (second) return second->after[4] ? second->after[4] : PlainText(k);
      if (k == 'Z') return "\373";
      break;
    default:  // "&" and "}"
      if (k == 'Z') return "\373";
      break;
  }
  *keeps = false;
  return PlainText(k);
}

}  // namespace

std::string ComposeTypewriterKey(int16_t& keyAscii, forms::TextControl& box) {
  ProgramState::ComposeState& s = App().TypewriterComposeState;
  const int k = keyAscii;
  // PreviousKey is updated only at the end, so a rule that returns early leaves it as it was,
  // except that a combining Backspace has put its own character there.
  const std::string p = s.PreviousKey;

  if (k == '{') s.BraceSeen = kTrue;
  if (k == ';') s.SemicolonSeen = kTrue;
  if (k == '"' && p == "[") s.BracketThenQuote = kTrue;
  if (p == "c" || p == "T") {
    const bool c = p == "c";
    if (k == 'p') (c ? s.CThenP : s.TThenP) = kTrue;
    if (k == 'P') (c ? s.CThenShiftP : s.TThenShiftP) = kTrue;
    if (k == ';') (c ? s.CThenSemicolon : s.TThenSemicolon) = kTrue;
  }

  // The sequences that replace the glyph typed before: the Backspace first
  // (it passes through here as an ordinary key), then the combined glyph.
  auto combine = [&](const char* glyph) {
    SendBackspace(box);
    keyAscii = 0;
    return std::string(glyph);
  };
  std::string result;
  // Trace of "[", quote, "}": the quote resolves "[" to "\263" and sets BracketThenQuote, then "}"
  // takes that glyph back and writes "\306", the text that "{" and a quote also give.
  if (k == '}' && p == "\"" && s.BracketThenQuote) {
    result = combine("\306");
    s.DeadKey = 0;
    s.DeadKeyPending = kFalse;
    s.BracketThenQuote = kFalse;
    return result;
  }
  if (k == '&') {
    // The sequences of "c" or "T", then "p", "P" or ";", then "&".
    using S = ProgramState::ComposeState;
    struct Pair {
      const char* previous;
      int16_t S::*flag;
      const char* glyph;
    } static const kPairs[] = {{"p", &S::CThenP, "S"},         {"P", &S::CThenShiftP, "o"},
                               {";", &S::CThenSemicolon, "w"}, {"p", &S::TThenP, "V"},
                               {"P", &S::TThenShiftP, "r"},    {";", &S::TThenSemicolon, "z"}};
    // In "c", "p", "&" the "c" writes "\340" and the "p" only waits as a dead key, so one
    // Backspace is enough to reach the glyph of "c". The Backspace's own pass also drops the
    // waiting "p", which this branch does not clear.
    for (const Pair& pair : kPairs)
      if (p == pair.previous && s.*pair.flag) {
        result = combine(pair.glyph);
        s.*pair.flag = kFalse;
        return result;
      }
    // Resolving a dead key clears BraceSeen and SemicolonSeen, but cancelling it with Space does
    // not: "{", Space, "f", "&" reaches this rule and turns the glyph of "f" into "\376".
    if ((p == "c" && s.ComposeArmed) || (p == "f" && s.BraceSeen)) {
      const bool afterC = p == "c";
      const bool semicolon = s.SemicolonSeen != 0;
      if (semicolon) s.SemicolonSeen = kFalse;
      result = combine(semicolon ? (afterC ? "w" : "z") : (afterC ? "\373" : "\376"));
      s.DeadKey = 0;
      if (!afterC) s.BraceSeen = kFalse;
      return result;
    }
    if (p == "T") {
      result = combine("\376");
      s.DeadKey = 0;
      return result;
    }
  }
  // These keys type nothing and do not count as the previous key, so "c", "Q", "&" still combines
  // as "c", "&" does.
  if (k == 'Q' || k == 'A') {
    keyAscii = 0;
    s.DeadKey = 0;
    return "";
  }
  if (k == '+') {
    s.DeadKey = 0;
    return "";
  }
  // The replacement goes back through keyAscii for the box to type, so the returned text must be
  // empty or both would appear.
  if (k == '\\' || k == '|') {
    keyAscii = k == '\\' ? 212 : 213;
    s.DeadKey = 0;
    return "";
  }
  if ((k == 'Z' || k == 'B') && s.DeadKey == 0) {
    keyAscii = k == 'Z' ? 251 : 254;
    return "";
  }
  // The position in kArming picks the glyph: "J" is at 1 and gives "\311". Testing *at rejects a
  // NUL previous key, which strchr would match at the end of the string. Without a match "}" goes
  // on as a dead key.
  if (k == '}' && s.ComposeArmed) {
    static const char kArming[] = "qJEYWD";
    static const char* const kGlyphs[] = {"\310", "\311", "\313", "\326", "\332", "\333"};
    const char* at = p.size() == 1 ? std::strchr(kArming, p[0]) : nullptr;
    if (at && *at) {
      result = combine(kGlyphs[at - kArming]);
      s.DeadKey = 0;
      return result;
    }
    s.ComposeArmed = kFalse;
  }

  // The general rule.
  if (k == 13 || k == 10 || k == 8 || k == 32) {
    // keyAscii is left alone so that the box carries out the key itself; a waiting dead key is
    // dropped without writing anything.
    s.DeadKeyPending = kFalse;
    s.DeadKey = 0;
  } else if (IsDeadKey(k)) {
    s.DeadKey = static_cast<int16_t>(k);
    s.DeadKeyPending = kTrue;
    keyAscii = 0;
  } else if (s.DeadKeyPending) {
    bool keeps = false;
    result = Resolve(s.DeadKey, k, &keeps);
    if (!keeps) s.DeadKey = 0;
    s.DeadKeyPending = kFalse;
    keyAscii = 0;
    s.BraceSeen = kFalse;
    s.SemicolonSeen = kFalse;
  } else {
    // The plain table holds "" for ".", so the comma comes only from here; a "." that resolves a
    // dead key writes nothing.
    result = k == '.' ? "," : PlainText(k);
    s.DeadKey = 0;
    s.DeadKeyPending = kFalse;
    keyAscii = 0;
  }
  // A successful combination leaves ComposeArmed set; in this routine only a "}" that finds no
  // arming key before it clears it.
  if (k > 0 && k < 128 && std::strchr("cqJYWDE\"", k)) s.ComposeArmed = kTrue;
  s.PreviousKey = KeyText(k);
  return result;
}

void TypeTypewriterKey(forms::TextControl& box, int16_t& keyAscii) {
  std::string text = ComposeTypewriterKey(keyAscii, box);
  if (!text.empty()) box.SelText(text);
}

// PreviousKey, ComposeArmed, TamPairMark and the typewriter sequence flags keep their values.
void ClearComposeKeys() {
  ProgramState::ComposeState& s = App().TypewriterComposeState;
  s.DeadKey = 0;
  s.DeadKeyPending = kFalse;
  s.TamRepeatKey = 0;
  s.TamCaretPending = kFalse;
}

// ---- Tamil font -------------------------------------------------------------

namespace {

// The consonant keys and their glyph codes.
int ConsonantCode(int key) {
  // The order of the keys is the order of the codes, from "h" at 232 to "T" at 254. KillerForm,
  // VowelSign and kClusters depend on these numbers, so inserting a key would shift them all.
  static const char kKeys[] = "hb[]opl;jk'mnv/yuiQWERT";
  const char* at = key > 0 && key < 128 ? std::strchr(kKeys, key) : nullptr;
  return at && *at ? 232 + static_cast<int>(at - kKeys) : 0;
}

// The consonant with its vowel-killer sign.
int KillerForm(int c) {
  // Each range has its own offset: 232 gives 130, 243 gives 152 and 250 gives 118. A code that is
  // no consonant gives 0.
  if (c >= 232 && c <= 242) return c - 102;
  if (c >= 243 && c <= 247) return c - 91;
  if (c == 248) return 159;
  if (c == 249) return 161;
  if (c >= 250 && c <= 254) return c - 132;
  return 0;
}

std::string Glyph(int code) { return std::string(1, static_cast<char>(code)); }

// What a vowel key does to the open consonant c: whether it first takes the
// consonant back (replace) and what it writes.
bool VowelSign(int key, int c, std::string* text) {
  // The caller guarantees that c is 232 to 254; the offsets below mean nothing outside that range.
  const bool low = c <= 249;  // 232 to 249; else 250 to 254
  switch (key) {
    case 'a': *text = ""; return false;
    case 'q': *text = "\243"; return false;
    // The results run on around one exception: 235 gives 68, 236 gives 174 and 237 gives 69.
    case 's': *text = Glyph(low && c <= 235 ? c - 167 : low && c == 236 ? 174 : c - 168); return true;
    case 'w': *text = Glyph(low && c <= 235 ? c - 145 : low && c == 236 ? 175 : c - 140); return true;
    case 'd':
      if (!low) return *text = "\247", false;
      *text = Glyph(c <= 238 ? c - 56 : c - 55);
      return true;
    case 'e':
      if (!low) return *text = "\250", false;
      *text = Glyph(c <= 238 ? c - 37 : c <= 243 ? c - 36 : c - 30);
      return true;
    // This sign stands before its consonant, so the consonant is taken back and written again
    // after it.
    case 'g': *text = "\252" + Glyph(c); return true;
    case 't': *text = "\253" + Glyph(c); return true;
    case 'r': *text = "\254" + Glyph(c); return true;
    case 'c': *text = "\252" + Glyph(c) + "\243"; return true;
    case 'x': *text = "\253" + Glyph(c) + "\243"; return true;
    case 'z': *text = "\252" + Glyph(c) + "\367"; return true;
    default: *text = Glyph(KillerForm(c)); return true;  // 'f'
  }
}

// The key map: what a key writes, and what it writes right after a "^".
struct TamKey {
  char key;
  const char* text;
  const char* afterCaret;  // nullptr: the same as text
};
const TamKey kTamKeys[] = {
    {'a', "\334", nullptr}, {'q', "\335", "\243"}, {'s', "\336", "\244"}, {'w', "\337", "\246"},
    {'d', "\340", "\247"},  {'e', "\341", "\250"}, {'g', "\342", "\252"}, {'t', "\343", "\253"},
    {'r', "\344", "\254"},  {'c', "\345", "\251"}, {'x', "\346", nullptr}, {'z', "\345\367", nullptr},
    {'f', "", "\225"},      {'F', "\347", nullptr}, {'A', "\226", nullptr}, {'D', "\227", nullptr},
    {'S', "\255", " "},     {'V', "\320", nullptr}, {'B', "\321", nullptr}, {'Y', "\377", nullptr},
    {'Z', "S", nullptr},    {'X', "T", nullptr},    {'C', "U", nullptr},    {'K', "\042", nullptr},
    {'L', ":", nullptr},    {'M', "/", nullptr},    {'O', "[", nullptr},    {'P', "]", nullptr},
    {':', ";", nullptr},    {'"', "'", nullptr},    {'7', "7", "\221"},     {'8', "8", "\222"},
    {'9', "9", "\223"},     {'0', "0", "\224"},
};

// Keys that type themselves: the punctuation that stays and the number row.
bool TypesItself(int key) { return key > 0 && key < 128 && std::strchr(",<.>?{}`~123456!@#$%&*()-_=+\\|", key); }

// The number row, and the capitals that leave the repeat key alone.
bool KeepsRepeatKey(int key) {
  return key > 0 && key < 128 && std::strchr("`~1234567890!@#$%^&*()-_=+\\|ASDZXCVB", key);
}

bool IsTamFont(const forms::TextControl& box) {
  // A name shorter than three characters is compared whole and cannot match. The cast below keeps
  // bytes above 127 valid for toupper.
  std::string name = box.FontName().substr(0, 3);
  for (char& ch : name) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  return name == "TAM";
}

}  // namespace

int16_t ComposeTamFontKey(forms::TextControl& box, int16_t& keyAscii) {
  if (!IsTamFont(box)) return keyAscii;
  ProgramState::ComposeState& s = App().TypewriterComposeState;
  const int key = keyAscii;
  auto write = [&box](const std::string& text) {
    if (!text.empty()) box.SelText(text);
  };

  // These codes are returned for the box to type, not written here. TamCaretPending stays set,
  // which the next rule relies on.
  if (s.TamCaretPending && s.PreviousKey == "^" && (key == 'S' || key == 'f' || key == '.')) {
    s.PreviousKey = KeyText(key);
    return key == 'S' ? 160 : key == 'f' ? 162 : 183;
  }
  // The prefix may still be pending after "^S" or "^.". The general path would then write a "^"
  // and end the prefix; this rule starts it again instead.
  if ((s.PreviousKey == "." || s.PreviousKey == "S") && key == '^') {
    s.TamCaretPending = kTrue;
    s.PreviousKey = "^";
    keyAscii = 0;
    return 0;
  }
  if (key == 13 || key == 8 || key == 32 || key == 9) {
    // The Backspace sent from below must not clear the state its sender is still using: without
    // this return the repeat key would be lost and a third "h" would not count as a repeat.
    if (App().SyntheticKey) return keyAscii;
    s.DeadKey = 0;
    s.TamCaretPending = kFalse;
    s.DeadKeyPending = kFalse;
    s.TamRepeatKey = 0;
    return keyAscii;
  }
  keyAscii = 0;
  // A pending "^" blocks doubling, so "h", "^", "h" writes two plain consonants.
  if (key != 0 && key == s.TamRepeatKey && !s.TamCaretPending) {
    const int c = ConsonantCode(key), killer = KillerForm(c);
    // TamPairMark alternates between the two codes. For "h" (232, killer 130) the second press
    // replaces the glyph with 130, 232 and marks 130; the third adds 232 and marks 232; the fourth
    // again replaces the last glyph with 130, 232.
    if (s.TamPairMark == 0 || s.TamPairMark == c) {
      SendBackspace(box);
      write(Glyph(killer) + Glyph(c));
      s.TamPairMark = static_cast<int16_t>(killer);
      s.DeadKey = static_cast<int16_t>(c);
    } else if (s.TamPairMark == killer) {
      write(Glyph(c));
      s.TamPairMark = s.DeadKey;
      s.DeadKey = static_cast<int16_t>(c);
    }
    s.TamCaretPending = kFalse;
    return 0;
  }
  // The mark ends with any key that gets this far, but the cluster rule still needs its old value.
  const int mark = s.TamPairMark;
  s.TamPairMark = 0;

  static const struct {
    int nasal;
    char key;
    int nasalKiller, second;
  } kClusters[] = {{233, 'h', 131, 232}, {235, '[', 133, 234}, {237, 'o', 135, 236},
                   {239, 'l', 137, 238}, {241, 'j', 139, 240}, {249, 'u', 161, 248}};
  for (const auto& cl : kClusters)
    if (s.DeadKey == cl.nasal && key == cl.key) {
      // After "b", "b" the killer form 131 is already in the box, so "h" only adds 232. After a
      // single "b" the open 233 is replaced by 131, 232.
      if (mark == cl.nasalKiller) {
        write(Glyph(cl.second));
        s.TamRepeatKey = static_cast<int16_t>(key);
      } else {
        SendBackspace(box);
        write(Glyph(cl.nasalKiller) + Glyph(cl.second));
        s.TamRepeatKey = 0;
      }
      // DeadKeyPending is still set from the nasal, so a vowel key now acts on the second
      // consonant: "b", "h", "d" ends in 131, 176.
      s.DeadKey = static_cast<int16_t>(cl.second);
      s.TamCaretPending = kFalse;
      return 0;
    }

  bool consonant = false;
  if (s.DeadKeyPending && key > 0 && key < 128 && std::strchr("aqswdegtrcxzf", key)) {
    s.DeadKeyPending = kFalse;
    s.TamCaretPending = kFalse;
    const int c = s.DeadKey;
    std::string text;
    // The typewriter routine stores its dead keys in the same member, for example ";" as 59; such
    // a value is dropped without writing.
    if (c >= 232 && c <= 254) {
      // The Backspace has to come before the write, or it would delete the new sign.
      if (VowelSign(key, c, &text)) SendBackspace(box);
      write(text);
    }
    s.DeadKey = 0;
    s.TamRepeatKey = 0;
  } else if (int c = ConsonantCode(key)) {
    write(Glyph(c));
    s.DeadKey = static_cast<int16_t>(c);
    s.TamRepeatKey = static_cast<int16_t>(key);
    consonant = true;
  } else {
    const TamKey* entry = nullptr;
    for (const TamKey& t : kTamKeys)
      if (t.key == key) entry = &t;
    if (key == '^') {
      // The first "^" only sets the prefix; a second one writes the character and ends it.
      if (s.TamCaretPending) write("^");
      s.TamCaretPending = s.TamCaretPending ? kFalse : kTrue;
    } else if (entry) {
      write(s.TamCaretPending && entry->afterCaret ? entry->afterCaret : entry->text);
    } else if (TypesItself(key)) {
      write(KeyText(key));
    }
    if (!KeepsRepeatKey(key)) s.TamRepeatKey = 0;
  }

  if (consonant) {
    s.DeadKeyPending = kTrue;
    s.TamCaretPending = kFalse;
  } else {
    // "^" has just set or ended the prefix itself, so only other keys clear it.
    if (key != '^') s.TamCaretPending = kFalse;
    s.DeadKey = 0;
    s.DeadKeyPending = kFalse;
  }
  s.PreviousKey = KeyText(key);
  return 0;
}

}  // namespace vorpel
