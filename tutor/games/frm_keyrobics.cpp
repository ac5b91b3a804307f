#include "frm_keyrobics.h"


#include "exercise_code.h"
#include "frm_game.h"
#include "frm_tutor.h"
#include "frm_typing.h"
#include "game_choice.h"
#include "game_common.h"
#include "game_pools.h"
#include "game_random.h"
#include "game_text.h"
#include "invader_converter.h"
#include "key_compose.h"
#include "msg_box.h"
#include "picture_button.h"
#include "stand_ins.h"
#include "top_ten.h"

namespace vorpel {

namespace {

constexpr forms::OLE_COLOR kRed = forms::Rgb(255, 0, 0);
constexpr forms::OLE_COLOR kWhite = forms::Rgb(255, 255, 255);
// The grid's cells: 14 columns over its 6330 twips, rows of 325 twips.
constexpr int kColumnWidth = 452, kRowHeight = 325;
constexpr int kGridLeft = 1620, kGridTop = 1630;

}  // namespace

FrmKeyrobics::FrmKeyrobics() : Form("frmKeyrobics") {
  KeyTimer.Tick = [this] { KeyTimer_Timer(); };
  txtKey.KeyDown = [this](int16_t& k, int16_t s) { txtKey_KeyDown(k, s); };
  txtKey.KeyPress = [this](int16_t& k) { txtKey_KeyPress(k); };
  txtKey.Change = [this] { txtKey_Change(); };
  txtKey.Click = [] { ClearComposeKeys(); };
  ExitButton.Click = [this] { ExitButton_Click(); };
  // The box keeps the keys: the screen's other parts pass the focus on.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Picture1, &Picture2, &txtScore})
    c->GotFocus = [this] { FocusBox(); };
  fbkey.Click = [this] { FocusBox(); };
  WirePictureButton(ExitButton, "Exit0.bmp", "Exit1.bmp", false);
}

void FrmKeyrobics::Design() {
  WindowState(forms::vbMaximized);
  BorderStyle(1);
  KeyPreview(true);
  Picture1.Move(-30, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  Picture1.BackColor(kWhite);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&fbkey, &txtKey, &Picture2, &ExitButton})
    c->Container(&Picture1);
  fbkey.Move(kGridLeft, kGridTop, 6330, 3960);
  fbkey.Size(kGridRows, kGridColumns);
  // The typing box stands just above the grid, clear of every cell: at its
  // own left, raised the least that frees the cells it would lie over.
  txtKey.Move(2400, kGridTop - 315, 930, 315);
  txtKey.BackColor(forms::Rgb(192, 255, 255));
  txtKey.FontSize(13.5f);
  Picture2.Move(1620, 5580, 6345, 405);
  Picture2.BorderStyle(0);
  Picture2.BackColor(kGameDarkBlue);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&lblScore, &txtScore, &lblMiss, &txtMiss})
    c->Container(&Picture2);
  lblScore.Move(30, 0, 1800, 390);
  lblMiss.Move(3960, 15, 1800, 390);
  for (forms::Label* l : {&lblScore, &lblMiss}) {
    l->ForeColor(kWhite);
    l->AutoSize(true);
  }
  txtScore.Move(1305, 30, 645, 240);
  txtMiss.Move(5505, 30, 660, 255);
  for (forms::TextBox* t : {&txtScore, &txtMiss}) {
    t->BackColor(kWhite);
    t->Enabled(false);
    t->FontSize(8.25f);
    t->FontBold(true);
  }
  KeyTimer.Interval(1500);
  KeyTimer.Enabled(false);
  ExitButton.Move(9300, -30, 315, 315);
  ExitButton.ToolTipText("Quit");
  // Tab stays in the game's box (Esc leaves the game).
  ExitButton.TabStop(false);
}

