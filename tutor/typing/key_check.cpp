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
  // Enter is typed as a blank wherever it is typed: the template joins a
  // text's lines into one run of words, so Enter where a blank is due is
  // that blank (at a line's end or within a line alike), and Enter after a
  // blank is a blank too many, one error as a second Space is.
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
  // (A blank is a unit of its own: the blanks before p are those of the
  // units that start before it.)
  const int before =
      templateJudged_ && judgedLength_ == t.size()
          ? alignment_.BlanksBefore(static_cast<size_t>(
                std::lower_bound(unitStarts_.begin(), unitStarts_.end(), static_cast<int>(p)) - unitStarts_.begin()))
          : static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(p), ' '));
  return before + (p < t.size() && t[p] == ' ' ? 1 : 0);
}

void FrmTyping::WordCounter() {
  ProgramState& app = App();
  const int change = BlanksReached(TxTemplate.SelStart()) - BlanksReached(keyTemplateStart_);
  if (change == 0 || app.WordCountChanged || app.SyntheticKey) return;
  app.WordCount += change;
  app.WordCountChanged = kTrue;
}

// ---- the rule ----

void FrmTyping::ForgetKeyboardLetters() {
  alignment_ = TypingAlignment();  // its readings call the reader
  judgedKeyboard_.clear();
  scriptReader_.reset();
}

void FrmTyping::ResetJudging() {
  templateJudged_ = false;
  unitStarts_.clear();
  judgedLength_ = 0;
  typedUnits_.clear();
  judgedBox_.clear();
  SlipsCorrected = 0;
  lastCost_ = 0;
  lastOwn_ = 0;
  sameAsTemplate_ = 0;
  keysTyped_.clear();
  boxBefore_.clear();
  keyAt_.clear();
  keySlip_.clear();
  corrected_.clear();
  UnitKeys = 0;
  WordKeys = 0;
  HintWord = -1;
}

void FrmTyping::JudgeTemplate(bool english) {
  ProgramState& app = App();
  const std::string& t = TxTemplate.Text();
  templateJudged_ = true;
  judgedEnglish_ = english;
  unitStarts_ = SplitUnitStarts(t, english);
  judgedLength_ = t.size();
  templateLastWord_ = unitStarts_.size();
  while (templateLastWord_ > 0 && t[static_cast<size_t>(unitStarts_[templateLastWord_ - 1])] != ' ') --templateLastWord_;
  // The letters of the course's keyboard are read once; what the alignment
  // read of them stays from run to run on the same keyboard.
  const bool typewriter = app.LayoutKind == kLayoutTypewriter;
  const char* keyboard = english ? "" : typewriter ? "Typewriter" : "Inscript";
  if (!english && judgedKeyboard_ != keyboard) {
    judgedKeyboard_ = keyboard;
    if (!scriptReader_) scriptReader_ = std::make_unique<ScriptReader>();
    std::vector<std::string> keys;
    for (auto& [letters, key] : scriptReader_->Keys(keyboard)) keys.push_back(std::move(letters));
    auto keyLetters = std::make_shared<const KeyLetters>();
    if (typewriter) keyLetters = std::make_shared<const KeyLetters>(keys, scriptReader_->KeyRuns(keyboard));
    std::vector<std::string> keyForms;
    for (const std::string& k : keys)
      for (std::string& form : keyLetters->KeyForms(k)) keyForms.push_back(std::move(form));
    alignment_.ReadLetters(
        [reader = scriptReader_.get(), keyLetters](const std::string& codes) {
          std::vector<std::string> readings = keyLetters->Readings(reader->ShownLetters(codes));
          std::string keys = std::move(readings.front());
          readings.erase(readings.begin());
          return TypingAlignment::LetterReadings{std::move(keys), std::move(readings)};
        },
        std::move(keyForms), typewriter);
  }
  // A text that ends in a letter takes a blank after it as its end, not as a
  // blank too many (a Hindi word is closed by what follows it).
  alignment_.Template(t, unitStarts_, !t.empty() && t.back() != ' ');
  typedUnits_.clear();
  sameAsTemplate_ = 0;
}

