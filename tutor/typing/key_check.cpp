// The key press of the typing box: every character that reaches it is
// checked against the template here, written in red or black, and counted.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dakrove_routines.h"
#include "display_units.h"
#include "frm_typing.h"
#include "inscript_signs.h"
#include "key_conversion.h"
#include "keyboard_select.h"
#include "platform/keyboard.h"
#include "program_state.h"

namespace vorpel {

namespace {

using namespace unit_text;

// Characters 3 and 4 (from 1) of a unit are "tã".
bool TaAt3(const std::string& s) { return s.size() >= 4 && s.compare(2, 2, "\x74\xE3") == 0; }

// The unit tables of the unit path.
const std::initializer_list<const char*> kShorterUnits = {  // T1
    "\x53\x74\xE3", "\x64\x74\xE3", "\x58\x74\xE3", "\x69\x74\xE3", "\x67\x74\xE3", "\x4B\x74\xE3", "\x54\x74\xE3",
    "\x59\x74\xE3", "\x49\x74\xE3", "\x62\x74\xE3", "\x4A\x74\xE3", "\x57\x74\xE3", "\x65\x74\xE3", "\x4D\x74\xE3",
    "\x6C\x74\xE3", "\x63\x74\xE3", "\x4E\x74\xE3", "\x83\x74\xE3", "\x55\x74\xE3", "\x6A\x74\xE3", "\x6B\x74\xE3"};
const std::initializer_list<const char*> kTwoExtraKeys = {  // T2
    "\x71\x74", "\x9C\x74", "\xE0", "\xCF\x74", "\xCD", "\xCA\x74", "\x77\x51", "\xC6\xF2", "\xEC", "\xEA",
    "\xEB",     "\xED",     "\xEE", "\x77",     "\x79", "\xA7",     "\xAB",     "\x99",     "\x2D"};
const std::string kPrefixGlyphs = "\x9A\xA3\xA4\x78\xA5";  // T3
const std::initializer_list<const char*> kThreeExtraKeys = {"\xCC", "\xCB", "\x70", "\x82", "\xD9", "\xDA"};  // T4
// T5: these, and every unit ending in "tã", "tê", "tì" or "z".
const std::initializer_list<const char*> kReadBackUnits = {"\x51\xE2", "\x4F\xE0", "\x50\xE0", "\x52\xE0", "\x4C\xE0",
                                                          "\x46\x48\x74"};
bool IsReadBackUnit(const std::string& u) {
  return OneOf(u, kReadBackUnits) || EndsWith(u, "\x74\xE3") || EndsWith(u, "\x74\xEA") || EndsWith(u, "\x74\xEC") ||
         EndsWith(u, "\x7A");
}
const std::initializer_list<int> kSingleTwoExtra = {110, 112, 114, 115, 132, 134, 188, 189, 190, 191, 194,
                                                    196, 197, 198, 200, 201, 204, 206, 207, 209, 211, 217};  // T6
const std::initializer_list<int> kPairFirst = {70, 72, 73, 74, 75, 77, 78, 83, 84, 85, 87, 88, 89,
                                               90, 98, 99, 100, 101, 103, 105, 106, 107, 108, 111, 174};  // T7
bool IsPairSecond(unsigned char b) {  // T8
  return (b >= 71 && b <= 89) || ByteIn(b, {97, 98, 99, 100, 101, 103, 105, 106, 107, 108, 109, 111});
}

const char kF2[] = "\xF2";  // the trailing stroke "ò"
const char kVirama = '\xE1';

// Whether the text before a position ends in the virama, the trailing codes
// that signs move past aside (a reph's among them).
bool EndsInVirama(const std::string& text, size_t end) {
  for (size_t i = std::min(end, text.size()); i > 0; --i)
    if (!IsTrailingCode(static_cast<unsigned char>(text[i - 1]))) return text[i - 1] == kVirama;
  return false;
}

// The letters the font draws joined with the RA sign below them (the
// rakaar forms), and the code of each plain letter: the letter is typed
// whole first, then the virama and RA join it.
constexpr std::pair<unsigned char, unsigned char> kRakaar[] = {
    {0x6E, 0x47}, {0xB2, 0x48}, {0xC0, 0x49}, {0xB3, 0x4A}, {0xB4, 0x4B}, {0xB5, 0x4D}, {0xB6, 0x4E}, {0x6F, 0x54},
    {0xB7, 0x55}, {0x70, 0x56}, {0xB8, 0x57}, {0xB9, 0x58}, {0x71, 0x59}, {0xC2, 0x61}, {0x8A, 0x62}, {0x8C, 0x63},
    {0x9C, 0x64}, {0xBA, 0x65}, {0xBB, 0x69}, {0xC3, 0x6A}, {0xC1, 0x6C}, {0xBC, 0x6D}};

// Whether the text typed for a unit is the unit with one or more of its
// rakaar letters still plain: their virama and RA are still to come.
bool AwaitsRaSign(const std::string& typed, const std::string& unit) {
  const std::string t = WithoutTrailingCodes(typed), u = WithoutTrailingCodes(unit);
  if (t.size() != u.size() || t == u) return false;
  for (size_t i = 0; i < u.size(); ++i) {
    if (t[i] == u[i]) continue;
    bool plain = false;
    for (const auto& [rakaar, letter] : kRakaar)
      if (static_cast<unsigned char>(u[i]) == rakaar && static_cast<unsigned char>(t[i]) == letter) plain = true;
    if (!plain) return false;
  }
  return true;
}

// Whether text typed for a unit holds a letter or sign the unit has not: a
// slip, not a step on the way to the unit (a letter typed whole before it
// turns half, a rakaar letter typed plain, the virama and stems between).
bool ForeignTo(const std::string& typed, const std::string& unit) {
  for (size_t i = 0; i < typed.size(); ++i) {
    const char ch = typed[i];
    const auto b = static_cast<unsigned char>(ch);
    if (b == ' ' || b == 't' || b == 0xE1 || b == 0xF2 || IsTrailingCode(b) || unit.find(ch) != std::string::npos)
      continue;
    // The virama's own form, not a sign written alone.
    if (b == 0x88 && i + 1 < typed.size() && static_cast<unsigned char>(typed[i + 1]) == 0xE1) continue;
    bool plain = false;
    for (const auto& [rakaar, letter] : kRakaar)
      if (b == letter && unit.find(static_cast<char>(rakaar)) != std::string::npos) plain = true;
    if (!plain) return true;
  }
  return false;
}

// The text without the trailing strokes that the typing box leaves out.
std::string WithoutStroke(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), kF2[0]), s.end());
  return s;
}

