#include "frm_game.h"


#include <algorithm>
#include <cstdlib>

#include "exercise_code.h"
#include "game_common.h"
#include "game_choice.h"
#include "game_pools.h"
#include "game_random.h"
#include "game_text.h"
#include "invader_converter.h"
#include "key_compose.h"
#include "msg_box.h"
#include "picture_button.h"
#include "program_state.h"
#include "top_ten.h"

namespace vorpel {

namespace {

constexpr forms::OLE_COLOR kRed = forms::Rgb(255, 0, 0);
constexpr forms::OLE_COLOR kWhite = forms::Rgb(255, 255, 255);
constexpr int kColumns = 4, kFullColumn = 4, kStartRow = 3;
// Texts land in the same column again only once this many have landed.
constexpr int kRepeatColumnsFrom = 12;

}  // namespace

std::string GameOverHindi(int32_t score) {
  return std::string("Ht\347gt HtTdt ...") + "\r\n" + "AtYtG\362t\347 udtgtTt\347 m\354 :" + " " +
         std::to_string(score);
}

std::string GameOverEnglish(int32_t score) { return "Game over ... Your score is : " + std::to_string(score); }

FrmGame::FrmGame() : Form("frmGame") {
  InvadTimer.Tick = [this] { InvadTimer_Timer(); };
  txtChar.KeyPress = [this](int16_t& k) { txtChar_KeyPress(k); };
  txtChar.KeyDown = [this](int16_t& k, int16_t s) { txtChar_KeyDown(k, s); };
  txtChar.Change = [this] { txtChar_Change(); };
  txtChar.Click = [] { App().TypewriterComposeState = {}; };
  cmdExit.Click = [this] { cmdExit_Click(); };
  WirePictureButton(cmdExit, "Exit0.bmp", "Exit1.bmp", false);
}

void FrmGame::Design() {
  Width(9570);
  Height(7170);
  BorderStyle(1);
  Centred(true);
  KeyPreview(true);
  BackColor(0);
  cmdExit.Move(9270, -30, 315, 315);
  cmdExit.ToolTipText("Exit");
  // Tab stays in the game's box (Esc leaves the game).
  cmdExit.TabStop(false);
  txtChar.Move(6465, 7290, 1215, 480);
  InvadTimer.Enabled(false);
  InvadTimer.Interval(700);
  TxEditor.Visible(false);
  TxTemplate.Visible(false);
  LblPoints.Move(4035, 0, 2385, 240);
  LblPoints.AutoSize(true);
  LblPoints.ForeColor(kGameDarkBlue);
  LblPoints.Visible(false);
  LblText.Move(315, 600, 915, 420);
  LblText.AutoSize(true);
  LblText.ForeColor(kRed);
  LblText.Visible(false);
  LblLanded(0).Visible(false);
  LblLanded(0).AutoSize(true);
  LblLanded(0).ForeColor(kRed);
  LblPoint(0).Visible(false);
  LblPoint(0).BorderStyle(0);
  LblPoint(0).Enabled(false);  // a mark: it takes no keys and no clicks
  LblPoint(0).BackColor(kWhite);
  LblPoint(0).Move(0, 0, forms::kTwipsPerPixel, forms::kTwipsPerPixel);
}

void FrmGame::Form_Load() {
  GameScore = 0;
  InvaderActive = 0;
  InvaderRow = kStartRow;
  TypingOpen = 1;
  ColumnFloor.fill(20);
  CmbList.clear();
  InvaderText.clear();
  TypedText.clear();
  SeedGameRandom();
  StartConverter();
  InvadTimer.Interval(700);
  InvadTimer.Enabled(true);

  const bool english = App().LayoutKind == kLayoutEnglish;
  FormPicture(PiPicture(english ? "InvdrEng.jpg" : "InvdrTam.jpg"));
  // The typed box in the layout's face (the key composition reads it), the
  // English one in the games' face for English texts, as the texts fall.
  txtChar.FontName(english ? kEnglishGameFace : GameTextFont(""));
  txtChar.FontSize(16);
  // The falling and the landed texts take their face with each text, by the
  // games' one rule (game_text.h), at their sizes.
  LblText.FontSize(english ? 16 : 18);
  LblText.FontBold(!english);
  // A landed text keeps to its row (30 field units): a Hindi text's signs
  // above and below its letters stay clear of the texts landed above and
  // below it.
  LblLanded(0).FontSize(english ? 12 : 11);
  LblLanded(0).FontBold(true);
  LblPoints.FontName(english ? "Arial" : "HINTARV0");
  LblPoints.FontSize(english ? 12 : 14);
  ShowScore();
  LblPoints.Visible(true);
  ShowNormalPictures(*this);
}

void FrmGame::Form_Activate() {
  ColumnLanded.fill(0);
  CmbList.clear();
}

void FrmGame::Form_Unload() {
  InvadTimer.Enabled(false);
  InvadTimer.Interval(0);
}

void FrmGame::ShowScore() {
  LblPoints.Caption((App().LayoutKind == kLayoutEnglish ? "Score : " : "A\342G\362 : ") + std::to_string(GameScore));
}

void FrmGame::FocusBox() {
  if (txtChar.Enabled() && txtChar.Visible()) forms::Trap([&] { txtChar.SetFocus(); });
}

void FrmGame::StartConverter() {
  TxEditor.Text("");
  ResetInvaderConverter();
}

void FrmGame::InvadTimer_Timer() {
  ProgramState& app = App();
  const std::vector<std::string>& pool =
      vorpel::InvaderPool(app.LayoutKind, GameCodeVariable(app.LayoutKind), app.SplCharRun, app.NumPadRun);
  if (!pool.empty()) InvaderPool = pool;

  if (!InvaderActive) {
    StartConverter();
    if (std::all_of(ColumnLanded.begin(), ColumnLanded.end(), [](int16_t n) { return n >= kFullColumn; })) {
      GameOver();
      return;
    }
    NextText();
  }

  // Faster as the score grows (the band from 181 to 250 a little slower
  // than the one below it).
  const int32_t s = GameScore;
  int interval = s > 2000 ? 80 : s > 500 ? 100 : s > 350 ? 200 : s > 250 ? 250 : s > 180 ? 350 : s > 100 ? 300 : 0;
  if (interval) InvadTimer.Interval(interval);

  Place();
}

// Draws the column and the text of the next fall.
void FrmGame::NextText() {
  int landed = 0;
  for (int16_t n : ColumnLanded) landed += n;
  auto allowed = [&](int c) {
    return ColumnLanded[c] < kFullColumn && (landed >= kRepeatColumnsFrom || c != LastColumn);
  };
  int c = -1;
  for (int tries = 0; tries < 1000 && c < 0; ++tries) {
    int drawn = GameRandomBelow(kColumns);
    if (allowed(drawn)) c = drawn;
  }
  // A generator that keeps repeating itself: the first column the rules let.
  for (int k = 0; c < 0 && k < kColumns; ++k)
    if (allowed(k)) c = k;
  for (int k = 0; c < 0 && k < kColumns; ++k)
    if (ColumnLanded[k] < kFullColumn) c = k;
  LastColumn = InvaderColumn = static_cast<int16_t>(c);
  InvaderText =
      InvaderPool.empty() ? std::string() : InvaderPool[GameRandomBelow(static_cast<int>(InvaderPool.size()))];
  txtChar.Text("");
  FocusBox();
  InvaderLength = static_cast<int16_t>(InvaderText.size());
  InvaderActive = 1;
  TypingOpen = 1;
}

// Moves the falling text one row on, or lands it on its column's floor.
void FrmGame::Place() {
  const int c = InvaderColumn;
  InvaderY = static_cast<int16_t>(30 * InvaderRow);
  static const int kBase[4][2] = {{226, 135}, {222, 125}, {218, 120}, {214, 120}};
  const size_t n = InvaderText.size();
  if (n >= 1 && n <= 4) {
    // One character sits at the same place in every column; longer texts a
    // little further right from column to column.
    const int* b = kBase[n - 1];
    InvaderX = static_cast<int16_t>(b[0] * c + b[1] + (n == 1 ? 0 : 5 * c));
  }
  const ShownGameText shown = ShowGameText(App().LayoutKind, InvaderText);
  if (InvaderY < 30 * ColumnFloor[c]) {
    LblText.Move(InvaderX * kTwipsPerUnit, (InvaderY + 26) * kTwipsPerUnit);
    LblText.FontName(shown.face);
    LblText.Caption(shown.text);
    LblText.Visible(true);
  } else {
    LblText.Visible(false);
    for (const auto& [x, y] : CmbList)
      if (std::abs(x - InvaderX) < 100 && y == InvaderY) {
        InvaderActive = 0;
        return;
      }
    CmbList.emplace_back(InvaderX, InvaderY);
    const int k = LblLanded.UBound() + 1;
    // The point first, then the text printed from it.
    LblPoint.Load(k);
    LblPoint(k).Move(InvaderX * kTwipsPerUnit, InvaderY * kTwipsPerUnit);
    LblPoint(k).Visible(true);
    LblLanded.Load(k);
    LblLanded(k).Move(InvaderX * kTwipsPerUnit, InvaderY * kTwipsPerUnit, 1500, 450);
    LblLanded(k).FontName(shown.face);
    LblLanded(k).Caption(shown.text);
    LblLanded(k).Visible(true);
  }
  ++InvaderRow;
  if (InvaderRow > ColumnFloor[c]) {
    InvaderRow = kStartRow;
    InvaderActive = 0;
    --ColumnFloor[c];
    ++ColumnLanded[c];
    TypedText.clear();
    TypingOpen = 0;
  }
}

void FrmGame::txtChar_KeyPress(int16_t& keyAscii) {
  ProgramState& app = App();
  if (app.NumPadRun) return;
  // The special characters of an Inscript round are typed as the keys print
  // them: the keystroke engine would turn most of their keys into letters.
  if (app.SplCharRun && app.LayoutKind == kLayoutInscript) return;
  if (app.LayoutKind == kLayoutTypewriter) {
    TypeTypewriterKey(txtChar, keyAscii);
  } else if (app.LayoutKind == kLayoutInscript) {
    app.TypewriterComposeState = {};
    TxTemplate.Text(InvaderText);
    TxTemplate.SelStart(0);
    TxTemplate.SelLength(FirstUnitLength(InvaderText));
    InvaderConvertKey(*this, keyAscii);
    txtChar.Text(TxEditor.Text());
  }
}

void FrmGame::txtChar_KeyDown(int16_t& keyCode, int16_t shift) {
  // Esc leaves the game as its Exit button does, for a player without a mouse.
  if (keyCode == 27) {
    keyCode = 0;
    cmdExit_Click();
    return;
  }
  switch (keyCode) {
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 46:
      App().TypewriterComposeState = {};
      break;
  }
}

void FrmGame::txtChar_Change() {
  // Keys typed while no text falls (after a hit, before the next tick) are
  // not judged: there is nothing to hit.
  if (TypingOpen != 1 || !InvaderActive) return;
  TypedText = TrimBlanks(txtChar.Text());
  std::string target = InvaderText;
  size_t n = static_cast<size_t>(InvaderLength);
  if (App().LayoutKind == kLayoutInscript) {
    // Judged by their letters: the engine's RA carries a code after it that
    // only gives it width, and a sign typed alone comes without its circle.
    TypedText = InscriptLetters(FullVowel(TypedText));
    target = InscriptLetters(InvaderText);
    n = std::min(n, target.size());
  }
  const size_t m = TypedText.size();
  const bool earlyMiss = (n == 1 && m > 1) || (n == 2 && m == 1 && TypedText != target.substr(0, 1)) ||
                         (n == 2 && m > 2);
  if (earlyMiss) return Miss();
  if (m < n) {
    if (target.size() == 1 && txtChar.Text().size() > 1) txtChar.Text("");
    return;
  }
  if (TypedText == target)
    Hit();
  else
    Miss();
}

void FrmGame::Miss() {
  PlayGameSound("Error.wav");
  txtChar.Text("");
  FocusBox();
  ShowScore();
  InvaderRow = ColumnFloor[InvaderColumn];
  TypedText.clear();
}

void FrmGame::Hit() {
  PlayGameSound("Correct.wav");
  txtChar.Text("");
  FocusBox();
  InvaderActive = 0;
  GameScore += 10;
  InvaderText.clear();
  ShowScore();
  InvaderRow = kStartRow;
  TypedText.clear();
  txtChar.Text("");
}

void FrmGame::GameOver() {
  PlayGameSound("Tada.wav");
  ShowMessage(GameOverHindi(GameScore), GameOverEnglish(GameScore), 64, 6);
  InvadTimer.Enabled(false);
  Unload();
  ColumnLanded.fill(0);
  SaveInvaderScore();
}

void FrmGame::SaveInvaderScore() { SaveTopScore(TopTenGame::kInvader, GameScore); }

void FrmGame::cmdExit_Click() {
  InvadTimer.Enabled(false);
  InvadTimer.Interval(0);
  Unload();
  ProgramState& app = App();
  if (app.GameMenuRun)
    app.GameMenuRun = kFalse;
  else if (app.SplCharRun)
    app.SplCharRun = kFalse;
  else if (app.NumPadRun)
    app.NumPadRun = kFalse;
}

FrmGame& TheGame() {
  static FrmGame& screen = *new FrmGame;
  return screen;
}

}  // namespace vorpel