void FrmKeyrobics::Form_Load() {
  fbkey.AllowInput(false);
  txtScore.Text("0");
  txtMiss.Text("0");
  fbkey.ColWidth(kColumnWidth);
  fbkey.RowHeight(kRowHeight);
  // Centred on the main window, which is always loaded below a game.
  if (TheTutor().IsLoaded()) {
    Picture1.Top((TheTutor().ScaleHeight() - Picture1.ScaleHeight()) / 2);
    Picture1.Left((TheTutor().ScaleWidth() - Picture1.ScaleWidth()) / 2);
  }
  const int16_t layout = App().LayoutKind;
  if (layout == kLayoutEnglish) {
    Picture1.BoxPicture(PiPicture("KeyREng.jpg"));
    // The typing box shows a typed key in the face of the keys on show.
    fbkey.FontName(kEnglishGameFace);
    fbkey.FontBold(true);
    fbkey.FontSize(12);
    txtKey.FontName(kEnglishGameFace);
    txtKey.FontSize(12);
    for (forms::Label* l : {&lblScore, &lblMiss}) {
      l->FontName("Ms Sans Serif");
      l->FontSize(12);
    }
    lblScore.Caption("Points :");
    lblScore.Left(300);
    lblMiss.Caption("Missed Count :");
    lblMiss.Left(3600);
  } else if (layout == kLayoutInscript || layout == kLayoutTypewriter) {
    Picture1.BoxPicture(PiPicture("KeyRob.jpg"));
    fbkey.FontName(GameTextFont(""));
    fbkey.FontSize(14);
    fbkey.FontBold(true);
    txtKey.FontName(GameTextFont(""));
    txtKey.FontSize(14);
    for (forms::Label* l : {&lblScore, &lblMiss}) {
      l->FontName("HINTARV0");
      l->FontSize(14);
    }
    lblScore.Caption("qttYTtt\342G\362 :");
    lblScore.Left(30);
    lblMiss.Caption("jt\347kt uItXtTtv :");
    lblMiss.Left(3960);
  }
  ShowNormalPictures(*this);
  SeedGameRandom();
  TargetRow = TargetColumn = 0;
  BuildKeyGrid();
  NextKeyrobicsKey();
  MissCount = 0;
  GameScore = 0;
}

void FrmKeyrobics::Form_Activate() {
  ClearBox();
  FocusBox();
}

void FrmKeyrobics::Form_Unload() {
  KeyTimer.Enabled(false);
  KeyTimer.Interval(0);
}

void FrmKeyrobics::BuildKeyGrid() {
  for (int row = 1; row <= kGridRows; ++row)
    for (int column = 1; column <= kGridColumns; ++column)
      if (IsBlockedCell(row, column)) {
        fbkey.SetSelection(row, column, row, column);
        fbkey.SetFill(1);  // colour value 1: all but black
      }
}

void FrmKeyrobics::NextKeyrobicsKey() {
  const int16_t layout = App().LayoutKind;
  KeyrobicsPool = vorpel::KeyrobicsPool(layout, GameCodeVariable(layout));
  if (layout == kLayoutInscript) {
    // Each key on show is typed as a word of its own: a letter left in the
    // engine's word would join the next key (a nukta to the DDA before it).
    TheTyping().TxEditor.Text("");
    EndEngineWord();
  }
  // The key on show goes; every free cell may take the next one. Each pass
  // draws a key and a cell, until the cell is free.
  if (TargetRow > 0) fbkey.TextRC(TargetRow, TargetColumn, "");
  const int n = static_cast<int>(KeyrobicsPool.size());
  int row = 0, column = 0;
  for (int tries = 0; tries < 1000; ++tries) {
    TargetKey = n ? KeyrobicsPool[GameRandomBelow(n)] : std::string();
    row = 1 + GameRandomBelow(kGridRows);
    column = 1 + GameRandomBelow(kGridColumns);
    if (!IsBlockedCell(row, column)) break;
  }
  // A generator that keeps repeating itself: the first free cell.
  for (int r = 1; IsBlockedCell(row, column) && r <= kGridRows; ++r)
    for (int c = 1; c <= kGridColumns && IsBlockedCell(row, column); ++c)
      if (!IsBlockedCell(r, c)) {
        row = r;
        column = c;
      }
  TargetRow = row;
  TargetColumn = column;
  fbkey.SetSelection(row, column, row, column);
  // Drawn by the games' one rule for their texts (game_text.h).
  const ShownGameText shown = ShowGameText(layout, TargetKey);
  fbkey.SetFont(shown.face, GameKeyPoints(shown.text, 14), true, kRed);
  fbkey.TextRC(row, column, shown.text);
  fbkey.SetCentred(true);
}

void FrmKeyrobics::txtKey_KeyDown(int16_t& keyCode, int16_t shift) {
  switch (keyCode) {
    case 32:
      keyCode = 0;
      break;
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 46:
      ClearComposeKeys();
      break;
    case 27:
      keyCode = 0;
      LeaveGame();
      break;
  }
}