// The word around a position: from the character after the blank before it
// to the blank after it (or the end).
std::pair<size_t, size_t> WordAround(const std::string& s, size_t at) {
  const size_t blank = at == 0 ? std::string::npos : s.rfind(' ', at - 1);
  return {blank == std::string::npos ? 0 : blank + 1, std::min(s.find(' ', at), s.size())};
}

// Where a word typed so far ends in the template's word from templateStart
// (the strokes the box leaves out skipped), when it reads as its beginning;
// npos when it does not.
size_t ReachedInTemplate(const std::string& tmpl, size_t templateStart, size_t templateEnd, const std::string& typedWord) {
  const std::string want = WithoutStroke(typedWord);
  size_t reached = templateStart, n = 0;
  for (; reached < templateEnd && (n < want.size() || tmpl[reached] == kF2[0]); ++reached) {
    if (tmpl[reached] == kF2[0]) continue;
    if (tmpl[reached] != want[n]) return std::string::npos;
    ++n;
  }
  return n == want.size() && !want.empty() ? reached : std::string::npos;
}

}  // namespace

// A text's sign in the special-character course, typed with its key
// (inscript_signs.h); 0 for anything else.
static int16_t InscriptSignKey(const std::string& sign) {
  return sign.size() == 1 ? inscriptsigns::KeyOf(sign[0]) : 0;
}

// ---- dispatch ----

bool FrmTyping::StagedRun() const {
  const ProgramState& app = App();
  // The staged path leads a unit through the forms its Inscript keys type;
  // typewriter keys type other forms, so the typewriter course is checked
  // unit by unit whichever path its menu chose.
  return app.SecondCheckPath && app.LayoutKind == kLayoutInscript;
}

void FrmTyping::TxEditor_KeyPress(int16_t& keyAscii) {
  const ProgramState& app = App();
  // Backspace has moved the selection back already (key down).
  keyTemplateStart_ = keyAscii == 8 && backspaceFrom_ >= 0 ? backspaceFrom_ : TxTemplate.SelStart();
  backspaceFrom_ = -1;
  // An error ends the handling of the key; what changed so far stays.
  // The keypad's digits and signs are the same on every layout: each is a
  // character of its own, judged as the English keys are.
  forms::Trap([&] {
    if (app.NumPadRun)
      EnglishKey(keyAscii);
    else if (app.SecondCheckPath && app.LayoutKind == kLayoutEnglish)
      ComposerKey(keyAscii);
    else if (app.LayoutKind == kLayoutEnglish)
      EnglishKey(keyAscii);
    else if (StagedRun())
      StagedKey(keyAscii);
    else
      HindiUnitKey(keyAscii);
  });
  forms::Err().Clear();
}

// The words typed are the blanks of the template the typing has reached (the
// blank due counts as reached): a key that passes one (a unit ending with the
// blank after it) counts its word, keys typed on while the blank stays due
// count none, and Backspace takes back the words whose blank it returns over.
int FrmTyping::BlanksReached(int position) const {
  const std::string& t = TxTemplate.Text();
  const size_t p = static_cast<size_t>(std::clamp(position, 0, static_cast<int>(t.size())));
  return static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(p), ' ')) +
         (p < t.size() && t[p] == ' ' ? 1 : 0);
}

void FrmTyping::WordCounter() {
  ProgramState& app = App();
  const int change = BlanksReached(TxTemplate.SelStart()) - BlanksReached(keyTemplateStart_);
  if (change == 0 || app.WordCountChanged || app.SyntheticKey) return;
  app.WordCount += change;
  app.WordCountChanged = kTrue;
}

// ---- English ----

// Each character of the template is a unit: counted once when the typing
// leaves it, wrong at most once. The learner's slips keep the template in
// step with what was typed: a key that types the character after the one due
// leaves that one out; a key that types the character the key before was
// judged against makes that key one too many; the blank key where the word
// goes on leaves the word's other letters out; letters typed on where the
// blank is due stay there, one wrong unit together. Backspace takes the last
// key back, the template going back to where that key found it.
void FrmTyping::EnglishKey(int16_t& keyAscii) {
  ProgramState& app = App();
  forms::Trap([&] {
    const std::string& t = TxTemplate.Text();
    const int size = static_cast<int>(t.size());
    auto at = [&](int i) { return i >= 0 && i < size ? t[static_cast<size_t>(i)] : '\0'; };
    auto judge = [&](int pos, bool right) {
      UnitRecord& rec = RecordOf(pos);
      if (!rec.counted) {
        rec.counted = true;
        ++app.TypedUnits;
      }
      if (!right && !rec.wrong) {
        rec.wrong = true;
        ++app.ErrorUnits;
      }
    };
    if (keyAscii > 31) {
      const char c = static_cast<char>(keyAscii);
      const char due = at(CharPos);
      EnglishTrail.push_back(CharPos);
      bool right = c == due;
      if (right) {
        judge(CharPos++, true);
      } else if (due == ' ' && !app.NumPadRun) {
        if (!BlankOverrun) {
          BlankOverrun = kTrue;
          ++app.TypedUnits;
          ++app.ErrorUnits;
        }
      } else if (c == ' ' && t.find(' ', static_cast<size_t>(CharPos)) != std::string::npos && !app.NumPadRun) {
        while (CharPos < size && at(CharPos) != ' ') judge(CharPos++, false);
        if (at(CharPos) == ' ') judge(CharPos++, true);
        right = true;
      } else if (CharPos > 0 && c == at(CharPos - 1) && EnglishWrongAt == CharPos - 1 && !app.NumPadRun) {
        // The key before was one too many: it stays counted wrong.
        --CharPos;
        judge(CharPos++, true);
        right = true;
      } else if (c == at(CharPos + 1) && due != ' ' && !app.NumPadRun) {
        judge(CharPos++, false);
        judge(CharPos++, true);
        right = true;
      } else {
        judge(CharPos, false);
        EnglishWrongAt = CharPos++;
      }
      if (right) EnglishWrongAt = -1;
      if (CharPos != EnglishTrail.back()) BlankOverrun = kFalse;
      TxEditor.SelColor(right ? kBlack : kRed);
      TxEditor.SelText("");
      TxTemplate.SelStart(CharPos);
      TxTemplate.SelLength(1);
    } else if (keyAscii == 8) {
      if (!EnglishTrail.empty()) {
        CharPos = static_cast<int16_t>(EnglishTrail.back());
        EnglishTrail.pop_back();
      }
      BlankOverrun = kFalse;
      EnglishWrongAt = -1;
      TxTemplate.SelStart(CharPos);
      TxTemplate.SelLength(1);
      const int caret = TxEditor.SelStart();
      TxEditor.SelStart(std::max(0, caret - 1));
      TxEditor.SelLength(caret > 0 ? 1 : 0);
    }
  });
  forms::Err().Clear();
  WordCounter();
  Hint();
}

