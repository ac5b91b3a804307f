#include "frm_tutor.h"

#include <cstring>
#include <vector>

#include "dakrove_routines.h"
#include "msg_box.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "program_state.h"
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

}  // namespace

void FrmInfo::Form_Activate() {
  ++shown;
  openedWith = Tag();
  Unload();
}

std::string UserFileFor(const std::string& name, bool hindi) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of(kRefused) != std::string::npos ||
      name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
    return std::string();
  return UserFolder(hindi) + "/" + name;
}

FrmTutor::FrmTutor() : Form("frmTutor") {
  OptTamil.Click = [this] { OptTamil_Click(); };
  OptEnglish.Click = [this] { OptEnglish_Click(); };
  txtName.KeyPress = [this](int16_t& k) { txtName_KeyPress(k); };
  File1.Click = [this] { File1_Click(); };
  File1.DblClick = [this] { File1_DblClick(); };
  File1.KeyPress = [this](int16_t& k) { File1_KeyPress(k); };
  File1.KeyDown = [this](int16_t& k, int16_t s) { File1_KeyDown(k, s); };
  Picture1.KeyPress = [this](int16_t& k) { Picture1_KeyPress(k); };
  cmdOpenNxt.Click = [this] { cmdOpenNxt_Click(); };
}

void FrmTutor::Design() {
  WindowState(forms::vbMaximized);
  OptTamil.Caption(texts::kOptTamilCaption);
  OptTamil.ToolTipText("Hindi");
  OptTamil.Value(true);
  OptEnglish.Caption("English");
  OptEnglish.FontName("Arial");
  OptEnglish.ToolTipText("English");
  Label1.ToolTipText("Register Your Name Here");
  txtName.MaxLength(20);
  File1.Pattern("*.");
  ChkSound.ToolTipText("Sound");
  ChkSound.Value(0);
  cmdOpenNxt.ToolTipText("Next");
  lbrMenu.Visible(false);
  lbrMenuEng.Visible(false);
  cmdExit.Visible(false);
}

bool FrmTutor::NameBoxHasName() const { return !Trim(txtName.Text()).empty(); }

void FrmTutor::HindiState() {
  App().HindiInterface = kTrue;
  File1.FontName("HINTARV0");
  File1.FontSize(12);
  txtName.FontName("HINTARV0");
  txtName.FontSize(12);
  forms::Trap([&] { File1.Path(UserFolder(true)); });
  forms::Err().Clear();
  File1.Pattern("*.");
  txtName.Text("");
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
  File1.Height(900);
}

void FrmTutor::EnglishState() {
  App().HindiInterface = kFalse;
  txtName.FontName("ARIAL");
  txtName.FontSize(11);
  File1.FontName("ARIAL");
  File1.FontSize(11);
  forms::Trap([&] { File1.Path(UserFolder(false)); });
  forms::Err().Clear();
  File1.Pattern("*.");
  txtName.Text("");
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
}

void FrmTutor::OptTamil_Click() { HindiState(); }
void FrmTutor::OptEnglish_Click() { EnglishState(); }

void FrmTutor::txtName_KeyPress(int16_t& keyAscii) {
  if (OptEnglish.Value()) return;  // the box takes the key as typed
  if (keyAscii == 13 && NameBoxHasName()) {
    keyAscii = 0;
    cmdOpenNxt_Click();
    return;
  }
  if (keyAscii == 8 || keyAscii < 32) return;
  int16_t ch = keyAscii;
  keyAscii = 0;  // the box inserts nothing itself
  // A failure anywhere drops the key silently.
  forms::Trap([&] {
    SHORT scan = VkKeyScanA(static_cast<char>(ch));
    int vk = scan & 0xFF;
    int scanCode = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    if (dakrove::ConvertKeystroke(vk, scanCode * 65536 + 1) != 1) return;
    int size = dakrove::GetGlyphWordSize();
    if (size <= 0) return;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, ' ');
    buffer[static_cast<size_t>(size)] = '\0';
    int count = 0;
    dakrove::GetGlyphWord(buffer.data(), &count);
    std::string text(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(size)));
    text = Trim(text);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    if (count > 0) {
      int caret = txtName.SelStart();
      int start = caret - count < 0 ? 0 : caret - count;
      txtName.SelStart(start);
      txtName.SelLength(caret - start);
    }
    txtName.SelText(text);
  });
  forms::Err().Clear();
}

void FrmTutor::File1_Click() {
  int error = forms::Trap([&] { txtName.Text(File1.FileName()); });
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
    App().SoundOn = ChkSound.Value() == 1 ? kTrue : kFalse;
    App().UserName = name;
    App().UserFilePath = UserFileFor(name, hindi);
    if (App().UserFilePath.empty()) return;
    std::string picture = App().AppFolder + (App().HindiInterface ? "/Gra/Pi/Info.jpg" : "/Gra/Pi/InfoEng.gif");
    if (GetFileAttributesA(App().UserFilePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (!CreateUserFile(App().UserFilePath, name)) {
        ShowMessage(texts::kPathIncorrect, "Path is Incorrect", 64, 6);
        return;
      }
      pnlOpen.Visible(false);
      cmdOpenNxt.Visible(false);
      forms::Trap([&] { Picture1.BoxPicture(forms::LoadPicture(picture)); });
      forms::Err().Clear();
      TheInfo().Tag("INFO");
      TheInfo().Show(forms::vbModal);
      return;
    }
    pnlOpen.Visible(false);
    cmdOpenNxt.Visible(false);
    forms::Trap([&] { Picture1.BoxPicture(forms::LoadPicture(picture)); });
    forms::Err().Clear();
    (hindi ? lbrMenu : lbrMenuEng).Visible(true);
    cmdExit.Visible(true);
  }
  lbrMenu.ZOrder(0);
  lbrMenuEng.ZOrder(0);
}

FrmTutor& TheTutor() {
  static FrmTutor tutor;
  return tutor;
}

FrmInfo& TheInfo() {
  static FrmInfo info;
  return info;
}

}  // namespace vorpel
