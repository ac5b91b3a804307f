#include "frm_tutor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dakrove_routines.h"
#include "data_notice.h"
#include "frm_info.h"
#include "frm_layout.h"
#include "frm_report.h"
#include "frm_test_option.h"
#include "frm_typing.h"
#include "hindi_pages.h"
#include "keyboard_select.h"
#include "main_menu.h"
#include "msg_box.h"
#include "picture_button.h"
#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "program_state.h"
#include "registry_value.h"
#include "shell_open.h"
#include "stand_ins.h"
#include "texts.h"
#include "user_file.h"

namespace vorpel {

namespace {

// The characters a user name may not hold.
const char kRefused[] = "?<.;',>~!#$%^&*+=|\\:/{}[]@`\"";

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string UserFolder(bool hindi) { return App().AppFolder + (hindi ? "/User/Hindi" : "/User/English"); }

constexpr int16_t kKeyEsc = 27, kKeyF4 = 115;
// The most characters a name typed into the box may have.
constexpr int kNameLimit = 20;

}  // namespace

std::string& ProgramFileOverride() {
  static std::string file;
  return file;
}

std::string FolderOfProgram(const std::string& programFile) {
  size_t slash = programFile.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : programFile.substr(0, slash);
}

namespace {

std::string ProgramFile() {
  if (!ProgramFileOverride().empty()) return ProgramFileOverride();
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, n < sizeof path ? n : 0);
}

}  // namespace

std::string UserFileFor(const std::string& name, bool hindi) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of(kRefused) != std::string::npos ||
      name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
    return std::string();
  return UserFolder(hindi) + "/" + UserFileName(name, hindi);
}

void FrmTutor::ShowUserNames() {
  std::vector<std::string> names;
  for (int i = 0; i < File1.ListCount(); ++i) names.push_back(UserNameOfFile(File1.List(i)));
  // In the list's order of the names themselves, not of their files' names
  // (where a Hindi name's letters stand as wider characters): a learner
  // renamed to the present naming keeps its place.
  std::sort(names.begin(), names.end(), forms::FileListBox::InOrder);
  File1.Clear();
  for (const std::string& n : names) File1.AddItem(n);
}

FrmTutor::FrmTutor() : Form("frmTutor") {
  InstallDataNotice();
  OptTamil.Click = [this] { OptTamil_Click(); };
  OptEnglish.Click = [this] { OptEnglish_Click(); };
  txtName.KeyPress = [this](int16_t& k) { txtName_KeyPress(k); };
  File1.Click = [this] { File1_Click(); };
  File1.DblClick = [this] { File1_DblClick(); };
  File1.KeyPress = [this](int16_t& k) { File1_KeyPress(k); };
  File1.KeyDown = [this](int16_t& k, int16_t s) { File1_KeyDown(k, s); };
  Picture1.KeyPress = [this](int16_t& k) { Picture1_KeyPress(k); };
  cmdOpenNxt.Click = [this] { cmdOpenNxt_Click(); };
  File1.KeyDown = [this](int16_t& k, int16_t s) {
    PanelKeyDown(k, s);
    if (k) File1_KeyDown(k, s);
  };
  for (forms::Control* c : std::initializer_list<forms::Control*>{&OptTamil, &OptEnglish, &ChkSound, &txtName,
                                                                  &cmdOpenNxt, &cmdExit})
    c->KeyDown = [this](int16_t& k, int16_t s) { PanelKeyDown(k, s); };
  txtName.KeyDown = [this](int16_t& k, int16_t s) {
    PanelKeyDown(k, s);
    if (k == 46 && !OptEnglish.Value()) {  // Delete takes a whole piece of a Hindi name
      k = 0;
      hindiName_.DeleteKey();
    }
  };
  Picture1.KeyDown = [this](int16_t& k, int16_t s) { Picture1_KeyDown(k, s); };
  // The menu that shows has the keys, its control keys among them.
  for (forms::ListBar* bar : {&lbrMenu, &lbrMenuEng})
    bar->KeyDown = [this](int16_t& k, int16_t s) { Picture1_KeyDown(k, s); };
  // A name typed into the box starts a new word of the engine: what it held
  // belongs to a name typed before.
  txtName.GotFocus = [] { dakrove::ClearBuffers(); };
  // A Hindi name's caret steps by syllables; an English one's by letters.
  txtName.CaretStops = [this](const std::string& text) {
    if (!OptEnglish.Value()) return hindiName_.CaretStops(text);
    std::vector<int> every(text.size() + 1);
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
    return every;
  };
  cmdExit.Click = [this] { cmdExit_Click(); };
  lbrMenu.ItemClick = [this](int g, int i) { lbrMenu_ItemClick(g, i); };
  lbrMenuEng.ItemClick = [this](int g, int i) { lbrMenuEng_ItemClick(g, i); };
  WirePictureButton(cmdOpenNxt, "next0.gif", "next1.gif", true);
  WirePictureButton(cmdExit, "Exit0.bmp", "Exit1.bmp", false);
  WireHandPointer(lbrMenu);
  WireHandPointer(lbrMenuEng);
}

