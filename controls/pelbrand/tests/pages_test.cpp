// The property pages in the platform's property frame, on the staged script
// engine, editing recording objects: what each page loads, the order in
// which Apply puts its settings, Apply to every selected object, the list
// page's change marks, and the failures.
#include <algorithm>
#include <set>

#include "check.h"
#include "control_fixture.h"
#include "il_button.h"
#include "il_list_box.h"
#include "lsan_suppressions.h"
#include "page_fixture.h"
#include "prop_pages.h"

namespace pelbrandtest {
namespace {

namespace wnd = platform::wnd;
constexpr int kApply = 0x3021;  // the frame's Apply button

class FrameTest : public ComTest {
 protected:
  void TearDown() override {
    ComTest::TearDown();
    platform::ClearMessageBoxes();
  }
  // Shows the page for the objects in the frame; each step runs once the
  // frame waits for input, the last one closes it.
  HRESULT ShowFrame(const CLSID& page, std::vector<RecordingObject*> objects,
                    std::vector<std::function<void(HWND)>> steps) {
    for (auto& step : steps)
      script.Do([step] {
        HWND frame = FindWindowA("#32770", "Control Properties");
        ASSERT_NE(frame, nullptr);
        step(frame);
      });
    std::vector<IUnknown*> list(objects.begin(), objects.end());
    return OleCreatePropertyFrame(nullptr, 0, 0, u"Control", static_cast<ULONG>(list.size()), list.data(), 1, &page,
                                  1033, 0, nullptr);
  }
  static void Press(HWND frame, int id) {
    HWND button = Descendant(frame, id);
    ASSERT_NE(button, nullptr);
    wnd::Click(button, 5, 5);
  }

