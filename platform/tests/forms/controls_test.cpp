#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms_fixture.h"
#include "platform/data_file.h"
#include "temp_root.h"
#include "tiny_picture.h"
#include "wait_until.h"

namespace formstest {
namespace {

class frmLesson : public Form {
 public:
  frmLesson() : Form("frmLesson") {
    optLesson.Wire([this](OptionButton& o, int i) { o.Click = [this, i] { clicks.push_back(i); }; });
    cmdNext.MouseEnter = [this] { pointer.push_back("enter"); };
    cmdNext.MouseMove = [this](int16_t, int16_t, float, float) { pointer.push_back("move"); };
    cmdNext.MouseLeave = [this] { pointer.push_back("leave"); };
    lstUsers.Click = [this] { clicks.push_back(100 + lstUsers.ListIndex()); };
    chkSound.Click = [this] { clicks.push_back(200 + chkSound.Value()); };
  }
  PictureBox Picture1{this, "Picture1"};
  ControlArray<OptionButton> optLesson{this, "optLesson", 7};
  OptionButton optOther{this, "optOther"};
  PictureButton cmdNext{this, "cmdNext"};
  ListBox lstUsers{this, "lstUsers"};
  CheckBox chkSound{this, "chkSound"};
  std::vector<int> clicks;
  std::vector<std::string> pointer;
  int loads = 0;
  void Form_Load() override { ++loads; }

 protected:
  void Design() override {
    optLesson.ForEach([this](OptionButton& o, int) { o.Container(&Picture1); });
    optLesson(0).Value(true);
  }
};

using Controls = FormsTest;

TEST_F(Controls, OptionValueClearsTheGroupAndClicksEvenBeforeTheFormLoads) {
  frmLesson f;
  f.optLesson(3).Value(true);  // loads the form, hidden
  EXPECT_EQ(f.loads, 1);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.clicks, (std::vector<int>{3}));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.optLesson(i).Value(), i == 3) << i;
  f.optOther.Value(true);  // another container, another group
  EXPECT_TRUE(f.optLesson(3).Value());
  f.optLesson(3).Value(true);  // already selected: nothing
  EXPECT_EQ(f.clicks, (std::vector<int>{3}));
}

TEST_F(Controls, UserClicksOnOptionsCheckBoxAndList) {
  frmLesson f;
  f.lstUsers.AddItem("amit");
  f.lstUsers.AddItem("bela");
  script.Click(f.optLesson(2)).Click(f.optLesson(2)).Click(f.chkSound).Click(f.chkSound).Do([&] {
    f.lstUsers.ListIndex(1);
  }).Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(f.clicks, (std::vector<int>{2, 2, 201, 200, 101}));
}

TEST_F(Controls, PointerEntersMovesAndLeaves) {
  frmLesson f;
  script.Hover(f.cmdNext).Hover(f.cmdNext).Hover(f.Picture1).Hover(f.cmdNext).Leave().Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(f.pointer, (std::vector<std::string>{"enter", "move", "move", "leave", "enter", "move", "leave"}));
}

TEST_F(Controls, ControlArraysLoadAtRunTimeAndRefuseBadIndexes) {
  frmLesson f;
  f.optLesson(0).Caption("first");
  f.optLesson.Load(9);
  EXPECT_EQ(f.optLesson(9).Caption(), "first");
  EXPECT_FALSE(f.optLesson(9).Visible());
  EXPECT_EQ(f.optLesson.UBound(), 9);
  f.optLesson(9).Value(true);
  EXPECT_EQ(f.clicks, (std::vector<int>{9}));  // wired handlers reach new elements
  EXPECT_EQ(Trap([&] { f.optLesson(7).Caption(); }), kErrNoSuchArrayElement);
  EXPECT_EQ(Trap([&] { f.optLesson.Load(9); }), kErrArrayElementLoaded);
  f.Unload();
  EXPECT_FALSE(f.optLesson.Exists(9));  // a fresh load has the design elements only
  EXPECT_EQ(f.optLesson(0).Caption(), "");
  EXPECT_EQ(f.optLesson.Count(), 7);
}