void FrmTutor::Design() {
  Caption("Vorpel");
  WindowState(forms::vbMaximized);
  BorderStyle(0);
  BackColor(0x80000008u);  // the system's window-text colour
  Picture1.Move(0, 0, 9600, 7200);
  Picture1.BorderStyle(0);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&pnlOpen, &cmdOpenNxt, &cmdExit, &lbrMenu, &lbrMenuEng})
    c->Container(&Picture1);
  for (forms::Control* c :
       std::initializer_list<forms::Control*>{&OptTamil, &OptEnglish, &Label1, &txtName, &File1, &ChkSound})
    c->Container(&pnlOpen);
  // Where the controls lie is this program's own layout (in twips on the
  // 640 x 480 picture): the Close button in the top-right corner, the user
  // panel in the middle with Next under its right edge, and the main menus
  // over the same middle area once the panel is gone. The file list keeps the
  // top the start-up gives it.
  cmdExit.Move(9060, 120, 420, 420);
  pnlOpen.Move(2850, 2250, 3900, 2700);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&pnlOpen, &OptTamil, &OptEnglish, &ChkSound})
    c->BackColor(kPictureLight);
  OptTamil.Move(300, 150, 1500, 360);
  OptEnglish.Move(2100, 150, 1500, 360);
  Label1.Move(300, 540, 3300, 300);
  txtName.Move(300, 810, 3300, 330);
  File1.Move(300, 1170, 3300, 900);
  ChkSound.Move(300, 2190, 1500, 330);
  cmdOpenNxt.Move(6330, 5070, 420, 420);
  lbrMenu.Move(3000, 1500, 3600, 4800);
  lbrMenuEng.Move(3000, 1500, 3600, 4800);
  cmdExit.ToolTipText("Close");
  // The menus' groups and items; an item is recognised by its caption.
  lbrMenu.AddGroup("Scheme", texts::kMenuGroupScheme);
  lbrMenu.AddItem(0, "1", texts::kMenuLessons);
  lbrMenu.AddItem(0, "2", texts::kMenuTest);
  lbrMenu.AddItem(0, "3", texts::kMenuGames);
  lbrMenu.AddItem(0, "4", texts::kMenuHelp);
  lbrMenu.AddGroup("Layout", texts::kMenuGroupLayout);
  lbrMenu.AddItem(1, "10", texts::kMenuInscript);
  lbrMenu.AddItem(1, "9", texts::kMenuEnglish);
  lbrMenu.AddGroup("Special", texts::kMenuGroupSpecial);
  lbrMenu.AddItem(2, "7", texts::kMenuNumeric);
  lbrMenu.FontName("HINTARV0");
  lbrMenu.FontSize(12);
  lbrMenuEng.FontName("Arial");
  lbrMenuEng.AddGroup("Scheme", "Scheme");
  for (const char* item : {" Lessons", " Test", " Games", " Help"}) lbrMenuEng.AddItem(0, "", item);
  lbrMenuEng.AddGroup("Layout", "Layout");
  lbrMenuEng.AddItem(1, "10", " Hindi Inscript");
  lbrMenuEng.AddItem(1, "6", " English");
  lbrMenuEng.AddGroup("Special", "Special Lessons");
  lbrMenuEng.AddItem(2, "7", " Numbers");
  lbrMenuEng.AddItem(2, "8", " Special Characters");
  OptTamil.FontName("HINTARV0");
  OptTamil.FontSize(12);
  OptTamil.Caption(texts::kOptTamilCaption);
  OptTamil.ToolTipText("Hindi");
  OptTamil.Value(true);
  OptEnglish.Caption("English");
  OptEnglish.FontName("Arial");
  OptEnglish.ToolTipText("English");
  Label1.ToolTipText("Register Your Name Here");
  txtName.MaxLength(kNameLimit);
  txtName.LimitNote(pages::kNameFull);
  File1.Pattern("*.");
  ChkSound.ToolTipText("Sound");
  ChkSound.Value(0);
  // The Hindi option is selected at creation, so the panel starts in its
  // Hindi state without the option's click: the sound box has its caption.
  ChkSound.FontName("HINTARV0");
  ChkSound.FontSize(12);
  ChkSound.Caption(texts::kSoundCaption);
  cmdOpenNxt.ToolTipText("Next");
  lbrMenu.Visible(false);
  lbrMenuEng.Visible(false);
  cmdExit.Visible(false);
}