// The composer branch writes what the composer gives. A run on it must be
// able to end: the template moves on with the caret and the typed character
// is coloured and counted as on the per-key path (else an English help drill
// could never be finished by typing).
void FrmTyping::ComposerKey(int16_t& keyAscii) {
  ProgramState& app = App();
  if (keyAscii < 32 && keyAscii != 8) return;
  if (keyAscii == 8 || keyAscii == 32) {
    // The box handles them itself; the template follows.
    EnglishKey(keyAscii);
    return;
  }
  int16_t caret = static_cast<int16_t>(TxEditor.SelStart());
  const int at = caret;
  std::string text = TxEditor.Text();
  if (!TextComposerObject) TextComposerObject = std::make_unique<TextComposer>();
  const char typed = static_cast<char>(keyAscii);
  std::string composed = TextComposerObject->Compose(text, caret, keyAscii);
  // One character put in at the caret goes in as typed, so the text before
  // keeps its colours; anything else replaces the box's text.
  const std::string& old = TxEditor.Text();
  if (composed.size() == old.size() + 1 && composed.compare(0, static_cast<size_t>(at), old, 0, static_cast<size_t>(at)) == 0 &&
      composed.compare(static_cast<size_t>(at) + 1, std::string::npos, old, static_cast<size_t>(at), std::string::npos) == 0) {
    TxEditor.SelStart(at);
    TxEditor.SelText(composed.substr(static_cast<size_t>(at), 1));
  } else {
    TxEditor.Text(composed);
  }
  TextComposerObject->Caret(caret);
  ++app.TypedUnits;
  const bool right = std::string(1, typed) == TxTemplate.SelText();
  if (!right) ++app.ErrorUnits;
  if (caret > 0) {
    TxEditor.SelStart(caret - 1);
    TxEditor.SelLength(1);
    TxEditor.SelColor(right ? kBlack : kRed);
  }
  TxEditor.SelStart(caret);
  CharPos = caret;
  TxTemplate.SelStart(CharPos);
  TxTemplate.SelLength(1);
  WordCounter();
  Hint();
}

// ---- Hindi units through the keystroke engine ----

FrmTyping::UnitRecord& FrmTyping::RecordOf(int index) {
  const size_t i = static_cast<size_t>(std::max(0, index));
  if (UnitRecords.size() <= i) UnitRecords.resize(i + 1);
  return UnitRecords[i];
}

// The template's unit at UnitStart becomes the one due: its length (a lone
// trailing stroke passed over, a prefix glyph taken with the unit after it)
// and the keys it allows.
void FrmTyping::SelectUnitAtStart() {
  ProgramState& app = App();
  const std::string& text = TxTemplate.Text();
  auto U = [this] { return TxTemplate.SelText(); };
  int16_t n = GlyphUnitLength(text, UnitStart + 1);
  UnitLength = std::to_string(n == 0 ? 1 : n);
  TxTemplate.SelStart(UnitStart);
  TxTemplate.SelLength(Value(UnitLength));
  if (TxTemplate.SelText() == kF2) {
    UnitLength = std::to_string(GlyphUnitLength(text, TxTemplate.SelStart() + 2));
    ++UnitStart;
    TxTemplate.SelStart(TxTemplate.SelStart() + 1);
    TxTemplate.SelLength(Value(UnitLength));
  }
  const std::string next = U();
  UnitKeyCount = 0;
  if (OneOf(next, kTwoExtraKeys)) {
    UnitKeyCount = -2;
  } else if (!next.empty() && kPrefixGlyphs.find(next[0]) != std::string::npos) {
    int16_t after = GlyphUnitLength(text, UnitStart + 2);
    UnitLength = after == 0 ? "1" : std::to_string(after + 1);
    TxTemplate.SelStart(UnitStart);
    TxTemplate.SelLength(Value(UnitLength));
    UnitKeyCount = -4;
  } else if (!next.empty() && next[0] == 'u') {
    UnitKeyCount = -1;
  } else if (OneOf(next, kThreeExtraKeys)) {
    UnitKeyCount = -3;
  }
  app.TemplateUnit = TxTemplate.SelText();
  ReadBackActive = kFalse;
  ReadBackUnit = kFalse;
  const std::string sel = TxTemplate.SelText();
  if (IsReadBackUnit(sel)) {
    UnitKeyCount = -2;
    ReadBackUnit = kTrue;
  }
  if (TxTemplate.SelLength() == 1 && !sel.empty() && ByteIn(static_cast<unsigned char>(sel[0]), kSingleTwoExtra))
    UnitKeyCount = -2;
  if (TxTemplate.SelLength() > 1 && sel.size() >= 2 && ByteIn(static_cast<unsigned char>(sel[0]), kPairFirst) &&
      IsPairSecond(static_cast<unsigned char>(sel[1]))) {
    if (sel == "\x46\x47\xF2") TxTemplate.SelLength(Value(UnitLength) - 1);
    ReadBackUnit = kTrue;
    UnitKeyCount = -2;
  }
}

