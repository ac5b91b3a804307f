// The editor view on the staged suite: start, typing, the character rules,
// the persisted text, the events, painting before the start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bytes.h"
#include "devanagari.h"
#include "editor_fixture.h"
#include "lsan_suppressions.h"
#include "platform/keyboard.h"

namespace sorventtest {
namespace {

namespace fs = std::filesystem;
using testsupport::ToIscii;

const std::string kStart = "\xEF\x40";   // every ACII document starts in the default language
const std::string kHindi = "\xEF\x42";   // Hindi from here on

void Inscript(RecordingEditor& e) { Put(e, &CHalvILEditBase::put_ILKeyboard, "Inscript"); }
void English(RecordingEditor& e) { e.put_DefLanguage(0); }

TEST_F(EditorTest, TypedKeysReadBackAsAcii) {
  RecordingEditor& e = NewEditor(Inscript);
  ASSERT_TRUE(e.IsInitialised());
  long ok = 0;
  e.get_IsOK(&ok);
  EXPECT_EQ(ok, 1);
  // Inscript k, j, l: ka, ra, ta; Backspace takes the last byte back.
  Type(e, "kjl\b");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), kStart + kHindi + ToIscii("कर"));
  // Enter ends the paragraph: ACII paragraphs end with CR LF.
  Type(e, "\rk");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("कर") + "\r\n" + ToIscii("क"));
}

TEST_F(EditorTest, DefLanguageZeroStartsTypingInEnglish) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Inscript(x);
    English(x);
  });
  Type(e, "kj");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), kStart + "\xEF\x41" + "kj");  // English, announced
  long language = 0;
  e.get_ILanguage(&language);
  EXPECT_EQ(language, 1);  // the control's language stays Hindi
}

// A language that is not installed gives way to the first installed one;
// typing then starts in that one.
TEST_F(EditorTest, AnUninstalledLanguageFallsBackToAnInstalledOne) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Inscript(x);
    x.put_ILanguage(5);  // Telugu has no data here
  });
  ASSERT_TRUE(e.IsInitialised());
  long language = 0;
  e.get_ILanguage(&language);
  EXPECT_EQ(language, 1);
  Type(e, "k");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("क"));
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

struct CharCase {
  const char* name;
  long numeric, maxLength;
  std::string keys, text;
  size_t beeps;
};

TEST_F(EditorTest, NumericAndMaximumLengthRules) {
  const CharCase cases[] = {
      // Only digits are typed; a letter beeps and is dropped, Backspace and
      // Enter are keys and never beep.
      {"numeric", 1, 0, "12a3\b\r4", "12\r\n4", 1},
      // The length counts the final paragraph end: three characters fit.
      {"maximum", 0, 3, "abcdef", "abc", 0},
      {"both", 1, 2, "x9x87", "98", 2},
      {"unlimited", 0, 0, "abcdef", "abcdef", 0},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ClearMessageBoxes();
    RecordingEditor& e = NewEditor([&](RecordingEditor& x) {
      English(x);
      x.put_Numeric(c.numeric);
      x.put_MaxLength(c.maxLength);
    });
    Type(e, c.keys);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), c.text);
    EXPECT_EQ(platform::BeepsSounded().size(), c.beeps);
    for (UINT beep : platform::BeepsSounded()) EXPECT_EQ(beep, MB_ICONERROR);
    DestroyWindow(e.Window());
  }
}

// A repeated key is cut to the room left; at the limit one more still goes in.
TEST_F(EditorTest, ARepeatCountIsCutToTheRoomLeft) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    English(x);
    x.put_MaxLength(4);
  });
  SetFocus(e.Window());
  SendMessageA(e.Window(), WM_CHAR, 'a', 5);  // room for 3 of 5: length 1 of 4
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "aaa");
  SendMessageA(e.Window(), WM_CHAR, 'b', 5);  // at the limit: one more
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "aaab");
  SendMessageA(e.Window(), WM_CHAR, 'c', 1);  // beyond it: dropped
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "aaab");
}