void FrmKeyrobics::txtKey_KeyPress(int16_t& keyAscii) {
  if (keyAscii == 32 || keyAscii == 13) {
    keyAscii = 0;
    return;
  }
  KeyTimer.Enabled(true);
  if (MissCount >= kMaxMisses) {
    keyAscii = 0;
    return;
  }
  ProgramState& app = App();
  if (app.LayoutKind == kLayoutTypewriter) {
    TypeTypewriterKey(txtKey, keyAscii);
  } else if (app.LayoutKind == kLayoutInscript) {
    ProgramState::ComposeState& s = app.TypewriterComposeState;
    s.DeadKey = 0;
    s.PreviousKey.clear();
    s.DeadKeyPending = kFalse;
    s.TamRepeatKey = 0;
    // The typing screen's checker converts the key, without the screen.
    auto& typing = TheTyping();
    typing.TxTemplate.Text(TargetKey);
    typing.TxTemplate.SelStart(0);
    typing.TxTemplate.SelLength(FirstUnitLength(TargetKey));
    if (typing.TxEditor.KeyPress) typing.TxEditor.KeyPress(keyAscii);
    keyAscii = 0;
    txtKey.Text(typing.TxEditor.Text());
  }
  if (txtKey.Text().size() > 2) ClearBox();
  FocusBox();
}

void FrmKeyrobics::txtKey_Change() {
  if (judging_) return;
  judging_ = true;
  Judge();
  judging_ = false;
}

void FrmKeyrobics::Judge() {
  TypedText = TrimBlanks(txtKey.Text());
  // A vowel sign typed alone on the Inscript layout stands for its vowel.
  if (App().LayoutKind == kLayoutInscript && (TypedText == "\342" || TypedText == "\356")) TypedText.insert(0, "\210");
  if (TypedText.empty()) {
    // Nothing typed but blanks (a refused key): no verdict.
    ClearBox();
    return;
  }
  if (TypedText.size() <= 2) {
    // On the Inscript layout a key is judged by its letters: the engine's RA
    // carries a code after it that only gives it width, and a sign typed
    // alone comes without the circle it is shown on.
    const bool inscript = App().LayoutKind == kLayoutInscript;
    const std::string typed = inscript ? InscriptLetters(TypedText) : TypedText;
    const std::string target = inscript ? InscriptLetters(TargetKey) : TargetKey;
    const bool right = !typed.empty() && typed == target.substr(0, typed.size());
    PlayGameSound(right ? "Correct.wav" : "Error.wav");
    if (right) {
      ++GameScore;
      txtScore.Text(std::to_string(GameScore));
    } else {
      ++MissCount;
      ShowMisses();
    }
  }
  // A text too long to judge only brings the next key.
  ClearBox();
  FocusBox();
  NextKeyrobicsKey();
  KeyTimer.Enabled(false);
  KeyTimer.Enabled(true);
}

void FrmKeyrobics::KeyTimer_Timer() {
  NextKeyrobicsKey();
  const bool missed = TrimBlanks(txtKey.Text()).empty();
  ClearBox();
  FocusBox();
  if (missed) {
    ++MissCount;
    ShowMisses();
    if (MissCount >= kMaxMisses) return GameOver();
  }
  const int32_t s = GameScore;
  if (s >= 61)
    KeyTimer.Interval(300);
  else if (s >= 46)
    KeyTimer.Interval(500);
  else if (s >= 31)
    KeyTimer.Interval(800);
  else if (s >= 15)
    KeyTimer.Interval(1200);
}

void FrmKeyrobics::ShowMisses() {
  if (MissCount <= kMaxMisses) txtMiss.Text(std::to_string(MissCount));
}

void FrmKeyrobics::GameOver() {
  KeyTimer.Enabled(false);
  PlayGameSound("Tada.wav");
  ShowMessage(GameOverHindi(GameScore), GameOverEnglish(GameScore), 64, 6);
  SaveKeyrobicsScore();
  TheDummy().Show(forms::vbModal);
}

void FrmKeyrobics::SaveKeyrobicsScore() {
  const int32_t score = GameScore;
  KeyTimer.Enabled(false);
  Unload();
  SaveTopScore(TopTenGame::kKeyrobics, score);
}

void FrmKeyrobics::ExitButton_Click() { LeaveGame(); }

void FrmKeyrobics::LeaveGame() {
  KeyTimer.Enabled(false);
  KeyTimer.Interval(0);
  Unload();
  if (App().GameMenuRun)
    App().GameMenuRun = kFalse;
  else
    TheDummy().Show(forms::vbModal);
}

void FrmKeyrobics::ClearBox() {
  const bool was = judging_;
  judging_ = true;
  txtKey.Text("");
  judging_ = was;
}

void FrmKeyrobics::FocusBox() {
  if (txtKey.Enabled() && txtKey.Visible()) forms::Trap([&] { txtKey.SetFocus(); });
  forms::Err().Clear();
}

FrmKeyrobics& TheKeyrobics() {
  static FrmKeyrobics& screen = *new FrmKeyrobics;
  return screen;
}

}  // namespace vorpel