  std::vector<std::string> log_;
};

class PageTest : public FrameTest {
 protected:
  EditorStandIn editor_;
};

void CheckValues(RecordingObject& o) {
  o.values[checkid::kLanguageID] = Variant::Short(1);
  o.values[checkid::kFontsize] = Variant::Short(20);
  o.values[checkid::kFontName] = Variant::Text("HINtarv0");
  o.values[stockid::kCaption] = Variant::Text(Iscii("कमल"));
  o.values[checkid::kCheck] = Variant::Short(2);
  o.values[stockid::kAppearance] = Variant::Short(1);
  o.values[stockid::kEnabled] = Variant::Bool(true);
  o.values[checkid::kTristate] = Variant::Long(0);
}

TEST_F(PageTest, CheckPageAppliesInOrderToEverySelectedObject) {
  RecordingObject first("a", IID_ICheck, &log_), second("b", IID_ICheck, &log_);
  CheckValues(first);
  CheckValues(second);
  bool dirtyAtOnce = false;
  std::string shownCheck, shownAppearance, languages;
  ASSERT_EQ(ShowFrame(CLSID_CheckProp, {&first, &second},
                      {[&](HWND frame) {
                         // Filling the size through its spin counts as a change.
                         dirtyAtOnce = IsWindowEnabled(Descendant(frame, kApply));
                         shownCheck = WindowText(Descendant(frame, CheckProp::kChecked));
                         shownAppearance = WindowText(Descendant(frame, CheckProp::kAppearance));
                         HWND combo = Descendant(frame, CheckProp::kLanguage);
                         for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                           char name[64] = {};
                           SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                           languages += std::string(name) + ";";
                         }
                         // The user ticks Tri-state and types more of the caption.
                         wnd::Click(Descendant(frame, CheckProp::kTristate), 3, 3);
                         g_editor->Typed(Iscii("ा"));
                       },
                       [&](HWND frame) { Press(frame, IDOK); }}),
            S_OK);
  EXPECT_TRUE(dirtyAtOnce);
  EXPECT_EQ(shownCheck, "2");
  EXPECT_EQ(shownAppearance, "1");
  EXPECT_EQ(languages, "Hindi;");  // English is never offered
  // The editor was told the language (Hindi at first, then the object's),
  // then given the caption.
  EXPECT_EQ(g_editorLog, (std::vector<std::string>{"ILanguage=1", "Language=1", "ILanguage=1", "Language=1",
                                                   "Text=" + Iscii("कमल")}));
  const std::string caption = Iscii("कमल") + Iscii("ा");
  std::vector<std::string> expected;
  for (const char* o : {"a", "b"})
    for (const std::string& put : std::vector<std::string>{"5=1", "10=20", "9=HINtarv0", "-518=" + caption, "8=2", "-520=1", "-514=1",
                                   "7=1"})
      expected.push_back(std::string(o) + ":" + put);
  EXPECT_EQ(log_, expected);
}

TEST_F(PageTest, AnEmptySizeStopsApplyBeforeTheFontAndAFailedPutIsShown) {
  RecordingObject first("a", IID_ICheck, &log_), second("b", IID_ICheck, &log_);
  CheckValues(first);
  CheckValues(second);
  HRESULT applied = S_OK;
  ASSERT_EQ(ShowFrame(CLSID_CheckProp, {&first, &second},
                      {[&](HWND frame) {
                         SetWindowTextA(Descendant(frame, CheckProp::kSize), "");
                         Press(frame, kApply);
                       },
                       [&](HWND frame) {
                         SetWindowTextA(Descendant(frame, CheckProp::kSize), "12");
                         first.failing.insert(checkid::kCheck);
                         log_.push_back("--");
                         Press(frame, kApply);
                       },
                       [&](HWND frame) { Press(frame, IDCANCEL); }}),
            S_OK);
  (void)applied;
  // The language went first; the empty size stopped Apply there.
  EXPECT_EQ(log_, (std::vector<std::string>{"a:5=1", "--", "a:5=1", "a:10=12", "a:9=HINtarv0",
                                            "a:-518=" + Iscii("कमल")}));
  const auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The value is out of range.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
}

TEST_F(PageTest, WithoutLanguagesTheLanguageStaysAsItIs) {
  NoScriptEngine hidden;
  RecordingObject check("a", IID_ICheck, &log_);
  CheckValues(check);
  check.values[checkid::kLanguageID] = Variant::Short(3);
  RecordingObject button("b", IID_IILButton, &log_);
  button.values[buttonid::kLanguageID] = Variant::Short(3);
  button.values[buttonid::kFontsize] = Variant::Short(0);
  button.values[buttonid::kFontName] = Variant::Text("HinTarv0");
  button.values[stockid::kCaption] = Variant::Text("");
  button.values[stockid::kEnabled] = Variant::Bool(false);
  ASSERT_EQ(ShowFrame(CLSID_CheckProp, {&check}, {[&](HWND frame) { Press(frame, IDOK); }}), S_OK);
  ASSERT_EQ(ShowFrame(CLSID_ILButtonPropPage, {&button}, {[&](HWND frame) { Press(frame, IDOK); }}), S_OK);
  // No language put, the rest as loaded (the fonts' combo is empty too).
  EXPECT_EQ(log_, (std::vector<std::string>{"a:10=20", "a:9=", "a:-518=" + Iscii("कमल"), "a:8=2", "a:-520=1",
                                            "a:-514=1", "a:7=0", "b:8=0", "b:7=", "b:-518=", "b:-514=0"}));
}

void ButtonValues(RecordingObject& o) {
  o.values[buttonid::kLanguageID] = Variant::Short(1);
  o.values[buttonid::kFontsize] = Variant::Short(16);
  o.values[buttonid::kFontName] = Variant::Text("HINtarv0");
  o.values[stockid::kCaption] = Variant::Text(Iscii("नमक"));
  o.values[stockid::kEnabled] = Variant::Bool(true);
}

TEST_F(PageTest, ButtonPageAppliesInOrderToEverySelectedButton) {
  RecordingObject first("a", IID_IILButton, &log_), second("b", IID_IILButton, &log_);
  ButtonValues(first);
  ButtonValues(second);
  std::string font;
  ASSERT_EQ(ShowFrame(CLSID_ILButtonPropPage, {&first, &second},
                      {[&](HWND frame) {
                         font = WindowText(Descendant(frame, ILButtonPropPage::kFont));
                         wnd::Click(Descendant(frame, ILButtonPropPage::kEnabled), 3, 3);
                       },
                       [&](HWND frame) { Press(frame, IDOK); }}),
            S_OK);
  EXPECT_STRCASEEQ(font.c_str(), "HINtarv0");
  std::vector<std::string> expected;
  for (const char* o : {"a", "b"})
    for (const std::string& put : std::vector<std::string>{"5=1", "8=16", "7=" + font, "-518=" + Iscii("नमक"), "-514=0"})
      expected.push_back(std::string(o) + ":" + put);
  EXPECT_EQ(log_, expected);
}

void ListValues(RecordingObject& o, LONG columns) {
  o.values[listid::kLanguageID] = Variant::Short(1);
  o.values[listid::kFontsize] = Variant::Short(14);
  o.values[listid::kFontName] = Variant::Text("HINtarv0");
  o.values[listid::kText] = Variant::Text("b\r\na\r\n");
  o.values[listid::kSelectStyle] = Variant::Short(2);
  for (DISPID id : {stockid::kEnabled, stockid::kBorderVisible}) o.values[id] = Variant::Bool(true);
  for (DISPID id : {listid::kVScroll, listid::kHScroll, listid::kSort, listid::kNonIntHeight})
    o.values[id] = Variant::Long(0);
  o.values[listid::kColumnsVisible] = Variant::Long(columns);
}

TEST_F(PageTest, ListPageAppliesWhatWasTouchedToEveryList) {
  RecordingObject first("a", IID_IILListBox, &log_), second("b", IID_IILListBox, &log_);
  ListValues(first, 1);
  ListValues(second, 1);
  std::string selection;
  ASSERT_EQ(ShowFrame(CLSID_ListProp, {&first, &second},
                      {[&](HWND frame) {
                         selection = WindowText(Descendant(frame, ListProp::kSelection));
                         // As loaded: the spins' changes mark the size, the
                         // columns and the vertical bar.
                         Press(frame, kApply);
                       },
                       [&](HWND frame) {
                         log_.push_back("--");
                         // Three columns take the vertical bar away.
                         SetWindowTextA(Descendant(frame, ListProp::kColumns), "3");
                         g_editor->Typed("c\r\n");
                         wnd::Click(Descendant(frame, ListProp::kSort), 3, 3);
                       },
                       [&](HWND frame) {
                         EXPECT_FALSE(IsWindowEnabled(Descendant(frame, ListProp::kVScroll)));
                         first.values[listid::kText] = Variant::Text("a\r\nb\r\nc\r\n");
                         g_editorLog.clear();
                         Press(frame, IDOK);
                       }}),
            S_OK);
  EXPECT_EQ(selection, "Extended");
  const std::string typed = "b\r\na\r\nc\r\n";
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "a:22=14", "a:13=0", "a:19=1", "a:23()", "b:22=14", "b:13=0", "b:19=1", "b:23()", "--",
                      "a:16=1", "a:2=" + typed, "a:13=0", "a:19=3", "a:23()",
                      "b:16=1", "b:2=" + typed, "b:13=0", "b:19=3", "b:23()"}));
  // The typed items went to the list before the editor showed its sorted order.
  EXPECT_EQ(g_editorLog, (std::vector<std::string>{"ClearText", "Text=a\r\nb\r\nc\r\n"}));
}

