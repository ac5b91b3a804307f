// What the guides of the key practice screen share: key and cap pictures, the
// hands and fingers, key clicks, the completion bar's rules, the key-panel
// keystroke and hint that every layout's guide runs with its own tables, and
// the drill runner that puts drill steps on the caps and completes drills.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "practice_guide.h"

namespace vorpel {

class FrmKeyPrac;

namespace guide {

namespace forms = platform::forms;

// The animations' pauses: before and after every key of the key-panel mode,
// and how long a right key shows pressed.
inline constexpr uint32_t kKeyPauseMs = 40;
inline constexpr uint32_t kFlashMs = 120;

// Where a guide's pictures lie: AppFolder\Gra\<folder>\<prefix>...
struct PictureSet {
  const char* folder;
  const char* prefix;
};
// A key in a state (a not yet introduced, b normal, c just typed, d pressed,
// e next to press): <prefix><cell><state><ext>.
std::string KeyPicture(const PictureSet& set, const std::string& cell, char state, const char* ext = ".gif");
// A cap: <prefix>01a (done or waiting), 01b (current); 03a, 03b the wide cap.
std::string CapPicture(const PictureSet& set, bool wide, bool current);

// Loads a picture into images. A file that is not there brings the screen's
// notice (once while it is loaded), any other failure nothing; the images
// then keep what they showed and the caller goes on.
void Load(FrmKeyPrac& s, forms::Image& image, const std::string& path);
void Load(FrmKeyPrac& s, const std::vector<forms::Image*>& images, const std::string& path);
// A cap's picture and its text: white for the current cap, black for the others.
void MarkCap(FrmKeyPrac& s, int index, const std::string& picture, bool current);
// The first cap whose text is white, -1 when none is.
int WhiteCap(FrmKeyPrac& s);

// The fingers: code (l01 left little .. l04 left index, r01 right little ..
// r04 right index, r05 right thumb) and name in the display code and in English.
struct Finger {
  const char* code;
  const char* hindi;
  const char* english;
};
const Finger* FingerOf(const std::string& code);
// Every finger idle and every marker hidden.
void ResetPracticeHands(FrmKeyPrac& s);
// The finger's lit picture and its marker.
void LightFinger(FrmKeyPrac& s, const std::string& code);

// A key click, AppFolder\<name>, played to its end while SoundOn is set.
void Click(const char* name);

// The completion bar. The label shows the value rounded to the nearest
// whole number, halves to even, and " %".
std::string PercentLabel(float value);
void SetProgress(FrmKeyPrac& s, float value);
// The end of an exercise: the bar full (unless fullBar is false), and the
// "Lesson Completed" notice until the learner closes it.
void AnnounceCompletion(FrmKeyPrac& s, bool fullBar = true);
// A right key of the key-panel mode: + 0.95, with no upper bound.
void PanelStep(FrmKeyPrac& s);
// A right key of a practice text (txtTyping or the keypad's txtSequence): the
// bar of every guide counts the text's keys (FrmKeyPrac::TextKeys). It shows
// the share of them typed, full only once the selection has passed the last
// character of the text (at its last key), never before: a share that would
// read "100 %" reads "99 %" while text is left.
void TextKeyTaken(FrmKeyPrac& s, forms::RichTextBox& box);

// A key's pressed picture, a pause, then its normal picture.
void Flash(FrmKeyPrac& s, const std::vector<forms::Image*>& images, const std::string& pressed,
           const std::string& normal);

// ---- The key-panel mode ----

// A right key of the current cap: the images to flash with their pictures,
// and whether it closes the set (the space or Enter cap).
struct PanelKey {
  std::vector<forms::Image*> images;
  std::string pressed, normal;
  bool closing = false;
};
// What the hint of a cap shows: its finger name, the next key's picture,
// the Shift key (0 none, 'L' left, 'R' right) and the finger.
struct PanelHint {
  std::string label;
  std::vector<forms::Image*> images;
  std::string picture;
  char shift = 0;
  std::string finger;
};

// The key-panel keystroke and hint of every guide; a guide gives its tables
// and pictures through the hooks.
class PanelGuide : public PracticeGuide {
 public:
  void PanelKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override;
  void ShowPanelHint(FrmKeyPrac& s) override;
  // Whether the key is right for the current cap.
  bool TakesPanelKey(FrmKeyPrac& s, int16_t keyAscii);
  // Whether the key is right now: for the current cap in key-panel mode,
  // for the selected unit of txtTyping otherwise.
  bool TakesKey(FrmKeyPrac& s, int16_t keyAscii) override;
  // A right key of the sequence mode: the selected character typed (drawn in
  // the box's background colour), the next one selected, SequencePos and the
  // bar on by one key, the last wrong key back to rest.
  void NextSequenceUnit(FrmKeyPrac& s);

