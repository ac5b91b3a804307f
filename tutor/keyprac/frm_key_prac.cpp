#include "frm_key_prac.h"

#include <algorithm>
#include <array>

#include "display_font.h"
#include "display_units.h"
#include "exercise_code.h"
#include "frm_lesson.h"
#include "frm_num_pad.h"
#include "frm_spl_char.h"
#include "guide_core.h"
#include "hindi_pages.h"
#include "keyprac_tables.h"
#include "keyprac_texts.h"
#include "msg_box.h"
#include "picture_button.h"
#include "platform/keyboard.h"
#include "platform/keystate.h"
#include "platform/paint/paint.h"
#include "practice_texts.h"
#include "program_state.h"
#include "typing_texts.h"
#include "user_file.h"

namespace vorpel {

namespace {

constexpr int16_t kKeyF4 = 115;
constexpr int16_t kKeyTab = 9;
constexpr int16_t kKeyCapsLock = 20;
constexpr forms::OLE_COLOR kBoxBack = forms::Rgb(255, 231, 179);
// The practice box is one line of its text high (297 twips held one line as
// Windows drew its fonts); the box is sized to one line of its font once the
// font is set.
constexpr int kTypingHeight = 297;

bool On(int16_t flag) { return flag != 0; }

// The course that runs.
Course RunningCourse() {
  const ProgramState& app = App();
  if (On(app.MainLessonRun)) return MainCourse(app.LayoutKind);
  if (On(app.NumPadRun)) return Course::kNumPad;
  return SpecialCourse(app.LayoutKind);
}

// The length of the display unit at the start of a practice text: a unit
// that no rule recognises is typed as one character.
int16_t FirstUnit(PracticeGuide& guide, const std::string& text) {
  if (text.empty()) return 0;
  int16_t n = guide.SequenceUnitAt(text, 0);
  if (n == 0) n = GlyphUnitLength(text, 1);
  return n > 0 ? n : 1;
}

}  // namespace

FrmKeyPrac::FrmKeyPrac() : Form("frmKeyPrac") {
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdNext.Click = [this] { cmdNext_Click(); };
  Picture1.KeyDown = [this](int16_t& k, int16_t shift) { Picture1_KeyDown(k, shift); };
  Picture1.KeyUp = [this](int16_t& k, int16_t shift) { Picture1_KeyUp(k, shift); };
  Picture1.KeyPress = [this](int16_t& k) { Picture1_KeyPress(k); };
  for (forms::PictureBox* box : {&PicBtn, &PicHand, &picNum}) {
    box->Click = [this] { FocusKeys(); };
    box->GotFocus = [this] { FocusKeys(); };
  }
  WirePictureButton(cmdNext, "Next0.gif", "Next1.gif", true);
  WirePictureButton(cmdCancel, "Back0.gif", "Back1.gif", true);
  // Tab and Shift+Tab on the buttons go on round them and the keys (Enter
  // presses a button that has the focus).
  for (forms::PictureButton* button : {&cmdCancel, &cmdNext})
    button->KeyDown = [this, button](int16_t& k, int16_t shift) {
      if (k != kKeyTab || (shift & (forms::kCtrlMask | forms::kAltMask))) return;
      k = 0;
      TabFrom(button, (shift & forms::kShiftMask) != 0);
    };
}

void FrmKeyPrac::Design() {
  WindowState(forms::vbMaximized);
  BorderStyle(0);
  KeyPreview(true);
  BackColor(0x80000008u);  // the system's window-text colour round the picture
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&PicBtn, &pictPhonetic, &picNum, &PicHand, &Label1,
                                                                  &cmdCancel, &cmdNext})
    c->Container(&Picture1);
  Label1.Move(3300, 240, 3000, 500);
  Label1.AutoSize(true);
  Label1.FontName("Times New Roman");
  Label1.FontSize(20.25f);
  Label1.Alignment(2);

  // The caps, the practice texts and the finger's name, on a panel of the
  // picture's light colour over the picture's two boxes.
  PicBtn.Move(540, 1020, 8520, 1530);
  PicBtn.BorderStyle(0);
  PicBtn.BackColor(kPictureLight);
  const int capLeft[] = {2490, 3120, 3750, 4380, 5100};
  for (int i = 0; i <= 4; ++i) {
    forms::Panel3D& cap = cmdButton(i);
    cap.Container(&PicBtn);
    cap.Move(capLeft[i], 225, i == 4 ? 930 : 600, 510);
    cap.FontName("HINTARV0");
    cap.FontSize(14);
  }
  for (forms::RichTextBox* box : {&txtTyping, &txtSequence, &txtTyping1, &txtSequence1}) {
    box->Container(&PicBtn);
    box->Locked(true);
    box->HideSelection(false);
  }
  txtTyping.Move(1215, 300, 6090, kTypingHeight);
  txtTyping.FontName("MS Sans Serif");
  txtTyping.FontSize(12);
  txtSequence.Move(2010, 240, 4500, 600);
  txtTyping1.Visible(false);
  txtSequence1.Visible(false);
  lblFingName.Container(&PicBtn);
  // Under the caps, wide enough for the longest name on one line (Shift and
  // a finger) and tall enough for a Hindi name's signs above and below.
  lblFingName.Move(1200, 870, 6120, 480);
  lblFingName.FontName("Tahoma");
  lblFingName.FontSize(12);
  lblFingName.FontBold(true);
  lblFingName.Alignment(2);

  // The keyboard, the keypad and the hands, in boxes of the picture's light
  // colour, so that only their keys and fingers stand out from it.
  for (forms::PictureBox* box : {&pictPhonetic, &picNum, &PicHand}) box->BackColor(kPictureLight);
  pictPhonetic.Move(165, 2730, 9300, 3060);
  pictPhonetic.BorderStyle(0);
  keyboard.Design();
  picNum.Move(3322, 2685, 2940, 3045);
  picNum.BorderStyle(0);
  picNum.Visible(false);
  keypad.Design();
  PicHand.Move(150, 5760, 9300, 1230);
  PicHand.BorderStyle(0);
  hands.Design();
  for (forms::Control* c : std::initializer_list<forms::Control*>{&LblCapsState, &SSPnlComp, &LblComp, &LblPcnt})
    c->Container(&PicHand);
  LblCapsState.Move(240, 420, 2100, 400);
  LblCapsState.FontName("Arial");
  LblCapsState.FontSize(15.75f);
  LblComp.Move(7110, 90, 2000, 330);
  LblComp.AutoSize(true);
  LblComp.FontName("HINtarv0");
  LblComp.FontSize(14.25f);
  LblComp.FontBold(true);
  // It ends short of the Back button beside it, which it would run under.
  SSPnlComp.Move(7110, 480, 1080, 300);
  SSPnlComp.ToolTipText("Completed Status");
  LblPcnt.Move(7110, 840, 1200, 330);
  LblPcnt.AutoSize(true);
  LblPcnt.FontName("MS Sans Serif");
  LblPcnt.FontSize(13.5f);
  LblPcnt.Caption("0 %");

  cmdNext.Move(8900, 6400, 420, 420);
  cmdNext.ToolTipText("Next");
  cmdCancel.Move(8400, 6400, 420, 420);
  cmdCancel.ToolTipText("Back");
  // Esc goes back, as the button does.
  cmdCancel.Cancel(true);
}