TEST_F(Controls, FocusNeedsAVisibleEnabledControl) {
  frmLesson f;
  f.cmdNext.Visible(false);
  EXPECT_EQ(Trap([&] { f.cmdNext.SetFocus(); }), kErrInvalidCall);
  f.Picture1.Enabled(false);  // its options are out of reach too
  EXPECT_EQ(Trap([&] { f.optLesson(1).SetFocus(); }), kErrInvalidCall);
  EXPECT_EQ(Trap([&] { f.lstUsers.SetFocus(); }), 0);
  EXPECT_TRUE(f.lstUsers.HasFocus());
}

class frmText : public Form {
 public:
  frmText() : Form("frmText") {
    TxEditor.Change = [this] { ++changes; };
  }
  RichTextBox TxTemplate{this, "TxTemplate"};
  RichTextBox TxEditor{this, "TxEditor"};
  TextBox txtName{this, "txtName"};
  int changes = 0;
};

TEST_F(Controls, SelectionIsClampedAndNegativeIsAnError) {
  frmText f;
  f.txtName.Text("abcdef");
  f.txtName.SelStart(4);
  f.txtName.SelLength(10);
  EXPECT_EQ(f.txtName.SelText(), "ef");
  f.txtName.SelStart(99);
  EXPECT_EQ(f.txtName.SelStart(), 6);
  EXPECT_EQ(f.txtName.SelLength(), 0);
  EXPECT_EQ(Trap([&] { f.txtName.SelStart(-1); }), kErrInvalidPropertyValue);
  f.txtName.SelStart(1);
  f.txtName.SelLength(2);
  f.txtName.SelText("XYZ");
  EXPECT_EQ(f.txtName.Text(), "aXYZdef");
  EXPECT_EQ(f.txtName.SelStart(), 4);
}

// MaxLength holds whichever way text comes in: typed (refused whole), written
// to SelText (cut to what fits, also when it replaces a selection) or to Text.
TEST_F(Controls, MaxLengthHoldsOnEveryInsertionPath) {
  frmText f;
  TextBox& t = f.txtName;
  t.MaxLength(5);
  t.Text("abcdefgh");
  EXPECT_EQ(t.Text(), "abcde");
  t.Text("abc");
  t.SelStart(3);
  t.SelText("XYZW");
  EXPECT_EQ(t.Text(), "abcXY");
  EXPECT_EQ(t.SelStart(), 5);
  t.SelStart(1);
  t.SelLength(2);
  t.SelText("1234");  // two replaced: room for two
  EXPECT_EQ(t.Text(), "a12XY");
  t.SelStart(5);
  t.SelText("z");
  EXPECT_EQ(t.Text(), "a12XY");
  t.SetFocus();
  script.Type("q").Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(t.MaxLength(), 0);  // design value after the unload
}

// The first entry shown follows a new selection into view, scrolls on its
// own without moving the selection, and never leaves a part page below.
TEST_F(Controls, ListTopIndexFollowsTheSelectionAndScrolls) {
  frmLesson f;
  ListBox& l = f.lstUsers;
  for (int i = 0; i < 12; ++i) l.AddItem("user" + std::to_string(i));
  EXPECT_EQ(l.FirstShown(3), 0);
  l.ListIndex(7);
  EXPECT_EQ(l.FirstShown(3), 5);  // 7 at the bottom row
  l.ListIndex(2);
  EXPECT_EQ(l.FirstShown(3), 2);
  l.TopIndex(8);
  EXPECT_EQ(l.FirstShown(3), 8);
  EXPECT_EQ(l.ListIndex(), 2);
  l.TopIndex(50);
  EXPECT_EQ(l.FirstShown(3), 9);  // the last page
  l.TopIndex(-4);
  EXPECT_EQ(l.FirstShown(3), 0);
  l.Clear();
  EXPECT_EQ(l.FirstShown(3), 0);
}