TEST_F(PageTest, ChoosingTheAppliedLanguageAgainClearsItsMarks) {
  RecordingObject list("a", IID_IILListBox, &log_);
  ListValues(list, 1);
  bool marked = true;
  ASSERT_EQ(ShowFrame(CLSID_ListProp, {&list},
                      {[&](HWND frame) {
                         HWND combo = Descendant(frame, ListProp::kLanguage);
                         SendMessageA(combo, CB_SETCURSEL, 0, 0);
                         SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(ListProp::kLanguage, CBN_SELENDOK),
                                      reinterpret_cast<LPARAM>(combo));
                         Press(frame, kApply);
                       },
                       [&](HWND frame) {
                         log_.push_back("--");
                         HWND combo = Descendant(frame, ListProp::kLanguage);
                         SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(ListProp::kLanguage, CBN_SELENDOK),
                                      reinterpret_cast<LPARAM>(combo));
                         marked = IsWindowEnabled(Descendant(frame, kApply));
                         Press(frame, IDCANCEL);
                       }}),
            S_OK);
  // The language, its font and size went with the spins' marks.
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "a:1=1");
  EXPECT_EQ(log_.back(), "--");
  EXPECT_FALSE(marked);
}

// The first page a process makes shows its title: the module's strings are
// there before the page reads it. Each page in a process of its own (the
// test program run again for this test alone), as pages share their strings.
TEST_F(FrameTest, TheFirstPageOfAProcessHasItsTitle) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    CLSID page;
    const char* title;
  } pages[] = {{CLSID_CheckProp, "Appearance"}, {CLSID_ListProp, "Style"}, {CLSID_ILButtonPropPage, "ILButton"}};
  for (const auto& p : pages) {
    EXPECT_EXIT(
        {
          std::string title = "(no page)";
          {
            Ref<IPropertyPage2> page;
            PROPPAGEINFO info{};
            info.cb = sizeof info;
            if (CoCreateInstance(p.page, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage2, page.out()) == S_OK &&
                page->GetPageInfo(&info) == S_OK) {
              title = Narrow(std::u16string(info.pszTitle ? info.pszTitle : u""));
              CoTaskMemFree(info.pszTitle);
              CoTaskMemFree(info.pszDocString);
              CoTaskMemFree(info.pszHelpFile);
            }
          }
          std::fprintf(stderr, "title \"%s\"\n", title.c_str());
          std::fflush(stderr);
          std::_Exit(title == p.title ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << p.title;
  }
}

TEST_F(PageTest, EditPropertyFocusesTheControlOfTheProperty) {
  Ref<IPropertyPage2> page;
  ASSERT_EQ(CoCreateInstance(CLSID_CheckProp, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage2, page.out()), S_OK);
  RecordingObject check("a", IID_ICheck, &log_);
  CheckValues(check);
  IUnknown* objects[] = {&check};
  page->SetObjects(1, objects);
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr, nullptr,
                                nullptr);
  RECT r{0, 0, 560, 200};
  ASSERT_EQ(page->Activate(parent, &r, TRUE), S_OK);
  const struct {
    DISPID id;
    int control;
  } cases[] = {{-514, CheckProp::kEnabled}, {-520, CheckProp::kAppearance}, {7, CheckProp::kTristate},
               {5, CheckProp::kLanguage},   {8, CheckProp::kChecked},       {10, CheckProp::kSize}};
  for (const auto& c : cases) {
    EXPECT_EQ(page->EditProperty(c.id), S_OK);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.control) << c.id;
  }
  EXPECT_EQ(page->EditProperty(-501), E_INVALIDARG);
  page->Deactivate();
  page->SetObjects(0, nullptr);

  Ref<IPropertyPage2> button;
  CoCreateInstance(CLSID_ILButtonPropPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage2, button.out());
  EXPECT_EQ(button->EditProperty(-518), E_NOTIMPL);
}