TEST_F(EditorTest, TheTextPersistsInTheTemporaryFolder) {
  auto persisting = [](RecordingEditor& x) {
    Inscript(x);
    Put(x, &CHalvILEditBase::put_PersistFilename, "note.aci");
  };
  RecordingEditor& first = NewEditor(persisting);
  Type(first, "kj");
  const std::string text = Get(first, &CHalvILEditBase::get_Text);
  DestroyWindow(first.Window());
  EXPECT_EQ(testsupport::ReadText(TempFile("note.aci")), text);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 1);

  // A new editor reads it back, as ACII even when it takes its text as HTML.
  RecordingEditor& second = NewEditor([&](RecordingEditor& x) {
    persisting(x);
    x.put_HTMLText(1);
  });
  EXPECT_EQ(Get(second, &CHalvILEditBase::get_Text), text);
  Type(second, "l");  // the caret stands at the start of the text that went in
  DestroyWindow(second.Window());
  EXPECT_EQ(testsupport::ReadText(TempFile("note.aci")), kStart + kHindi + ToIscii("तकर"));
}

TEST_F(EditorTest, AStaticEditorNeitherLoadsNorWritesThePersistedText) {
  testsupport::WriteText(TempFile("note.aci"), kStart + "old");
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Put(x, &CHalvILEditBase::put_PersistFilename, "note.aci");
    x.put_Static(1);
  });
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "");
  // Its host may still set and clear the text; keys do nothing.
  Put(e, &CHalvILEditBase::put_Text, kStart + "host");
  Type(e, "typed");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "host");
  e.ClearText();
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "");
  DestroyWindow(e.Window());
  EXPECT_EQ(testsupport::ReadText(TempFile("note.aci")), kStart + "old");
}

// Rule: the persisted text is read whole, through a zero byte a damaged file
// holds (a zero byte is no text: the reader drops it, as the format's other
// control bytes, and reads on), and the next save writes every character
// read. The same bytes as the Text property (set before the window is made,
// as a saved control's properties are, or by a host after) are taken whole
// too. A damaged file of the kind, and zero bytes at the start, the
// end, in a row and between an escape's two bytes' neighbours.
TEST_F(EditorTest, APersistedTextIsReadWholeThroughAZeroByte) {
  const struct {
    std::string file, text;  // the file, and the characters it holds
  } cases[] = {
      {kStart + "\xEF\x41" + std::string("abc\0def", 7), "abcdef"},
      {std::string("\0", 1) + kStart + "\xEF\x41xy", "xy"},
      {kStart + "\xEF\x41xy" + std::string("\0\0", 2), "xy"},
      {kStart + kHindi + ToIscii("कम") + std::string("\0\0\0", 3) + ToIscii("ल") + "\r\n\xEF\x41z", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::Hex(c.file));
    testsupport::WriteText(TempFile("note.aci"), c.file);
    RecordingEditor& e = NewEditor([](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_PersistFilename, "note.aci"); });
    std::string without = c.file;
    without.erase(std::remove(without.begin(), without.end(), '\0'), without.end());
    RecordingEditor& reference = NewEditor();
    Put(reference, &CHalvILEditBase::put_Text, without);
    const std::string text = Get(e, &CHalvILEditBase::get_Text);
    EXPECT_EQ(testsupport::Hex(text), testsupport::Hex(Get(reference, &CHalvILEditBase::get_Text)));
    if (!c.text.empty()) {
      EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), c.text);
    }
    EXPECT_TRUE(e.events.empty());  // nothing to tell
    DestroyWindow(e.Window());
    EXPECT_EQ(testsupport::Hex(testsupport::ReadText(TempFile("note.aci"))), testsupport::Hex(text));

    RecordingEditor& early = NewEditor([&](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_Text, c.file); });
    EXPECT_EQ(testsupport::Hex(Get(early, &CHalvILEditBase::get_Text)), testsupport::Hex(text)) << "Text put before";
    Put(reference, &CHalvILEditBase::put_Text, c.file);
    EXPECT_EQ(testsupport::Hex(Get(reference, &CHalvILEditBase::get_Text)), testsupport::Hex(text)) << "Text put";
  }
}