// Every slip is one edit between what the box shows and the template, and
// each key Backspace takes back that was a slip where it was typed (the
// alignment held it a slip when it was typed: see below) is one more,
// counted as it is taken back: a right key taken back costs nothing, and what
// the box then shows is judged as any box is, so no slip is counted twice. Hindi words
// are counted once a blank closes them, or the text's last unit is typed:
// until then the engine may still rewrite their letters. Units counted: the
// template's units typed, those typed too many and the slips taken back, so
// that the accuracy is the share of units typed right.
//
// A key costs what it changed: the units are split again from the first
// place the key wrote, the alignment works out their rows and walks its
// path back until it meets the path before, and only the units from there on
// are coloured and marked again; everything else looks at the end of the
// text only.
void FrmTyping::Judge(char key, int boxBefore) {
  ProgramState& app = App();
  const bool english = app.LayoutKind == kLayoutEnglish || app.NumPadRun;
  if (!templateJudged_ || english != judgedEnglish_) JudgeTemplate(english);
  const std::string& t = TxTemplate.Text();
  const std::string& box = TxEditor.Text();
  const int caret = TxEditor.SelStart();
  // Where the box was written since it was last judged (written again as it
  // was, a place loses its colour and marks), and where what it shows first
  // changed.
  const bool fresh = typedUnits_.empty();
  const size_t written = static_cast<size_t>(TxEditor.TakeWrittenFrom());
  if (fresh) judgedBox_.clear();
  size_t changedAt = fresh ? 0 : written;
  while (changedAt < box.size() && changedAt < judgedBox_.size() && box[changedAt] == judgedBox_[changedAt]) ++changedAt;
  judgedBox_.replace(std::min(fresh ? 0 : written, judgedBox_.size()), std::string::npos, box, std::min(fresh ? 0 : written, box.size()));
  const size_t unchanged = SplitUnitsAgain(box, english, typedUnits_, changedAt);
  const std::vector<TextUnit>& typed = typedUnits_;
  auto unitAt = [&](size_t place) {
    return static_cast<size_t>(
        std::partition_point(typed.begin(), typed.end(), [&](const TextUnit& x) { return static_cast<size_t>(x.start + x.length) <= place; }) -
        typed.begin());
  };
  size_t paintFrom = std::min(unchanged, unitAt(fresh ? 0 : written));
  if (key == 8) {
    // Backspace takes back one key: the engine takes a Hindi key's codes
    // back whole (a virama that changed no letter that shows among them),
    // the box one character where the engine holds no word.
    if (!keysTyped_.empty()) {
      if (keySlip_.back()) {
        ++SlipsCorrected;
        const int at = keyAt_.back();
        const auto place = std::upper_bound(corrected_.begin(), corrected_.end(), at,
                                            [](int p, const Corrected& c) { return p < c.at; });
        corrected_.insert(place, {at, english ? keysTyped_.back() : '\0', true});
        // The unit where it was typed is marked again.
        paintFrom = std::min(paintFrom, unitAt(static_cast<size_t>(at)));
      }
      keysTyped_.pop_back();
      boxBefore_.pop_back();
      keyAt_.pop_back();
      keySlip_.pop_back();
    }
  }
  // A place past the box's end (slips taken back one after the other; a
  // word the engine drew shorter) is where the typing goes on.
  // (It is no longer where it was typed: its count stands.)
  for (auto p = corrected_.rbegin(); p != corrected_.rend() && p->at > static_cast<int>(box.size()); ++p) {
    p->at = static_cast<int>(box.size());
    p->key = 0;
    paintFrom = std::min(paintFrom, unitAt(box.size()));
  }
  // A key of the word that then wrote the box again no further than such a
  // place (the engine redrew the letter before it: the rakaar or the letter
  // after a virama joined them) went on typing in the unit it wrote: the
  // slips taken back were made there, between that unit's keys, not after
  // the word.
  if (key != 8 && key != 0 && key != ' ' && changedAt < box.size() && box.back() != ' ') {
    const int last = static_cast<int>(box.size()) - 1;
    for (auto p = corrected_.rbegin(); p != corrected_.rend() && p->at > last; ++p) {
      p->at = last;
      p->key = 0;
      paintFrom = std::min(paintFrom, unitAt(box.size() - 1));
    }
  }
  // The unit at the caret of a word still being typed may be on its way to
  // its template unit (the engine turns letters half, signs move).
  const bool open = !english && !box.empty() && box.back() != ' ' && caret == static_cast<int>(box.size());
  TypingAlignment::Result r = alignment_.Align(typed, open, english, unchanged);
  const std::vector<TypingAlignment::Mark>& marks = alignment_.Marks();
  const std::vector<int>& aligned = alignment_.Aligned();
  const size_t n = typed.size();
  if (key != 8 && key != 0) {
    // The key was a slip where it was typed when it added to the slips.
    // Where a unit is a character, the alignment must also hold what it
    // wrote typed wrong or too many, or typed early (units left out in its
    // word before it): a slip it only brought to light (a word left out
    // further back, which a blank typed for a letter had covered) is not its
    // own, and is counted where it stays. A Hindi word being typed is judged
    // by its letters (TypingAlignment::Result::typingCost), whose count is
    // the key's own.
    const size_t first = unitAt(changedAt);
    bool wroteWrong = !english;
    for (size_t k = first; k < n && !wroteWrong; ++k) wroteWrong = marks[k] == TypingAlignment::Mark::kWrong;
    // Its word: the units since the blank before it (a blank ends the word
    // before it).
    wroteWrong = wroteWrong || alignment_.LeftOutWithin(alignment_.WordStart(std::min(first, n)), std::min(first, n));
    keysTyped_.push_back(key);
    boxBefore_.push_back(boxBefore);
    keyAt_.push_back(static_cast<int>(changedAt));
    // (A Hindi key that led the words before to be read afresh at a higher
    // cost is no slip where its own word's slips did not grow.)
    keySlip_.push_back(r.typingCost > lastCost_ && wroteWrong && (english || !open || r.typingOwn > lastOwn_));
  }
  lastCost_ = r.typingCost;
  lastOwn_ = open ? r.typingOwn : 0;
  // Where a unit is a character, a key taken back is read again wherever
  // the alignment reads the typing before it afresh: the fewest edits may
  // first read blanks typed where words were left out as blanks typed for
  // letters, and lag behind the typing, so that the right key looked wrong
  // where it was typed; read as the typing went on, the key that was due
  // there costs nothing (the word left out is counted once, as left out).
  // Only the places read afresh are looked at.
  if (english && !corrected_.empty() && n > 0) {
    const int from = r.changedFrom < n ? typed[r.changedFrom].start : typed.back().start + typed.back().length;
    for (auto c = std::lower_bound(corrected_.begin(), corrected_.end(), from,
                                   [](const Corrected& x, int p) { return x.at < p; });
         c != corrected_.end(); ++c) {
      if (c->key == 0) continue;
      const int due = alignment_.DueAfter(unitAt(static_cast<size_t>(c->at)));
      const bool counts = !(due >= 0 && due < static_cast<int>(unitStarts_.size()) &&
                            alignment_.TemplateUnit(static_cast<size_t>(due)) == std::string(1, c->key));
      if (counts != c->counts) SlipsCorrected += counts ? 1 : -1;
      c->counts = counts;
    }
  }
  // The run ends once the template's last unit stands for a unit typed, not
  // before (a blank typed early is no end). The units stand for template
  // units in their order: the one for the last is the last of them that
  // stands for one in the text.
  const int last = static_cast<int>(unitStarts_.size()) - 1;
  auto lastInText = [&] {
    for (size_t k = n; k-- > 0;)
      if (aligned[k] >= 0 && aligned[k] <= last) return aligned[k];
    return -1;
  };
  if (r.due > last && last >= 0 && lastInText() != last) r.due = r.passed = last;
  // The first unit of the box's last word.
  const size_t lastWord = alignment_.WordStart(n);
  // Nor while an I sign of the word being typed is still to come.
  if (open && r.due > last) {
    std::vector<std::string> typedFor(unitStarts_.size() - templateLastWord_);
    bool typedWrong = false;
    for (size_t k = lastWord; k < n; ++k)
      if (aligned[k] >= 0) {
        const size_t u = static_cast<size_t>(std::min(aligned[k], last));
        if (u >= templateLastWord_) typedFor[u - templateLastWord_] = typed[k].codes;
        typedWrong = typedWrong || (marks[k] == TypingAlignment::Mark::kWrong && ISignToCome(typed[k].codes, alignment_.TemplateUnit(u)));
      }
    bool toCome = typedWrong;
    for (size_t u = unitStarts_.size(); u-- > templateLastWord_;)
      toCome = toCome || (typedFor[u - templateLastWord_].empty() && ISignToCome("", alignment_.TemplateUnit(u)));
    if (toCome) r.due = r.passed = last;
  }
  const bool ended = r.due > last;
  app.ErrorUnits = (open && !ended ? r.closedCost : r.cost) + SlipsCorrected;
  app.TypedUnits = r.passed + r.extra + SlipsCorrected;

  PaintUnits(std::min(paintFrom, r.changedFrom));

  // The unit due: the one after the last the typing stands for. While the
  // box is the template's text so far (the word being typed apart, which may
  // hold the first keys of a unit the engine has yet to rewrite), the unit
  // due is the template's unit where that text ends, even where the unit
  // half typed splits otherwise than the template's.
  int due = std::min(r.due, static_cast<int>(unitStarts_.size()));
  sameAsTemplate_ = std::min(sameAsTemplate_, changedAt);
  while (sameAsTemplate_ < box.size() && sameAsTemplate_ < t.size() && box[sameAsTemplate_] == t[sameAsTemplate_])
    ++sameAsTemplate_;
  const size_t same = sameAsTemplate_;
  if (same == box.size() || (open && r.closedCost == 0 && box.find(' ', same) == std::string::npos)) {
    // (The units that end by then: those whose next starts by then, and the
    // last where the whole text is.)
    int reached = 0;
    if (!unitStarts_.empty())
      reached = static_cast<int>(std::upper_bound(unitStarts_.begin() + 1, unitStarts_.end(), static_cast<int>(same)) -
                                 (unitStarts_.begin() + 1)) +
                (same >= judgedLength_ ? 1 : 0);
    // A unit the alignment holds open (its last keys still to come) stays
    // due, though the text typed for it so far ends where it ends.
    const bool heldOpen = n > 0 && marks.back() == TypingAlignment::Mark::kOpen && aligned.back() < reached;
    if (!heldOpen) due = std::max(due, std::min(reached, static_cast<int>(unitStarts_.size()) - 1));
  }
  // The keys in the box typed for the unit due (a unit partly typed, its
  // last key taken back, goes on at the step of its next key): those typed
  // since its word began that came after its start.
  UnitKeys = 0;
  size_t dueUnit = n;
  for (size_t k = n; k-- > 0 && (aligned[k] < 0 || aligned[k] >= due);)
    if (aligned[k] == due) dueUnit = k;
  if (dueUnit < n) {
    const int start = typed[dueUnit].start;
    for (size_t k = boxBefore_.size(); k-- > 0;) {
      if (boxBefore_[k] >= start) ++UnitKeys;
      else if (keysTyped_[k] == ' ') break;
    }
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
    for (size_t k = lastWord; k < n; ++k)
      if (aligned[k] >= 0) {
        HintWord = unitStarts_[static_cast<size_t>(std::min<int>(aligned[k], static_cast<int>(unitStarts_.size()) - 1))];
        break;
      }
  }
  if (due < static_cast<int>(unitStarts_.size())) {
    const size_t u = static_cast<size_t>(due);
    TxTemplate.SelStart(unitStarts_[u]);
    TxTemplate.SelLength(static_cast<int>(UnitEnd(u)) - unitStarts_[u]);
  } else {
    TxTemplate.SelStart(static_cast<int>(t.size()));
    TxTemplate.SelLength(0);
  }
  UnitStart = static_cast<int16_t>(TxTemplate.SelStart());
  UnitLength = std::to_string(TxTemplate.SelLength());
  CharPos = static_cast<int16_t>(TxTemplate.SelStart());
  app.TemplateUnit = TxTemplate.SelText();
}