// The text without the editor's two-byte escapes (0xEF and the byte after
// it: language switches and attribute changes).
std::string WithoutEscapes(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xEF)
      ++i;
    else
      plain += text[i];
  return plain;
}

// The Text of the editor control a page hosts in a dialog item.
std::string HostedEditorText(HWND frame, int item) {
  Ref<IUnknown> control;
  Variant text;
  if (FAILED(AtlAxGetControl(Descendant(frame, item), &control.p)) || !control.p) return "<none>";
  Ref<IDispatch> editor;
  if (FAILED(control->QueryInterface(pelbrand::IID_ISorventCtl2, editor.out())) ||
      FAILED(GetProperty(editor.p, pelbrand::editorid::kText, &text)))
    return "<no text>";
  return Narrow(text.AsString());
}

// Types into the editor control a page hosts in a dialog item.
void TypeIntoHostedEditor(HWND frame, int item, const std::string& keys) {
  HWND editor = GetWindow(Descendant(frame, item), GW_CHILD);
  ASSERT_NE(editor, nullptr);
  SetFocus(editor);
  wnd::PumpMessages();
  wnd::TypeKeys(keys);
}

// The page hosts the suite's own editor control, made by its class id
// from the registry: the caption is loaded into it, and the editor's text
// after the user typed is the caption Apply puts, without the language
// switches the editor's text carries (they would be drawn as glyphs).
TEST_F(FrameTest, TheRealEditorHoldsTheCaptionAndGivesBackWhatWasTyped) {
  ASSERT_EQ(CallEditorServer("DllRegisterServer"), S_OK);
  RecordingObject check("a", IID_ICheck, &log_);
  CheckValues(check);
  std::string loaded, typed;
  auto editorText = [](HWND frame) { return HostedEditorText(frame, CheckProp::kEditor); };
  ASSERT_EQ(ShowFrame(CLSID_CheckProp, {&check},
                      {[&](HWND frame) {
                         loaded = editorText(frame);
                         TypeIntoHostedEditor(frame, CheckProp::kEditor, "kj");
                       },
                       [&](HWND frame) {
                         typed = editorText(frame);
                         Press(frame, IDOK);
                       }}),
            S_OK);
  EXPECT_EQ(WithoutEscapes(loaded), Iscii("कमल"));
  EXPECT_GT(WithoutEscapes(typed).size(), WithoutEscapes(loaded).size());
  EXPECT_NE(WithoutEscapes(typed).find(Iscii("कमल")), std::string::npos);
  EXPECT_NE(typed.find('\xEF'), std::string::npos);
  ASSERT_EQ(log_.size(), 8u);
  EXPECT_EQ(log_[3], "a:-518=" + WithoutEscapes(typed));
}

