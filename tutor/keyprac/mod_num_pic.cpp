/*
 * Draws the number pad on the practice screen and judges what is typed on it. A typed code or a
 * caption is turned into a row of the key table, which gives the image, finger and picture cell. A
 * right key moves the selected text on and flashes; a wrong one lights the expected key and marks
 * the typed one. App().NumPadCode decides how keys look at rest, and App().LastKey remembers the
 * marked key so that it can be put back later. KeypadGuide offers the same functions to the shared
 * panel and drill code.
 */
#include "mod_num_pic.h"

#include <map>

#include "frm_key_prac.h"
#include "frm_lesson.h"
#include "frm_num_pad.h"
#include "keyprac_texts.h"
#include "program_state.h"

namespace vorpel {

namespace {

constexpr guide::PictureSet kKeypadPictures{"Nu", "n"};
constexpr forms::OLE_COLOR kTypedColour = forms::Rgb(255, 231, 179);

bool In(const std::string& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (code == c) return true;
  return false;
}

}  // namespace

// '+' and Enter span two rows and 0 two columns: '+' ends at 720 + 1050 = 1770, level with 4, 5
// and 6 at 1260 + 510, and 0 ends at 210 + 1230 = 1440, like 2 at 840 + 600. Num Lock must stay
// first, because SetupLessonKeyboard takes it from the front.
const std::vector<KeypadKey>& KeypadKeyTable() {
  static const std::vector<KeypadKey> table = {
    {0, 1, 1, 210, 180, 600, 510, "0101", "", "", ""},
    {47, 1, 2, 840, 180, 600, 510, "0102", "r03", "Right Middle Finger", "Vtety btvKt G\xF2v C\xE2Itgtv"},
    {42, 1, 3, 1470, 180, 600, 510, "0103", "r02", "Right Ring Finger", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv"},
    {45, 1, 4, 2100, 180, 600, 510, "0104", "r01", "Right Little Finger", "Vtety Lt\xE7Ov C\xE2Itgtv"},
    {55, 2, 1, 210, 720, 600, 510, "0201", "r04", "Right Index Finger", "Vtety TtMt\xE3Xtv"},
    {56, 2, 2, 840, 720, 600, 510, "0202", "r03", "Right Middle Finger", "Vtety btvKt G\xF2v C\xE2Itgtv"},
    {57, 2, 3, 1470, 720, 600, 510, "0203", "r02", "Right Ring Finger", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv"},
    {43, 2, 4, 2100, 720, 600, 1050, "0204", "r01", "Right Little Finger", "Vtety Lt\xE7Ov C\xE2Itgtv"},
    {52, 3, 1, 210, 1260, 600, 510, "0301", "r04", "Right Index Finger", "Vtety TtMt\xE3Xtv"},
    {53, 3, 2, 840, 1260, 600, 510, "0302", "r03", "Right Middle Finger", "Vtety btvKt G\xF2v C\xE2Itgtv"},
    {54, 3, 3, 1470, 1260, 600, 510, "0303", "r02", "Right Ring Finger", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv"},
    {49, 4, 1, 210, 1815, 600, 510, "0401", "r04", "Right Index Finger", "Vtety TtMt\xE3Xtv"},
    {50, 4, 2, 840, 1815, 600, 510, "0402", "r03", "Right Middle Finger", "Vtety btvKt G\xF2v C\xE2Itgtv"},
    {51, 4, 3, 1470, 1815, 600, 510, "0403", "r02", "Right Ring Finger", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv"},
    {13, 4, 4, 2100, 1815, 600, 1050, "0404", "r01", "Right Little Finger", "Vtety Lt\xE7Ov C\xE2Itgtv"},
    {48, 5, 1, 210, 2355, 1230, 510, "0501", "r05", "Right Thumb", "Vtett\xE2 A\xE2It\xE4Pt"},
    {46, 5, 2, 1470, 2355, 600, 510, "0502", "r02", "Right Ring Finger", "Vtety A\xE2It\xE5Pvittgtv C\xE2Itgtv"},
  };
  return table;
}

const KeypadKey* KeypadKeyOf(int16_t keyAscii) {
  // Num Lock's row has code 0, so without this test a missing character would match it.
  if (keyAscii == 0) return nullptr;
  for (const KeypadKey& k : KeypadKeyTable())
    if (k.keyAscii == keyAscii) return &k;
  return nullptr;
}

// Both Enter captions work in any layout. A blank counts as Enter only when blankIsEnter is set;
// otherwise it is looked up as code 32, which has no key, and gives null.
const KeypadKey* KeypadKeyOfCaption(const std::string& caption, bool blankIsEnter) {
  if (caption == "Enter" || caption == keyprac_texts::kEnterCaption || (blankIsEnter && caption == " "))
    return KeypadKeyOf(13);
  if (caption.size() != 1 || caption[0] == '\r') return nullptr;
  return KeypadKeyOf(static_cast<unsigned char>(caption[0]));
}

// Each count is one more than the highest column in that row of the key table, since columns start
// at 1 and serve directly as the index.
KeypadImages::KeypadImages(forms::Form* owner, forms::PictureBox* box)
    : cmdNumKey1(owner, "cmdNumKey1", 5),
      cmdNumKey2(owner, "cmdNumKey2", 5),
      cmdNumKey3(owner, "cmdNumKey3", 4),
      cmdNumKey4(owner, "cmdNumKey4", 5),
      cmdNumKey5(owner, "cmdNumKey5", 3),
      box_(box) {}

// Rows are numbered from 1 but the pointer array from 0: key 5, at row 3 and column 2, is element
// 2 of cmdNumKey3.
forms::Image& KeypadImages::Image(const KeypadKey& key) {
  forms::ControlArray<forms::Image>* rows[] = {&cmdNumKey1, &cmdNumKey2, &cmdNumKey3, &cmdNumKey4, &cmdNumKey5};
  return (*rows[key.row - 1])(key.column);
}

// Hides the images first and then shows those the table names, so an element without a key stays
// hidden. In the other order the placed keys would be hidden again.
void KeypadImages::Design() {
  for (auto* row : {&cmdNumKey1, &cmdNumKey2, &cmdNumKey3, &cmdNumKey4, &cmdNumKey5})
    row->ForEach([this](forms::Image& im, int) {
      im.Container(box_);
      im.Visible(false);
    });
  for (const KeypadKey& k : KeypadKeyTable()) {
    forms::Image& im = Image(k);
    im.Move(k.left, k.top, k.width, k.height);
    im.Visible(true);
  }
}

namespace modNumPic {

// The states used here are a for a key the course has not reached, b for one it has, c for the
// typed key that ShowTypedKey marks, d for the flash of a right key and e for the expected one.
std::string KeyPicture(const KeypadKey& key, char state) { return guide::KeyPicture(kKeypadPictures, key.cell, state); }

namespace {

void LoadKey(FrmKeyPrac& s, const KeypadKey& key, char state) {
  guide::Load(s, s.keypad.Image(key), KeyPicture(key, state));
}

void LoadKeys(FrmKeyPrac& s, const char* characters, char state) {
  for (const char* c = characters; *c; ++c) LoadKey(s, *KeypadKeyOf(static_cast<unsigned char>(*c)), state);
}

// The key's picture in state d, a pause, then b: a right key, whatever its
// resting state.
void FlashKey(FrmKeyPrac& s, const KeypadKey& key) {
  guide::Flash(s, {&s.keypad.Image(key)}, KeyPicture(key, 'd'), KeyPicture(key, 'b'));
}

// The expected key of a selection lit in state e with its finger.
void HintSelection(FrmKeyPrac& s, const std::string& selected) {
  if (const KeypadKey* key = KeypadKeyOfCaption(selected, true)) {
    LoadKey(s, *key, 'e');
    guide::LightFinger(s, key->finger);
  }
}

// A right key for the selected character: its own code, or Enter for a blank.
bool IsRightKey(const std::string& selected, int16_t keyAscii) {
  if (selected.size() != 1 || keyAscii == 0) return false;
  if (selected == " ") return keyAscii == 13;
  static const std::string kKeys = "0123456789*+-./";
  // The list keeps out characters the keypad lacks: a letter typed for the same selected letter is
  // still not right.
  return kKeys.find(selected[0]) != std::string::npos && static_cast<unsigned char>(selected[0]) == keyAscii;
}

}  // namespace

void SetupLessonKeyboard(FrmKeyPrac& s) {
  // Num Lock, 4 to 9 and Enter belong to the course from its first exercise.
  static const struct {
    int16_t key;
    char state;
  } kBase[] = {{0, 'b'},  {'/', 'a'}, {'*', 'a'}, {'-', 'a'}, {'7', 'b'}, {'8', 'b'}, {'9', 'b'}, {'+', 'a'}, {'4', 'b'},
               {'5', 'b'}, {'6', 'b'}, {'1', 'a'}, {'2', 'a'}, {'3', 'a'}, {13, 'b'},  {'0', 'a'}, {'.', 'a'}};
  for (const auto& b : kBase) {
    // KeypadKeyOf(0) gives null, so Num Lock is taken from the table directly.
    const KeypadKey& key = b.key == 0 ? KeypadKeyTable().front() : *KeypadKeyOf(b.key);
    LoadKey(s, key, b.state);
  }
  // The later exercises raise their keys from a to b on top of the base. "0202" raises 1, 2, 3, 0,
  // the point and +, and leaves /, * and - at a.
  const std::string& code = App().NumPadCode;
  if (In(code, {"0103", "0104", "0105"})) LoadKeys(s, "1230", 'b');
  if (In(code, {"0201", "0202"})) LoadKeys(s, "1230.+", 'b');
  if (In(code, {"0203", "0204", "0205"})) LoadKeys(s, "1230.+/*-", 'b');
}

// Applies to one key the rule SetupLessonKeyboard applies to the whole pad, so the two must change
// together: + rests in a for "0105" and in b for "0201".
void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) {
  const KeypadKey* key = KeypadKeyOf(keyAscii);
  if (!key) return;
  const std::string& code = App().NumPadCode;
  char state = 'b';
  if (keyAscii >= '0' && keyAscii <= '3') state = In(code, {"0101", "0102"}) ? 'a' : 'b';
  if (keyAscii == '+' || keyAscii == '.') state = In(code, {"0201", "0202", "0203", "0204", "0205"}) ? 'b' : 'a';
  if (keyAscii == '/' || keyAscii == '*' || keyAscii == '-') state = In(code, {"0203", "0204", "0205"}) ? 'b' : 'a';
  LoadKey(s, *key, state);
}

bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) {
  const KeypadKey* key = KeypadKeyOf(keyAscii);
  if (!key) return false;
  // Done before the new key is loaded: if the same key is typed twice, the other order would leave
  // it at rest instead of marked.
  RestoreKeyPicture(s, App().LastKey);
  LoadKey(s, *key, 'c');
  guide::Click(keyAscii == 13 ? "Return.wav" : "Start.wav");
  return true;
}

namespace {

void SequenceHint(FrmKeyPrac& s, forms::RichTextBox& box, int16_t keyAscii) {
  guide::ResetPracticeHands(s);
  HintSelection(s, box.SelText());
  // LastKey changes only when a keypad key was marked, so a stray letter does not lose the key
  // that still has to be put back.
  if (ShowTypedKey(s, keyAscii)) App().LastKey = keyAscii;
}

}  // namespace

void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii) { SequenceHint(s, s.txtTyping, keyAscii); }
void ShowSequenceBoxHint(FrmKeyPrac& s, int16_t keyAscii) { SequenceHint(s, s.txtSequence, keyAscii); }

void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii) {
  guide::ResetPracticeHands(s);
  // Kept as a copy, because NextSequenceUnit moves the selection on and the flash still needs the
  // character just typed.
  const std::string selected = s.txtTyping.SelText();
  if (selected.empty()) return;  // the text is used up
  if (IsRightKey(selected, keyAscii)) {
    NextSequenceUnit(s);
    FlashKey(s, *KeypadKeyOfCaption(selected, true));
  } else {
    ShowSequenceHint(s, keyAscii);
  }
}

// Unlike SequenceKeyPress, this moves the selection itself. The colour is set while the typed
// character is still selected; only then do the start and SequencePos move on by one.
void SequenceBoxKeyPress(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  guide::ResetPracticeHands(s);
  forms::RichTextBox& box = s.txtSequence;
  const std::string selected = box.SelText();
  if (!IsRightKey(selected, keyAscii)) return ShowSequenceBoxHint(s, keyAscii);
  box.SelColor(kTypedColour);
  box.SelStart(box.SelStart() + 1);
  app.SequencePos = static_cast<int16_t>(app.SequencePos + 1);
  box.SelLength(1);
  RestoreKeyPicture(s, app.LastKey);
  // The flash pauses, and the screen may be closed or loaded anew meanwhile, so the load is noted
  // before it and tested before the box is used again.
  const int serial = s.LoadSerial();
  FlashKey(s, *KeypadKeyOfCaption(selected, true));
  if (s.StillOpen(serial)) guide::TextKeyTaken(s, box);
}

const guide::DrillSteps* Drill(const std::string& code) {
  // Four captions of one character each, per step.
  static const std::map<std::string, guide::DrillSteps> drills = [] {
    static const char* const kSteps[][21] = {
        {"5858", "6969", "8596", "7485", "9674", "8558", "6996", "9658", "4796", "5869", "7445", "8567", "7485", "8596", "4468", "8559", "6967", "4849", "9985", "4849", "9985"},
        {"2036", "3914", "2539", "0241", "6352", "1736", "3022", "1782", "0037", "3985", "1325", "1145", "2539", "5241", "6352", "1736", "3622", "1782", "0837", "3985", "1325"},
        {"56+9", "789+", "4+23", "13+1", "0+19", "20+5", "2+33", "89+4", "3.02", "0.03", "52.1", "5.36", "85.2", "10.2", "63.0", "75.9", "44.6", "64.8", "962.", "64.8", "962."},
        {"28/8", "9*96", "39*6", "8/9*", "*9-+", "9*9-", "8/25", "9-96", "2124", "936*", "258/", "59-1", "74*8", "/8-0", "25/4", "9+8/", "-9-1", "14-4", "9+8/", "-9-1", "14-4"},
    };
    // Each caption takes two bytes, the character and its zero, so 7 sits at offset 14. The pieces
    // are separate literals because \0 followed directly by a digit would be read as one octal
    // escape.
    static const char kOne[] = "0\0" "1\0" "2\0" "3\0" "4\0" "5\0" "6\0" "7\0" "8\0" "9\0" "+\0" "-\0" "*\0" "/\0" ".";
    auto one = [](char c) {
      for (const char* p = kOne; p < kOne + sizeof kOne; p += 2)
        if (*p == c) return p;
      return kOne + sizeof kOne - 1;  // not reached: every caption is a key of the keypad
    };
    std::map<std::string, guide::DrillSteps> m;
    // In the order of the lists above: step 0 of "0201" is 56+9, so its captions are 5, 6, + and
    // 9.
    const char* codes[] = {"0101", "0103", "0201", "0203"};
    for (int d = 0; d < 4; ++d) {
      guide::DrillSteps& steps = m[codes[d]];
      for (size_t i = 0; i < 21; ++i)
        for (size_t c = 0; c < 4; ++c) steps[i][c] = one(kSteps[d][i][c]);
    }
    return m;
  }();
  auto it = drills.find(code);
  return it == drills.end() ? nullptr : &it->second;
}

namespace {

// Also stores the caption in App().EnterCaption; PanelKeyPress below calls it for that effect
// alone.
std::string EnterCaption() {
  ProgramState& app = App();
  app.EnterCaption = app.LayoutKind == kLayoutEnglish ? "Enter" : keyprac_texts::kEnterCaption;
  return app.EnterCaption;
}

// The course is built once, but its functions read App() each time they run, so a later change of
// exercise or layout is seen.
const guide::DrillCourse& KeypadDrills() {
  using guide::Handover;
  static const guide::DrillCourse course{
      {{"0101", false, 1, "", 1, 1, false, Handover::kClose, true},
       {"0103", false, 3, "", 3, 1, false, Handover::kClose, true},
       {"0201", false, 7, "", 2, 2, false, Handover::kClose, true},
       {"0203", false, 9, "", 4, 2, false, Handover::kClose, false}},
      Drill,
      []() -> std::string& { return App().NumPadCode; },
      10,
      EnterCaption,
      [](int option) { TheNumPad().optNumLesn(option).Value(true); },
      [](int lesson) { TheNumPad().SetUpLesson(lesson, App().LayoutKind == kLayoutEnglish); },
  };
  return course;
}

// Has no data of its own. Where a member shares its name with a modNumPic function the call is
// qualified, because the plain name would find the member again.
class KeypadGuide : public guide::PanelGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac& s) override { modNumPic::SetupLessonKeyboard(s); }
  void PanelKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override {
    EnterCaption();
    PanelGuide::PanelKeyPress(s, keyAscii);
  }
  void SequenceKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override { modNumPic::SequenceKeyPress(s, keyAscii); }

 protected:
  guide::PictureSet Pictures() const override { return kKeypadPictures; }
  bool IsSequenceKey(const std::string& unit, int16_t keyAscii) const override { return IsRightKey(unit, keyAscii); }
  bool IsClosingCaption(const std::string& caption) const override {
    return caption == "Enter" || caption == keyprac_texts::kEnterCaption;
  }
  std::optional<guide::PanelKey> FindPanelKey(FrmKeyPrac& s, int16_t keyAscii, const std::string& caption) override {
    const bool closing = IsClosingCaption(caption);
    // An Enter cap takes code 13 alone, any other its own character. IsRightKey would accept Enter
    // for a blank, so a blank caption is turned away separately.
    if (closing ? keyAscii != 13 : !IsRightKey(caption, keyAscii) || caption == " ") return std::nullopt;
    const KeypadKey& key = *KeypadKeyOf(keyAscii);
    return guide::PanelKey{{&s.keypad.Image(key)}, KeyPicture(key, 'd'), KeyPicture(key, 'b'), closing};
  }
  std::optional<guide::PanelHint> FindHint(FrmKeyPrac& s, const std::string& caption) override {
    const KeypadKey* key = KeypadKeyOfCaption(caption);
    if (!key) return std::nullopt;
    const bool english = !(App().LayoutKind == kLayoutInscript || App().LayoutKind == kLayoutTypewriter);
    return guide::PanelHint{english ? key->english : key->hindi, {&s.keypad.Image(*key)}, KeyPicture(*key, 'e'), 0,
                            key->finger};
  }
  // The Hindi finger names are in the display font's code and would not read as Hindi in an
  // ordinary font.
  void BeforeHint(FrmKeyPrac& s) override {
    if (App().LayoutKind == kLayoutInscript || App().LayoutKind == kLayoutTypewriter) s.lblFingName.FontName("HINTARV0");
  }
  void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) override { modNumPic::RestoreKeyPicture(s, keyAscii); }
  bool RestoreAtEveryKey() const override { return false; }
  bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) override { return modNumPic::ShowTypedKey(s, keyAscii); }
  void RunDrillStep(FrmKeyPrac& s) override { guide::RunDrill(s, KeypadDrills()); }
};

KeypadGuide& TheGuide() {
  static KeypadGuide guide;
  return guide;
}

}  // namespace

void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii) { TheGuide().PanelKeyPress(s, keyAscii); }
void ShowPanelHint(FrmKeyPrac& s) { TheGuide().ShowPanelHint(s); }
// Same as ShowPanelHint, since FindHint chooses the language from the layout kind.
void ShowPanelHintEnglish(FrmKeyPrac& s) { TheGuide().ShowPanelHint(s); }
void NextSequenceUnit(FrmKeyPrac& s) { TheGuide().NextSequenceUnit(s); }

}  // namespace modNumPic

PracticeGuide& KeypadPracticeGuide() { return modNumPic::TheGuide(); }

}  // namespace vorpel