void FrmTyping::HindiUnitKey(int16_t& keyAscii) {
  if (CheckHindiUnit(keyAscii)) Hint();
}

bool FrmTyping::CheckHindiUnit(int16_t& keyAscii) {
  ProgramState& app = App();
  // A control key types nothing: it is left to the box, and the hint lit
  // stays as it is (the typewriter's hints move one key on at each hint on a
  // unit, so running them again would pass the key due).
  if (keyAscii <= 31 && keyAscii != 8) return false;
  // The course's keyboard was refused (the learner was told): the engine's
  // other keyboard must not type in its place.
  if (KeyboardRefused() && keyAscii != 8) {
    keyAscii = 0;
    return false;
  }
  const char c = static_cast<char>(keyAscii);
  // The sign is due, or follows the unit on which the typing stands (a unit
  // the next key may still change; the sign ends it as the blank does).
  std::string signDue = TxTemplate.SelText();
  if (!InscriptSignKey(signDue)) {
    const size_t after = static_cast<size_t>(TxTemplate.SelStart() + TxTemplate.SelLength());
    signDue = after < TxTemplate.Text().size() ? TxTemplate.Text().substr(after, 1) : "";
  }
  const bool signKey = app.SplCharRun && app.LayoutKind == kLayoutInscript && keyAscii > 32 &&
                       InscriptSignKey(signDue) == keyAscii;
  KeyConversion conv;
  if (signKey) {
    // Not the engine's: the word it holds ends here, so that the next key
    // starts a word of its own.
    conv.v = VkKeyScanA(c);
    conv.taken = 1;
    keyAscii = 0;
    dakrove::ClearBuffers();
  } else {
    conv = ConvertKey(keyAscii);
  }
  const bool blankKey = c == ' ';
  auto U = [this] { return TxTemplate.SelText(); };
  const std::string& text = TxTemplate.Text();
  forms::Trap([&] {
    if ((conv.taken == 1 || (conv.taken == 0 && conv.v == 32)) && conv.v != 8) {
      ReadGlyphWord(conv);
      std::string word = conv.word;
      int r = conv.replace;
      bool strokeAfter = false;
      if (word == "\xEE\xF2") {
        // The sign is written after the letter's text; the stroke before it
        // in the box is the one the engine rewrites as the sign's own.
        const int at = TxEditor.SelStart();
        if (r > 0 && at > 0 && TxEditor.Text()[static_cast<size_t>(at - 1)] == kF2[0]) {
          TxEditor.SelStart(at - 1);
          TxEditor.SelLength(1);
          TxEditor.SelText("");
        }
        r = 0;
      }
      else if (StartsWith(word, "\x46\x48\x74"))
        --r;
      auto record = [&] {
        UnitTemplatePos.Set(UnitIndex, UnitStart);
        UnitEditorPos.Set(UnitIndex, TxEditor.SelStart());
      };
      // A refused key is the blank. A taken key whose word is empty only
      // takes characters back (the typewriter's AA sign after a half letter
      // makes it whole): it writes nothing.
      if (word.empty() && conv.taken == 0) {
        word = " ";
        record();
      }
      if (signKey) {
        word = signDue;
        r = 0;
        record();
      }
      {
        const std::string u = U();
        // A sign written before the stroke of its letter: the sign is the
        // unit judged, the stroke follows it in the box as in the template.
        if (EndsWith(word, kF2) && EndsWith(u, kF2) && ByteIn(static_cast<unsigned char>(word[0]), {227, 228, 229, 230, 231, 232})) {
          word.pop_back();
          strokeAfter = true;
          UnitKeyCount = static_cast<int16_t>(Value(UnitLength) - 1);
          TxTemplate.SelLength(1);
        }
      }
      // A stroke the unit does not end in is the template's next unit of its
      // own (passed over there): the unit is judged without it, and it goes
      // into the box after the unit's text when the key is judged, so that
      // the box shows what was typed and stays in step with the engine.
      if (EndsWith(word, kF2) && !EndsWith(U(), kF2)) {
        word.pop_back();
        strokeAfter = true;
      }
      const int p = TxEditor.SelStart();
      TxEditor.SelColor(kRed);
      if (r > 0 && word != "\xEE\xF2") {
        TxEditor.SelStart(p - r);
        TxEditor.SelLength(r);
        UnitTypedLength = static_cast<int16_t>(word.size());
      } else {
        UnitTypedLength = static_cast<int16_t>(UnitTypedLength + word.size());
      }
      if (ReadBackUnit) {
        ReadBackStart = static_cast<int16_t>(TxEditor.SelStart() - (TaAt3(U()) ? 1 : 0));
        ReadBackActive = kTrue;
      }
      TxEditor.SelText(word);
      if (ReadBackActive) {
        // From the character before the read-back position (the first one
        // when that position is the start of the box).
        const std::string& typed = TxEditor.Text();
        const size_t from = std::min<size_t>(typed.size(), static_cast<size_t>(std::max(1, static_cast<int>(ReadBackStart)) - 1));
        word = typed.substr(from);
        word.erase(0, word.find_first_not_of(' ') == std::string::npos ? word.size() : word.find_first_not_of(' '));
        const std::string u = U();
        if ((EndsWith(word, u) && EndsWith(u, "\x74\xE3")) || (EndsWith(word, "\x7A") && EndsWith(u, "\x7A"))) word = u;
        if (u != "\x46\x47\xF2" && !EndsWith(u, kF2) && EndsWith(word, kF2)) {
          word.pop_back();
          --r;
        }
      }
      ++UnitKeyCount;
      ++UnitKeys;
      {
        const std::string u = U();
        if ((EndsWith(word, "\x46\x47") && u == "\x46\x47") || (EndsWith(word, "\x46\x48\x74") && u == "\x46\x48\x74") ||
            (word == "\x51\xE2" && u == "\x51\xE2")) {
          word = u;
          --UnitTypedLength;
        } else if (EndsWith(word, u) && !u.empty() && EndsWith(u, "\x74\xE3") && OneOf(u, kShorterUnits)) {
          --UnitTypedLength;
        }
      }
      int nextEditorStart = -1;
      bool typedMatch = false;
      auto typedSince = [this](int from) {
        const int caret = TxEditor.SelStart();
        return from >= 0 && from < caret ? TxEditor.Text().substr(static_cast<size_t>(from), static_cast<size_t>(caret - from))
                                         : std::string();
      };
      // The end of the current unit: counted (an error when it never
      // matched), its positions recorded, the next unit selected with its
      // key allowance.
      auto EndUnit = [&] {
        UnitRecord& rec = RecordOf(UnitIndex);
        rec.keys = UnitKeys;
        if (!rec.counted) {
          rec.counted = true;
          ++app.TypedUnits;
        }
        if (UnitMatchState == -1 && !rec.wrong) {
          rec.wrong = true;
          ++app.ErrorUnits;
          OpenWrongUnits.push_back({UnitIndex, UnitStart});
        }
        UnitMatchState = -1;
        UnitKeys = 0;
        BlankOverrun = kFalse;
        UnitTypedLength = 0;
        UnitTemplatePos.Set(UnitIndex, UnitStart);
        UnitStart = static_cast<int16_t>(UnitStart + Value(UnitLength));
        UnitEditorPos.Set(UnitIndex + 1, nextEditorStart >= 0 ? nextEditorStart : TxEditor.SelStart());
        ++UnitIndex;
        SelectUnitAtStart();
      };
      // A blank typed where the template's word goes on ends the word: the
      // units of the template's word not yet typed end as wrong, so that
      // the next word is checked against the next keys (one slip does not
      // put every later unit out of step).
      if (blankKey && !U().empty() && U() != " ") {
        while (!U().empty() && U() != " " && UnitStart < static_cast<int>(text.size())) {
          EndUnit();
          nextEditorStart = -1;
        }
        UnitEditorPos.Set(UnitIndex, TxEditor.SelStart() - 1);
        UnitKeyCount = 1;
        // The blank written is what was typed for the blank due now (its
        // match below writes it back in place, not once more).
        UnitTypedLength = 1;
      }
      const std::string u = U();
      // The engine hands back only the tail of its word that changed, so a
      // unit finished by a sign added at its end (ta, then the e sign) never
      // comes back whole: the unit also matches when the text typed for it
      // since it began is the unit, or begins with it (one key can type a
      // unit and the code the table counts as the next one: its text then
      // starts where this unit ends, and it is checked at once below).
      if (!u.empty() && u != " ") {
        int from = -1;
        UnitEditorPos.Get(UnitIndex, &from);
        std::string typed = typedSince(from);
        const size_t blanks = std::min(typed.size(), typed.find_first_not_of(' '));
        typed.erase(0, blanks);
        const bool same = WithoutTrailingCodes(word) == WithoutTrailingCodes(u);
        // The text written back is exactly the unit's own (a read-back
        // would reach one character further, over the blank before it).
        if (!same && typed == u) {
          word = u;
          UnitTypedLength = static_cast<int16_t>(u.size());
          ReadBackActive = kFalse;
        } else if (typed.size() > u.size() && typed.compare(0, u.size(), u) == 0 &&
                   !EndsInVirama(typed, typed.size())) {
          if (!same) {
            word = typed;
            UnitTypedLength = static_cast<int16_t>(typed.size());
            typedMatch = true;
            ReadBackActive = kFalse;
          }
          nextEditorStart = from + static_cast<int>(blanks + u.size());
        }
      }
      if (typedMatch || WithoutTrailingCodes(word) == WithoutTrailingCodes(u)) {
        UnitMatchState = 1;
        if (TaAt3(word) && TaAt3(u))
          ++UnitTypedLength;
        else if (EndsWith(word, "\x7A") && EndsWith(u, "\x7A") && u != "\x47\xF2\x7A" && u != "\x61\xF2\x7A")
          ++UnitTypedLength;
        const int caret = TxEditor.SelStart();
        int start = caret - UnitTypedLength, length = UnitTypedLength;
        if (ReadBackActive) --start, ++length;
        // The box that already ends in the unit's text keeps what stands
        // before it (the engine's replace counts are exact: a longer write-back
        // would take letters typed before the unit away).
        const int size = static_cast<int>(word.size());
        if (length > size && caret >= size && TxEditor.Text().compare(static_cast<size_t>(caret - size), word.size(), word) == 0)
          start = caret - size, length = size;
        TxEditor.SelStart(start);
        TxEditor.SelLength(length);
        TxEditor.SelColor(kBlack);
        TxEditor.SelText(word);
        UnitKeyCount = static_cast<int16_t>(Value(UnitLength));
      }
      if (UnitKeyCount - Value(UnitLength) >= 3) UnitKeyCount = static_cast<int16_t>(Value(UnitLength));
      // The blank between words waits for the blank key: letters typed on
      // past the end of a word stay red in the box and count as one wrong
      // unit, and the next word is checked from the blank on.
      if (UnitKeyCount == Value(UnitLength) && UnitMatchState != 1 && U() == " " && !blankKey) {
        --UnitKeyCount;
        if (!BlankOverrun) {
          BlankOverrun = kTrue;
          ++app.TypedUnits;
          ++app.ErrorUnits;
          int at = TxEditor.SelStart();
          UnitEditorPos.Get(UnitIndex, &at);
          Overruns[UnitStart] = at;
        }
      }
      // A letter typed with the virama waits for the letter it joins: a unit
      // whose text so far ends in the virama (a reph's trailing code aside)
      // is not ended by its key count (a conjunct takes as many keys as its
      // letters and viramas).
      if (UnitKeyCount == Value(UnitLength) && UnitMatchState != 1 &&
          EndsInVirama(TxEditor.Text(), static_cast<size_t>(std::max(0, TxEditor.SelStart()))))
        --UnitKeyCount;
      // Nor is a unit whose rakaar letter is typed plain so far (the conjunct
      // NDRA: NA, virama, DA, virama, RA; five keys for three codes).
      if (UnitKeyCount == Value(UnitLength) && UnitMatchState != 1) {
        int from = -1;
        UnitEditorPos.Get(UnitIndex, &from);
        std::string typed = typedSince(from);
        typed.erase(0, std::min(typed.size(), typed.find_first_not_of(' ')));
        if (AwaitsRaSign(typed, U())) --UnitKeyCount;
      }
      // Ends the unit; the next unit is already typed when the key typed it
      // too: it ends at once, right (a unit of length 0, found at the end of
      // the text, never goes round again).
      for (bool end = UnitKeyCount == Value(UnitLength); end;) {
        EndUnit();
        end = false;
        const std::string typed = typedSince(nextEditorStart);
        const std::string next = U();
        nextEditorStart = -1;
        if (!typed.empty() && !next.empty() && next != " " && typed.compare(0, next.size(), next) == 0) {
          int from = 0;
          UnitEditorPos.Get(UnitIndex, &from);
          UnitMatchState = 1;
          UnitKeyCount = static_cast<int16_t>(Value(UnitLength));
          if (typed.size() > next.size()) nextEditorStart = from + static_cast<int>(next.size());
          end = true;
        }
      }
      // Units ended past the text the word has so far (they were ended by
      // their key counts before the engine wrote them) are due again from
      // the first of them; the one before it ends right.
      if (const int due = RejudgeOpenUnits(blankKey); due >= 1) {
        int before = 0;
        UnitTemplatePos.Get(due - 1, &before);
        int dueStart = before;
        UnitTemplatePos.Get(due, &dueStart);
        for (int k = due; k <= UnitIndex; ++k) {
          UnitRecord& rec = RecordOf(k);
          if (rec.counted) --app.TypedUnits;
          rec = {};
        }
        UnitIndex = due - 1;
        UnitStart = static_cast<int16_t>(before);
        UnitLength = std::to_string(dueStart - before);
        UnitMatchState = 1;
        nextEditorStart = TxEditor.SelStart();
        EndUnit();
      }
      // The word typed so far reads as the template's past the end of the
      // unit due: its text came with an earlier key (a sign that the engine
      // writes with the letter before it), so it ends right where its text
      // ends in the box, and the next unit is due.
      for (int left = 8; !blankKey && left > 0; --left) {
        const std::string due = U();
        if (due.empty() || due == " ") break;
        const auto [templateStart, templateEnd] = WordAround(text, static_cast<size_t>(UnitStart));
        const std::string& typed = TxEditor.Text();
        const size_t caret = static_cast<size_t>(TxEditor.SelStart());
        const size_t typedStart = WordAround(typed, caret).first;
        const size_t reached = ReachedInTemplate(text, templateStart, templateEnd, typed.substr(typedStart, caret - typedStart));
        const size_t unitEnd = static_cast<size_t>(UnitStart + Value(UnitLength));
        if (reached == std::string::npos || reached <= unitEnd) break;
        // Where the unit's text ends in the box.
        size_t editorEnd = typedStart;
        for (size_t n = WithoutStroke(text.substr(templateStart, unitEnd - templateStart)).size(); n > 0 && editorEnd < caret; ++editorEnd)
          if (typed[editorEnd] != kF2[0]) --n;
        TxEditor.SelStart(static_cast<int>(typedStart));
        TxEditor.SelLength(static_cast<int>(caret - typedStart));
        TxEditor.SelColor(kBlack);
        TxEditor.SelStart(static_cast<int>(caret));
        TxEditor.SelLength(0);
        UnitMatchState = 1;
        nextEditorStart = static_cast<int>(editorEnd);
        EndUnit();
      }
      if (strokeAfter) {
        const int at = TxEditor.SelStart();
        TxEditor.SelLength(0);
        TxEditor.SelColor(at > 0 ? TxEditor.CharColor(at - 1) : kBlack);
        TxEditor.SelText(kF2);
        int begin = -1;
        if (UnitEditorPos.Get(UnitIndex, &begin) && begin == at) UnitEditorPos.Set(UnitIndex, at + 1);
      }
    } else if (conv.taken == 1 && conv.v == 8) {
      UnitBackspace(conv);
    }
  });
  forms::Err().Clear();
  forms::Trap([&] { RecountErrors(); });
  forms::Err().Clear();
  WordCounter();
  return true;
}