// ---- Load, activation, unload ----

void FrmKeyPrac::Form_Load() {
  ProgramState& app = App();
  ++loadSerial_;
  setUp_ = false;
  graphicsNoticeShown_ = false;
  FirstUnitLength = 0;
  PracticeLength = 0;
  app.ProgressChanged = kFalse;
  if (app.LayoutKind == kLayoutEnglish) SetCapsLabel();
  WrongKeyCount = 0;
  // The key practice background: the keyboard screen of the tutor's drills.
  Picture1.BoxPicture(PiPicture("KyBrd1.gif"));
  hands.LoadMarkers();
  ShowNormalPictures(*this);
}

void FrmKeyPrac::Form_Activate() {
  // Once per showing: a message box closing over the screen leaves the
  // exercise as it stands.
  if (setUp_) return;
  setUp_ = true;
  const int serial = loadSerial_;
  ProgramState& app = App();
  Picture1.Top((ScaleHeight() - Picture1.Height()) / 2);
  Picture1.Left((ScaleWidth() - Picture1.Width()) / 2);
  txtSequence.BackColor(kBoxBack);
  txtTyping.BackColor(kBoxBack);
  ActivateForm();
  if (!StillOpen(serial)) return;
  const bool english = app.LayoutKind == kLayoutEnglish;
  Label1.FontName(english ? "Times New Roman" : "HINTARV0");
  Label1.Caption(english ? "Lesson Practice" : keyprac_texts::kPracticeTitle);
  LblComp.FontName(english ? "Times New Roman" : "HINTARV0");
  LblComp.FontBold(!english);
  LblComp.Caption(english ? "Completed" : keyprac_texts::kCompletedCaption);
  FocusKeys();
  Refresh();
}

void FrmKeyPrac::Form_Unload() {
  platform::HoldKeypadForDigits(false);
  ProgramState& app = App();
  app.CurrentPanel = 0;
  app.KeyPanelMode = app.SequenceMode = app.NumPadRun = app.KeypadSequenceMode = kFalse;
}