// The list's items in the real editor, a line each; what was typed there
// goes back as lines of plain ISCII.
TEST_F(FrameTest, TheRealEditorGivesTheListItsLines) {
  ASSERT_EQ(CallEditorServer("DllRegisterServer"), S_OK);
  RecordingObject list("a", IID_IILListBox, &log_);
  ListValues(list, 1);
  const std::string items = Iscii("नमक") + "\r\n" + Iscii("कमल") + "\r\n";
  list.values[listid::kText] = Variant::Text(items);
  std::string loaded, typed;
  ASSERT_EQ(ShowFrame(CLSID_ListProp, {&list},
                      {[&](HWND frame) {
                         loaded = HostedEditorText(frame, ListProp::kEditor);
                         TypeIntoHostedEditor(frame, ListProp::kEditor, "kj");
                       },
                       [&](HWND frame) {
                         typed = HostedEditorText(frame, ListProp::kEditor);
                         Press(frame, IDOK);
                       }}),
            S_OK);
  EXPECT_EQ(WithoutEscapes(loaded), items);
  ASSERT_NE(WithoutEscapes(typed), WithoutEscapes(loaded));
  const auto put = std::find_if(log_.begin(), log_.end(), [](const std::string& e) { return e.rfind("a:2=", 0) == 0; });
  ASSERT_NE(put, log_.end());
  EXPECT_EQ(put->substr(4), WithoutEscapes(typed));
  EXPECT_NE(put->find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pelbrandtest