// A tool tip shows once the pointer has rested on a control for the delay,
// not for a control without one; a click or a key puts it away until the
// pointer moves to another control.
TEST_F(Controls, ToolTipAfterTheDelayUntilAClick) {
  frmLesson f;
  f.cmdNext.ToolTipText("Next");
  std::vector<Control*> seen;
  auto look = [&] { seen.push_back(App().ToolTipControl()); };
  script.Hover(f.cmdNext).Wait(kToolTipDelayMs - 100).Do(look).Wait(100).Do(look)  // null, cmdNext
      .Hover(f.cmdNext).Do(look)                                                     // shown: stays while moving
      .Click(f.cmdNext).Do(look)                                                     // put away
      .Wait(kToolTipDelayMs).Do(look)                                                // and stays away
      .Hover(f.Picture1).Wait(kToolTipDelayMs).Do(look)                              // no tip of its own
      .Hover(f.cmdNext).Wait(kToolTipDelayMs).Do(look)                               // back again
      .Leave().Do(look)
      .Do([&] { f.Unload(); });
  f.Show(vbModal);
  EXPECT_EQ(seen, (std::vector<Control*>{nullptr, &f.cmdNext, &f.cmdNext, nullptr, nullptr, nullptr, &f.cmdNext,
                                         nullptr}));
}

// The screen is marked changed by events and ticks, not by time passing;
// the time to the next tick is known, so an idle window can sleep until it.
TEST_F(Controls, ScreenChangesComeFromEventsAndTicksOnly) {
  frmLesson f;
  Timer tmr(&f, "tmr");
  tmr.Interval(1000);
  tmr.Tick = [] {};
  std::vector<int64_t> untilTick;
  auto look = [&] { untilTick.push_back(App().MsUntilNextTick()); };
  script.Do(look).Wait(300).Do(look).Wait(800).Do(look).Do([&] { tmr.Enabled(false); }).Do(look).Do([&] {
    f.Unload();
  });
  f.Show(vbModal);
  EXPECT_EQ(untilTick, (std::vector<int64_t>{1000, 700, 900, -1}));

  // Time passing alone changes nothing; a tick or a key does.
  f.Show();  // loaded again: the timer is back at its design values
  tmr.Interval(1000);
  tmr.Enabled(true);
  script.Wait(500).Wait(600).Type("x");
  App().ClearDirty();
  App().Step();
  EXPECT_FALSE(App().Dirty());
  App().Step();  // the tick at 1000
  EXPECT_TRUE(App().Dirty());
  App().ClearDirty();
  App().Step();  // the rest of the wait
  EXPECT_FALSE(App().Dirty());
  App().Step();
  EXPECT_TRUE(App().Dirty());
  f.Unload();
}

TEST_F(Controls, ChangeIsRaisedOnEveryRealChangeOnly) {
  frmText f;
  f.TxEditor.Text("ab");
  f.TxEditor.Text("ab");
  f.TxEditor.SelText("");  // nothing selected, nothing inserted
  f.TxEditor.SelStart(2);
  f.TxEditor.SelText("c");
  f.TxEditor.Text("");
  EXPECT_EQ(f.changes, 3);
}

TEST_F(Controls, RichTextColours) {
  frmText f;
  RichTextBox& t = f.TxEditor;
  const OLE_COLOR red = 255, black = 0, blue = Rgb(0, 0, 255);
  t.SelColor(red);  // nothing selected: the colour of the text written next
  t.SelText("ab");
  t.SelText("c");  // goes on in red while the caret stays
  EXPECT_EQ(t.Colors(), (std::vector<OLE_COLOR>{red, red, red}));
  t.SelStart(3);  // moving the caret: text takes the colour before it
  t.SelText("d");
  t.SelStart(1);
  t.SelLength(1);
  t.SelColor(blue);  // colours the selection
  EXPECT_EQ(t.SelColor(), blue);
  t.SelText("XY");  // replaces in the colour of what it replaces
  EXPECT_EQ(t.Text(), "aXYcd");
  EXPECT_EQ(t.Colors(), (std::vector<OLE_COLOR>{red, blue, blue, red, red}));
  t.SelStart(0);
  t.SelLength(5);
  EXPECT_EQ(t.SelColor(), 0xFFFFFFFFu);  // mixed
  t.SelStart(0);
  t.SelColor(black);
  t.SelText(">");
  EXPECT_EQ(t.CharColor(0), black);
  EXPECT_EQ(Trap([&] { t.CharColor(6); }), kErrInvalidPropertyValue);
  t.Text("new");
  EXPECT_EQ(t.Colors(), (std::vector<OLE_COLOR>(3, t.ForeColor())));
}

