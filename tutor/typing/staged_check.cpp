// The staged path of the typing box's key press: Hindi units that take
// several keys are followed step by step through the forms they pass while
// typed; a history of typed units lets Backspace take them back one
// character at a time.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "dakrove_routines.h"
#include "display_units.h"
#include "frm_typing.h"
#include "key_conversion.h"
#include "program_state.h"
#include "staged_tables.h"

namespace vorpel {

namespace {

using staged::In;

using namespace unit_text;
// Runs one statement; a failure (an index outside the text) skips it.
template <class F>
void Try(F&& f) {
  forms::Trap(f);
  forms::Err().Clear();
}

bool AnyKind() {
  const auto& k = App().UnitKindFlags;
  return k.TwoStepUnitA || k.TwoStepUnitB || k.TwoStepUnitC || k.ThreeStepUnitA || k.ThreeStepUnitB ||
         k.FourStepUnitA || k.FourStepUnitB;
}

void ClearKinds() {
  App().UnitKindFlags = {};
  App().NextStep = 1;
}

}  // namespace

void FrmTyping::StagedKey(int16_t& keyAscii) {
  ProgramState& app = App();
  const auto& kinds = app.UnitKindFlags;
  // Whether a kind keeps the unit open at a step: its last step not reached.
  // The two-step kinds A and B do not keep a unit open after its keys; they
  // count where the kinds of a new unit are kept.
  auto openAt = [&](int s, bool withAB) {
    return ((withAB && (kinds.TwoStepUnitA || kinds.TwoStepUnitB)) && s < 3) || (kinds.TwoStepUnitC && s < 3) ||
           ((kinds.ThreeStepUnitA || kinds.ThreeStepUnitB) && s < 4) ||
           ((kinds.FourStepUnitA || kinds.FourStepUnitB) && s < 5);
  };
  auto templateUnit = [this] { return TxTemplate.SelText(); };
  auto hist = [this](int n) -> std::string {
    return n >= 0 && n < static_cast<int>(HistUnit.size()) ? HistUnit[static_cast<size_t>(n)] : std::string();
  };
  auto addEntry = [this](const std::string& unit, int keys) {
    ++HistCount;
    HistUnit.resize(static_cast<size_t>(HistCount) + 1);
    HistKeys.resize(static_cast<size_t>(HistCount) + 1);
    HistTemplatePos.resize(static_cast<size_t>(HistCount) + 1);
    HistUnit[static_cast<size_t>(HistCount)] = unit;
    HistKeys[static_cast<size_t>(HistCount)] = keys;
    HistTemplatePos[static_cast<size_t>(HistCount)] = TxTemplate.SelStart();
    HistKeysLeft = keys;
  };

  // ---- Step forms, Tail and Hint: the end of every key that gets there ----
  auto setForms = [this](const std::vector<std::string>& forms, int firstCell) {
    for (size_t i = 0; i < forms.size() && firstCell + i < StepForms.size(); ++i)
      StepForms[firstCell + i] = forms[i];
  };
  auto apply = [&](const std::vector<staged::FormRow>& table, int firstCell) {
    const staged::FormRow* row = staged::Find(templateUnit(), table);
    if (row) setForms(row->forms, firstCell);
    return row != nullptr;
  };
  auto hint = [&] {
    app.TemplateUnit = templateUnit();
    if (AnyKind()) {
      if (UnitStep >= 0 && UnitStep < static_cast<int>(StepForms.size()))
        app.TemplateUnit = StepForms[static_cast<size_t>(UnitStep)];
      ++UnitStep;
      app.NextStep = UnitStep;
    }
    Hint();
  };
  auto tail = [&] {
    WordCounter();
    NumPadCheck();
    hint();
  };
  auto stepForms = [&] {
    const int s = UnitStep;
    const std::string u = templateUnit();
    const int length = Value(UnitLength);
    bool goOn = true;
    Try([&] {
      if (kinds.TwoStepUnitA && s < 3) {
        StepForms[1] = u.substr(1, static_cast<size_t>(std::max(0, length - 1)));
        StepForms[2] = u.substr(0, 1);
      } else if (kinds.ThreeStepUnitB && s < 4) {
        apply(staged::kF1, 1);
      } else if (kinds.TwoStepUnitB && s < 3) {
        if (!apply(staged::kF2, 1)) {
          if (u.size() >= 2 && u[1] == '\xE4') {
            std::string without = u;
            without.erase(std::remove(without.begin(), without.end(), '\xE4'), without.end());
            setForms({without, "\xE4"}, 1);
          } else {
            setForms({u.substr(0, 2), u.size() > 2 ? u.substr(2, static_cast<size_t>(std::max(0, length - 1))) : ""}, 1);
          }
        }
      } else if (s > 3 || !kinds.ThreeStepUnitA) {
        if (kinds.TwoStepUnitC) {
          apply(staged::kF3, 1);
        } else if (kinds.FourStepUnitA) {
          if (!apply(staged::kF4, 1) && !u.empty())
            setForms({u.substr(1, 1) + u.substr(u.size() - 1), "\x88\xE1", u.substr(u.size() >= 2 ? u.size() - 2 : 0),
                      "\x75\x88"},
                     1);
        } else if (kinds.FourStepUnitB) {
          const bool firstOnly = u == "\x66\x74\xE3" || u == "\x56\x74\xE3";
          setForms({"\x66", "\x88\xE1", u.substr(0, firstOnly ? 1 : 2), "\x88\x74"}, 1);
          apply(staged::kF5, 3);
        } else if (u == "\xF2") {
          StepForms[1] = " ";
          app.TemplateUnit = " ";
          Hint();
          goOn = false;  // the key ends here, without the tail
        } else {
          ClearKinds();
          UnitStep = 1;
        }
      } else {
        if (!apply(staged::kF6, 1) && !u.empty())
          setForms({u.substr(0, 1) + u.substr(u.size() - 1), "\x88\xE1", u.substr(1, 1) + u.substr(u.size() - 1)}, 1);
        apply(staged::kF7, 1);
      }
    });
    return goOn;
  };

  // ---- Measure: the typed unit against the template, and the unit's end ----
  auto measure = [&](int p) {
    bool mismatch = false;
    Try([&] {
      TxEditor.SelStart(p);
      TxEditor.SelLength(GlyphUnitLength(TxEditor.Text(), p + 1));
    });
    UnitStep = app.NextStep;
    const std::string typed = TxEditor.SelText(), u = templateUnit();
    if (UnitStep < 3 && (kinds.TwoStepUnitA || kinds.TwoStepUnitB || kinds.TwoStepUnitC)) {
      Try([&] {
        if (UnitStep - 1 < 0 || typed != StepForms.at(static_cast<size_t>(UnitStep - 1))) {
          TxEditor.SelColor(kRed);
          mismatch = true;
        }
      });
    } else if (!typed.empty() && typed != u &&
               (u.empty() || typed[0] != u[0] || (!EndsWith(typed, "\xF2") && !EndsWith(u, "\xF2")))) {
      TxEditor.SelColor(kRed);
      mismatch = true;
    }
    const bool otherThanA = kinds.TwoStepUnitB || kinds.TwoStepUnitC || kinds.ThreeStepUnitA ||
                            kinds.ThreeStepUnitB || kinds.FourStepUnitA || kinds.FourStepUnitB;
    const bool entry =
        !otherThanA || (kinds.ThreeStepUnitA && In(u, staged::kH1)) ||
        (kinds.TwoStepUnitC && OneOf(u, {"\xEA", "\x74\xEA", "\x51\xE2", "\x74\xEC", "\xDB\xF2", "\xDE\x74", "\xDF\xF2"})) ||
        (kinds.FourStepUnitA &&
         (In(u, staged::kS9) || OneOf(u, {"\x9A\x6C\x54\x74", "\x9A\x59\x54\x74", "\x9A\x6C\x55\x74", "\x9A\x49\x58\x74",
                                          "\x9A\x6A\x4B\x74", "\x9A\x67\x47\xF2", "\x9A\x6C\x64\x74", "\x9A\x58\x69\x74"}))) ||
        (kinds.FourStepUnitB &&
         OneOf(u, {"\x4D\x74\x74\xE3", "\x69\x74\x74\xE3", "\x49\x74\xE4\xE3", "\x58\x74\x74\xE3", "\x64\x74\xE5\xE3",
                   "\x65\x74\x74\xE3", "\x65\x74\x74\xEB", "\x54\x74\xE4\xE3", "\x4D\x74\xE4\xE3", "\x63\x74\x74\xE3",
                   "\x4B\x74\x74\xE3", "\x4B\x74\xEB"})) ||
        (kinds.TwoStepUnitB && (u == "\x73" || u == "\x6E" || (u == "\x73\xF2" && UnitStep == 2))) ||
        (kinds.ThreeStepUnitB && OneOf(u, {"\x75\xDF\xF2", "\x77\x50", "\x77\x6C\x74"}));
    if (entry) {
      int keys = static_cast<int>(typed.size());
      if (kinds.TwoStepUnitA)
        keys = UnitStep - 1 >= 0 && UnitStep - 1 < static_cast<int>(StepForms.size())
                   ? static_cast<int>(StepForms[static_cast<size_t>(UnitStep - 1)].size())
                   : 0;
      else if (kinds.ThreeStepUnitA || kinds.FourStepUnitA || kinds.TwoStepUnitC || kinds.FourStepUnitB ||
               kinds.TwoStepUnitB)
        keys = 1;
      else if (OneOf(u, {"\xEE\xF2", "\xE5\xF2", "\xE2\xF2", "\xC0\x74", "\x6E\xF2", "\xBC", "\x47"}))
        keys = 1;
      addEntry(u, keys);
    }
    if ((UnitStep >= 3 && UnitStep <= 5) || !AnyKind()) {
      // The unit is done; it counts (and counts as an error when it never
      // matched), so a staged run reports its accuracy like any other.
      ++app.TypedUnits;
      if (mismatch) ++app.ErrorUnits;
      Try([&] { TxTemplate.SelStart(TxTemplate.SelStart() + TxTemplate.SelLength()); });
      if (!mismatch) Try([&] { TxEditor.SelColor(kBlack); });
      Try([&] {
        TxEditor.SelStart(std::min<int>(TxEditor.SelStart() + TxEditor.SelLength() + 1,
                                        static_cast<int>(TxEditor.Text().size())));
      });
      app.NewTemplateUnit = kTrue;
    }
    const std::string& text = TxTemplate.Text();
    UnitLength = std::to_string(GlyphUnitLength(text, TxTemplate.SelStart() + 1));
    app.NewTemplateUnit = kFalse;
    const int16_t before = UnitStep;
    UnitStep = app.NextStep;
    Try([&] { TxTemplate.SelLength(Value(UnitLength)); });
    if (TxTemplate.SelText() == "\xF2") {
      UnitLength = std::to_string(GlyphUnitLength(text, TxTemplate.SelStart() + 2));
      UnitStep = before;
      Try([&] {
        TxTemplate.SelStart(TxTemplate.SelStart() + 1);
        TxTemplate.SelLength(Value(UnitLength));
      });
    } else if (TxTemplate.SelText() == "\xE8\xF2") {
      Try([&] { TxTemplate.SelLength(Value(UnitLength) - 1); });
    }
    if (!openAt(UnitStep, true)) {
      ClearKinds();
      UnitStep = 1;
    }
    if (stepForms()) tail();
  };

  // ---- Entry ----
  if (keyAscii < 32 && keyAscii != 8) {
    tail();
    return;
  }
  if (keyAscii == 8) {
    if (HistCount == 0) return;  // the box deletes a character; no hint
    ClearKinds();
    if (HistKeysLeft < 1) HistKeysLeft = HistKeys[static_cast<size_t>(HistCount)];
    const int before = HistKeysLeft--;
    if (before >= 2) {
      tail();
      return;
    }
    Try([&] {
      TxTemplate.SelStart(HistTemplatePos[static_cast<size_t>(HistCount)]);
      UnitLength = std::to_string(GlyphUnitLength(TxTemplate.Text(), TxTemplate.SelStart() + 1));
      TxTemplate.SelLength(Value(UnitLength));
    });
    UnitStep = 1;
    app.NextStep = 1;
    --HistCount;
    AlignTypedText();
    if (stepForms()) tail();
    return;
  }
  KeyConversion conv = ConvertKey(keyAscii);
  if (conv.taken != 1) {
    const int p = TxEditor.SelStart();
    TxEditor.SelText(" ");
    measure(p);
    return;
  }
  ReadGlyphWord(conv);
  const std::string word = conv.word;
  if (word.empty()) return;
  int p = TxEditor.SelStart();
  TxEditor.SelColor(kRed);

  // ---- Replace: what the key writes, and where the unit is measured from ----
  const std::string u = templateUnit();
  const int s = UnitStep;
  const std::string last = hist(HistCount), previous = hist(HistCount - 1);
  // Replaces the k characters before the caret with text; m >= 0 makes p
  // the caret after writing minus m.
  auto replace = [&](int k, const std::string& text, int m) {
    Try([&] {
      const int caret = TxEditor.SelStart();
      TxEditor.SelStart(caret - k);
      TxEditor.SelLength(k);
      TxEditor.SelText(text);
      if (m >= 0) p = TxEditor.SelStart() - m;
    });
  };
  auto write = [&](const std::string& text) { Try([&] { TxEditor.SelText(text); }); };
  if (In(u, staged::kS1) && s == 4) replace(2, word, 2);
  else if (In(u, staged::kS2) && s == 5) replace(1, word, 1);
  else if (u == "\x75\xCC" && (s == 4 || s == 5)) replace(2, word, 3);
  else if (u == "\x75\xCE" && s == 4) replace(2, word, 3);
  else if (u == "\x75\xCE" && s == 5) replace(1, word, 2);
  else if (u == "\x47\xF2\x7A" && s == 5) replace(2, word, 3);
  else if (u == "\x78\x64\x74" && s == 5) replace(3, word, 3);
  else if (u == "\x46\x4F" && s == 4) replace(4, word, 2);
  else if (u == "\x66\x74\xE3" && s == 4) replace(1, word, 1);
  else if (u == "\xCD" && s == 4) replace(2, word, 1);
  else if (In(u, staged::kS3) && s == 5) replace(3, word, 3);
  else if (In(u, staged::kS4) && s == 4) replace(2, word, 3);
  else if (In(u, staged::kS5) && s == 4) replace(3, word, 2);
  else if (In(u, staged::kS6) && s == 4) replace(2, word, 2);
  else if (In(u, staged::kS7) && s == 4) replace(2, word, 1);
  else if (In(u, staged::kS8) && s == 4) replace(4, word, 3);
  else if (u == "\x46\x48\x74" && s == 4) replace(4, word, 3);
  else if (u == "\x73\xF2" && s == 3) write(u);
  else if (last == "\x47" && OneOf(word, {"\xE4\xF2", "\xE7\xF2", "\xE1\xF2", "\xE8\xF2"})) write(word.substr(0, word.size() - 1));
  else if (u == "\xE6\xF2") replace(last == "\x6C\x47" || last == "\x54\x47" ? 3 : 2, last + word, -1);
  else if ((u == "\x4B\x4C" || u == "\x6C\x47") && s == 4) replace(2, word, -1);
  else if (last == "\x79" && s == 3) replace(1, word, 1);
  else if (u == "\x75\xC6\xF2" && s == 4) replace(4, word, 3);
  else if (u == "\x75\xC6\xF2" && s == 5) replace(2, word, 3);
  else if (u == "\x75\xCA\x74" && s == 4) replace(3, word, 2);
  else if (u == "\x75\xCA\x74" && s == 5) replace(2, word, 3);
  else if (In(u, staged::kS9) && s == 4) replace(2, word, 2);
  else if (In(u, staged::kS9) && s == 5) replace(2, word, 3);
  else if (In(u, staged::kS10) && s == 4) replace(2, word, 2);
  else if (In(u, staged::kS10) && s == 5) replace(3, word, 4);
  // An entry before the last that does not exist reads as "": the four
  // characters are then replaced all the same, never left selected.
  else if (u == "\xEE\xF2") replace(last == "\x73" ? 2 : 4, last == "\x73" ? last + word : previous + last + word, 2);
  else if (u == "\xE5\xF2" || u == "\xE2\xF2") replace(last == "\x46\x47" ? 3 : 2, last + word, 2);
  else if (u == "\x51\xE2" && s == 3) {
    write(word);
    p = TxEditor.SelStart() - 2;
  } else if (OneOf(u, {"\xDB\xF2", "\xDE\x74", "\xDF\xF2"}) && s == 3) replace(2, word, 2);
  else if ((u == "\x74\xEA" || u == "\x74\xEC") && s == 3) replace(1, word, 2);
  else if (OneOf(u, {"\xEC", "\xD9", "\xDA"}) && s == 3) replace(1, word, 1);
  else if (OneOf(u, {"\x77\x67\x74", "\x75\x8A\x74", "\x75\x71\x74", "\x77\x47\xF2", "\x75\x6E\xF2"}) && s == 3) replace(2, word, 2);
  else if (OneOf(u, {"\x77\x67\x74", "\x77\x47\xF2"}) && s == 4) replace(3, word, 3);
  else if (OneOf(u, {"\x77\x66", "\x77\x52", "\x77\x51", "\x75\xD9"}) && s == 3) replace(1, word, 1);
  else if ((OneOf(u, {"\x77\x66", "\x77\x52", "\x77\x51"}) && s == 4) || (OneOf(u, {"\x75\xDF\xF2", "\x77\x6C\x74"}) && s == 3))
    replace(2, word, 2);
  else if (OneOf(u, {"\x75\xDF\xF2", "\x77\x6C\x74"}) && s == 4) replace(3, last, 3);
  else if (u == "\x75\xD9" && s == 4) replace(2, last, 2);
  else if (u == "\x77\x50" && s == 3) replace(1, word, 1);
  else if (u == "\x77\x50" && s == 4) replace(2, word, 2);
  else if (u == "\x4F\xE0" && s == 3) {
    Try([&] { TxEditor.SelStart(std::min<int>(TxEditor.SelStart() + 1, static_cast<int>(TxEditor.Text().size()))); });
    write(word);
  } else if (u == "\xE9" && s == 1) write(word.substr(word.size() - 1));
  else if (OneOf(u, {"\x75\x71\x74", "\x75\x6E\xF2"}) && s == 4) replace(3, last, 3);
  else {
    write(word);
    if (word == "\x72\xF2")
      Try([&] { TxEditor.SelStart(std::min<int>(TxEditor.SelStart() + 1, static_cast<int>(TxEditor.Text().size()))); });
  }

  // ---- Open units: a unit that is not at its last step waits ----
  if (openAt(s, false)) {
    const bool skip = (s == 4 && OneOf(u, {"\x56\xED", "\x56\xEB", "\x6D\xEB", "\x56\x7A"})) || u == "\xC8" ||
                      u == "\x75\xCE" || (s == 3 && OneOf(u, {"\xBD", "\xCC", "\xCE", "\xCD"}));
    if (!skip) addEntry(u, 1);
    hint();
    return;
  }
  measure(p);
}

}  // namespace vorpel
