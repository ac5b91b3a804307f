// The list box on the staged script engine: items from Text and by the
// methods, sorting by the ISCII source, searching, the item index error,
// selection, item data, events from the mouse and keys, and the items kept
// across a new window.
#include "control_fixture.h"
#include "il_list_box.h"

namespace pelbrandtest {
namespace {

class ListBoxTest : public ControlTest {
 protected:
  // The items' sources as the control reads them back.
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    for (LONG i = 0;; ++i) {
      BSTR item = nullptr;
      if (list_.get_List(i, &item) != S_OK) break;
      out.push_back(Text(item));
    }
    return out;
  }
  // The strings the window shows.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    const LRESULT n = SendMessageA(list_.Contained(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char buffer[256] = {};
      SendMessageA(list_.Contained(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      out.push_back(buffer);
    }
    return out;
  }
  LONG Add(const std::string& text) {
    Bstr b(text);
    LONG result = -99;
    list_.AddString(b, &result);
    return result;
  }
  LONG Insert(LONG index, const std::string& text) {
    Bstr b(text);
    LONG result = -99;
    list_.InsertString(index, b, &result);
    return result;
  }
  void PutText(const std::string& text) {
    Bstr b(text);
    list_.put_Text(b);
  }
  std::string GetText() {
    BSTR out = nullptr;
    list_.get_Text(&out);
    return Text(out);
  }

  CILListBox list_;
};

TEST_F(ListBoxTest, TextMakesOneItemALineShownInTheDisplayFont) {
  Open(list_, RECT{10, 10, 210, 210});
  ASSERT_TRUE(list_.Ready());
  PutText(Iscii("कमल") + "\r\n\r\n" + Iscii("नमक"));
  EXPECT_EQ(Items(), (std::vector<std::string>{Iscii("कमल"), Iscii("नमक")}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Display("कमल"), Display("नमक")}));
  EXPECT_EQ(GetText(), Iscii("कमल") + "\r\n" + Iscii("नमक") + "\r\n");
  const auto changes = notices_.Lines("changed");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), "changed 2");

  // Text read back and put again gives the same items; no items read as null.
  PutText(GetText());
  EXPECT_EQ(Items().size(), 2u);
  list_.ResetContent();
  EXPECT_EQ(GetText(), "<null>");
}

TEST_F(ListBoxTest, TextPutBeforeTheWindowBecomesItsItems) {
  PutText("A\r\nB");
  EXPECT_EQ(GetText(), "A\r\nB");  // kept as put until the window makes items of it
  LONG count = 0;
  list_.GetCount(&count);
  EXPECT_EQ(count, -1);
  Open(list_);
  list_.GetCount(&count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(GetText(), "A\r\nB\r\n");
}

TEST_F(ListBoxTest, AddAndInsertPlaces) {
  Open(list_);
  EXPECT_EQ(Add("one"), 0);
  EXPECT_EQ(Add("two"), 1);
  const struct {
    LONG index;
    LONG result;
  } inserts[] = {{2, 0}, {-2, 0}, {-1, 2}, {0, 0}};
  for (const auto& c : inserts) EXPECT_EQ(Insert(c.index, "x" + std::to_string(c.index)), c.result) << c.index;
  EXPECT_EQ(Items(), (std::vector<std::string>{"x0", "one", "two", "x-1"}));
  // An empty item adds nothing and leaves the result as it was.
  EXPECT_EQ(Add(""), -99);
  LONG left = 0;
  list_.DeleteString(1, &left);
  EXPECT_EQ(left, 3);
  list_.DeleteString(3, &left);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"x0", "two", "x-1"}));
}

TEST_F(ListBoxTest, SortedByTheSourceIgnoringCase) {
  Open(list_);
  list_.put_Sort(1);
  for (const char* s : {"b", "C", "a", "B", "c"}) Add(s);
  // Letter case apart, equal items stand together, a newer one before an older.
  EXPECT_EQ(Items(), (std::vector<std::string>{"a", "B", "b", "c", "C"}));
  // ISCII orders by the alphabet: ka, na, ma.
  list_.ResetContent();
  for (const char* s : {"मन", "नमक", "कमल"}) Add(Iscii(s));
  EXPECT_EQ(Items(), (std::vector<std::string>{Iscii("कमल"), Iscii("नमक"), Iscii("मन")}));
}