// Marks belong to the characters they were set on: text written comes
// without, the text around keeps its own; and the box tells the first place
// written since it was last asked, whichever way the text changed.
TEST_F(Controls, RichTextMarksAndWhereTheTextWasWritten) {
  frmText f;
  RichTextBox& t = f.TxEditor;
  EXPECT_EQ(t.MarkColor(), 255u);
  t.SelText("abcdef");
  EXPECT_EQ(t.TakeWrittenFrom(), 0);
  EXPECT_EQ(t.TakeWrittenFrom(), 6);  // nothing since
  t.SelStart(1), t.SelLength(2), t.SelMarks(RichTextBox::kMarkBack | RichTextBox::kMarkUnder);
  t.SelStart(4), t.SelLength(1), t.SelMarks(RichTextBox::kMarkGapBefore);
  const uint16_t both = RichTextBox::kMarkBack | RichTextBox::kMarkUnder, gap = RichTextBox::kMarkGapBefore;
  EXPECT_EQ(t.Marks(), (std::vector<uint16_t>{0, both, both, 0, gap, 0}));
  EXPECT_EQ(t.TakeWrittenFrom(), 6);  // marks and colours write no text
  t.SelStart(3), t.SelLength(0), t.SelText("XY");
  EXPECT_EQ(t.Marks(), (std::vector<uint16_t>{0, both, both, 0, 0, 0, gap, 0}));
  t.SelStart(2), t.SelLength(1), t.SelText("");
  EXPECT_EQ(t.Marks(), (std::vector<uint16_t>{0, both, 0, 0, 0, gap, 0}));
  EXPECT_EQ(t.TakeWrittenFrom(), 2);  // the first of the two places written
  t.Text("new");
  EXPECT_EQ(t.Marks(), (std::vector<uint16_t>(3, 0)));
  EXPECT_EQ(t.TakeWrittenFrom(), 0);
}

TEST_F(Controls, TypedKeysTakeTheInsertionColour) {
  frmText f;
  f.TxEditor.KeyPress = [&](int16_t& k) { f.TxEditor.SelColor(k == 'x' ? 255 : 0); };
  script.Do([&] { f.TxEditor.SetFocus(); }).Type("axb").Do([&] { f.Unload(); });
  std::vector<OLE_COLOR> colours;
  f.TxEditor.Change = [&] { colours = f.TxEditor.Colors(); };
  f.Show(vbModal);
  EXPECT_EQ(colours, (std::vector<OLE_COLOR>{0, 255, 0}));
}

class Files : public FormsTest {
 protected:
  testsupport::TempDir dir;
};