PracticeGuide& FrmKeyPrac::Guide() {
  const ProgramState& app = App();
  if (!On(app.MainLessonRun) && On(app.NumPadRun)) return PracticeGuideFor(kKeypadGuide);
  return PracticeGuideFor(app.LayoutKind);
}

void FrmKeyPrac::CountTextKeys(const forms::RichTextBox& box) {
  countedText_ = box.Text();
  TextKeys = Guide().TextKeyCount(countedText_);
  KeysTaken = 0;
}

void FrmKeyPrac::GraphicsMissing() {
  if (graphicsNoticeShown_) return;
  graphicsNoticeShown_ = true;
  ShowMessage(typing_texts::kGraphicsNotFound, "Graphics folder is not found", 64, 6);
}

void FrmKeyPrac::FocusKeys() {
  forms::Trap([&] {
    if (Picture1.Enabled() && Picture1.Visible()) Picture1.SetFocus();
  });
  forms::Err().Clear();
}

void FrmKeyPrac::SetCapsLabel() {
  BYTE state[256] = {};
  GetKeyboardState(state);
  LblCapsState.Caption(state[VK_CAPITAL] ? "Caps On" : "Caps Off");
}

// ---- The set-up ----

void FrmKeyPrac::ShowSequenceControls() {
  txtTyping.Visible(true);
  txtSequence.Visible(false);
  lblFingName.Visible(false);
  for (int i = 0; i <= 4; ++i) cmdButton(i).Visible(false);
}

void FrmKeyPrac::ShowPanelControls() {
  lblFingName.Visible(true);
  for (int i = 0; i <= 4; ++i) cmdButton(i).Visible(true);
  PicBtn.Visible(true);
  txtTyping.Visible(false);
  txtSequence.Visible(false);
}

void FrmKeyPrac::FitTypingBox() {
  // One line of the font inside the box's sunken edge (2 pixels a side): a
  // taller box would show the top of the next line of the text.
  const int line = platform::paint::TextHeight(txtTyping.FontName(), txtTyping.FontSize(), txtTyping.FontBold(), "x",
                                               txtTyping.Width() / forms::kTwipsPerPixel);
  txtTyping.Height((line + 4) * forms::kTwipsPerPixel);
}

void FrmKeyPrac::MarkFirstCap(int16_t layout) {
  // Each layout's own current-cap picture, the one its drills give every
  // later current cap: the Inscript picture on the typewriter or English
  // caps would mark the first cap unlike all the others.
  static constexpr guide::PictureSet kCaps[] = {{"Ta", "t"}, {"Ty", "w"}, {"En", "e"}};
  const guide::PictureSet& set = kCaps[layout == kLayoutTypewriter ? 1 : layout == kLayoutEnglish ? 2 : 0];
  guide::MarkCap(*this, 0, guide::CapPicture(set, false, true), true);
  // The other caps wait: a drill that follows another on Next must not keep
  // the cap the drill before stood on marked current beside cap 0.
  for (int i = 1; i <= 4; ++i) guide::MarkCap(*this, i, guide::CapPicture(set, i == 4, false), false);
}

void FrmKeyPrac::SetCaps(const char* const* caps, const char* lastCaption) {
  if (caps)
    for (int i = 0; i < 4; ++i) cmdButton(i).Caption(caps[i]);
  cmdButton(4).Caption(lastCaption);
}

void FrmKeyPrac::LayoutSetUp(bool main) {
  ProgramState& app = App();
  const int serial = loadSerial_;
  const int16_t layout = app.LayoutKind;
  const bool english = layout == kLayoutEnglish;
  const bool typewriter = layout == kLayoutTypewriter;
  pictPhonetic.Visible(true);
  picNum.Visible(false);
  PracticeGuide& guide = PracticeGuideFor(layout);
  guide.SetupLessonKeyboard(*this);
  if (!StillOpen(serial)) return;
  if (main && On(app.SequenceMode)) {
    ShowSequenceControls();
    txtTyping.FontName(english      ? "MS Sans Serif"
                       : typewriter ? DisplayFontFor(HindiText::kTypewriterPracticeText)
                                    : "HINTARV0");
    txtTyping.FontSize(english ? 12 : 14);
    FitTypingBox();
    guide::ResetPracticeHands(*this);
    std::string file;
    const int error = LoadPracticeText(txtTyping, &file);
    PreparePracticeText(txtTyping, guide, file, error, false);
    if (!StillOpen(serial)) return;
    txtTyping.SelStart(0);
    if (layout == kLayoutInscript) {
      FirstUnitLength = FirstUnit(guide, txtTyping.Text());
      txtTyping.SelLength(FirstUnitLength);
    } else {
      txtTyping.SelLength(1);
    }
    CountTextKeys(txtTyping);
  } else if (On(app.KeyPanelMode)) {
    ShowPanelControls();
    lblFingName.FontName(english ? "MS Sans Serif" : "HINTARV0");
    lblFingName.FontSize(layout == kLayoutInscript ? 14 : 12);
    const char* capFont = english ? "MS Sans Serif" : typewriter ? DisplayFontFor(HindiText::kTypewriterKeyCaption)
                                                                 : "HINTARV0";
    for (int i = 0; i <= 4; ++i) {
      cmdButton(i).FontName(i == 4 && !english ? "HINTARV0" : capFont);
      cmdButton(i).FontSize(english || i == 4 ? 12 : 14);
    }
    const keyprac::OpeningCaptions* row = keyprac::FindOpening(RunningCourse(), CodeVariable(RunningCourse()));
    SetCaps(row ? row->caps : nullptr, english ? "Space" : keyprac_texts::kSpaceCaption);
    MarkFirstCap(layout);
    guide.ShowPanelHint(*this);
  }
}