// The engine answers Backspace like a key: what it takes back from the end of
// its word, and what it writes instead (a letter that was half turns whole
// again). The box follows it exactly, so that box and engine stay in step.
// The due unit is then the first whose typed text is no longer whole: a unit
// still partly typed goes on with the keys it has, one with nothing left
// starts again. Units taken back stay counted (typed again, they count once,
// and an error they had stays).
void FrmTyping::UnitBackspace(const KeyConversion& key) {
  KeyConversion conv = key;
  ReadGlyphWord(conv);
  const int before = TxEditor.SelStart();
  const std::string boxBefore = TxEditor.Text();
  const int r = std::min(before, std::max(0, conv.replace));
  const std::string& word = conv.word;
  TxEditor.SelStart(before - r);
  TxEditor.SelLength(r);
  TxEditor.SelColor(kRed);
  TxEditor.SelText(word);
  const int caret = TxEditor.SelStart();
  int due = UnitIndex;
  for (int k = 0; k < UnitIndex; ++k) {
    int next = 0;
    if (UnitEditorPos.Get(k + 1, &next) && next > caret) {
      due = k;
      break;
    }
  }
  int begin = caret;
  UnitEditorPos.Get(due, &begin);
  const int16_t keysLeft = due == UnitIndex ? static_cast<int16_t>(std::max(0, UnitKeys - 1))
                                             : static_cast<int16_t>(std::max(0, RecordOf(due).keys - 1));
  while (!OpenWrongUnits.empty() && OpenWrongUnits.back().index >= due) OpenWrongUnits.pop_back();
  UnitIndex = due;
  int start = UnitStart;
  UnitTemplatePos.Get(due, &start);
  UnitStart = static_cast<int16_t>(start);
  SelectUnitAtStart();
  // A slip corrected still counts: the text taken back from the unit due held
  // a letter or sign it has not.
  if (begin >= 0 && begin < before && static_cast<size_t>(before) <= boxBefore.size() &&
      ForeignTo(boxBefore.substr(static_cast<size_t>(begin), static_cast<size_t>(before - begin)), TxTemplate.SelText())) {
    UnitRecord& rec = RecordOf(due);
    rec.slip = true;
    if (!rec.wrong) {
      rec.wrong = true;
      ++App().ErrorUnits;
    }
  }
  const bool partly = begin < caret;
  UnitKeys = partly ? keysLeft : 0;
  UnitKeyCount = static_cast<int16_t>(UnitKeyCount + UnitKeys);
  UnitMatchState = -1;
  UnitTypedLength = static_cast<int16_t>(std::max(0, caret - begin));
  BlankOverrun = kFalse;
  for (auto it = Overruns.begin(); it != Overruns.end();) it = it->second >= caret ? Overruns.erase(it) : std::next(it);
  if (ReadBackUnit && partly) {
    ReadBackStart = static_cast<int16_t>(begin - (TaAt3(TxTemplate.SelText()) ? 1 : 0));
    ReadBackActive = kTrue;
  }
  if (due == 0 && !partly) UnitKeyCount = std::min<int16_t>(UnitKeyCount, -2);
  TxEditor.SelStart(caret);
  TxEditor.SelLength(0);
}