TEST_F(Files, PictureLoadingReadsTheFileEachTimeAndKeepsTheOldPictureOnError) {
  class frmPic : public Form {
   public:
    frmPic() : Form("frmPic") {}
    Image imgKey{this, "imgKey"};
  } f;
  testsupport::WriteText(dir / "t01a.gif", "GIF89a-one");
  f.imgKey.ImagePicture(LoadPicture(dir / "t01a.gif"));
  EXPECT_EQ(f.imgKey.ImagePicture().Path(), dir / "t01a.gif");
  EXPECT_EQ(f.imgKey.ImagePicture().Bytes(), "GIF89a-one");
  testsupport::WriteText(dir / "t01a.gif", "GIF89a-two!");
  f.imgKey.ImagePicture(LoadPicture(dir / "t01a.gif"));
  EXPECT_EQ(f.imgKey.ImagePicture().Size(), 11u);
  EXPECT_EQ(Trap([&] { f.imgKey.ImagePicture(LoadPicture(dir / "missing.gif")); }), kErrFileNotFound);
  EXPECT_EQ(Trap([&] { f.imgKey.ImagePicture(LoadPicture(dir / "Gra/Ta/t01a.gif")); }), kErrFileNotFound);
  EXPECT_EQ(f.imgKey.ImagePicture().Bytes(), "GIF89a-two!");
  // Names as the screens write them: backslashes, another letter case.
  EXPECT_EQ(LoadPicture(dir.path() + "\\T01A.GIF").Size(), 11u);
  EXPECT_TRUE(LoadPicture("").Empty());
}

// Loads path until a load reads no file: the picture is kept once its file
// has stood long enough that any change would leave other times on it.
void LoadUntilKept(const std::string& path) {
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    const size_t before = PictureFilesRead();
    LoadPicture(path);
    return PictureFilesRead() == before;
  })) << path << " is read again at every load";
}

// A screen loads the same pictures at every key: a file unchanged since it
// was read is not read again, and whatever happens to it on disk meanwhile
// is what the next load gives, as if it were read each time.
TEST_F(Files, PictureLoadingReadsAFileAgainWhenItChangedOnDisk) {
  std::vector<std::pair<std::string, std::string>> told;
  platform::ForgetToldDataFaults();
  platform::SetDataFaultTeller(
      [&](const std::string& path, const std::string& what) { told.emplace_back(path, what); });
  const std::string one = testsupport::TinyPicture("one"), two = testsupport::TinyPicture("two");
  ASSERT_EQ(one.size(), two.size());
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
    std::string bytes;  // what the next load gives
    int error;          // or the error it raises
    const char* toldWhat;  // and the fault told of the file, if any
  };
  const std::vector<Case> cases = {
      {"unchanged", [](const std::string&) {}, one, 0, nullptr},
      {"rewritten in place", [&](const std::string& p) { testsupport::WriteText(p, two); }, two, 0, nullptr},
      {"replaced by another file",
       [&](const std::string& p) {
         testsupport::WriteText(p + ".new", two);
         std::filesystem::rename(p + ".new", p);
       },
       two, 0, nullptr},
      {"removed", [](const std::string& p) { std::filesystem::remove(p); }, "", kErrFileNotFound, nullptr},
      {"made a folder",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       "", 0, "not a file"},
      {"emptied", [](const std::string& p) { testsupport::WriteText(p, ""); }, "", 0, "empty"},
      {"cut short", [&](const std::string& p) { testsupport::WriteText(p, one.substr(0, 20)); }, one.substr(0, 20), 0,
       "cut short"},
      {"made unreadable",
       [](const std::string& p) { std::filesystem::permissions(p, std::filesystem::perms::none); },
       geteuid() == 0 ? one : "", 0, geteuid() == 0 ? nullptr : "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".gif");
    testsupport::WriteText(path, one);
    LoadUntilKept(path);
    c.change(path);
    const size_t before = PictureFilesRead();
    Picture p;
    EXPECT_EQ(Trap([&] { p = LoadPicture(path); }), c.error);
    Err().Clear();
    if (c.error) continue;
    EXPECT_EQ(p.Path(), path);
    EXPECT_EQ(p.Bytes(), c.bytes);
    // Read once more exactly where the file changed; the fault told once.
    EXPECT_EQ(PictureFilesRead() - before, std::string(c.name) == "unchanged" ? 0u : 1u);
    LoadPicture(path);
    size_t toldOfIt = 0;
    for (const auto& [file, what] : told) {
      if (file != path) continue;
      ++toldOfIt;
      EXPECT_NE(what.find(c.toldWhat ? c.toldWhat : "?"), std::string::npos) << what;
    }
    EXPECT_EQ(toldOfIt, c.toldWhat ? 1u : 0u);
  }
  // A kept damaged picture is still told: again once, after the told files
  // are forgotten (a new run of the same process).
  const std::string cut = dir / "cut short.gif";
  LoadUntilKept(cut);
  platform::ForgetToldDataFaults();
  told.clear();
  const size_t before = PictureFilesRead();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LoadPicture(cut).Bytes(), one.substr(0, 20));
  EXPECT_EQ(PictureFilesRead(), before);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].second.find("cut short"), std::string::npos);
  // The same file by another name gives that name, without a read.
  std::filesystem::create_symlink(dir / "unchanged.gif", dir / "linked.gif");
  EXPECT_EQ(LoadPicture(dir / "linked.gif").Path(), dir / "linked.gif");
  EXPECT_EQ(LoadPicture(dir / "linked.gif").Bytes(), one);
  EXPECT_EQ(PictureFilesRead(), before);
  platform::SetDataFaultTeller(nullptr);
  platform::ForgetToldDataFaults();
}