bool FrmTutor::NameBoxHasName() const { return !Trim(txtName.Text()).empty(); }

// Lists the users of the language's folder and empties the name box, with
// the language's note for a name too long.
void FrmTutor::ShowNamesOf(bool hindi, const std::string& limitNote) {
  // The pattern first: it re-reads the folder shown before, which may be gone.
  forms::Trap([&] { File1.Pattern("*."); });
  forms::Trap([&] { File1.Path(UserFolder(hindi)); });
  forms::Err().Clear();
  ShowUserNames();
  txtName.Text("");
  txtName.MaxLength(kNameLimit);
  txtName.LimitNote(limitNote);
}

void FrmTutor::HindiState() {
  App().HindiInterface = kTrue;
  File1.FontName("HINTARV0");
  File1.FontSize(12);
  txtName.FontName("HINTARV0");
  txtName.FontSize(12);
  ShowNamesOf(true, pages::kNameFull);
  ChkSound.FontName("HINTARV0");
  ChkSound.FontSize(12);
  ChkSound.Caption(texts::kSoundCaption);
  App().LayoutKind = kLayoutInscript;
  Label1.FontName("HINTARV0");
  Label1.FontSize(12);
  Label1.Caption(texts::kRegisterPrompt);
  if (txtName.Enabled() && txtName.Visible() && Visible()) txtName.SetFocus();
  if (File1.ListCount() > 0)
    File1.ListIndex(0);
  else
    txtName.Text(texts::kDefaultHindiName);
  SelectWholeName();
  File1.Height(900);
}

// The name put into the box is selected while the box has the keys, so that
// a learner who types a name replaces it rather than adding to it.
void FrmTutor::SelectWholeName() {
  if (!txtName.HasFocus()) return;
  txtName.SelStart(0);
  txtName.SelLength(static_cast<int>(txtName.Text().size()));
}

void FrmTutor::EnglishState() {
  App().HindiInterface = kFalse;
  txtName.FontName("ARIAL");
  txtName.FontSize(11);
  File1.FontName("ARIAL");
  File1.FontSize(11);
  ShowNamesOf(false, "A name has no more than 20 characters.");
  ChkSound.FontName("Arial");
  ChkSound.FontSize(10);
  ChkSound.Caption("Sound");
  App().LayoutKind = kLayoutEnglish;
  Label1.FontName("Arial");
  Label1.FontSize(10);
  Label1.Caption("Register Your Name");
  if (File1.ListCount() > 0)
    File1.ListIndex(0);
  else
    txtName.Text("Student");
  File1.Height(900);
  if (txtName.Enabled() && txtName.Visible() && Visible()) txtName.SetFocus();
  SelectWholeName();
}

void FrmTutor::OptTamil_Click() { HindiState(); }
void FrmTutor::OptEnglish_Click() { EnglishState(); }

