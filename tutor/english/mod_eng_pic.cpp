#include "mod_eng_pic.h"

#include <algorithm>
#include <optional>

#include "english_tables.h"
#include "frm_key_prac.h"
#include "guide_core.h"
#include "program_state.h"

namespace vorpel {

namespace {

using english::EnglishKey;

constexpr guide::PictureSet kPictures{"En", "e"};
constexpr int16_t kSpace = 32, kGrave = 96, kTilde = 126;

ProgramState::HintFlags& Flags() { return App().SequenceHintFlags; }
bool IsSet(int16_t flag) { return flag != 0; }

std::string Picture(const std::string& cell, char state) { return guide::KeyPicture(kPictures, cell, state); }

void Show(FrmKeyPrac& s, const std::string& cell, char state) {
  guide::Load(s, s.keyboard.Images(cell), Picture(cell, state));
}

forms::Image& ShiftImage(FrmKeyPrac& s, char side) {
  return side == 'L' ? s.keyboard.imgLShift : s.keyboard.imgRShift;
}

bool Lists(const english::IntroductionRow& row, const std::string& cell) {
  return std::any_of(row.cells.begin(), row.cells.end(), [&](const char* c) { return cell == c; });
}

// The state a key rests in for the exercise that runs: normal ('b') when the
// exercise's keyboard shows it as taught, dim ('a') otherwise. The main
// course shows the keys of its code's row and of the rows above it; a
// special-character run shows every character key; any run shows the home
// row, Enter, both Shift keys and the space bar.
char RestingState(const std::string& cell) {
  const ProgramState& app = App();
  const auto& rows = english::IntroductionTable();
  if (Lists(rows[0], cell)) return 'b';
  if (IsSet(app.MainLessonRun)) {
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& codes = rows[r].codes;
      if (std::none_of(codes.begin(), codes.end(), [&](const char* c) { return app.EnglishCode == c; })) continue;
      for (size_t i = 1; i <= r; ++i)
        if (Lists(rows[i], cell)) return 'b';
      break;
    }
    return 'a';
  }
  return IsSet(app.SplCharRun) && english::IsCharacterCell(cell) ? 'b' : 'a';
}

// The key a right key of either mode flashes on: the key of its character
// (the tilde's is the grave accent key).
std::string CellOf(int16_t keyAscii) {
  const EnglishKey* k = english::KeyOfCharacter(keyAscii);
  return k ? k->cell : "";
}

class EnglishGuide : public guide::PanelGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac& s) override { modEngPic::SetupLessonKeyboard(s); }
  void SequenceKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override { modEngPic::SequenceKeyPress(s, keyAscii); }
  void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) override { modEngPic::RestoreKeyPicture(s, keyAscii); }
  bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) override { return modEngPic::ShowTypedKey(s, keyAscii); }

 protected:
  guide::PictureSet Pictures() const override { return kPictures; }
  bool IsSequenceKey(const std::string& unit, int16_t keyAscii) const override {
    return modEngPic::IsSequenceKey(unit, keyAscii);
  }
  bool IsClosingCaption(const std::string& caption) const override { return caption == "Space"; }
  bool StepsWithNextPanel() const override { return true; }

  // Every character a panel can carry but the grave accent is taken on its
  // caption; a capital or shifted sign flashes its character key only.
  std::optional<guide::PanelKey> FindPanelKey(FrmKeyPrac& s, int16_t keyAscii, const std::string& caption) override {
    const EnglishKey* k = english::KeyOfCharacter(keyAscii);
    if (!k || !*k->caption || k->character == kGrave || caption != k->caption) return std::nullopt;
    return guide::PanelKey{s.keyboard.Images(k->cell), Picture(k->cell, 'd'), Picture(k->cell, 'b'),
                           keyAscii == kSpace};
  }

  // A caption whose character has a finger: its name, its key, the Shift
  // key of the other hand for a shifted character, and the finger.
  std::optional<guide::PanelHint> FindHint(FrmKeyPrac& s, const std::string& caption) override {
    const EnglishKey* k = english::KeyOfCaption(caption);
    if (!k || !*k->finger) return std::nullopt;
    return guide::PanelHint{english::Label(*k), s.keyboard.Images(k->cell), Picture(k->cell, 'e'),
                            english::ShiftSide(*k), k->finger};
  }

  void RunDrillStep(FrmKeyPrac& s) override {
    if (IsSet(App().SplCharRun))
      modEngPic::RunSpecialDrill(s);
    else
      modEngPic::RunLessonDrill(s);
  }
};

EnglishGuide& TheGuide() {
  static EnglishGuide guide;
  return guide;
}

}  // namespace

namespace modEngPic {

void SetupLessonKeyboard(FrmKeyPrac& s) {
  ProgramState::HintFlags& flags = Flags();
  flags.EnglishShiftHint = flags.TypedKeyIsHintKey = flags.LastKeyIsHintKey = kFalse;
  flags.LeftShiftHinted = flags.RightShiftHinted = kFalse;
  for (const std::string& cell : ScreenKeyboard::Codes()) Show(s, cell, RestingState(cell));
}

void SetupFullKeyboard(FrmKeyPrac& s) {
  for (const std::string& cell : ScreenKeyboard::Codes()) Show(s, cell, 'b');
}

void RestoreKeyPicture(FrmKeyPrac& s, int16_t key) {
  if (key != 0) {
    const std::string cell = CellOf(key);
    if (!cell.empty()) Show(s, cell, RestingState(cell));
  }
  if (!IsSet(Flags().EnglishShiftHint)) {
    guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'b'));
    guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'b'));
  }
}