// A file rewritten at once after a load, with contents of the same size, is
// read anew: the change may fall within the same tick of the file system's
// clock as the read, leaving the same times.
TEST_F(Files, PictureRewrittenRightAfterALoadIsReadAnew) {
  const std::string path = dir / "fast.gif";
  for (int i = 0; i < 50; ++i) {
    const std::string was = testsupport::TinyPicture("was " + std::to_string(i));
    const std::string now = testsupport::TinyPicture("now " + std::to_string(i));
    testsupport::WriteText(path, was);
    ASSERT_EQ(LoadPicture(path).Bytes(), was);
    testsupport::WriteText(path, now);
    ASSERT_EQ(LoadPicture(path).Bytes(), now) << "round " << i;
  }
}

TEST_F(Files, FileListBox) {
  class frmUsers : public Form {
   public:
    frmUsers() : Form("frmUsers") { File1.Click = [this] { picked.push_back(File1.FileName()); }; }
    FileListBox File1{this, "File1"};
    std::vector<std::string> picked;
  } f;
  std::filesystem::create_directories(dir / "User/Hindi/sub");
  for (const char* name : {"ravi", "Amit", "notes.txt", "bela"}) testsupport::WriteText(dir / "User/Hindi/" + name, "x");
  f.File1.Pattern("*.");
  f.File1.Path(dir / "User/Hindi");
  ASSERT_EQ(f.File1.ListCount(), 3);
  EXPECT_EQ(f.File1.List(0), "Amit");
  EXPECT_EQ(f.File1.List(2), "ravi");
  EXPECT_EQ(f.File1.ListIndex(), -1);
  f.File1.ListIndex(1);
  EXPECT_EQ(f.picked, (std::vector<std::string>{"bela"}));
  EXPECT_EQ(Trap([&] { f.File1.ListIndex(3); }), kErrInvalidPropertyValue);
  EXPECT_EQ(Trap([&] { f.File1.Path(dir / "User/English"); }), kErrPathNotFound);
  EXPECT_EQ(f.File1.Path(), dir / "User/Hindi");
  f.File1.Pattern("*.txt;r*");
  EXPECT_EQ(f.File1.ListCount(), 2);
}