TEST_F(ListBoxTest, TurningSortOnReordersAndKeepsItemData) {
  Open(list_);
  for (const char* s : {"pear", "apple", "fig"}) Add(s);
  LONG ignored = 0;
  for (LONG i = 0; i < 3; ++i) list_.SetItemData(i, 100 + i, &ignored);
  list_.put_Sort(1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"apple", "fig", "pear"}));
  std::vector<LONG> data;
  for (LONG i = 0; i < 3; ++i) {
    LONG d = 0;
    list_.GetItemData(i, &d);
    data.push_back(d);
  }
  EXPECT_EQ(data, (std::vector<LONG>{101, 102, 100}));
  // Off again keeps the order.
  list_.put_Sort(0);
  Add("banana");
  const auto items = Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items.back(), "banana");
}

TEST_F(ListBoxTest, FindStringWrapsRound) {
  Open(list_);
  for (const char* s : {"a", "b", "a", "B"}) Add(s);
  const struct {
    LONG after;
    const char* text;
    LONG found;
  } cases[] = {{-1, "a", 0}, {0, "a", 2}, {2, "a", 0}, {3, "a", 0}, {1, "B", 3},
               {-1, "b", 1}, {5, "a", 0}, {0, "c", -1}, {-7, "B", 3}};
  for (const auto& c : cases) {
    Bstr text(c.text);
    LONG found = -99;
    list_.FindString(c.after, text, &found);
    EXPECT_EQ(found, c.found) << c.after << " " << c.text;
  }
  Bstr empty("");
  LONG found = -99;
  list_.FindString(0, empty, &found);
  EXPECT_EQ(found, -99);
}

TEST_F(ListBoxTest, AnIndexWithoutAnItemIsTheItemIndexError) {
  Open(list_);
  Add("a");
  Add("b");
  const std::string error = std::string("error ") + kListBoxProgId + ": " + kItemIndexErrorText;
  for (LONG index : {LONG(-1), LONG(2), LONG(100)}) {
    notices_.log.clear();
    BSTR item = nullptr;
    EXPECT_EQ(list_.get_List(index, &item), kItemIndexError) << index;
    BOOL selected = 7;
    EXPECT_EQ(list_.get_Selected(index, &selected), kItemIndexError);
    EXPECT_EQ(selected, 7);
    EXPECT_EQ(list_.put_Selected(index, 1), kItemIndexError);
    LONG data = 7;
    EXPECT_EQ(list_.SetItemData(index, 5, &data), kItemIndexError);
    EXPECT_EQ(list_.GetItemData(index, &data), kItemIndexError);
    EXPECT_EQ(data, 7);
    EXPECT_EQ(notices_.Lines("error"), std::vector<std::string>(5, error)) << index;
  }
  LONG data = 0;
  EXPECT_EQ(list_.SetItemData(1, 42, &data), S_OK);
  list_.GetItemData(1, &data);
  EXPECT_EQ(data, 42);
}