void FrmKeyPrac::KeypadSetUp() {
  ProgramState& app = App();
  const int serial = loadSerial_;
  const bool english = !(app.LayoutKind == kLayoutInscript || app.LayoutKind == kLayoutTypewriter);
  pictPhonetic.Visible(false);
  picNum.Visible(true);
  PracticeGuide& guide = PracticeGuideFor(kKeypadGuide);
  guide.SetupLessonKeyboard(*this);
  if (!StillOpen(serial)) return;
  if (On(app.KeyPanelMode)) {
    ShowPanelControls();
    lblFingName.FontName(english ? "MS Sans Serif" : "HINTARV0");
    lblFingName.FontSize(english ? 10 : 14);
    for (int i = 0; i <= 4; ++i) {
      cmdButton(i).FontName(english ? "MS Sans Serif" : "HINTARV0");
      cmdButton(i).FontSize(english ? 10 : 14);
    }
    const keyprac::OpeningCaptions* row = keyprac::FindOpening(Course::kNumPad, app.NumPadCode);
    SetCaps(row ? row->caps : nullptr, english ? "Enter" : keyprac_texts::kEnterCaption);
    MarkFirstCap(kLayoutEnglish);  // the keypad's caps are the English ones
    guide.ShowPanelHint(*this);
  } else if (On(app.KeypadSequenceMode)) {
    txtTyping.Visible(false);
    lblFingName.Visible(false);
    for (int i = 0; i <= 4; ++i) cmdButton(i).Visible(false);
    txtSequence.Visible(true);
    guide::ResetPracticeHands(*this);
    std::string file;
    const int error = LoadKeypadPracticeText(txtSequence, &file);
    if (!StillOpen(serial)) return;
    // A file that is missing or no text has had its notice from the loader.
    PreparePracticeText(txtSequence, guide, file, error, IsMissingText(error));
    if (!StillOpen(serial)) return;
    txtSequence.FontName(english ? "Times New Roman" : "HINTARV0");
    txtSequence.FontSize(english ? 12 : 25);
    txtSequence.Height(600);
    txtSequence.Width(4500);
    txtSequence.SelStart(0);
    txtSequence.SelLength(1);
    CountTextKeys(txtSequence);
  } else if (On(app.SequenceMode)) {
    ShowSequenceControls();
    FitTypingBox();
    guide::ResetPracticeHands(*this);
    std::string file;
    const int error = LoadPracticeText(txtTyping, &file);
    PreparePracticeText(txtTyping, guide, file, error, false);
    if (!StillOpen(serial)) return;
    txtTyping.SelStart(0);
    txtTyping.SelLength(1);
    CountTextKeys(txtTyping);
  }
}

namespace {

// The longest practice text the screen takes: its positions are 16-bit
// numbers, and a key practice asks for a line or two.
constexpr size_t kMaxPracticeLength = 8000;
// The words a notice names, and how much of each it shows.
constexpr size_t kWordsNamed = 5, kWordShown = 24;

// A word as the notice's English text shows it: printing ASCII as it is,
// other bytes by their code, a long word's start with "...".
std::string ShownWord(const std::string& word) {
  std::string shown;
  for (size_t i = 0; i < word.size() && i < kWordShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c > 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += std::string("<") + kHex[c >> 4] + kHex[c & 15] + ">";
    }
  }
  return word.size() > kWordShown ? shown + "..." : shown;
}