void FrmTutor::txtName_KeyPress(int16_t& keyAscii) {
  // Enter signs in with either language's name, as Next does.
  if (keyAscii == 13 && NameBoxHasName()) {
    keyAscii = 0;
    cmdOpenNxt_Click();
    return;
  }
  if (OptEnglish.Value()) return;  // the box takes the key as typed
  // Characters from 128 arrive below 0: characters all the same.
  if (keyAscii != 8 && keyAscii >= 0 && keyAscii < 32) return;
  const int16_t key = keyAscii;
  keyAscii = 0;  // the box edits nothing itself: the engine's word is what it shows
  hindiName_.KeyPress(key);
}

void FrmTutor::File1_Click() {
  // A learner's name from the list goes into the box whole, though a file
  // made elsewhere may name one longer than a typed name may be: cut, it
  // would sign in somebody else.
  int error = forms::Trap([&] {
    const std::string name = File1.FileName();
    txtName.MaxLength(std::max(kNameLimit, static_cast<int>(name.size())));
    txtName.Text(name);
  });
  if (error == forms::kErrPathNotFound)
    ShowMessage(texts::kPathIncorrect, "Path is Incorrect", 64, 6);
  forms::Err().Clear();
}

void FrmTutor::File1_DblClick() {
  if (NameBoxHasName()) cmdOpenNxt_Click();
}

void FrmTutor::File1_KeyPress(int16_t& keyAscii) {
  if (keyAscii == 13 && NameBoxHasName()) cmdOpenNxt_Click();
}

void FrmTutor::Picture1_KeyPress(int16_t& keyAscii) {
  if (keyAscii == 13 && NameBoxHasName()) cmdOpenNxt_Click();
}

void FrmTutor::File1_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode == 46) DeleteUser();
}

void FrmTutor::DeleteUser() {
  App().UserName = Trim(txtName.Text());
  bool hindi = OptTamil.Value();
  std::string hindiText = std::string(texts::kDeleteUserPrefix) + App().UserName + "?";
  std::string englishText = "Do you want to delete the user " + App().UserName + "?";
  if (ShowMessage(hindiText, englishText, 36, 4) != 6) return;
  // Only a plain name inside the user folder is ever deleted.
  RenameEarlierUserFile(UserFolder(hindi), App().UserName, hindi);
  App().UserFilePath = UserFileFor(App().UserName, hindi);
  if (!App().UserFilePath.empty()) DeleteFileA(App().UserFilePath.c_str());
  if (hindi) {
    EnglishState();
    HindiState();
  } else {
    HindiState();
    EnglishState();
  }
}

