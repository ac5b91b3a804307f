// The staged path of the typing box's key press (the help drills of the
// Inscript course): keys are written and units judged as on the unit path,
// and a unit that takes several keys is led through them step by step: its
// step forms name what each key types, and the hint shows the one due.
//
// The box takes the engine's word over the characters the engine says it
// replaces, and is judged as on the unit path. Tables of how many characters
// each step of a unit replaces belong to another engine's in-between words (a
// virama drawn on its own, a letter half before the next one comes) and would
// take good letters away from ours, so they are not used.
#include <algorithm>
#include <string>

#include "display_units.h"
#include "frm_typing.h"
#include "key_conversion.h"
#include "program_state.h"
#include "staged_tables.h"
#include "typing_hints.h"

namespace vorpel {

namespace {

using namespace unit_text;

// The step before which a unit of the kinds set stays staged: its keys are
// led through up to there (0 when no kind is set).
int StepLimit() {
  const auto& k = App().UnitKindFlags;
  if (k.FourStepUnitA || k.FourStepUnitB) return 5;
  if (k.ThreeStepUnitA || k.ThreeStepUnitB) return 4;
  if (k.TwoStepUnitA || k.TwoStepUnitB || k.TwoStepUnitC) return 3;
  return 0;
}

void ClearKinds() {
  App().UnitKindFlags = {};
  App().NextStep = 1;
}

}  // namespace

void FrmTyping::StagedKey(int16_t& keyAscii) {
  const bool backspace = keyAscii == 8;  // the conversion cancels the key
  const int startBefore = TxTemplate.SelStart();
  // The step shown was typed when its key was the one lit.
  const bool stepKey = keyAscii > 32 && typing_hints::IsInscriptHintKey(static_cast<char>(keyAscii), App().TemplateUnit);
  const bool stepShown = UnitStep > 1 && UnitStep < StepLimit() + 1;
  // A control key leaves the hint on the step due.
  if (!CheckHindiUnit(keyAscii)) return;
  if (UnitStep == 0 || backspace || TxTemplate.SelStart() != startBefore) {
    BeginStagedUnit();
    // A unit partly typed goes on at the step of its next key.
    if (UnitKeys > 0 && UnitStep + UnitKeys < StepLimit()) {
      UnitStep = static_cast<int16_t>(UnitStep + UnitKeys);
      App().NextStep = UnitStep;
    }
  } else if (stepShown && !stepKey) {
    // A wrong key: the hint stays on the step still due.
    --UnitStep;
    App().NextStep = UnitStep;
  }
  StagedHint();
}

void FrmTyping::BeginStagedUnit() {
  ProgramState& app = App();
  // The kinds are those of the template's unit (the checking measures typed
  // text with the same routine, which sets them too).
  app.UnitKindFlags = {};
  GlyphUnitLength(TxTemplate.Text(), TxTemplate.SelStart() + 1);
  UnitStep = 1;
  app.NextStep = 1;
  StepForms = {};
  // The forms are those of the unit's letters and signs: the trailing codes
  // our codec closes some letters with are no keys.
  const std::string u = WithoutTrailingCodes(TxTemplate.SelText());
  const auto& kinds = app.UnitKindFlags;
  auto setForms = [this](const std::vector<std::string>& forms, size_t firstCell) {
    for (size_t i = 0; i < forms.size() && firstCell + i < StepForms.size(); ++i) StepForms[firstCell + i] = forms[i];
  };
  auto apply = [&](const std::vector<staged::FormRow>& table, size_t firstCell) {
    const staged::FormRow* row = staged::Find(u, table);
    if (row) setForms(row->forms, firstCell);
    return row != nullptr;
  };
  if (kinds.TwoStepUnitA) {
    // A sign drawn before its letter: the letter's key, then the sign's.
    setForms({Mid(u, 1), Mid(u, 0, 1)}, 1);
  } else if (kinds.ThreeStepUnitB) {
    apply(staged::kF1, 1);
  } else if (kinds.TwoStepUnitB) {
    if (!apply(staged::kF2, 1)) {
      if (u.size() >= 2 && u[1] == '\xE4') {
        std::string without = u;
        without.erase(std::remove(without.begin(), without.end(), '\xE4'), without.end());
        setForms({without, "\xE4"}, 1);
      } else {
        setForms({Mid(u, 0, 2), Mid(u, 2)}, 1);
      }
    }
  } else if (kinds.TwoStepUnitC) {
    apply(staged::kF3, 1);
  } else if (kinds.FourStepUnitA) {
    if (!apply(staged::kF4, 1) && !u.empty())
      setForms({Mid(u, 1, 1) + Mid(u, u.size() - 1), "\x88\xE1", Mid(u, u.size() >= 2 ? u.size() - 2 : 0), "\x75\x88"}, 1);
  } else if (kinds.FourStepUnitB) {
    const bool firstOnly = u == "\x66\x74\xE3" || u == "\x56\x74\xE3";
    setForms({"\x66", "\x88\xE1", Mid(u, 0, firstOnly ? 1 : 2), "\x88\x74"}, 1);
    apply(staged::kF5, 3);
  } else if (kinds.ThreeStepUnitA) {
    if (!apply(staged::kF6, 1) && !u.empty())
      setForms({Mid(u, 0, 1) + Mid(u, u.size() - 1), "\x88\xE1", Mid(u, 1, 1) + Mid(u, u.size() - 1)}, 1);
    apply(staged::kF7, 1);
  }
  // A unit no form table names is typed as one.
  if (StepForms[1].empty()) ClearKinds();
}

void FrmTyping::StagedHint() {
  ProgramState& app = App();
  app.TemplateUnit = TxTemplate.SelText();
  if (UnitStep >= 1 && UnitStep < StepLimit() && !StepForms[static_cast<size_t>(UnitStep)].empty()) {
    app.TemplateUnit = StepForms[static_cast<size_t>(UnitStep)];
    ++UnitStep;
    app.NextStep = UnitStep;
  } else if (StepLimit() > 0) {
    // Past its forms the unit is hinted whole.
    ClearKinds();
  }
  Hint();
}

}  // namespace vorpel
