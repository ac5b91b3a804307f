// The top-ten score tables of the games, one per game and interface
// language, and the score screen frmPoints that shows one.
//
// A table file holds ten entries of two lines each, the player's name and
// the score in decimal, highest first, every line ended by CR LF; an entry
// never filled is two empty lines. Shorter files are read as far as they go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

enum class TopTenGame { kInvader, kKeyrobics };

// AppFolder/User/Hindi/HinGame/InvScor.txt or KeyScor.txt in the Hindi
// interface, AppFolder/User/English/EngGame/InvScore.txt or KeyScore.txt in
// the English one.
std::string TopScoreFile(TopTenGame game, bool hindiInterface);

struct ScoreEntry {
  std::string name;
  std::string score;  // the score line as it is written
};
using ScoreTable = std::array<ScoreEntry, 10>;

// What a score line counts: its leading number, 0 when it has none (or one
// beyond a double's range).
double ScoreValue(const std::string& line);

// The longest name a table's entry can have: the player's name is the name
// box's, typed (20 characters) or taken from the list of learners, whose
// names are file names (255 characters at most).
constexpr size_t kLongestScoreName = 255;

// The table of a file. A file that is missing or cannot be read reads as an
// empty table; *unreadable tells the second case (the file must then not be
// replaced), and also a table that is a symbolic link (not read through),
// holds a score below 0 or above the largest 32-bit count (beyond a
// double's range too), which no game makes, a name line longer than
// kLongestScoreName, or a name or score line that is no text (IsTextLine:
// control characters). A score line that is text but no number counts 0.
ScoreTable ReadScoreTable(const std::string& path, bool* unreadable = nullptr);

// Orders the table by score, highest first, and enters the player before
// the first entry with a lower score (after every equal one); the last entry
// drops out. A score that beats no entry, and a score of 0, do not enter.
// The entries that had to be moved get their score written as a number.
ScoreTable EnterScore(ScoreTable table, const std::string& name, int32_t score);

// Writes the table: a new file beside the old one, then renamed over it, so
// the old table stays whole until the new one is complete. False when that
// fails (the old file is then left as it was).
bool WriteScoreTable(const std::string& path, const ScoreTable& table);

// The end of a finished game: reads the game's table for the interface
// language, enters the player of the main window's name box with the score,
// writes the table back (creating its folder when needed) and shows it on
// frmPoints, modally.
void SaveTopScore(TopTenGame game, int32_t score);

// frmPoints: the score screen, a full-screen table of the ten names and
// scores over its background; OK closes it.
class FrmPoints : public forms::Form {
 public:
  FrmPoints();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Label Label1{this, "Label1"};
  forms::ControlArray<forms::Label> Label4{this, "Label4", 10};
  forms::ControlArray<forms::Label> Label2{this, "Label2", 10};
  forms::ControlArray<forms::Label> Label3{this, "Label3", 10};
  forms::PictureButton cmdOk{this, "cmdOk"};

  // Title, names and scores for the interface language.
  void ShowTable(const ScoreTable& table, bool hindiInterface);

  void Form_Load() override;
  void cmdOk_Click();

 protected:
  void Design() override;
};

FrmPoints& ThePoints();

}  // namespace vorpel