void FrmTutor::cmdOpenNxt_Click() {
  std::string name = Trim(txtName.Text());
  if (name.empty()) {
    ShowMessage(texts::kEnterYourName, "Enter your name", 64, 6);
    if (txtName.Visible() && txtName.Enabled()) txtName.SetFocus();
  } else if (name.find_first_of(kRefused) != std::string::npos) {
    ShowMessage(texts::kEnterValidName, "Enter a valid name", 64, 6);
    txtName.Text("");
    if (txtName.Visible() && txtName.Enabled()) txtName.SetFocus();
    return;
  } else {
    bool hindi = OptTamil.Value();
    hindiName_.Release();  // the name is done with
    App().SoundOn = ChkSound.Value() == 1 ? kTrue : kFalse;
    App().UserName = name;
    RenameEarlierUserFile(UserFolder(hindi), name, hindi);
    App().UserFilePath = UserFileFor(name, hindi);
    if (App().UserFilePath.empty()) return;
    std::string picture = App().AppFolder + (App().HindiInterface ? "/Gra/Pi/Info.jpg" : "/Gra/Pi/InfoEng.gif");
    if (GetFileAttributesA(App().UserFilePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (!CreateUserFile(App().UserFilePath, name)) {
        ShowMessage(texts::kPathIncorrect, "Path is Incorrect", 64, 6);
        return;
      }
      ReadProgressLines();
      pnlOpen.Visible(false);
      cmdOpenNxt.Visible(false);
      forms::Trap([&] { Picture1.BoxPicture(forms::LoadPicture(picture)); });
      forms::Err().Clear();
      TheInfo().Tag("INFO");
      TheInfo().Show(forms::vbModal);
      return;
    }
    // A user whose file cannot be read (a folder of that name, a file far too
    // large, one without read access, one that is no user file: binary, or
    // not beginning with the name) is told and starts afresh with a new file,
    // the old one kept aside; nobody else's progress is shown. What an editor
    // made of a user file (other line ends, UTF-16) is read as it was. A
    // file that names another learner (a hard link to that learner's file)
    // is told as such and set aside the same way; that learner's file stays.
    std::vector<std::string> lines;
    bool another = false;
    if (!ReadUserFile(App().UserFilePath, name, hindi, &lines, &another)) {
      if (another)
        ShowMessage(pages::kProgressOfAnother,
                    "Your progress file holds another learner's name. It was set aside: you start afresh, and your "
                    "progress is saved from now on.",
                    64, 6);
      else
        ShowMessage(pages::kProgressUnreadable,
                    "Your progress file could not be read. You start afresh, and your progress is saved from now on.", 64, 6);
      if (!SetAsideUnreadable(App().UserFilePath) || !CreateUserFile(App().UserFilePath, name)) {
        ShowMessage(texts::kPathIncorrect, "Path is Incorrect", 64, 6);
        return;
      }
    }
    ReadProgressLines();
    pnlOpen.Visible(false);
    cmdOpenNxt.Visible(false);
    forms::Trap([&] { Picture1.BoxPicture(forms::LoadPicture(picture)); });
    forms::Err().Clear();
    (hindi ? lbrMenu : lbrMenuEng).Visible(true);
    cmdExit.Visible(true);
    FocusPicture();
  }
  lbrMenu.ZOrder(0);
  lbrMenuEng.ZOrder(0);
}

void FrmTutor::StartUp() {
  App().AppFolder = FolderOfProgram(ProgramFile());
  for (forms::ListBar* bar : {&lbrMenu, &lbrMenuEng}) {
    bar->Visible(false);
    bar->BackColor(kMenuBack);
    bar->SecondColor(kMenuSecond);
  }
  MarkLayoutItem(lbrMenu, 1);
  MarkLayoutItem(lbrMenuEng, 0);
  cmdExit.Visible(true);
  pnlOpen.Visible(true);
  cmdOpenNxt.Visible(true);
  Label1.FontName("HINTARV0");
  Label1.FontSize(12);
  Label1.Caption(texts::kRegisterPrompt);
  Label1.Visible(true);
  Picture1.BoxPicture(PiPicture("Main.jpg"));  // a missing picture leaves the window plain
  ShowNormalPictures(*this);
  ChkSound.Value(0);
  OptTamil.Value(true);  // from the English option this applies the panel's Hindi state
  txtName.FontName("HINTARV0");
  txtName.FontSize(12);
  File1.FontName("HINTARV0");
  File1.FontSize(12);
  // The pattern first: it re-reads the folder shown before, which may be gone.
  forms::Trap([&] { File1.Pattern("*."); });
  forms::Trap([&] { File1.Path(App().AppFolder + "/User/Hindi"); });
  forms::Err().Clear();
  ShowUserNames();
  File1.Top(1170);
  if (File1.ListCount() > 0) File1.ListIndex(0);
  // The name box is first in the panel's tab order.
  forms::Trap([&] { txtName.SetFocus(); });
  forms::Err().Clear();
  SelectWholeName();
  App().HindiInterface = kTrue;
  App().LayoutKind = kLayoutInscript;
  App().MenuType = ReadRegistryValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "ZTOPW1.0", "Menu", "Type", "0", false);
  char windows[255] = {};
  UINT length = GetWindowsDirectoryA(windows, sizeof windows);
  App().WindowsFolder = std::string(windows, length < sizeof windows ? length : 0);
  for (const char* font : {"\\Fonts\\ZR3.ttf", "\\Fonts\\ZR34.ttf", "\\Fonts\\ZR39.ttf", "\\Fonts\\ZR23.ttf"})
    AddFontResourceA((App().WindowsFolder + font).c_str());
  // The first call binds the engine; a missing engine stops the start-up.
  dakrove::SetLanguage("Hindi");
  SelectKeyboard("Inscript");
}