// Rule: a persisted text that is there but cannot be read whole (a pipe, a
// file beyond any text's size) is told, with its name and what is wrong,
// and kept as it is: the editor's text is not saved over it.
TEST_F(EditorTest, APersistedTextThatCannotBeReadIsToldAndKept) {
  const std::string fifo = TempFile("pipe.aci"), huge = TempFile("huge.aci");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream(huge, std::ios::binary) << kStart << "start";
  }
  fs::resize_file(huge, (size_t{64} << 20) + 1);  // sparse: nothing written
  for (const char* name : {"pipe.aci", "huge.aci"}) {
    SCOPED_TRACE(name);
    const auto before = platform::MessageBoxesShown().size();
    RecordingEditor& e = NewEditor([&](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_PersistFilename, name); });
    const auto boxes = platform::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_NE(boxes.back().text.find(name), std::string::npos) << boxes.back().text;
    EXPECT_NE(boxes.back().text.find(name[0] == 'p' ? "not a file" : "too large"), std::string::npos)
        << boxes.back().text;
    EXPECT_EQ(e.events, std::vector<std::string>{"OnError"});
    Type(e, "typed");
    DestroyWindow(e.Window());
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(fs::file_size(huge), (size_t{64} << 20) + 1);
  std::ifstream in(huge, std::ios::binary);
  std::string head(kStart.size() + 5, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, kStart + "start");
}

// The persisted file is named by a plain file name in the temporary folder;
// a name that reaches elsewhere is refused.
TEST_F(EditorTest, ThePersistedFileNameIsAPlainFileName) {
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(Put(e, &CHalvILEditBase::put_PersistFilename, "keep.aci"), S_OK);
  for (const char* name : {"../escape.aci", "/etc/passwd", "sub/x.aci", "sub\\x.aci", "C:x.aci", "..", "."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Put(e, &CHalvILEditBase::put_PersistFilename, name), S_FALSE);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_PersistFilename), "keep.aci");
  }
  EXPECT_EQ(Put(e, &CHalvILEditBase::put_PersistFilename, ""), S_OK);  // ignored
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PersistFilename), "keep.aci");
}

// A save that cannot take the file's place leaves what is there and no
// temporary file behind.
TEST_F(EditorTest, AFailedSaveLeavesWhatWasThere) {
  fs::create_directory(TempFile("note.aci"));
  testsupport::WriteText(TempFile("note.aci") + "/inside", "kept");
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_PersistFilename, "note.aci"); });
  Type(e, "abc");
  DestroyWindow(e.Window());
  EXPECT_EQ(testsupport::ReadText(TempFile("note.aci") + "/inside"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 1);
}

// Rule: keys that type no character insert nothing, in English and in
// Hindi: Escape (with Shift too) and every Ctrl+letter that is no command of
// the editor, sent through the loop the way a host sends them (its own keys
// offered to the editor first).
TEST_F(EditorTest, KeysThatTypeNoCharacterInsertNothing) {
  auto pump = [](RecordingEditor& e) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (e.PreTranslateKey(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  };
  auto press = [&](RecordingEditor& e, std::initializer_list<int> held, int key) {
    for (int k : held) platform::wnd::InputKey(k, true);
    platform::wnd::InputKey(key, true);
    platform::wnd::InputKey(key, false);
    for (int k : held) platform::wnd::InputKey(k, false);
    pump(e);
  };
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Hindi");
    RecordingEditor& e = NewEditor(Inscript);
    SetFocus(e.Window());
    pump(e);
    if (english) SendMessageA(e.Window(), WM_COMMAND, CHalvOcxView::kCmdEnglish, 0);
    press(e, {}, 'K');
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
      if (std::string("IEXCVA").find(static_cast<char>(letter)) != std::string::npos) continue;  // commands
      press(e, {VK_CONTROL}, letter);
    }
    press(e, {}, VK_ESCAPE);
    press(e, {VK_SHIFT}, VK_ESCAPE);
    press(e, {}, 'J');
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), english ? "kj" : ToIscii("कर"));
  }
}