// Every slip counted shows where it was made, in red, the same way on every
// course: a unit typed wrong or too many in red, a blank among them on a red
// ground; a red wedge under the line for each key left out where template
// units were left out (at a word's end, before the blank); a red line under
// the place where a key Backspace took back as a slip was typed (after the last character while
// nothing is typed there), in as many dashes as slips were taken back there.
void FrmTyping::PaintUnits(size_t from) {
  const std::vector<TextUnit>& typed = typedUnits_;
  const size_t n = typed.size();
  const std::vector<TypingAlignment::Mark>& marks = alignment_.Marks();
  const int caret = TxEditor.SelStart();
  const size_t end = n == 0 ? 0 : static_cast<size_t>(typed.back().start + typed.back().length);
  if (from >= n) from = n == 0 ? 0 : n - 1;
  const size_t first = n == 0 ? 0 : static_cast<size_t>(typed[from].start);
  std::vector<forms::OLE_COLOR> colour(end - first, kBlack);
  std::vector<uint16_t> mark(end - first, 0);
  auto corrected = std::lower_bound(corrected_.begin(), corrected_.end(), static_cast<int>(first),
                                    [](const Corrected& x, int p) { return x.at < p; });
  for (size_t k = from; k < n; ++k) {
    const size_t a = static_cast<size_t>(typed[k].start) - first, b = a + static_cast<size_t>(typed[k].length);
    if (marks[k] != TypingAlignment::Mark::kRight) {
      std::fill(colour.begin() + static_cast<long>(a), colour.begin() + static_cast<long>(b), kRed);
      if (marks[k] == TypingAlignment::Mark::kWrong && typed[k].codes.find_first_not_of(' ') == std::string::npos)
        for (size_t c = a; c < b; ++c) mark[c] |= forms::RichTextBox::kMarkBack;
    }
    // A wedge for each key left out there.
    if (alignment_.LeftOutBefore(k))
      mark[a] |= forms::RichTextBox::kMarkGapBefore | forms::RichTextBox::GapBeforeCount(alignment_.LeftOutCostBefore(k));
    // Each slip taken back there is a mark of its own: the line under the
    // unit shows as many dashes (the count on its first character).
    int under = 0;
    for (; corrected != corrected_.end() && static_cast<size_t>(corrected->at) < first + b; ++corrected) under += corrected->counts;
    if (under > 0) {
      for (size_t c = a; c < b; ++c) mark[c] |= forms::RichTextBox::kMarkUnder;
      if (a < b) mark[a] |= forms::RichTextBox::UnderCount(under);
    }
  }
  if (n > 0) {
    if (alignment_.LeftOutBefore(n))
      mark.back() |= forms::RichTextBox::kMarkGapAfter | forms::RichTextBox::GapAfterCount(alignment_.LeftOutCostBefore(n));
    if (std::any_of(corrected, corrected_.end(), [](const Corrected& c) { return c.counts; }))
      mark.back() |= forms::RichTextBox::kMarkUnderAfter;
  }
  // Written where they differ from what the box holds, a run at a time.
  auto put = [&](const auto& want, const auto& have, auto set) {
    for (size_t a = 0; a < want.size();) {
      if (first + a < have.size() && have[first + a] == want[a]) {
        ++a;
        continue;
      }
      size_t b = a + 1;
      while (b < want.size() && want[b] == want[a] && !(first + b < have.size() && have[first + b] == want[b])) ++b;
      TxEditor.SelStart(static_cast<int>(first + a));
      TxEditor.SelLength(static_cast<int>(b - a));
      set(want[a]);
      a = b;
    }
  };
  put(colour, TxEditor.Colors(), [this](forms::OLE_COLOR c) { TxEditor.SelColor(c); });
  put(mark, TxEditor.Marks(), [this](uint16_t m) { TxEditor.SelMarks(m); });
  TxEditor.SelStart(caret);
  TxEditor.SelLength(0);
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
  // A sign's key types the sign where the sign is due or comes later in the
  // word being typed (from the unit due to the blank after it: a unit left
  // out before the sign leaves the unit due behind it, and a blank due
  // comes before the word after it). These exercises' words never type a
  // letter with the key of a sign they hold.
  std::string signDue;
  if (app.SplCharRun && app.LayoutKind == kLayoutInscript && keyAscii > 32) {
    const std::string& t = TxTemplate.Text();
    const size_t from = std::min(static_cast<size_t>(std::max(TxTemplate.SelStart(), 0)), t.size());
    const size_t end = std::min(t.find(' ', from < t.size() && t[from] == ' ' ? from + 1 : from), t.size());
    for (size_t p = from; p < end && signDue.empty(); ++p)
      if (InscriptSignKey(t.substr(p, 1)) == keyAscii) signDue = t.substr(p, 1);
  }
  const bool signKey = !signDue.empty();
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
  // Whether the box's only change took the blank before the caret away.
  bool blankTakenBack = false;
  auto write = [this, &blankTakenBack](int replace, const std::string& word) {
    const int caret = TxEditor.SelStart();
    const int r = std::clamp(replace, 0, caret);
    blankTakenBack = r == 1 && word.empty() && TxEditor.Text()[static_cast<size_t>(caret - 1)] == ' ';
    TxEditor.SelStart(caret - r);
    TxEditor.SelLength(r);
    TxEditor.SelText(word);
  };
  bool backspace = false;
  const int before = static_cast<int>(TxEditor.Text().size());
  forms::Trap([&] {
    if (conv.v == 8) {
      backspace = true;
      if (conv.taken == 1) {
        ReadGlyphWord(conv);
        write(conv.replace - backspaceRemoved_, conv.word);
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
  if (backspace && blankTakenBack) ResumeWord();
  WordCounter();
  return true;
}

// A blank taken back leaves the word before it to be typed on: the engine,
// which ended that word at the blank, is given it again by typing its keys
// once more (what it writes meanwhile is not the box's). Where that does not
// draw the word the box shows, the engine starts afresh.
void FrmTyping::ResumeWord() {
  const std::string& box = TxEditor.Text();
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
