// A guide of the key practice screen: the key pictures, hints and key handling
// of one layout (Inscript, typewriter, English) or of the numeric keypad.
//
// The screen (frmKeyPrac) never calls a layout's module directly. It asks
// PracticeGuideFor(kind) for the guide of the run and calls:
//   SetupLessonKeyboard: at every set-up of the screen, every key picture of
//     the keyboard (or keypad) in its state for the current exercise code;
//   ShowPanelHint: in key-panel mode, after the set-up and after every key:
//     the finger name, the finger and the next key of the cap CurrentPanel
//     points at (moving past caps that carry no key);
//   PanelKeyPress: a key of the key-panel mode, which the screen's key filter
//     let through: right keys move the caps and the bar on and run the drill,
//     wrong keys show as typed; the guide completes its drills itself;
//   SequenceKeyPress: a key of the sequence mode over txtTyping: right keys
//     move the selection, SequencePos and the bar on; the screen completes the
//     exercise when SequencePos reaches the text's length.
//   TakesKey: whether the guide counts a key as the right one now, so that the
//     screen's key filter never holds back a key that the guide would accept.
// Each gets the screen, whose controls it draws on. Missing pictures are the
// guide's to report (FrmKeyPrac::GraphicsMissing); the screen goes on whatever
// a guide does.
//
// The tutor has a guide for each layout (tutor/inscript, tutor/typewriter,
// tutor/english) and one for the numeric keypad. Tests put a
// RecordingPracticeGuide in place.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorpel {

class FrmKeyPrac;

class PracticeGuide {
 public:
  virtual ~PracticeGuide() = default;
  virtual void SetupLessonKeyboard(FrmKeyPrac& screen) = 0;
  virtual void ShowPanelHint(FrmKeyPrac& screen) = 0;
  virtual void PanelKeyPress(FrmKeyPrac& screen, int16_t& keyAscii) = 0;
  virtual void SequenceKeyPress(FrmKeyPrac& screen, int16_t& keyAscii) = 0;
  virtual bool TakesKey(FrmKeyPrac& /*screen*/, int16_t /*keyAscii*/) { return false; }
  // The length of the sequence mode's unit that starts at start (0-based);
  // 0 for the text's display unit.
  virtual int16_t SequenceUnitAt(const std::string& /*text*/, int /*start*/) { return 0; }
  // The keys that type a practice text, which the completion bar counts:
  // one a character unless the guide types units of several keys.
  virtual int TextKeyCount(const std::string& text) { return static_cast<int>(text.size()); }
  // The words of a practice text (the runs between its blanks) that no keys
  // of the guide type, as [start, end) offsets in order: the screen leaves
  // them out and says so. By default a word with a character TypesCharacter
  // refuses.
  virtual std::vector<std::pair<int, int>> UntypeableWords(const std::string& text);
  // The face the guide's texts are drawn in: a word with a code it has no
  // glyph for is left out too. Null for a Latin face, which draws every code
  // a key of its guide types.
  virtual const char* TextFace() { return nullptr; }

 protected:
  // Whether a key of the guide types this character of a practice text.
  virtual bool TypesCharacter(unsigned char /*c*/) { return true; }
};

// The guides: one per LayoutKind (0, 1, 2) and the keypad's.
enum GuideKind : int { kInscriptGuide = 0, kTypewriterGuide = 1, kEnglishGuide = 2, kKeypadGuide = 3 };

// The guide of a kind: the tutor's own unless another was set. Another kind
// gets the English one.
PracticeGuide& PracticeGuideFor(int kind);
// Replaces a kind's guide (not owned; it must outlive its use); null puts the
// tutor's own back.
void SetPracticeGuide(int kind, PracticeGuide* guide);

// The tutor's own guides of the Inscript, typewriter and English layouts and
// of the keypad.
PracticeGuide& InscriptPracticeGuide();
PracticeGuide& TypewriterPracticeGuide();
PracticeGuide& EnglishPracticeGuide();
PracticeGuide& KeypadPracticeGuide();

// The check of a text against the keys of a guide, one for every screen that
// has a text typed (the key practice, the typing screen): what no key types
// is left out and named in one notice.
struct LeftOutOfText {
  // As the notice's English text names them: a control character by its
  // code, a word in quotes.
  std::vector<std::string> named;
  // How many words were left out: the Hindi notice counts them. (Its font
  // would draw a word with a code it has no glyph for as empty boxes, and a
  // word of Latin letters as other letters; the Latin line names each.)
  size_t words = 0;
  // The control characters left out, named in the Hindi notice's words.
  std::vector<std::string> signsDrawn;
};
// A control character is no key's: it becomes a blank, parting the words
// beside it. Whether there was any.
bool BlankControlCharacters(std::string& text, LeftOutOfText& out);
// The words no key of the guide types, or with a code the guide's face does
// not draw, are left out; the others stay, a blank apart (the blanks of
// control characters already named are closed up too).
// Whether the text changed. alsoTyped, when given, names characters a screen
// types with keys of its own beyond the guide's (the typing screen's signs of
// the Inscript special-character course): the rest of a word is judged.
bool LeaveOutUntypeableWords(PracticeGuide& guide, std::string& text, LeftOutOfText& out,
                             bool (*alsoTyped)(char) = nullptr);
// The notice of what was left out of the text (textName: "practice text"
// and the file, ...), in English, in Hindi, and the line in a Latin font
// under the Hindi one naming the file and what was left out.
struct LeftOutNoticeText {
  std::string english, hindi, latin;
};
LeftOutNoticeText LeftOutNotice(const std::string& textName, const std::string& file, const LeftOutOfText& out,
                                bool nothingLeft);

// A guide that only records what it was asked: "setup", "hint", "panel K",
// "sequence K" (K the key's code).
class RecordingPracticeGuide : public PracticeGuide {
 public:
  std::vector<std::string> calls;
  void SetupLessonKeyboard(FrmKeyPrac& screen) override;
  void ShowPanelHint(FrmKeyPrac& screen) override;
  void PanelKeyPress(FrmKeyPrac& screen, int16_t& keyAscii) override;
  void SequenceKeyPress(FrmKeyPrac& screen, int16_t& keyAscii) override;
};

}  // namespace vorpel