// The words named, in quotes, and how many more there are.
std::string NamedWords(const std::vector<std::string>& words, const char* separator) {
  std::string named;
  for (size_t i = 0; i < words.size() && i < kWordsNamed; ++i) named += (i ? separator : "") + words[i];
  if (words.size() > kWordsNamed) named += " (+" + std::to_string(words.size() - kWordsNamed) + ")";
  return named;
}

}  // namespace

bool BlankControlCharacters(std::string& text, LeftOutOfText& out) {
  bool changed = false;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out.named.push_back(ShownWord(std::string(1, c)));
      // The Hindi notice names it in words (its font draws no code).
      out.signsDrawn.push_back(c == '\t' ? keyprac_texts::kTabName : keyprac_texts::kControlSignName);
      c = ' ';
      changed = true;
    }
  return changed;
}

bool LeaveOutUntypeableWords(PracticeGuide& guide, std::string& text, LeftOutOfText& out, bool (*alsoTyped)(char)) {
  // Offsets stay: a sign the screen types apart is judged as a blank.
  std::string judged = text;
  if (alsoTyped)
    for (char& c : judged)
      if (alsoTyped(c)) c = ' ';
  const std::vector<std::pair<int, int>> untypeable = guide.UntypeableWords(judged);
  std::array<bool, 256> drawn;
  drawn.fill(true);
  if (const char* face = guide.TextFace()) drawn = CodesDrawn(face);
  auto undrawn = [&drawn](char c) { return c != ' ' && !drawn[static_cast<unsigned char>(c)]; };
  // Blanks that control characters left are closed up too.
  if (untypeable.empty() && out.named.empty() && std::none_of(text.begin(), text.end(), undrawn)) return false;
  std::string kept;
  size_t next = 0;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    while (next < untypeable.size() && static_cast<size_t>(untypeable[next].second) <= at) ++next;
    if ((next < untypeable.size() && static_cast<size_t>(untypeable[next].first) < end) ||
        std::any_of(word.begin(), word.end(), undrawn)) {
      out.named.push_back("\"" + ShownWord(word) + "\"");
      ++out.words;
    } else {
      kept += (kept.empty() ? "" : " ") + word;
    }
    at = end;
  }
  text = kept;
  return true;
}

// The danda in the display font's code: the names end their sentence before
// the one saying that nothing is left.
constexpr char kDisplayDanda[] = "\xEF";