 protected:
  virtual PictureSet Pictures() const = 0;
  // The caption of the wide last cap (space or Enter).
  virtual bool IsClosingCaption(const std::string& caption) const = 0;
  virtual std::optional<PanelKey> FindPanelKey(FrmKeyPrac& s, int16_t keyAscii, const std::string& caption) = 0;
  virtual std::optional<PanelHint> FindHint(FrmKeyPrac& s, const std::string& caption) = 0;
  // Whether a key is right for a unit of the sequence mode.
  virtual bool IsSequenceKey(const std::string& /*unit*/, int16_t /*keyAscii*/) const { return false; }
  // A character some key types as a unit of its own (IsSequenceKey).
  bool TypesCharacter(unsigned char c) override;
  // The Shift keys' hint picture: cell 0401 in state e.
  virtual std::string ShiftHintPicture() const { return KeyPicture(Pictures(), "0401", 'e'); }
  virtual void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) = 0;
  // Shows a wrong key typed; false when the keyboard shown has no such key
  // (nothing shown: LastKey stays the key last shown).
  virtual bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) = 0;
  // The drill's next step at the closing cap; it may complete the exercise
  // and close the screen.
  virtual void RunDrillStep(FrmKeyPrac& s) = 0;
  // After a right key on a key cap has moved the current cap on.
  virtual void AfterNextPanel(FrmKeyPrac& /*s*/) {}
  // Before a hint is looked up (the keypad's Hindi names set their font).
  virtual void BeforeHint(FrmKeyPrac& /*s*/) {}
  virtual void ProgressStep(FrmKeyPrac& s) { PanelStep(s); }
  // Whether a right key on a key cap steps the bar only as the next cap
  // becomes current (true), so that a key cap in the last place, with no cap
  // after it, adds nothing; otherwise the bar steps before the move.
  virtual bool StepsWithNextPanel() const { return false; }
  // Whether the last wrong key goes back to rest at every key (true), or
  // only at a right one (a wrong key's display puts it back itself).
  virtual bool RestoreAtEveryKey() const { return true; }
  // The cap to the right of the current one becomes current; false when the
  // current cap is the last.
  bool NextPanel(FrmKeyPrac& s);

 private:
  // Which characters some key types, found once (the tables do not change).
  std::optional<std::array<bool, 256>> typed_;
};

// ---- Drills ----

// A drill script: 21 steps of four captions for caps 0 to 3 (null captions
// for the steps past the end of a shorter script).
using DrillSteps = std::array<std::array<const char*, 4>, 21>;

// How a completed drill goes on: the next drill on the same screen, the
// exercise's sequence part on the screen shown afresh, or back to the menu.
enum class Handover : uint8_t { kDrill, kSequence, kClose };

struct DrillRow {
  const char* code;
  bool shown;        // caps and finger name made visible after every step
  int slot;          // marked on the course's progress line; 0 none
  const char* next;  // the code the course goes on with; "" keeps it
  int option;        // selected on the menu
  int lesson;        // the menu's lesson set up again
  bool capsAtNotice; // caps visible while the completion notice is up
  Handover handover;
  bool reselect = false;  // the option is selected again after the set-up
  bool fullBar = true;    // the bar shows 100 at the notice and 0 after it
  bool tickLast = false;  // the option is selected only after the set-up
};

struct DrillCourse {
  std::vector<DrillRow> rows;
  std::function<const DrillSteps*(const std::string& code)> script;
  std::function<std::string&()> code;  // the course's code variable
  int progressLine;
  std::function<std::string()> closingCaption;
  std::function<void(int option)> selectOption;
  std::function<void(int lesson)> showLesson;
};

// One step of a script: the captions of step DrillStep (0 to 20) and the
// closing caption on the caps; DrillStep + 1 whatever it was.
void RunStep(FrmKeyPrac& s, const DrillSteps& steps, const std::string& closing);
// The next step of the drill of the course's code; after step 20 the drill's
// completion: the notice, the progress mark, the menu's next option and
// lesson, and the hand-over. Nothing for a code without a row.
void RunDrill(FrmKeyPrac& s, const DrillCourse& course);

}  // namespace guide
}  // namespace vorpel