namespace {

// A text cut into the units the template is checked by: a prefix glyph with
// the unit after it, a lone stroke with the unit it ends. Blanks and the
// trailing codes that close letters are left out (the engine may write a
// sign between a letter and its trailing code).
std::vector<std::string> UnitsOf(const std::string& text) {
  const std::string s = WithoutTrailingCodes(text);
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    size_t n = 1;
    if (kPrefixGlyphs.find(s[i]) != std::string::npos && i + 1 < s.size()) {
      const DisplayUnit* u = FindDisplayUnit(s, i + 1);
      n = 1 + (u ? u->length : 1);
    } else if (const DisplayUnit* u = FindDisplayUnit(s, i)) {
      n = u->length;
    }
    n = std::min(n, s.size() - i);
    while (i + n < s.size() && IsTrailingCode(static_cast<unsigned char>(s[i + n]))) ++n;
    std::string unit = s.substr(i, n);
    if (unit == kF2 && !out.empty())
      out.back() += unit;
    else
      out.push_back(unit);
    i += n;
  }
  return out;
}

// Units wrong between what the template holds and what was typed: one for
// each unit typed wrong, left out or typed too many (the units the two
// share in order are right).
int UnitsWrong(const std::vector<std::string>& want, const std::vector<std::string>& typed) {
  std::vector<std::vector<int>> common(want.size() + 1, std::vector<int>(typed.size() + 1, 0));
  for (size_t i = 1; i <= want.size(); ++i)
    for (size_t j = 1; j <= typed.size(); ++j)
      common[i][j] = want[i - 1] == typed[j - 1] ? common[i - 1][j - 1] + 1 : std::max(common[i - 1][j], common[i][j - 1]);
  return static_cast<int>(std::max(want.size(), typed.size())) - common[want.size()][typed.size()];
}

}  // namespace