LeftOutNoticeText LeftOutNotice(const std::string& textName, const std::string& file, const LeftOutOfText& out,
                                bool nothingLeft) {
  // Each kind of control character named once, with its count where there
  // are more ("३ नियंत्रण चिह्न"), not its name once a character.
  std::vector<std::string> hindiNames;
  for (size_t i = 0; i < out.signsDrawn.size(); ++i) {
    const std::string& name = out.signsDrawn[i];
    if (std::find(out.signsDrawn.begin(), out.signsDrawn.begin() + static_cast<std::ptrdiff_t>(i), name) !=
        out.signsDrawn.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    const auto count = std::count(out.signsDrawn.begin(), out.signsDrawn.end(), name);
    hindiNames.push_back(count > 1 ? std::to_string(count) + " " + name : name);
  }
  // The words by their count, which the notice's font draws, with its noun
  // (a bare number after the names would read as a word of the text), in
  // every course: a word left out is one the font may not draw as it was
  // meant (a code it has no glyph for, Latin letters, another font's code),
  // and the Latin line names each by its codes.
  if (out.words > 0) hindiNames.push_back(std::to_string(out.words) + " " + keyprac_texts::kWordsName);
  return {"The " + textName + " has what no keys type; it is left out: " + NamedWords(out.named, ", ") + "." +
              (nothingLeft ? " Nothing is left to type." : ""),
          std::string(keyprac_texts::kPracticeWordsLeftOut) + " " + NamedWords(hindiNames, ", ") +
              (nothingLeft ? std::string(kDisplayDanda) + " " + pages::kNothingLeftToType : ""),
          file + ": " + NamedWords(out.named, ", ")};
}

void FrmKeyPrac::PreparePracticeText(forms::RichTextBox& box, PracticeGuide& guide, const std::string& file,
                                     int loadError, bool loadTold) {
  // The Hindi font draws no Latin letters: the file's name, and what is left
  // out as the English notice names it, go on a line of their own in a Latin
  // font under the Hindi notice.
  std::string english, hindi, latin;
  auto say = [&](const std::string& e, const std::string& h, const std::string& l) {
    english += (english.empty() ? "" : " ") + e;
    hindi += (hindi.empty() ? "" : " ") + h;
    if (!latin.empty() && l.rfind(latin, 0) == 0)
      latin = l;  // the file's name, now with what is left out of it
    else if (latin.find(l) == std::string::npos)
      latin += (latin.empty() ? "" : "; ") + l;
  };
  if (loadError != 0 && !loadTold && !file.empty())
    say("The practice text " + file + " cannot be read.", keyprac_texts::kPracticeTextUnreadable, file);
  std::string text = box.Text();
  // A text of nothing but blanks, tabs and line ends (or nothing at all) is
  // told as the exercises tell it, and no key completes it: the box is left
  // with nothing in it.
  if (NothingToType(text)) {
    if (loadError == 0 && !file.empty())
      say("The practice text " + file + " " + NothingToTypeWhy(text) + ": there is nothing to type.",
          NothingToTypeHindi(text), file);
    if (!text.empty()) box.Text("");
    if (!english.empty()) ShowMessage(hindi, english, 48, 6, latin);
    return;
  }
  LeftOutOfText leftOut;
  // A control character is no key's: it goes, and parts the words beside it.
  bool changed = BlankControlCharacters(text, leftOut);
  if (text.size() > kMaxPracticeLength) {
    const size_t blank = text.rfind(' ', kMaxPracticeLength);
    text.resize(blank == std::string::npos || blank == 0 ? kMaxPracticeLength : blank);
    changed = true;
    say("The practice text " + file + " is too long to practise whole: its first " + std::to_string(text.size()) +
            " characters are practised.",
        keyprac_texts::kPracticeTextShortened, file);
  }
  // The words no key types are left out; the others stay, a blank apart.
  changed = LeaveOutUntypeableWords(guide, text, leftOut) || changed;
  if (!leftOut.named.empty()) {
    const LeftOutNoticeText notice = LeftOutNotice("practice text " + file, file, leftOut, text.empty());
    say(notice.english, notice.hindi, notice.latin);
  }
  if (changed) box.Text(text);
  if (!english.empty()) ShowMessage(hindi, english, 48, 6, latin);
}

void FrmKeyPrac::ActivateForm() {
  ProgramState& app = App();
  // The keypad's drills are typed on the keypad's digits and signs whichever
  // way Num Lock stands, as on the typing screen.
  platform::HoldKeypadForDigits(!On(app.MainLessonRun) && On(app.NumPadRun));
  WrongKeyCount = 0;
  PracticeLength = 0;
  TextKeys = KeysTaken = 0;
  countedText_.clear();
  app.SequencePos = 0;
  app.LastKey = 0;
  app.SequenceHintFlags = {};
  guide::SetProgress(*this, 0);
  // A failing step ends the set-up; the screen stays as far as it came.
  forms::Trap([&] {
    txtTyping.Height(kTypingHeight);
    if (On(app.MainLessonRun))
      LayoutSetUp(true);
    else if (On(app.NumPadRun))
      KeypadSetUp();
    else if (On(app.SplCharRun))
      LayoutSetUp(false);
  });
  forms::Err().Clear();
}

// ---- Back and Next ----

void FrmKeyPrac::cmdCancel_Click() {
  ProgramState& app = App();
  app.KeyPanelMode = app.SequenceMode = app.KeypadSequenceMode = app.MainLessonRun = kFalse;
  if (On(app.ProgressChanged)) app.ReselectLesson = kTrue;
  if (On(app.NumPadRun))
    app.NumPadRun = kFalse;
  else if (On(app.SplCharRun))
    app.SplCharRun = kFalse;
  Unload();
}

void FrmKeyPrac::cmdNext_Click() {
  ProgramState& app = App();
  const int serial = loadSerial_;
  SSPnlComp.Value(0);
  LblPcnt.Caption("0 %");
  if (On(app.MainLessonRun)) {
    if (On(app.ProgressChanged)) app.ReselectLesson = kTrue;
    app.ProgressChanged = kFalse;
    std::string& code = CodeVariable(MainCourse(app.LayoutKind));
    if (const keyprac::NextStep* step = keyprac::FindNextStep(app.LayoutKind, code)) {
      using keyprac::NextAction;
      if (step->action == NextAction::kOption || step->action == NextAction::kOptionThenSequence)
        TheLesson().optLesson(step->option).Value(true);
      if (step->action == NextAction::kOption) {
        Unload();
      } else {
        code = step->next;
        const bool panels = step->action == NextAction::kKeyPanels;
        app.KeyPanelMode = panels ? kTrue : kFalse;
        app.SequenceMode = panels ? kFalse : kTrue;
        // A new drill starts from its first step and its first cap.
        if (panels) app.DrillStep = app.CurrentPanel = 0;
        ActivateForm();
      }
    }
  } else if (On(app.NumPadRun)) {
    app.ProgressChanged = kFalse;
    const int option = keyprac::KeypadNextOption(app.NumPadCode);
    if (option >= 0) {
      TheNumPad().optNumLesn(option).Value(true);
      Unload();
    }
  } else if (On(app.SplCharRun)) {
    const int option = keyprac::SpecialNextOption(app.LayoutKind, CodeVariable(SpecialCourse(app.LayoutKind)));
    if (option >= 0) {
      TheSplChar().optLesson(option).Value(true);
      Unload();
    }
  }
  if (StillOpen(serial)) FocusKeys();
}

// ---- Keys ----

void FrmKeyPrac::Picture1_KeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode == kKeyF4 && (shift & forms::kAltMask)) forms::End();
  if (keyCode == kKeyTab) {
    // Tab is no practice key: it goes round Back, Next and the keys.
    keyCode = 0;
    TabFrom(&Picture1, (shift & forms::kShiftMask) != 0);
  }
}

