#include "top_ten.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "frm_report.h"
#include "frm_tutor.h"
#include "game_common.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "picture_button.h"
#include "platform/files.h"
#include "program_state.h"
#include "user_file.h"

namespace vorpel {

namespace {

constexpr int kEntries = 10;
// The title of the Hindi table: "the top 10 players' list".
constexpr const char kHindiTitle[] = "MettVt A\342G\362 Yttet\347 10 gtt\347Itt\352 G\347\362 Xttdt";

// A number as the table writes its own: decimal, without blanks, and never
// with an exponent, which an older reader would take for its leading digits.
std::string NumberText(double v) {
  char buffer[400];
  if (v == std::floor(v))
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  else
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

std::string TopScoreFile(TopTenGame game, bool hindiInterface) {
  const bool invader = game == TopTenGame::kInvader;
  if (hindiInterface) return App().AppFolder + "/User/Hindi/HinGame/" + (invader ? "InvScor.txt" : "KeyScor.txt");
  return App().AppFolder + "/User/English/EngGame/" + (invader ? "InvScore.txt" : "KeyScore.txt");
}

namespace {

// The leading number of a score line as written, beyond a double's range
// too (an infinity then): 0 when it has none.
double LeadingScore(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  size_t end = i;
  if (line[end] == '+' || line[end] == '-') ++end;
  size_t digits = 0;
  while (end < line.size() && isdigit(static_cast<unsigned char>(line[end]))) ++end, ++digits;
  if (end < line.size() && line[end] == '.')
    for (++end; end < line.size() && isdigit(static_cast<unsigned char>(line[end])); ++end) ++digits;
  if (!digits) return 0;
  // An exponent belongs to the number ("1e+20" is not 1).
  if (end < line.size() && (line[end] == 'e' || line[end] == 'E')) {
    size_t e = end + 1;
    if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
    if (e < line.size() && isdigit(static_cast<unsigned char>(line[e]))) {
      while (e < line.size() && isdigit(static_cast<unsigned char>(line[e]))) ++e;
      end = e;
    }
  }
  return std::strtod(line.substr(i, end - i).c_str(), nullptr);
}

}  // namespace

double ScoreValue(const std::string& line) {
  // Beyond every double is no score.
  const double v = LeadingScore(line);
  return std::isfinite(v) ? v : 0;
}

ScoreTable ReadScoreTable(const std::string& path, bool* unreadable) {
  ScoreTable table;
  std::vector<std::string> lines;
  // Lines ended by CR LF, LF or CR alone are read alike, as the tutor reads
  // its user files.
  // A link is not read through (nor, then, replaced by a copy of its target).
  const bool link = IsLink(path);
  const bool read = !link && ReadTextLines(path, &lines);
  if (unreadable) *unreadable = link || (!read && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
  // A last line without its CR LF is a line too; an empty one after the last
  // CR LF is not.
  for (size_t k = 0; k < static_cast<size_t>(kEntries) && 2 * k < lines.size(); ++k) {
    table[k].name = lines[2 * k];
    if (2 * k + 1 < lines.size()) table[k].score = lines[2 * k + 1];
    // No game scores below 0 or beyond a 32-bit count: a score outside that
    // (beyond a double's range too, which would count 0 and be written back
    // so) was not written by a game, and written back it would be a number of
    // hundreds of digits. No game's player has a name longer than a table's
    // name can be. A name or score with control characters is no text: the
    // table is some other file, whose bytes would be shown and written back
    // as names and scores.
    const double value = LeadingScore(table[k].score);
    if (unreadable && !(value >= 0 && value <= INT32_MAX)) *unreadable = true;
    if (unreadable && table[k].name.size() > kLongestScoreName) *unreadable = true;
    if (unreadable && (!IsTextLine(table[k].name) || !IsTextLine(table[k].score))) *unreadable = true;
  }
  return table;
}

ScoreTable EnterScore(ScoreTable table, const std::string& name, int32_t score) {
  for (int i = 0; i < kEntries - 1; ++i)
    for (int j = i + 1; j < kEntries; ++j) {
      double a = ScoreValue(table[i].score), b = ScoreValue(table[j].score);
      if (b > a) {
        std::swap(table[i].name, table[j].name);
        table[i].score = NumberText(b);
        table[j].score = NumberText(a);
      }
    }
  ScoreTable out;
  bool entered = false;
  for (int i = 0; i < kEntries; ++i) {
    if (entered) {
      out[i] = table[i - 1];
    } else if (score > 0 && score > ScoreValue(table[i].score)) {
      out[i] = {name, std::to_string(score)};
      entered = true;
    } else {
      out[i] = table[i];
    }
  }
  return out;
}

bool WriteScoreTable(const std::string& path, const ScoreTable& table) {
  std::vector<std::string> lines;
  for (const ScoreEntry& e : table) {
    lines.push_back(e.name);
    lines.push_back(e.score);
  }
  return ReplaceTextLines(path, lines);
}

void SaveTopScore(TopTenGame game, int32_t score) {
  const bool hindi = App().HindiInterface != 0;
  const std::string path = TopScoreFile(game, hindi);
  bool unreadable = false;
  ScoreTable table = ReadScoreTable(path, &unreadable);
  if (unreadable) table = ScoreTable{};  // a new table is begun
  // The name as the main window's box holds it; a control character would
  // break the two lines of the entry.
  std::string name;
  for (char ch : TrimBlanks(TheTutor().txtName.Text()))
    if (static_cast<unsigned char>(ch) >= 32) name += ch;
  table = EnterScore(table, name, score);
  // A table that is there but cannot be read (a folder of its name, a file far
  // larger than ten entries, a link, a score no game makes, a name longer
  // than a player's, a line that is no text) is kept aside, not overwritten,
  // and a new one begun; the player is told.
  bool written = false;
  if (!unreadable || SetAsideUnreadable(path)) {
    std::string folder = path.substr(0, path.find_last_of('/'));
    CreateDirectoryA(folder.c_str(), nullptr);
    written = WriteScoreTable(path, table);
  }
  if (!written)
    ShowMessage(pages::kScoreNotSaved, "Your score could not be saved in the score table.", 64, 6);
  else if (unreadable)
    ShowMessage(pages::kScoreTableUnreadable, "The score table could not be read. It was set aside and a new one begun.", 64, 6);
  ThePoints().ShowTable(table, hindi);
  ThePoints().Show(forms::vbModal);
}

// ---- frmPoints ----------------------------------------------------------------

FrmPoints::FrmPoints() : Form("frmPoints") {
  cmdOk.Click = [this] { cmdOk_Click(); };
  WirePictureButton(cmdOk, "ok0.gif", "ok1.gif", true);
}

void FrmPoints::Design() {
  BorderStyle(0);
  Centred(true);
  Width(9600);
  Height(7200);
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : Controls())
    if (c != &Picture1) c->Container(&Picture1);
  Label1.Move(4080, 1095, 4200, 400);
  Label1.AutoSize(true);
  Label1.FontName("HINtarv0");
  Label1.FontSize(12);
  Label1.FontBold(true);
  Label1.Caption(kHindiTitle);
  for (int k = 0; k < kEntries; ++k) {
    const int y = 390 * k;
    Label4(k).Move(k == 9 ? 2610 : 2625, 1605 + y, 400, 360);
    Label4(k).FontName("HINtarv0");
    Label4(k).FontSize(12);
    Label4(k).Caption(std::to_string(k + 1));
    Label2(k).Move(k == 9 ? 3060 : 3045, 1620 + y, 3000, 360);
    Label2(k).AutoSize(true);
    Label2(k).FontSize(12);
    // The scores end at one right edge, whatever their length, inside the
    // table's card of the background picture (which ends at 8040).
    Label3(k).Move(6840, 1620 + y, 900, 360);
    Label3(k).Alignment(1);
    Label3(k).FontSize(12);
  }
  cmdOk.Move(4800, 5655, 420, 420);
  cmdOk.ToolTipText("Ok");
  // Enter and Esc close the table too: it can be left without a mouse.
  cmdOk.Default(true);
  cmdOk.Cancel(true);
}

void FrmPoints::Form_Load() {
  Picture1.BoxPicture(PiPicture("Border.jpg"));
  ShowNormalPictures(*this);
}

void FrmPoints::ShowTable(const ScoreTable& table, bool hindiInterface) {
  const char* face = hindiInterface ? "HINTARV0" : "Arial";
  const float size = hindiInterface ? 14 : 12;
  Label1.FontName(face);
  Label1.FontSize(size);
  if (hindiInterface) {
    Label1.Caption(kHindiTitle);
    Label1.Left(3000);
  } else {
    Label1.Caption("Top 10 Scores");
  }
  for (int k = 0; k < kEntries; ++k) {
    const std::string& name = table[k].name;
    for (forms::Label* l : {&Label2(k), &Label3(k)}) {
      l->FontName(face);
      l->FontSize(size);
    }
    // 12 characters, a Hindi name cut between its syllables.
    Label2(k).Caption(ShortName(name, hindiInterface, 12));
    Label3(k).Caption(table[k].score);
  }
}

void FrmPoints::cmdOk_Click() {
  Unload();
  App().GameMenuRun = kFalse;
}

FrmPoints& ThePoints() {
  static FrmPoints& points = *new FrmPoints;
  return points;
}

}  // namespace vorpel