void FrmTutor::Form_Activate() {
  Picture1.Top((ScaleHeight() - Picture1.Height()) / 2);
  Picture1.Left((ScaleWidth() - Picture1.Width()) / 2);
  if (lbrMenu.Visible() || lbrMenuEng.Visible()) FocusPicture();
}

// The main menu takes the keys when it shows (the picture box when no menu
// shows), unless a control that shows has them already.
void FrmTutor::FocusPicture() {
  forms::Control* focus = ActiveControl();
  if (focus && focus->Reachable()) return;
  forms::Control& menu = lbrMenu.Visible() ? static_cast<forms::Control&>(lbrMenu)
                         : lbrMenuEng.Visible() ? static_cast<forms::Control&>(lbrMenuEng)
                                                : static_cast<forms::Control&>(Picture1);
  forms::Trap([&] { menu.SetFocus(); });
  forms::Err().Clear();
}

// Keys with no control to take them: the picture box's while the menu is
// shown (its focused control was hidden), else the window's own.
void FrmTutor::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  if (lbrMenu.Visible() || lbrMenuEng.Visible())
    Picture1_KeyDown(keyCode, shift);
  else
    PanelKeyDown(keyCode, shift);
}

void FrmTutor::PanelKeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode == kKeyF4 && shift == forms::kAltMask) forms::End();
  if (keyCode == kKeyEsc) {
    keyCode = 0;
    if (ShowMessage(texts::kExitTutorHindi, "Wish to exit from Typing Tutor?", 36, 4) == 6) forms::End();
  }
}

void FrmTutor::Picture1_KeyDown(int16_t& keyCode, int16_t shift) {
  if (keyCode == kKeyF4 && shift == forms::kAltMask) forms::End();
  if (keyCode == kKeyEsc) {
    keyCode = 0;
    if (ShowMessage(texts::kExitTutorHindi, "Wish to exit from the Session?", 36, 4) == 6) StartUp();
    return;
  }
  if (!(shift & forms::kCtrlMask)) return;
  switch (keyCode) {
    case 'L':
      HideMainMenu();
      TheLesson().Unload();
      TheLesson().Show(forms::vbModal);
      break;
    case 'T':
      HideMainMenu();
      TheTestOption().Show(forms::vbModal);
      break;
    case 'G':
      HideMainMenu();
      TheGameOption().Show(forms::vbModal);
      break;
    case 'D':
      MarkLayoutItem(lbrMenu, 1);
      MarkLayoutItem(lbrMenuEng, 1);
      App().LayoutKind = kLayoutInscript;
      App().ReselectLesson = kTrue;
      break;
    case 'F':
      App().LayoutKind = kLayoutTypewriter;
      App().ReselectLesson = kTrue;
      break;
    case 'E':
      MarkLayoutItem(lbrMenu, 2);
      MarkLayoutItem(lbrMenuEng, 2);
      App().LayoutKind = kLayoutEnglish;
      App().ReselectLesson = kTrue;
      break;
    case 'N':
      HideMainMenu();
      TheNumPad().Show(forms::vbModal);
      break;
    case 'S':
      HideMainMenu();
      TheSplChar().Show(forms::vbModal);
      break;
    default:  // Ctrl+H among them: nothing
      break;
  }
}

void FrmTutor::cmdExit_Click() {
  TheGame().Unload();
  Unload();
  forms::End();
}

void FrmTutor::Form_Unload() {
  hindiName_.Release();
  for (forms::Form* f : std::initializer_list<forms::Form*>{
           &TheGame(), &TheGameLevel(), &TheGameOption(), &TheInfo(), &TheKeyPrac(), &TheKeyrobics(), &TheLesson(),
           &TheNumPad(), &ThePoints(), &TheReport(), &TheSplChar(), &TheTestOption(), &TheTyping()})
    f->Unload();
}

void FrmTutor::OpenModal(forms::Form& screen) { screen.Show(forms::vbModal); }