void FrmKeyPrac::TabFrom(forms::Control* from, bool back) {
  // The round, in order: the keys (Picture1), Back, Next. The keys are no tab
  // stop of their own (a box holding the others), so the round is kept here.
  forms::Control* const round[] = {&Picture1, &cmdCancel, &cmdNext};
  int at = 0;
  while (at < 3 && round[at] != from) ++at;
  if (at == 3) return;
  for (int step = 1; step < 3; ++step) {
    forms::Control* to = round[(at + (back ? 3 - step : step)) % 3];
    if (to == &Picture1) {
      FocusKeys();
      return;
    }
    if (to->Visible() && to->Enabled()) {
      forms::Trap([&] { to->SetFocus(); });
      forms::Err().Clear();
      return;
    }
  }
}

void FrmKeyPrac::Picture1_KeyUp(int16_t& keyCode, int16_t) {
  if (App().LayoutKind == kLayoutEnglish && keyCode == kKeyCapsLock) SetCapsLabel();
}

bool FrmKeyPrac::Filter(int16_t keyAscii, bool hindiCaptions, bool typewriter) {
  const ProgramState& app = App();
  std::string expected;
  if (On(app.KeyPanelMode)) {
    const int white = guide::WhiteCap(*this);
    if (white >= 0) {
      expected = cmdButton(white).Caption();
    } else if (hindiCaptions) {
      MarkFirstCap(typewriter ? kLayoutTypewriter : kLayoutInscript);
    }
  } else if (On(app.SequenceMode)) {
    expected = txtTyping.SelText();
  }
  if (hindiCaptions)
    expected = keyprac::KeyOfCaption(typewriter ? keyprac::TypewriterKeyTable() : keyprac::InscriptKeyTable(),
                                     expected);
  const std::string spaceCaption = hindiCaptions ? keyprac_texts::kSpaceCaption : "Space";
  const bool right = (keyAscii > 0 && keyAscii < 256 && expected == std::string(1, static_cast<char>(keyAscii))) ||
                     (keyAscii == 32 && expected == spaceCaption) ||
                     (keyAscii == 13 && (expected == "Enter" || (hindiCaptions && expected == keyprac_texts::kEnterCaption))) ||
                     Guide().TakesKey(*this, keyAscii);
  if (right) {
    WrongKeyCount = 0;
    return true;
  }
  WrongKeyCount = static_cast<int16_t>(WrongKeyCount + 1);
  return WrongKeyCount < 6;
}

bool FrmKeyPrac::AcceptPracticeKey(int16_t keyAscii) { return Filter(keyAscii, false, false); }
bool FrmKeyPrac::AcceptInscriptKey(int16_t keyAscii) { return Filter(keyAscii, true, false); }
bool FrmKeyPrac::AcceptTypewriterKey(int16_t keyAscii) { return Filter(keyAscii, true, true); }