// A word of the template, once the typing has passed it, is judged on what
// the box shows for it: each unit typed wrong, left out or typed too many is
// one error, and each slip corrected in it one more. The units' own endings
// went by the keys they allowed, which a letter left out or one too many
// puts out of step for the rest of the word; the word's text does not.
// Letters typed on where its blank was due are one error more, unless they
// are the word's own (the word then reads right with them, or better).
int FrmTyping::JudgeWord(int wordStart, int wordEnd, bool* overrunTaken) {
  const std::string& t = TxTemplate.Text();
  const std::string& box = TxEditor.Text();
  int boxStart = -1, boxEnd = -1, slips = 0;
  for (int k = 0; k <= UnitIndex; ++k) {
    int start = k == UnitIndex ? UnitStart : -1;
    if (k < UnitIndex && !UnitTemplatePos.Get(k, &start)) continue;
    int editor = -1;
    if (!UnitEditorPos.Get(k, &editor)) continue;
    if (start >= wordStart && start < wordEnd) {
      if (boxStart < 0) boxStart = editor;
      if (k < UnitIndex && RecordOf(k).slip) ++slips;
    }
    if (start == wordEnd && boxEnd < 0) boxEnd = editor;
  }
  if (boxStart < 0) return 0;
  if (boxEnd < 0 || wordEnd >= static_cast<int>(t.size())) boxEnd = TxEditor.SelStart();
  // Letters typed on where the blank was due are not the word's.
  if (auto o = Overruns.find(wordEnd); o != Overruns.end()) boxEnd = std::min(boxEnd, o->second);
  boxEnd = std::clamp(boxEnd, boxStart, static_cast<int>(box.size()));
  const std::vector<std::string> want = UnitsOf(t.substr(static_cast<size_t>(wordStart), static_cast<size_t>(wordEnd - wordStart)));
  int errors = UnitsWrong(want, UnitsOf(box.substr(static_cast<size_t>(boxStart), static_cast<size_t>(boxEnd - boxStart))));
  *overrunTaken = false;
  if (auto o = Overruns.find(wordEnd); o != Overruns.end()) {
    const size_t blank = box.find(' ', static_cast<size_t>(boxEnd));
    const size_t to = blank == std::string::npos ? box.size() : blank;
    const int with = UnitsWrong(want, UnitsOf(box.substr(static_cast<size_t>(boxStart), to - static_cast<size_t>(boxStart))));
    if (with <= errors) {
      errors = with;
      *overrunTaken = true;
      if (errors == 0) {
        // A word that reads right is shown right.
        TxEditor.SelStart(boxStart);
        TxEditor.SelLength(static_cast<int>(to) - boxStart);
        TxEditor.SelColor(kBlack);
      }
    }
  } else if (errors == 0) {
    const int caret = TxEditor.SelStart();
    TxEditor.SelStart(boxStart);
    TxEditor.SelLength(boxEnd - boxStart);
    TxEditor.SelColor(kBlack);
    TxEditor.SelStart(caret);
    TxEditor.SelLength(0);
  }
  return errors + slips;
}

