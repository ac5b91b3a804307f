// The key press of the typing box. Each key is written into the box (English
// as typed, Hindi as the keystroke engine rewrites its word), and then the
// whole of what the box shows is judged against the template by one rule
// (typing_alignment.h): the errors, the red and black of every unit, the
// unit due, the words typed and the end of the run all follow from it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dakrove_routines.h"
#include "frm_typing.h"
#include "inscript_signs.h"
#include "key_conversion.h"
#include "key_letters.h"
#include "keyboard_select.h"
#include "platform/keyboard.h"
#include "program_state.h"
#include "unit_cut.h"

namespace vorpel {

using namespace unit_text;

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
  // Enter is typed as a blank: at a line's end it is the blank the text has
  // there (the lines of a text are one run of words), elsewhere one blank
  // too many, one error like any other slip.
  if (keyAscii == 13) keyAscii = 32;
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
// blank due counts as reached): a key that passes one counts its word, and
// Backspace takes back the words whose blank it returns over.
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

// ---- the rule ----

void FrmTyping::ResetJudging() {
  judgedTemplate_.clear();
  judgedUnits_.clear();
  alignment_ = TypingAlignment();
  SlipsCorrected = 0;
  keysTyped_.clear();
  keysTakenBack_.clear();
  boxBefore_.clear();
  UnitKeys = 0;
  WordKeys = 0;
  HintWord = -1;
}

// Every slip is one edit between what the box shows and the template. A key
// that Backspace takes back and that is not typed again as it was is a slip
// corrected: one error, which stays (Backspace
// takes no error back). Hindi
// words are counted once a blank closes them, or the text's last unit is
// typed: until then the engine may still rewrite their letters. Units
// counted: the template's units typed, those typed too many and the slips
// corrected, so that the accuracy is the share of units typed right.
void FrmTyping::Judge(char key, int boxBefore) {
  ProgramState& app = App();
  const bool backspace = key == 8;
  if (backspace) {
    // Backspace takes back one key: the engine takes a Hindi key's codes
    // back whole (a virama that changed no letter that shows among them),
    // the box one character where the engine holds no word.
    if (!keysTyped_.empty()) {
      keysTakenBack_.push_back(keysTyped_.back());
      keysTyped_.pop_back();
      boxBefore_.pop_back();
    }
  } else if (key != 0) {
    if (!keysTakenBack_.empty()) {
      if (keysTakenBack_.back() != key) ++SlipsCorrected;
      keysTakenBack_.pop_back();
    }
    keysTyped_.push_back(key);
    boxBefore_.push_back(boxBefore);
  }
  const bool english = app.LayoutKind == kLayoutEnglish || app.NumPadRun;
  const std::string& t = TxTemplate.Text();
  if (t != judgedTemplate_ || english != judgedEnglish_) {
    judgedTemplate_ = t;
    judgedEnglish_ = english;
    judgedUnits_ = SplitUnits(t, english);
    // A text that ends in a letter takes a blank after it as its end, not
    // as a blank too many (a Hindi word is closed by what follows it).
    std::vector<TextUnit> units = judgedUnits_;
    if (!t.empty() && t.back() != ' ') units.push_back({static_cast<int>(t.size()), 1, " "});
    if (!english) {
      if (!scriptReader_) scriptReader_ = std::make_unique<ScriptReader>();
      const bool typewriter = app.LayoutKind == kLayoutTypewriter;
      const char* keyboard = typewriter ? "Typewriter" : "Inscript";
      std::vector<std::string> keys;
      for (auto& [letters, key] : scriptReader_->Keys(keyboard)) keys.push_back(std::move(letters));
      auto keyLetters = std::make_shared<const KeyLetters>();
      if (typewriter) keyLetters = std::make_shared<const KeyLetters>(keys, scriptReader_->KeyRuns(keyboard));
      for (std::string& k : keys) k = keyLetters->Of(k);
      alignment_.ReadLetters(
          [reader = scriptReader_.get(), keyLetters](const std::string& codes) {
            std::vector<std::string> readings = keyLetters->Readings(reader->ShownLetters(codes));
            std::string keys = std::move(readings.front());
            readings.erase(readings.begin());
            return TypingAlignment::LetterReadings{std::move(keys), std::move(readings)};
          },
          std::move(keys));
    }
    alignment_.Template(units);
  }
  const std::string box = TxEditor.Text();
  const int caret = TxEditor.SelStart();
  const std::vector<TextUnit> typed = SplitUnits(box, english);
  // The unit at the caret of a word still being typed may be on its way to
  // its template unit (the engine turns letters half, signs move).
  const bool open = !english && !box.empty() && box.back() != ' ' && caret == static_cast<int>(box.size());
  TypingAlignment::Result r = alignment_.Align(typed, open, english);
  // The run ends once the template's last unit stands for a unit typed, not
  // before (a blank typed early is no end).
  const int last = static_cast<int>(judgedUnits_.size()) - 1;
  if (r.due > last && last >= 0 && std::find(r.aligned.begin(), r.aligned.end(), last) == r.aligned.end())
    r.due = r.passed = last;
  // Nor while an I sign of the word being typed is still to come.
  if (open && r.due > last) {
    const size_t wordFrom = box.rfind(' ') + 1;  // npos + 1: the box's start
    std::vector<std::string> typedFor(judgedUnits_.size());
    bool typedWrong = false;
    for (size_t k = 0; k < typed.size(); ++k)
      if (r.aligned[k] >= 0 && static_cast<size_t>(typed[k].start) >= wordFrom) {
        const size_t u = static_cast<size_t>(std::min(r.aligned[k], last));
        typedFor[u] = typed[k].codes;
        typedWrong = typedWrong || (r.marks[k] == TypingAlignment::Mark::kWrong && ISignToCome(typed[k].codes, judgedUnits_[u].codes));
      }
    bool toCome = typedWrong;
    for (int u = last; u >= 0 && judgedUnits_[static_cast<size_t>(u)].codes != " "; --u)
      toCome = toCome || (typedFor[static_cast<size_t>(u)].empty() && ISignToCome("", judgedUnits_[static_cast<size_t>(u)].codes));
    if (toCome) r.due = r.passed = last;
  }
  const bool ended = r.due > last;
  app.ErrorUnits = (open && !ended ? r.closedCost : r.cost) + SlipsCorrected;
  app.TypedUnits = r.passed + r.extra + SlipsCorrected;

  // Red exactly where a unit differs from the template's unit it stands for.
  const std::vector<forms::OLE_COLOR>& colours = TxEditor.Colors();
  std::vector<forms::OLE_COLOR> want(box.size(), kBlack);
  for (size_t k = 0; k < typed.size(); ++k)
    if (r.marks[k] != TypingAlignment::Mark::kRight)
      std::fill_n(want.begin() + typed[k].start, typed[k].length, kRed);
  for (size_t a = 0; a < want.size();) {
    if (a < colours.size() && colours[a] == want[a]) {
      ++a;
      continue;
    }
    size_t b = a + 1;
    while (b < want.size() && want[b] == want[a] && !(b < colours.size() && colours[b] == want[b])) ++b;
    TxEditor.SelStart(static_cast<int>(a));
    TxEditor.SelLength(static_cast<int>(b - a));
    TxEditor.SelColor(want[a]);
    a = b;
  }
  TxEditor.SelStart(caret);
  TxEditor.SelLength(0);

  // The unit due: the one after the last the typing stands for. While the
  // box is the template's text so far (the word being typed apart, which may
  // hold the first keys of a unit the engine has yet to rewrite), the unit
  // due is the template's unit where that text ends, even where the unit
  // half typed splits otherwise than the template's.
  int due = std::min(r.due, static_cast<int>(judgedUnits_.size()));
  const size_t same = static_cast<size_t>(
      std::mismatch(box.begin(), box.end(), t.begin(), t.end()).first - box.begin());
  if (same == box.size() || (open && r.closedCost == 0 && box.find(' ', same) == std::string::npos)) {
    int reached = static_cast<int>(judgedUnits_.size());
    for (size_t u = 0; u < judgedUnits_.size(); ++u)
      if (static_cast<size_t>(judgedUnits_[u].start + judgedUnits_[u].length) > same) {
        reached = static_cast<int>(u);
        break;
      }
    // A unit the alignment holds open (its last keys still to come) stays
    // due, though the text typed for it so far ends where it ends.
    const bool heldOpen = !typed.empty() && r.marks.back() == TypingAlignment::Mark::kOpen && r.aligned.back() < reached;
    if (!heldOpen) due = std::max(due, std::min(reached, static_cast<int>(judgedUnits_.size()) - 1));
  }
  // The keys in the box typed for the unit due (a unit partly typed, its
  // last key taken back, goes on at the step of its next key).
  UnitKeys = 0;
  for (size_t k = 0; k < typed.size(); ++k)
    if (r.aligned[k] == due) {
      UnitKeys = static_cast<int16_t>(
          std::count_if(boxBefore_.begin(), boxBefore_.end(), [&](int b) { return b >= typed[k].start; }));
      break;
    }
  // The word the typewriter hints read: the one the word being typed in the
  // box stands for (the unit due may move on before its word's last key is
  // typed), else the one of the unit due; and the keys typed since the last
  // blank (a wrong key takes the place of the key due).
  WordKeys = 0;
  HintWord = -1;
  if (!box.empty() && box.back() != ' ') {
    const auto blank = std::find(keysTyped_.rbegin(), keysTyped_.rend(), ' ');
    WordKeys = static_cast<int>(blank - keysTyped_.rbegin());
    const size_t from = box.rfind(' ') + 1;  // npos + 1: the box's start
    for (size_t k = 0; k < typed.size(); ++k)
      if (static_cast<size_t>(typed[k].start) >= from && r.aligned[k] >= 0) {
        HintWord = judgedUnits_[static_cast<size_t>(std::min<int>(r.aligned[k], static_cast<int>(judgedUnits_.size()) - 1))].start;
        break;
      }
  }
  if (due < static_cast<int>(judgedUnits_.size())) {
    const TextUnit& u = judgedUnits_[static_cast<size_t>(due)];
    TxTemplate.SelStart(u.start);
    TxTemplate.SelLength(u.length);
  } else {
    TxTemplate.SelStart(static_cast<int>(t.size()));
    TxTemplate.SelLength(0);
  }
  UnitStart = static_cast<int16_t>(TxTemplate.SelStart());
  UnitLength = std::to_string(TxTemplate.SelLength());
  CharPos = static_cast<int16_t>(TxTemplate.SelStart());
  app.TemplateUnit = TxTemplate.SelText();
}

// ---- English ----

// The key's character goes in at the caret; Backspace takes the character
// before the caret away.
void FrmTyping::EnglishKey(int16_t& keyAscii) {
  if (keyAscii > 31) {
    const char c = static_cast<char>(keyAscii);
    keyAscii = 0;
    const int before = static_cast<int>(TxEditor.Text().size());
    TxEditor.SelText(std::string(1, c));
    Judge(c, before);
  } else if (keyAscii == 8) {
    keyAscii = 0;
    const int caret = TxEditor.SelStart();
    if (TxEditor.SelLength() == 0 && caret > 0) {
      TxEditor.SelStart(caret - 1);
      TxEditor.SelLength(1);
    }
    TxEditor.SelText("");
    Judge(8, 0);
  }
  WordCounter();
  Hint();
}

// The composer branch writes what the composer gives; the run is judged as
// on the per-key path (else an English help drill could never be finished).
void FrmTyping::ComposerKey(int16_t& keyAscii) {
  if (keyAscii < 32 && keyAscii != 8) return;
  if (keyAscii == 8 || keyAscii == 32) {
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
  TxEditor.SelStart(caret);
  Judge(typed, static_cast<int>(text.size()));
  WordCounter();
  Hint();
}

// ---- Hindi, through the keystroke engine ----

void FrmTyping::HindiUnitKey(int16_t& keyAscii) {
  if (CheckHindiUnit(keyAscii)) Hint();
}

// The box follows the engine exactly: each key's word replaces the
// characters before the caret that the engine says it replaces, Backspace
// included, so that box and engine stay in step.
bool FrmTyping::CheckHindiUnit(int16_t& keyAscii) {
  ProgramState& app = App();
  // A control key types nothing: it is left to the box, and the hint lit
  // stays as it is.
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
  auto write = [this](int replace, const std::string& word) {
    const int caret = TxEditor.SelStart();
    const int r = std::clamp(replace, 0, caret);
    TxEditor.SelStart(caret - r);
    TxEditor.SelLength(r);
    TxEditor.SelText(word);
  };
  bool backspace = false;
  const std::string boxBefore = TxEditor.Text();
  const int caretBefore = TxEditor.SelStart();
  const int before = static_cast<int>(boxBefore.size());
  forms::Trap([&] {
    if (conv.v == 8) {
      backspace = true;
      if (conv.taken == 1) {
        ReadGlyphWord(conv);
        write(conv.replace, conv.word);
      } else {
        // The engine holds nothing to take back (a blank was typed since):
        // the box takes the character before the caret away.
        write(1, "");
      }
    } else if (conv.taken == 1 || (conv.taken == 0 && conv.v == 32)) {
      if (signKey) {
        write(0, signDue);
      } else {
        ReadGlyphWord(conv);
        // A refused key is the blank.
        if (conv.taken == 0 && conv.word.empty()) write(0, " ");
        else write(conv.replace, conv.word);
      }
    }
  });
  forms::Err().Clear();
  forms::Trap([&] { Judge(backspace ? '\b' : c, before); });
  forms::Err().Clear();
  if (backspace && caretBefore > 0 && boxBefore[static_cast<size_t>(caretBefore - 1)] == ' ' &&
      TxEditor.Text() == boxBefore.substr(0, static_cast<size_t>(caretBefore - 1)) + boxBefore.substr(static_cast<size_t>(caretBefore)))
    ResumeWord();
  WordCounter();
  return true;
}

// A blank taken back leaves the word before it to be typed on: the engine,
// which ended that word at the blank, is given it again by typing its keys
// once more (what it writes meanwhile is not the box's). Where that does not
// draw the word the box shows, the engine starts afresh.
void FrmTyping::ResumeWord() {
  const std::string box = TxEditor.Text();
  const size_t caret = static_cast<size_t>(std::clamp(TxEditor.SelStart(), 0, static_cast<int>(box.size())));
  const size_t blankAt = caret == 0 ? std::string::npos : box.rfind(' ', caret - 1);
  const size_t start = blankAt == std::string::npos ? 0 : blankAt + 1;
  const std::string word = box.substr(start, caret - std::min(start, caret));
  const auto blank = std::find(keysTyped_.rbegin(), keysTyped_.rend(), ' ');
  const std::string keys(blank.base(), keysTyped_.end());
  forms::Trap([&] {
    dakrove::ClearBuffers();
    if (word.empty() || keys.empty() || caret != box.size()) return;
    const bool shiftWas = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    const std::string drawn = inscriptunits::TypeThrough(
        {dakrove::ConvertKeystroke, dakrove::GetGlyphWordSize, dakrove::GetGlyphWord, dakrove::ClearBuffers}, keys, true);
    platform::SetAsyncKeyState(VK_SHIFT, shiftWas);
    if (drawn != word) dakrove::ClearBuffers();
  });
  forms::Err().Clear();
}

}  // namespace vorpel
