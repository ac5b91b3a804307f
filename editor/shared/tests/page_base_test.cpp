// The base of the Indian-language property pages on the staged script
// engine, in a dialog of its own with an editor that writes down what the
// page tells it: the language combo, the language lookup, the font combo,
// the keyboard combo and a dialog made again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/halv_lsm_stub.h"
#include "editor/il_prop_page.h"
#include "engine/app_lsm.h"
#include "lsan_suppressions.h"
#include "platform/stdctl.h"

namespace {

enum { kEditor = 10, kLanguage = 11, kFont = 12, kSize = 13, kKeyboard = 14 };

// Stands for the hosted control: no connection points, so no events.
class NoEvents final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  ULONG refs = 0;
};

class RecordingEditor final : public PageEditor {
 public:
  RecordingEditor(IUnknown* control, std::vector<std::string>* log) : PageEditor(control), log_(log) {}
  bool GetText(std::string* text) override { return *text = text_, true; }
  bool PutText(const std::string& text) override {
    text_ = text;
    return log_->push_back("Text=" + text), true;
  }
  bool ClearText() override { return text_.clear(), true; }
  bool PutLanguage(LONG id) override { return log_->push_back("Language=" + std::to_string(id)), true; }

 private:
  std::vector<std::string>* log_;
  std::string text_;
};

class TestPage final : public CILPropPage {
 public:
  std::unique_ptr<PageEditor> BindEditor(HWND dialog, int id) override {
    if (!GetDlgItem(dialog, id)) return nullptr;
    ++binds;
    return std::make_unique<RecordingEditor>(&control, &log);
  }
  void LoadObjectValues() override {
    initialised = InitLanguageControls(Dialog(), kEditor, kLanguage, kFont, kSize, withKeyboard ? kKeyboard : 0);
  }

  NoEvents control;
  std::vector<std::string> log;
  int binds = 0;
  int initialised = -1;
  bool withKeyboard = false;
};

TestPage* g_page = nullptr;

INT_PTR Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  return g_page ? g_page->OnMessage(dialog, message, w, l) : FALSE;
}

class PageBase : public ::testing::Test {
 protected:
  void SetUp() override { g_page = &page_; }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    g_page = nullptr;
  }
  // Makes the page's dialog; without fontCombo the dialog lacks one.
  HWND Open(bool fontCombo = true) {
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 200, t.cy = 100;
    auto item = [](const char* cls, int id, DWORD style) {
      DialogItem i;
      i.className = cls, i.id = id, i.style = WS_VISIBLE | style, i.cx = 50, i.cy = 12;
      return i;
    };
    t.items = {item("STATIC", kEditor, 0), item("COMBOBOX", kLanguage, CBS_DROPDOWNLIST | CBS_SORT),
               item("EDIT", kSize, ES_NUMBER), item("COMBOBOX", kKeyboard, CBS_DROPDOWNLIST | CBS_SORT)};
    if (fontCombo) t.items.push_back(item("COMBOBOX", kFont, CBS_DROPDOWN | CBS_SORT));
    if (dialog_) DestroyWindow(dialog_);
    dialog_ = CreateDialogIndirectParamA(nullptr, &t, nullptr, &Proc, 0);
    return dialog_;
  }
  std::vector<std::string> Entries(int id) const {
    std::vector<std::string> entries;
    HWND combo = GetDlgItem(dialog_, id);
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
      char text[128] = {};
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    return entries;
  }
  LRESULT Selected(int id) const { return SendDlgItemMessageA(dialog_, id, CB_GETCURSEL, 0, 0); }

  TestPage page_;
  HWND dialog_ = nullptr;
};

// Opening selects Hindi and tells the editor; English, which the engine
// knows, is never offered; a dialog made again binds its own editor and
// lists each language once.
TEST_F(PageBase, EveryOpeningBindsTheEditorAndListsTheIndianLanguagesOnce) {
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    page_.log.clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(page_.initialised, 1);
    EXPECT_EQ(page_.binds, opening);
    EXPECT_EQ(Entries(kLanguage), std::vector<std::string>{"Hindi"});
    EXPECT_EQ(page_.CurrentLanguage(), 1);
    EXPECT_EQ(page_.log, std::vector<std::string>{"Language=1"});
    EXPECT_EQ(Entries(kFont), std::vector<std::string>{});  // filled by the page
  }
  EXPECT_GT(page_.control.refs, 0u);
  DestroyWindow(dialog_);
  dialog_ = nullptr;
  EXPECT_EQ(page_.control.refs, 0u);  // the editor is let go with the dialog
  EXPECT_EQ(page_.Editor(), nullptr);
}