void FrmTyping::RecountErrors() {
  const std::string& t = TxTemplate.Text();
  const int size = static_cast<int>(t.size());
  const int caret = TxEditor.SelStart();
  // The word the due unit is in, and every word after it, are open again.
  const size_t due = static_cast<size_t>(std::clamp<int>(UnitStart, 0, size));
  const size_t blankBefore = due == 0 ? std::string::npos : t.rfind(' ', due - 1);
  const int openFrom = UnitStart >= size ? size : blankBefore == std::string::npos ? 0 : static_cast<int>(blankBefore) + 1;
  JudgedWords.erase(JudgedWords.lower_bound(openFrom), JudgedWords.end());
  int errors = 0;
  std::vector<int> taken;
  for (int ws = 0; ws < openFrom;) {
    const size_t blank = t.find(' ', static_cast<size_t>(ws));
    const int we = blank == std::string::npos ? size : static_cast<int>(blank);
    if (we > ws) {
      auto j = JudgedWords.find(ws);
      if (j == JudgedWords.end()) {
        bool overrunTaken = false;
        j = JudgedWords.emplace(ws, JudgeWord(ws, we, &overrunTaken)).first;
        if (overrunTaken) Overruns.erase(we);
      }
      errors += j->second;
    }
    ws = we + 1;
  }
  TxEditor.SelStart(caret);
  TxEditor.SelLength(0);
  // The units not in a judged word: blanks, and the words still open.
  for (size_t k = 0; k < UnitRecords.size(); ++k) {
    if (!UnitRecords[k].wrong) continue;
    int start = static_cast<int>(k) == UnitIndex ? UnitStart : -1;
    if (static_cast<int>(k) != UnitIndex && !UnitTemplatePos.Get(static_cast<int>(k), &start)) continue;
    const bool blank = start >= 0 && start < size && t[static_cast<size_t>(start)] == ' ';
    if (blank || start >= openFrom) ++errors;
  }
  errors += static_cast<int>(Overruns.size());
  App().ErrorUnits = errors;
}

// The engine rewrites the glyphs of a word while its keys come: a conjunct's
// first letter is typed whole, then turns half when the virama and the next
// letter follow; a sign typed after its letter is drawn before it. So a unit
// can end wrong by its key count and be right once the word goes on. While
// the word is open, the units of it that ended wrong count right again when
// the word typed so far reads as the template's word up to the unit now due
// or beyond (the trailing stroke the box leaves out aside); once a blank
// closes it, when the word typed is the template's word. The error is taken
// back and the word turns black. Backspace leaves what it took back counted.
int FrmTyping::RejudgeOpenUnits(bool wordClosed) {
  if (OpenWrongUnits.empty()) return -1;
  const std::string& tmpl = TxTemplate.Text();
  const std::string& typed = TxEditor.Text();
  const int caret = TxEditor.SelStart();
  const size_t first = static_cast<size_t>(OpenWrongUnits.front().templateStart);
  // The word typed ends at the caret, or before the blank that closed it.
  size_t typedEnd = static_cast<size_t>(caret);
  if (wordClosed && typedEnd > 0 && typed[typedEnd - 1] == ' ' && UnitStart >= 1 &&
      tmpl[static_cast<size_t>(UnitStart - 1)] == ' ')
    --typedEnd;
  else if (wordClosed)
    typedEnd = 0;
  bool right = false;
  int dueAgain = -1;
  size_t typedStart = 0;
  if (first < tmpl.size() && tmpl[first] != ' ' && typedEnd > 0) {
    const auto [templateStart, templateEnd] = WordAround(tmpl, first);
    typedStart = WordAround(typed, typedEnd).first;
    const std::string typedWord = typed.substr(typedStart, typedEnd - typedStart);
    const size_t reached = ReachedInTemplate(tmpl, templateStart, templateEnd, typedWord);
    if (wordClosed) {
      right = reached == templateEnd;
    } else if (reached != std::string::npos && reached >= std::min<size_t>(static_cast<size_t>(std::max<int>(0, UnitStart)), templateEnd)) {
      right = true;
    } else if (reached != std::string::npos) {
      // A unit that starts where the text typed so far ends is due again.
      for (int k = UnitIndex - 1; k >= 1 && dueAgain < 0; --k) {
        int start = -1;
        if (!UnitTemplatePos.Get(k, &start) || start < static_cast<int>(reached)) break;
        if (start == static_cast<int>(reached)) dueAgain = k;
      }
      right = dueAgain >= 1;
    }
  }
  if (right) {
    App().ErrorUnits -= static_cast<int32_t>(OpenWrongUnits.size());
    for (const OpenWrongUnit& u : OpenWrongUnits) RecordOf(u.index).wrong = false;
    TxEditor.SelStart(static_cast<int>(typedStart));
    TxEditor.SelLength(static_cast<int>(typedEnd - typedStart));
    TxEditor.SelColor(kBlack);
    TxEditor.SelStart(caret);
    TxEditor.SelLength(0);
  }
  if (right || wordClosed) OpenWrongUnits.clear();
  return dueAgain;
}

}  // namespace vorpel