bool ShowTypedKey(FrmKeyPrac& s, int16_t ch) {
  if (ch == 0) return false;
  ProgramState::HintFlags& flags = Flags();
  const int16_t last = App().LastKey;
  const EnglishKey* k = english::KeyOfCharacter(ch);
  bool click = true;
  if (ch >= 'a' && ch <= 'z') {
    RestoreKeyPicture(s, last);
    Show(s, k->cell, 'c');
  } else if (k && !k->shifted) {
    // The unshifted signs, Backspace, Enter and the space bar.
    if (!IsSet(flags.LastKeyIsHintKey)) RestoreKeyPicture(s, last);
    Show(s, k->cell, 'c');
    if (ch == kSpace) {
      guide::Click("Return.wav");
      click = false;
    }
  } else if (k) {
    if (!IsSet(flags.LastKeyIsHintKey)) RestoreKeyPicture(s, last);
    Show(s, k->cell, IsSet(flags.TypedKeyIsHintKey) ? 'e' : 'c');
    const char side = english::ShiftSide(*k);
    if (!IsSet(side == 'L' ? flags.LeftShiftHinted : flags.RightShiftHinted))
      guide::Load(s, ShiftImage(s, side), Picture("0401", 'c'));
  } else {
    click = false;
  }
  flags.LeftShiftHinted = flags.RightShiftHinted = kFalse;
  if (click) guide::Click("Start.wav");
  return k != nullptr;
}

void ShowPanelHint(FrmKeyPrac& s) { TheGuide().ShowPanelHint(s); }

void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii) { TheGuide().PanelKeyPress(s, keyAscii); }

bool IsSequenceKey(const std::string& unit, int16_t keyAscii) {
  if (unit.size() != 1) return false;
  const int c = static_cast<unsigned char>(unit[0]);
  return c >= kSpace && c <= kTilde && keyAscii == c;
}

void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  Flags().EnglishShiftHint = kFalse;
  app.SequenceUnit = s.txtTyping.SelText();
  guide::ResetPracticeHands(s);
  if (!IsSequenceKey(app.SequenceUnit, keyAscii)) {
    ShowSequenceHint(s, keyAscii);
    return;
  }
  NextSequenceUnit(s);
  // A capital or shifted sign flashes its character key, not a Shift key.
  const std::string cell = CellOf(keyAscii);
  guide::Flash(s, s.keyboard.Images(cell), Picture(cell, 'd'), Picture(cell, 'b'));
}

void NextSequenceUnit(FrmKeyPrac& s) { TheGuide().NextSequenceUnit(s); }

void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  ProgramState::HintFlags& flags = Flags();
  flags.EnglishShiftHint = flags.TypedKeyIsHintKey = flags.LastKeyIsHintKey = kFalse;
  guide::ResetPracticeHands(s);
  const std::string unit = s.txtTyping.SelText();
  const EnglishKey* row =
      unit.size() == 1 ? english::KeyOfCharacter(static_cast<int16_t>(static_cast<unsigned char>(unit[0]))) : nullptr;
  // The hint knows the characters that have a finger, and the tilde.
  if (row && (*row->finger || row->character == kTilde)) {
    if (row->character == kSpace) {
      Show(s, row->cell, 'e');
      guide::LightFinger(s, row->finger);
    } else if (!row->shifted) {
      const EnglishKey* shifted = english::Partner(*row);
      if (shifted && keyAscii == shifted->character) flags.TypedKeyIsHintKey = kTrue;
      if (shifted && app.LastKey == shifted->character) {
        flags.LastKeyIsHintKey = kTrue;
        guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'b'));
        guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'b'));
      }
      Show(s, row->cell, 'e');
      guide::LightFinger(s, row->finger);
    } else {
      const char side = english::ShiftSide(*row);
      flags.EnglishShiftHint = kTrue;
      (side == 'R' ? flags.RightShiftHinted : flags.LeftShiftHinted) = kTrue;
      guide::Load(s, ShiftImage(s, side == 'R' ? 'L' : 'R'), Picture("0401", 'b'));
      Show(s, row->cell, 'e');
      guide::Load(s, ShiftImage(s, side), Picture("0401", 'e'));
      guide::LightFinger(s, row->finger);
      // The small letter of a capital due: the hint says it all, Shift.
      const int16_t c = row->character;
      if (c >= 'A' && c <= 'Z' && (keyAscii == c || keyAscii == c + 32)) {
        RestoreKeyPicture(s, app.LastKey);
        return;
      }
    }
  }
  if (ShowTypedKey(s, keyAscii)) app.LastKey = keyAscii;
}

void RunLessonDrill(FrmKeyPrac& s) { guide::RunDrill(s, english::LessonDrills()); }

void RunSpecialDrill(FrmKeyPrac& s) { guide::RunDrill(s, english::SpecialDrills()); }

}  // namespace modEngPic

PracticeGuide& EnglishPracticeGuide() { return TheGuide(); }

}  // namespace vorpel