// A scroll bar with the focus answers its keys by itself: Up and Left step
// toward Min by SmallChange, Down and Right toward Max, Page Up and Page Down
// by LargeChange as a click on the track does, Home and End go to the ends;
// no step passes an end. Both ways round: Min below Max, and above it (the
// test-time bar, 30 at the top).
TEST_F(Controls, ScrollBarTakesItsOwnKeysAndTrackClicks) {
  class frmBar : public Form {
   public:
    frmBar() : Form("frmBar") {}
    VScrollBar bar{this, "bar"};
    TextBox other{this, "other"};
  } f;
  struct Case {
    int min, max, from;
    int16_t key;
    int want;
  };
  const Case cases[] = {
      {0, 100, 50, 38, 48},  {0, 100, 50, 37, 48},   {0, 100, 50, 40, 52},  {0, 100, 50, 39, 52},
      {0, 100, 50, 33, 40},  {0, 100, 50, 34, 60},   {0, 100, 50, 36, 0},   {0, 100, 50, 35, 100},
      {0, 100, 1, 38, 0},    {0, 100, 95, 34, 100},  {30, 0, 5, 38, 7},     {30, 0, 5, 40, 3},
      {30, 0, 5, 33, 15},    {30, 0, 5, 34, 0},      {30, 0, 5, 36, 30},    {30, 0, 5, 35, 0},
      {30, 0, 29, 33, 30},   {0, 100, 50, 65, 50},
  };
  std::vector<std::string> wrong;
  f.Load();
  f.bar.SmallChange(2);
  f.bar.LargeChange(10);
  for (const Case& c : cases) {
    script.Do([&] {
      f.bar.Min(c.min);
      f.bar.Max(c.max);
      f.bar.Value(c.from);
      f.bar.SetFocus();
    });
    script.Key(c.key).Do([&] {
      if (f.bar.Value() != c.want)
        wrong.push_back(std::to_string(c.min) + ".." + std::to_string(c.max) + " from " + std::to_string(c.from) +
                        " key " + std::to_string(c.key) + ": " + std::to_string(f.bar.Value()));
    });
  }
  // The keys are the bar's alone: with the focus elsewhere it stays.
  int before = 0;
  script.Do([&] {
    before = f.bar.Value();
    f.other.SetFocus();
  });
  script.Key(40).Key(34).Do([&] {
    if (f.bar.Value() != before) wrong.push_back("moved without the focus");
  });
  script.Do([&] {
    f.bar.Min(0);
    f.bar.Max(100);
    f.bar.Value(50);
    f.bar.ClickUpTrack();
    f.bar.ClickUpTrack();
    if (f.bar.Value() != 30) wrong.push_back("two clicks above the thumb: " + std::to_string(f.bar.Value()));
    f.bar.ClickDownTrack();
    if (f.bar.Value() != 40) wrong.push_back("a click below the thumb: " + std::to_string(f.bar.Value()));
    f.Unload();
  });
  f.Show(vbModal);
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A real mouse's click reaches the control as its press and release first
// (MouseDown, MouseUp, at the moments they happen) and then as the click
// alone: the control hears each once, in order.
TEST_F(Controls, AClickWhosePressAndReleaseWentAheadRaisesOnlyTheClick) {
  class frmClick : public Form {
   public:
    frmClick() : Form("frmClick") {
      cmdOk.MouseDown = [this](int16_t, int16_t, float, float) { heard.push_back("down"); };
      cmdOk.MouseUp = [this](int16_t, int16_t, float, float) { heard.push_back("up"); };
      cmdOk.Click = [this] { heard.push_back("click"); };
      cmdOk.DblClick = [this] { heard.push_back("double"); };
    }
    PictureButton cmdOk{this, "cmdOk"};
    std::vector<std::string> heard;
  } f;
  // The events as the window hands them over.
  struct Events : InputSource {
    std::deque<InputEvent> q;
    InputEvent* Peek() override { return q.empty() ? nullptr : &q.front(); }
    void Pop() override { q.pop_front(); }
  } events;
  auto mouse = [&](InputEvent::Kind kind, bool pressSent) {
    InputEvent e;
    e.kind = kind;
    e.target = &f.cmdOk;
    e.pressSent = pressSent;
    events.q.push_back(e);
  };
  using K = InputEvent::Kind;
  for (K kind : {K::Click, K::DblClick}) {
    mouse(K::MouseDown, false);
    mouse(K::MouseUp, false);
    mouse(kind, true);
  }
  // A click from a script (no press of its own went ahead) is all three.
  mouse(K::Click, false);
  InputEvent end;
  end.kind = K::Action;
  end.action = [&] { f.Unload(); };
  events.q.push_back(end);
  App().SetInput(&events);
  f.Show(vbModal);
  EXPECT_EQ(f.heard, (std::vector<std::string>{"down", "up", "click", "down", "up", "click", "double", "down", "up",
                                               "click"}));
}

TEST_F(Controls, ScrollBarProgressBarGridChartListBar) {
  class frmMisc : public Form {
   public:
    frmMisc() : Form("frmMisc") { scrollTimer.Change = [this] { values.push_back(scrollTimer.Value()); }; }
    VScrollBar scrollTimer{this, "scrollTimer"};
    ProgressBar SSPnlComp{this, "SSPnlComp"};
    Grid fbkey{this, "fbkey"};
    Chart chtReport{this, "chtReport"};
    ListBar lbrMenu{this, "lbrMenu"};
    std::vector<int> values;

   protected:
    void Design() override {
      scrollTimer.Min(30);
      scrollTimer.Max(0);
      scrollTimer.Value(30);
    }
  } f;
  f.scrollTimer.ClickUpArrow();  // Min above Max: up raises, within 0..30
  f.scrollTimer.ClickDownArrow();
  f.scrollTimer.ClickDownArrow();
  EXPECT_EQ(f.values, (std::vector<int>{29, 28}));
  EXPECT_EQ(Trap([&] { f.scrollTimer.Value(31); }), kErrInvalidPropertyValue);

  float v = 0;
  for (int i = 0; i < 3; ++i) {
    v = static_cast<float>(static_cast<double>(f.SSPnlComp.Value()) + 0.95);
    f.SSPnlComp.Value(v);
  }
  EXPECT_EQ(f.SSPnlComp.Value(), v);
  EXPECT_EQ(Trap([&] { f.SSPnlComp.Value(100.5f); }), kErrInvalidPropertyValue);

  f.fbkey.SetSelection(2, 3, 2, 4);
  f.fbkey.SetFill(Rgb(0, 0, 0));
  f.fbkey.SetFont("HINTARV0", 14, true, 255);
  f.fbkey.TextRC(2, 4, "k");
  EXPECT_TRUE(f.fbkey.At(2, 3).solid);
  EXPECT_FALSE(f.fbkey.At(2, 5).solid);
  EXPECT_EQ(f.fbkey.At(2, 4).fontName, "HINTARV0");
  EXPECT_EQ(f.fbkey.TextRC(2, 4), "k");
  EXPECT_EQ(Trap([&] { f.fbkey.TextRC(13, 1); }), kErrInvalidPropertyValue);

  f.chtReport.BarValue(1, 42.5);
  f.chtReport.BarLabel(2, "Accuracy");
  EXPECT_EQ(f.chtReport.BarValue(1), 42.5);
  EXPECT_EQ(Trap([&] { f.chtReport.BarValue(3); }), kErrInvalidPropertyValue);

  int g = f.lbrMenu.AddGroup("layout", "Layout");
  f.lbrMenu.AddItem(g, "inscript", "Inscript");
  f.lbrMenu.ItemAt(g, 0).marked = true;
  std::vector<int> clicked;
  f.lbrMenu.ItemClick = [&](int gi, int ii) { clicked = {gi, ii}; };
  f.lbrMenu.ClickItem(0, 0);
  EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
  EXPECT_EQ(Trap([&] { f.lbrMenu.ClickItem(0, 1); }), kErrInvalidPropertyValue);
}

TEST_F(Controls, PanelCaptionKeepsEveryByte) {
  class frmKeyPrac : public Form {
   public:
    frmKeyPrac() : Form("frmKeyPrac") {}
    ControlArray<Panel3D> cmdButton{this, "cmdButton", 5};
  } f;
  const std::string caption("\x41\x58\x54\x74\x66\x20\x4C\xD9\x00\x7F", 10);
  f.cmdButton(4).Caption(caption);
  EXPECT_EQ(f.cmdButton(4).Caption(), caption);
}

}  // namespace
}  // namespace formstest