void FrmTutor::OpenHelp(const char* document) {
  std::string path = App().AppFolder + "/" + document;
  // A help document missing or unusable (no regular file, over its cap, empty)
  // is told each time it is asked for: the opener would only fail on it.
  std::string bytes;
  if (platform::DataFault fault = platform::ReadDataFile(path, platform::DataKind::Help, &bytes);
      fault != platform::DataFault::None) {
    ShowDataNotice(path, platform::DataFaultText(fault));
    return;
  }
  if (!OpenDocument(platform::ResolvePath(path.c_str()), App().AppFolder))
    ShowMessage(texts::kNoHelpProgram, "No program was found to open the help", 64, 6);
}

namespace {

const char* InfoTag() {
  switch (App().LayoutKind) {
    case kLayoutTypewriter:
      return "TYPINFO";
    case kLayoutEnglish:
      return "ENGINFO";
    default:
      return "TAMINFO";
  }
}

}  // namespace

void FrmTutor::lbrMenu_ItemClick(int group, int item) {
  const std::string caption = lbrMenu.ItemAt(group, item).caption;
  auto hide = [&] {
    lbrMenu.Visible(false);
    cmdExit.Visible(false);
  };
  if (caption == texts::kMenuLessons) {
    hide();
    TheInfo().Tag(InfoTag());
    OpenModal(TheInfo());
  } else if (caption == texts::kMenuTest) {
    hide();
    OpenModal(TheTestOption());
  } else if (caption == texts::kMenuGames) {
    hide();
    OpenModal(TheGameOption());
  } else if (caption == texts::kMenuHelp) {
    OpenHelp("Help_hindi.rtf");
  } else if (caption == texts::kMenuInscript) {
    dakrove::SetLanguage("Hindi");
    MarkLayoutItem(lbrMenu, 1);
    App().LayoutKind = kLayoutInscript;
    App().ReselectLesson = kTrue;
  } else if (caption == texts::kMenuEnglish) {
    dakrove::SetLanguage("English");
    MarkLayoutItem(lbrMenu, 2);
    App().LayoutKind = kLayoutEnglish;
    App().ReselectLesson = kTrue;
  } else if (caption == texts::kMenuNumeric) {
    hide();
    OpenModal(TheNumPad());
  }
  ShowMainMenu();
}

void FrmTutor::lbrMenuEng_ItemClick(int group, int item) {
  const std::string caption = lbrMenuEng.ItemAt(group, item).caption;
  auto hide = [&] {
    lbrMenuEng.Visible(false);
    cmdExit.Visible(false);
  };
  auto& special = lbrMenuEng.GroupAt(2).items;
  if (caption == " Lessons") {
    hide();
    TheInfo().Tag(InfoTag());
    OpenModal(TheInfo());
  } else if (caption == " Test") {
    hide();
    OpenModal(TheTestOption());
  } else if (caption == " Games") {
    hide();
    OpenModal(TheGameOption());
  } else if (caption == " Help") {
    OpenHelp("Help_English.rtf");
  } else if (caption == " Hindi Inscript") {
    MarkLayoutItem(lbrMenuEng, 1);
    if (special.size() == 2) special.pop_back();
    App().LayoutKind = kLayoutInscript;
    App().ReselectLesson = kTrue;
  } else if (caption == " English") {
    if (special.size() == 1) lbrMenuEng.AddItem(2, "8", " Special Characters");
    MarkLayoutItem(lbrMenuEng, 2);
    App().LayoutKind = kLayoutEnglish;
    App().ReselectLesson = kTrue;
  } else if (caption == " Numbers") {
    hide();
    OpenModal(TheNumPad());
  } else if (caption == " Special Characters") {
    hide();
    OpenModal(TheSplChar());
  }
  ShowMainMenu();
}

FrmTutor& TheTutor() {
  static FrmTutor& tutor = *new FrmTutor;
  return tutor;
}

std::vector<forms::Form*> TutorForms() {
  return {&TheTutor(),     &TheMsgBox(),   &TheInfo(),      &TheHelp(),    &TheLayout(),   &TheDummy(),
          &TheTyping(),    &TheTestOption(), &TheReport(),  &TheKeyPrac(), &TheGameOption(), &TheGame(),
          &TheKeyrobics(), &TheGameLevel(), &ThePoints(),   &TheLesson(),  &TheNumPad(),     &TheSplChar()};
}

}  // namespace vorpel