TEST_F(PageBase, ADialogWithoutAFontComboIsNotFilled) {
  ASSERT_NE(Open(false), nullptr);
  EXPECT_EQ(page_.initialised, 0);
  EXPECT_EQ(Entries(kLanguage), std::vector<std::string>{});
}

TEST_F(PageBase, LanguagesByNameAndById) {
  ASSERT_NE(Open(), nullptr);
  const struct {
    const char* name;
    LONG id;
  } names[] = {{"Hindi", 1}, {"hINDI", 1}, {"", 1}, {"Klingon", 1}, {"English", 1}};
  for (const auto& n : names) EXPECT_EQ(page_.FindLanguageByName(n.name), n.id) << n.name;
  EXPECT_EQ(page_.FindLanguageName(1), "Hindi");
  EXPECT_EQ(page_.FindLanguageName(0), "");
  // A language the list lacks changes nothing.
  page_.log.clear();
  for (LONG id : {0, 99}) {
    EXPECT_FALSE(page_.SelectLanguageInCombo(id)) << id;
    EXPECT_EQ(page_.CurrentLanguage(), 1);
    EXPECT_EQ(Entries(kLanguage)[static_cast<size_t>(Selected(kLanguage))], "Hindi");
  }
  EXPECT_TRUE(page_.log.empty());
}

// Choosing a language tells the editor and chooses the first font of its
// script; a name asked for is held even when it is not installed (or only
// begins an installed name), and then nothing is shown selected.
TEST_F(PageBase, TheFontCombo) {
  ASSERT_NE(Open(), nullptr);
  page_.log.clear();
  SendDlgItemMessageA(dialog_, kLanguage, CB_SETCURSEL, 0, 0);
  page_.OnLanguageComboChanged();
  EXPECT_EQ(page_.log, std::vector<std::string>{"Language=1"});
  const std::vector<std::string> fonts = Entries(kFont);
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(Selected(kFont), 0);
  ASSERT_TRUE(page_.ChosenFont());
  EXPECT_EQ(*page_.ChosenFont(), fonts[0]);

  const std::string prefix = fonts[0].substr(0, fonts[0].size() - 1);
  for (const std::string& absent : {std::string("NoSuchFont"), prefix}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(page_.FillFontCombo(absent.c_str()), 1);
    EXPECT_EQ(Entries(kFont), fonts);
    EXPECT_EQ(Selected(kFont), CB_ERR);
    ASSERT_TRUE(page_.ChosenFont());
    EXPECT_EQ(*page_.ChosenFont(), absent);
  }
  EXPECT_EQ(page_.FillFontCombo(fonts.back().c_str()), 1);
  EXPECT_EQ(Selected(kFont), static_cast<LRESULT>(fonts.size() - 1));
}

// The keyboard combo holds the language's keyboards, each with its id, the
// first one selected.
TEST_F(PageBase, TheKeyboardComboHoldsTheLanguagesKeyboards) {
  page_.withKeyboard = true;
  ASSERT_NE(Open(), nullptr);
  const std::vector<std::string> keyboards = Entries(kKeyboard);
  ASSERT_FALSE(keyboards.empty());
  EXPECT_EQ(Selected(kKeyboard), 0);
  CAppLSM* manager = HalvLSMStub::StubGetAppLSMOnlyQel(1);
  ASSERT_NE(manager, nullptr);
  for (size_t i = 0; i < keyboards.size(); ++i) {
    const LRESULT id = SendDlgItemMessageA(dialog_, kKeyboard, CB_GETITEMDATA, i, 0);
    EXPECT_EQ(id, manager->GetKeyboardID(1, keyboards[i].c_str())) << keyboards[i];
    EXPECT_TRUE(manager->IsKeyboardValid(1, static_cast<int>(id))) << keyboards[i];
  }
  HalvLSMStub::StubFreeAppLSM(manager);
}

}  // namespace