void FrmKeyPrac::Picture1_KeyPress(int16_t& keyAscii) {
  ProgramState& app = App();
  const int serial = loadSerial_;
  forms::Trap([&] {
    bool toCompletion = false;  // step 5
    if (On(app.KeyPanelMode) && SSPnlComp.Value() == 100.0f && LblPcnt.Caption() == "100 %") {
      // A full key-panel practice ends at this key, whatever it is.
      PracticeLength = 1;
      app.SequencePos = 1;
      toCompletion = true;
    } else {
      if (keyAscii == kKeyTab) return;
      const int16_t layout = app.LayoutKind;
      const bool mainOrSpecial = On(app.MainLessonRun) || On(app.SplCharRun);
      auto filter = [&](int kind) {
        bool pass = kind == 0 ? AcceptInscriptKey(keyAscii) : kind == 1 ? AcceptTypewriterKey(keyAscii)
                                                                      : AcceptPracticeKey(keyAscii);
        if (!pass) keyAscii = 0;
        return pass;
      };
      if (On(app.KeyPanelMode)) {
        PracticeGuide* guide = nullptr;
        if (mainOrSpecial && layout >= 0 && layout <= 2) {
          if (!filter(layout)) return;
          guide = &PracticeGuideFor(layout);
        } else if (On(app.NumPadRun)) {
          if (!filter(layout == kLayoutInscript || layout == kLayoutTypewriter ? 0 : 2)) return;
          guide = &PracticeGuideFor(kKeypadGuide);
        }
        if (guide) {
          guide->PanelKeyPress(*this, keyAscii);
          if (!StillOpen(serial)) return;  // the exercise completed and closed the screen
          guide->ShowPanelHint(*this);
          if (!StillOpen(serial)) return;
        }
      } else if (On(app.SequenceMode)) {
        if (On(app.MainLessonRun) && layout >= 0 && layout <= 2) {
          if (!filter(layout)) return;
          PracticeGuideFor(layout).SequenceKeyPress(*this, keyAscii);
        } else if (On(app.NumPadRun)) {
          if (!filter(2)) return;
          PracticeGuideFor(kKeypadGuide).SequenceKeyPress(*this, keyAscii);
        }
        if (!StillOpen(serial)) return;
        PracticeLength = static_cast<int16_t>(txtTyping.Text().size());
        toCompletion = true;
      }
    }
    if (toCompletion && app.SequencePos == PracticeLength && app.SequencePos >= 1 && PracticeLength >= 1) {
      CompleteSequence();
      return;
    }
    if (On(app.KeypadSequenceMode)) {
      modNumPic::SequenceBoxKeyPress(*this, keyAscii);
      if (!StillOpen(serial)) return;
      PracticeLength = static_cast<int16_t>(txtSequence.Text().size());
      // A box with nothing to type (its text left out whole, or none read)
      // is not done by a key: the learner leaves it with Back or Next.
      if (PracticeLength >= 1 && app.SequencePos == PracticeLength) CompleteKeypadSequence();
    }
  });
  forms::Err().Clear();
}

void FrmKeyPrac::CompleteSequence() {
  ProgramState& app = App();
  txtTyping.Text("");
  guide::AnnounceCompletion(*this);
  guide::SetProgress(*this, 0);
  app.SequencePos = 0;
  const keyprac::Completion* row = nullptr;
  int line = 0;
  enum { kMain, kKeypad, kSpecial, kNone } menu = kNone;
  if (On(app.MainLessonRun)) {
    app.MainLessonRun = kFalse;
    row = keyprac::FindMainCompletion(app.LayoutKind, CodeVariable(MainCourse(app.LayoutKind)));
    line = 4 + 2 * app.LayoutKind;
    menu = kMain;
  } else if (On(app.NumPadRun)) {
    row = keyprac::FindKeypadCompletion(app.NumPadCode);
    line = 10;
    menu = kKeypad;
  } else if (On(app.SplCharRun)) {
    row = keyprac::FindSpecialCompletion(app.LayoutKind, CodeVariable(SpecialCourse(app.LayoutKind)));
    menu = kSpecial;
  }
  if (!row) {
    // The exercise is done though no row names it: back to the menu.
    Unload();
    return;
  }
  // A file that took no mark takes no second one either (and is told once).
  const bool kept = row->earlierSlot <= 0 || MarkProgress(line, row->earlierSlot);
  if (kept && row->slot > 0 && line > 0) MarkProgress(line, row->slot);
  switch (menu) {
    case kMain: TheLesson().optLesson(row->option).Value(true); break;
    case kKeypad: TheNumPad().optNumLesn(row->option).Value(true); break;
    case kSpecial: TheSplChar().optLesson(row->option).Value(true); break;
    case kNone: break;
  }
  const int16_t layout = app.LayoutKind;
  Unload();
  if (row->lesson > 0) {
    ReadProgressLines();
    if (menu == kMain) TheLesson().SetUpLesson(layout, row->lesson);
    if (menu == kKeypad) TheNumPad().SetUpLesson(row->lesson, layout == kLayoutEnglish);
  }
}

void FrmKeyPrac::CompleteKeypadSequence() {
  ProgramState& app = App();
  txtSequence.Text("");
  guide::AnnounceCompletion(*this);
  guide::SetProgress(*this, 0);
  if (const keyprac::Completion* row = keyprac::FindKeypadSequenceCompletion(app.NumPadCode)) {
    MarkProgress(10, row->slot);
    TheNumPad().optNumLesn(row->option).Value(true);
  }
  app.SequencePos = 0;
  Unload();
}

FrmKeyPrac& TheKeyPrac() {
  static FrmKeyPrac& screen = *new FrmKeyPrac;
  return screen;
}

}  // namespace vorpel