TEST_F(EditorTest, KeysAndClicksRaiseTheirEvents) {
  RecordingEditor& e = NewEditor(Inscript);
  SetFocus(e.Window());
  platform::wnd::PumpMessages();
  EXPECT_EQ(e.events, std::vector<std::string>{"ReceivedFocus"});
  e.events.clear();
  // Enter: OnEnter and OnChar from the key, OnChar from its character.
  Type(e, "\r");
  EXPECT_EQ(e.events, (std::vector<std::string>{"OnEnter", "OnChar", "OnChar"}));
  e.events.clear();
  Type(e, "k");
  EXPECT_EQ(e.events, std::vector<std::string>{"OnChar"});
  e.events.clear();
  // The English command changes the language at the caret.
  SendMessageA(e.Window(), WM_COMMAND, CHalvOcxView::kCmdEnglish, 0);
  EXPECT_EQ(e.events, std::vector<std::string>{"LanguageChanged"});
  Type(e, "k");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "\r\n" + ToIscii("क") + "k");
  e.events.clear();
  platform::wnd::Click(e.Window(), 30, 12);
  platform::wnd::PumpMessages();
  EXPECT_EQ(e.events.front(), "OnClick 30,12");
  e.events.clear();
  SetFocus(frame_);
  platform::wnd::PumpMessages();
  EXPECT_EQ(e.events, std::vector<std::string>{"OnLostFocus"});
}

TEST_F(EditorTest, AnEditorWindowIsRecognised) {
  RecordingEditor& e = NewEditor();
  const UINT identify = RegisterWindowMessageA("WM_ISILHALVIK");
  EXPECT_EQ(SendMessageA(e.Window(), identify, 0, 0), static_cast<LRESULT>(identify));
  EXPECT_EQ(GetWindowLongA(e.Window(), GWL_USERDATA), 11022001);
  EXPECT_EQ(SendMessageA(e.Window(), WM_GETDLGCODE, 0, 0), 0x85);
}

// A machine whose installation ini pair names a folder without vok.
class WithoutVok : public EditorTest {
 protected:
  void SetUp() override {
    root_ = std::make_unique<testsupport::TempDir>();
    fs::create_directories(root_->path() + "/windows");
    fs::create_directories(root_->path() + "/novok");
    testsupport::WriteText(root_->path() + "/windows/tarvoreg.ini",
                           "[VOK]\nvok.dll=" + root_->path() + "/novok/\n");
    const char* old = getenv("TARVO_ROOT");
    oldRoot_ = old ? old : "";
    setenv("TARVO_ROOT", root_->path().c_str(), 1);
    EditorTest::SetUp();
  }
  void TearDown() override {
    EditorTest::TearDown();
    setenv("TARVO_ROOT", oldRoot_.c_str(), 1);
  }
  std::unique_ptr<testsupport::TempDir> root_;
  std::string oldRoot_;
};

TEST_F(WithoutVok, TheWindowPaintsNotInitialisedAndKeepsItsProperties) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_Text, "cached"); });
  ASSERT_NE(e.Window(), nullptr);
  EXPECT_FALSE(e.IsInitialised());
  long ok = 1;
  e.get_IsOK(&ok);
  EXPECT_EQ(ok, 0);
  Type(e, "typed");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), "cached");
  const UINT identify = RegisterWindowMessageA("WM_ISILHALVIK");
  EXPECT_EQ(SendMessageA(e.Window(), identify, 0, 0), static_cast<LRESULT>(identify));

  // The words drawn top left on white in the window's font, inside the frame.
  UpdateWindow(e.Window());
  const platform::Pixels shown = platform::wnd::Snapshot(e.Window());
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, shown.width, shown.height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, shown.width, shown.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawTextA(dc, "Not Initialised", -1, &all, DT_LEFT | DT_TOP);
  SelectObject(dc, old);
  const platform::Pixels expected = platform::BitmapPixels(bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  int dark = 0;
  for (int y = 2; y < 16; ++y)
    for (int x = 2; x < 120; ++x) {
      ASSERT_EQ(shown.At(x, y), expected.At(x, y)) << x << "," << y;
      dark += (shown.At(x, y) & 0xFF) < 0x80;
    }
  EXPECT_GT(dark, 40);  // the words are there
}

}  // namespace
}  // namespace sorventtest