TEST_F(ListBoxTest, SelectedInEachSelectionStyle) {
  // Single selection: the current item is the selected one.
  Open(list_);
  for (const char* s : {"a", "b", "c"}) Add(s);
  EXPECT_EQ(list_.SetCurSel(1), S_OK);
  BOOL selected = 0;
  list_.get_Selected(1, &selected);
  EXPECT_TRUE(selected);
  list_.get_Selected(0, &selected);
  EXPECT_FALSE(selected);
  EXPECT_EQ(list_.SetCurSel(-1), S_FALSE);  // cleared, and reported as no selection
  list_.get_Selected(1, &selected);
  EXPECT_FALSE(selected);

  // Multiple selection, a style that takes effect with the next window.
  CILListBox multiple;
  multiple.put_SelectStyle(1);
  Open(multiple);
  for (const char* s : {"a", "b", "c", "d"}) {
    Bstr b(s);
    LONG r = 0;
    multiple.AddString(b, &r);
  }
  multiple.put_Selected(0, -1);
  multiple.put_Selected(3, 1);
  INT count = 0;
  multiple.GetSelCount(&count);
  EXPECT_EQ(count, 2);
  std::vector<BOOL> states;
  for (LONG i = 0; i < 4; ++i) {
    BOOL s = 0;
    multiple.get_Selected(i, &s);
    states.push_back(s);
  }
  EXPECT_EQ(states, (std::vector<BOOL>{1, 0, 0, 1}));
  INT result = 0;
  multiple.SelItemRange(FALSE, 0, 3, &result);
  multiple.GetSelCount(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(ListBoxTest, SelchangeSeesTheSelectionFromBeforeTheClick) {
  Open(list_, RECT{10, 10, 210, 210});
  for (const char* s : {"a", "b", "c"}) Add(s);
  std::vector<LONG> seen;
  notices_.onEvent = [&](LONG id) {
    if (id != listid::kOnSelchange) return;
    LONG current = -2;
    list_.GetCurSel(&current);
    seen.push_back(current);
  };
  RECT item{};
  SendMessageA(list_.Contained(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  Click(list_.Contained(), 5, (item.top + item.bottom) / 2);
  LONG current = -2;
  list_.GetCurSel(&current);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(seen, std::vector<LONG>{-1});
  // A key that moves the selection announces it too; others do not.
  SetFocus(list_.Contained());
  platform::wnd::InputKey(VK_UP, true);
  platform::wnd::InputKey(VK_UP, false);
  platform::wnd::InputKey('A', true);
  platform::wnd::InputKey('A', false);
  platform::wnd::PumpMessages();
  EXPECT_EQ(seen, (std::vector<LONG>{-1, 2}));
  // A double click gives its point; losing the focus is announced.
  notices_.log.clear();
  platform::wnd::Click(list_.Contained(), 6, 4);
  platform::wnd::Click(list_.Contained(), 6, 4);
  platform::wnd::PumpMessages();
  EXPECT_EQ(notices_.Lines("event 4"), std::vector<std::string>{"event 4 (6,4)"});
  SetFocus(frame_);
  EXPECT_EQ(notices_.Lines("event 2").size(), 1u);
}

TEST_F(ListBoxTest, ItemsLiveOnWhenTheWindowIsMadeAgain) {
  Open(list_);
  PutText("first\r\n");
  Add(Iscii("कमल"));
  LONG ignored = 0;
  list_.SetItemData(1, 9, &ignored);
  DestroyWindow(list_.Window());
  EXPECT_EQ(list_.Contained(), nullptr);
  list_.CreateControlWindow(frame_, RECT{10, 10, 210, 210});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"first", Display("कमल")}));
  LONG data = 0;
  list_.GetItemData(1, &data);
  EXPECT_EQ(data, 9);
}

TEST_F(ListBoxTest, LanguageChangeConvertsEveryItemAgain) {
  Open(list_);
  Add(Iscii("कमल"));
  SendMessageA(list_.Contained(), LB_RESETCONTENT, 0, 0);
  SendMessageA(list_.Contained(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
  list_.put_LanguageID(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Display("कमल")});
}

TEST_F(ListBoxTest, WindowStylesFromTheStoredProperties) {
  list_.put_ColumnsVisible(3);
  list_.put_NonIntHeight(0);
  Open(list_, RECT{10, 10, 309, 110});
  const LONG style = GetWindowLongA(list_.Contained(), GWL_STYLE);
  EXPECT_FALSE(style & WS_VSCROLL);
  EXPECT_TRUE(style & LBS_MULTICOLUMN);
  EXPECT_FALSE(style & LBS_NOINTEGRALHEIGHT);
  EXPECT_TRUE(GetWindowLongA(list_.Contained(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  list_.put_BorderVisible(0);
  EXPECT_FALSE(GetWindowLongA(list_.Contained(), GWL_STYLE) & WS_BORDER);
  list_.put_NonIntHeight(1);
  EXPECT_TRUE(GetWindowLongA(list_.Contained(), GWL_STYLE) & LBS_NOINTEGRALHEIGHT);
  // A selection style or scroll bar put now waits for the next window.
  list_.put_VScroll(1);
  EXPECT_FALSE(GetWindowLongA(list_.Contained(), GWL_STYLE) & WS_VSCROLL);
  // The arrow keys stay with the list.
  EXPECT_TRUE(CILListBox::KeepsKey(WM_KEYDOWN, VK_DOWN));
  EXPECT_FALSE(CILListBox::KeepsKey(WM_KEYDOWN, VK_RETURN));
}

TEST_F(ListBoxTest, WithoutTheScriptEngineNoItemsComeFromText) {
  WithoutScriptEngine();
  PutText("a\r\nb\r\n");
  Open(list_);
  EXPECT_FALSE(list_.Ready());
  LONG count = 0;
  list_.GetCount(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetText(), "a\r\nb\r\n");  // still saved as it was loaded
  EXPECT_EQ(Add("c"), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace pelbrandtest
