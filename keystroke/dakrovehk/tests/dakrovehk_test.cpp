// Dakrovehk in a test process with platform windows: the library loaded by
// name from the staged suite, Dakrove bound through the installation ini pair
// of a temporary machine root, and keys and clicks given the way the user gives
// them, so they reach the hooks through the message queue.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dakrove_support.h"
#include "devanagari.h"
#include "font_code.h"
#include "keystroke/dakrovehk_api.h"
#include "lsan_suppressions.h"  // the edit controls measure text through fontconfig
#include "pipe_channel.h"
#include "section_peer.h"
#include "platform/forms/forms.h"
#include "platform/hooks.h"
#include "platform/module.h"
#include "platform/stdctl.h"
#include "platform/wnd.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using dakrovetest::FontCode;
using dakrovetest::kSuite;
using testsupport::Channel;
using testsupport::ReadText;
using testsupport::ToIscii;
using testsupport::WriteText;

// The glyph codes of Hindi text written in Unicode.
std::string Glyphs(const std::string& utf8) { return FontCode(ToIscii(utf8)); }

// All thirteen exports, bound by name.
struct HookApi {
  HMODULE module = nullptr;
  UStartProc UStart = nullptr;
  UStopProc UStop = nullptr;
  ActivateProc Activate = nullptr;
  DeactivateProc Deactivate = nullptr;
  HookSetLanguageProc SetLanguage = nullptr;
  HookSetKeyboardTypeProc SetKeyboardType = nullptr;
  HookGetAllLanguagesProc GetAllLanguages = nullptr;
  HookGetKeyboardsProc GetKeyboards = nullptr;
  IsActiveProc IsActive = nullptr;
  HookSetFontProc SetFont = nullptr;
  SetToggleKeyProc SetToggleKey = nullptr;
  StartGlobalProc StartGlobal = nullptr;
  StopGlobalProc StopGlobal = nullptr;

  bool Load(const std::string& path = kSuite + "dakrovehk.dll") {
    module = LoadLibraryA(path.c_str());
    if (!module) return false;
    using platform::GetProc;
    UStart = GetProc<UStartProc>(module, "UStart");
    UStop = GetProc<UStopProc>(module, "UStop");
    Activate = GetProc<ActivateProc>(module, "Activate");
    Deactivate = GetProc<DeactivateProc>(module, "Deactivate");
    SetLanguage = GetProc<HookSetLanguageProc>(module, "SetLanguage");
    SetKeyboardType = GetProc<HookSetKeyboardTypeProc>(module, "SetKeyboardType");
    GetAllLanguages = GetProc<HookGetAllLanguagesProc>(module, "GetAllLanguages");
    GetKeyboards = GetProc<HookGetKeyboardsProc>(module, "GetKeyboards");
    IsActive = GetProc<IsActiveProc>(module, "IsActive");
    SetFont = GetProc<HookSetFontProc>(module, "SetFont");
    SetToggleKey = GetProc<SetToggleKeyProc>(module, "SetToggleKey");
    StartGlobal = GetProc<StartGlobalProc>(module, "StartGlobal");
    StopGlobal = GetProc<StopGlobalProc>(module, "StopGlobal");
    return UStart && UStop && Activate && Deactivate && SetLanguage && SetKeyboardType && GetAllLanguages &&
           GetKeyboards && IsActive && SetFont && SetToggleKey && StartGlobal && StopGlobal;
  }
  void Unload() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
};

// What a window was given, in order: key-downs, characters and new texts. A
// message sent while the key that caused it was being taken is marked "sent".
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool sent;
  bool operator==(const Seen&) const = default;
};
std::map<HWND, std::vector<Seen>> g_seen;
std::map<HWND, WNDPROC> g_original;
bool g_takingKey = false;

LRESULT Recording(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_SETTEXT) g_seen[h].push_back({m, w, l, g_takingKey});
  auto it = g_original.find(h);
  return it != g_original.end() ? CallWindowProcA(it->second, h, m, w, l) : DefWindowProcA(h, m, w, l);
}

std::string LogText(const std::string& folder) {
  std::string all;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.rfind("dhk", 0) == 0 && name != "dhkLog.ini") all += ReadText(e.path().string());
  }
  return all;
}

// A machine root whose ini pair points at the staged suite, with the dhk log
// switched on, and a frame window for the test's windows.
class HookRoot : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(fs::exists(kSuite + "dakrovehk.so"));
    dakrovetest::WriteIniPair(Root());
    WriteText(Root() + "/logs/dhkLog.ini", "[LOGGING]\r\nbLog=1\r\n");
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script_);
    g_seen.clear();
    g_original.clear();
    hooksBefore_ = platform::HookCount();
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Recording;
      // The frame, and classes of other programs' windows, which only record.
      for (const char* name : {"HookTestFrame", "EXCEL7", "paneClassDC", "Internet Explorer_Server",
                               "FennoxReportWindow", "RichTextWndClass", "TextPad", "SysTreeView32", "ToolbarWindow32",
                               "Afx:400000:b:10008:10:0", "ui21_drawn", "UI25DRAWN_W32"}) {
        wc.lpszClassName = name;
        ASSERT_TRUE(RegisterClassA(&wc)) << name;
      }
      registered = true;
    }
    frame_ = CreateWindowExA(0, "HookTestFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    api_.Unload();
    platform::LimitHooks(-1);
    platform::wnd::Reset();
    platform::forms::App().Reset();
    // Nothing stays behind: no hook, no Dakrove, no hook library.
    EXPECT_EQ(platform::HookCount(), hooksBefore_);
    EXPECT_EQ(GetModuleHandleA((kSuite + "dakrove.so").c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA((kSuite + "dakrovehk.so").c_str()), nullptr);
    TempRoot::TearDown();
  }

  // A child of the frame, of a class of the platform or of the test, with the
  // focus, clicked into as a user would before typing there; what it is given
  // is recorded.
  HWND Child(const char* className, const char* text = "", HWND parent = nullptr) {
    HWND h = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, 10, 10, 300, 24, parent ? parent : frame_,
                             nullptr, nullptr, nullptr);
    EXPECT_NE(h, nullptr) << className;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, GWLP_WNDPROC));
    if (old != Recording) {
      g_original[h] = old;
      SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recording));
    }
    SetFocus(h);
    platform::wnd::Click(h, 5, 5);
    platform::wnd::PumpMessages();
    g_seen[h].clear();
    return h;
  }

  static void Type(const std::string& keys) {
    platform::wnd::TypeKeys(keys);
    platform::wnd::PumpMessages();
  }
  static void Press(int vk) {
    platform::wnd::InputKey(vk, true);
    platform::wnd::InputKey(vk, false);
    platform::wnd::PumpMessages();
  }
  static std::string Text(HWND h) {
    char text[256] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
  }
  std::string Log() const { return LogText(Root() + "/logs"); }

  HookApi api_;
  HWND frame_ = nullptr;
  int hooksBefore_ = 0;
  platform::forms::Script script_;
};

// Hooks set for this thread and conversion on.
class Hooked : public HookRoot {
 protected:
  void SetUp() override {
    HookRoot::SetUp();
    ASSERT_TRUE(api_.Load());
    ASSERT_EQ(api_.UStart(), 1);
    ASSERT_EQ(api_.Activate(), 1);
  }
};

// ---- binding Dakrove ---------------------------------------------------------------

// Dakrovehk stays only where all of Dakrove's exports can be bound; a Dakrove
// without LoadILComp is refused, and freed again.
TEST_F(HookRoot, AttachIsRefusedWithoutEveryDakroveExport) {
  std::string suite = testsupport::CopyStagedSuite(Root());
  fs::copy_file(DAKROVE_WITHOUT_LOADILCOMP, suite + "dakrove.so", fs::copy_options::overwrite_existing);
  dakrovetest::WriteIniPair(Root());
  WriteText(Root() + "/windows/tarvoreg.ini",
            "[DAKROVE]\r\ndakrove.dll=" + suite + "\r\n[Paths]\r\nLogs=" + Root() + "/logs/\r\n");
  EXPECT_FALSE(api_.Load(suite + "dakrovehk.dll"));
  EXPECT_EQ(GetModuleHandleA((suite + "dakrove.so").c_str()), nullptr);
  EXPECT_EQ(GetModuleHandleA((suite + "dakrovehk.so").c_str()), nullptr);
  std::string log = Log();
  EXPECT_NE(log.find("CDakroveFuncs::Init - FAILED to find LoadILComp"), std::string::npos) << log;
  EXPECT_NE(log.find("DAKROVE dll FAILED to load"), std::string::npos);
}

// Dakrove's folder from the ini pair is taken only when it is absolute and
// inside the suite Dakrovehk was loaded from; empty means that suite. A folder
// elsewhere is refused even when a real Dakrove lies there.
TEST_F(HookRoot, DakroveOnlyFromInsideTheSuite) {
  fs::create_directories(Root() + "/elsewhere");
  fs::copy_file(kSuite + "dakrove.so", Root() + "/elsewhere/dakrove.so");
  const struct {
    std::string folder;
    bool loads;
  } cases[] = {{kSuite, true},
               {"", true},
               {kSuite + "qel/../", true},
               {"suite\\", false},
               {Root() + "/elsewhere/", false},
               {kSuite + "../../../../../../../../../../.." + Root() + "/elsewhere/", false}};
  for (const auto& c : cases) {
    WriteText(Root() + "/windows/tarvoreg.ini",
              "[DAKROVE]\r\ndakrove.dll=" + c.folder + "\r\n[Paths]\r\nLogs=" + Root() + "/logs/\r\n");
    EXPECT_EQ(api_.Load(), c.loads) << c.folder;
    api_.Unload();
    EXPECT_EQ(Log().find("is not an absolute folder inside the suite") == std::string::npos, c.loads) << c.folder;
    for (const auto& e : fs::directory_iterator(Root() + "/logs"))
      if (e.path().filename() != "dhkLog.ini") fs::remove(e.path());
  }
}

// The four calls the host makes of Dakrove pass through with their results.
TEST_F(HookRoot, SelectionsAndListsPassThroughToDakrove) {
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(api_.SetLanguage("English"), 0);
  EXPECT_EQ(api_.SetLanguage("Hindi"), 1);
  EXPECT_EQ(api_.SetKeyboardType("typewriter"), 1);
  EXPECT_EQ(api_.SetKeyboardType("Qwerty"), 0);
  EXPECT_EQ(api_.SetFont("HINtarv0"), 1);
  EXPECT_EQ(api_.SetFont("Arial"), 0);
  char list[256] = {};
  int needed = -1;
  EXPECT_EQ(api_.GetAllLanguages(list, sizeof list, &needed), 1);
  EXPECT_NE(std::string(list).find("Hindi;"), std::string::npos) << list;
  EXPECT_EQ(api_.GetKeyboards("Hindi", list, sizeof list, &needed), 1);
  EXPECT_NE(std::string(list).find("Inscript;"), std::string::npos) << list;
  EXPECT_EQ(api_.GetKeyboards("Hindi", list, 2, &needed), 0);
  EXPECT_EQ(needed, static_cast<int>(std::string(list).size()) + 1);
  // With Dakrove unloaded by a stop they answer 0 and say why in the log.
  EXPECT_EQ(api_.SetKeyboardType("Inscript"), 1);
  ASSERT_EQ(api_.UStart(), 1);
  ASSERT_EQ(api_.UStop(), 1);
  EXPECT_EQ(api_.SetLanguage("Hindi"), 0);
  EXPECT_NE(Log().find("CDakroveFuncs::SetLanguage - FAILED dakrove dll not loaded"), std::string::npos);
}

// ---- starting and stopping ---------------------------------------------------------

// A start that cannot set all three hooks, or whose Dakrove cannot bind vok,
// returns 0 and leaves no hook set.
TEST_F(HookRoot, AFailedStartLeavesNoHook) {
  ASSERT_TRUE(api_.Load());
  for (StartGlobalProc start : {api_.UStart, api_.StartGlobal}) {
    for (int room : {0, 1, 2}) {
      platform::LimitHooks(hooksBefore_ + room);
      EXPECT_EQ(start(), 0) << room;
      EXPECT_EQ(platform::HookCount(), hooksBefore_) << room;
    }
    platform::LimitHooks(-1);
  }
  std::string log = Log();
  EXPECT_NE(log.find("CHookManager::InstallHook - FAILED to set hooks"), std::string::npos);
  // vok is not where the ini pair says.
  WriteText(Root() + "/windows/tarvoreg.ini",
            "[VOK]\r\nvok.dll=" + Root() + "/nowhere/\r\n[DAKROVE]\r\ndakrove.dll=" + kSuite + "\r\n");
  EXPECT_EQ(api_.UStart(), 0);
  EXPECT_EQ(api_.StartGlobal(), 0);
  EXPECT_EQ(platform::HookCount(), hooksBefore_);
}

// A stop removes the three hooks and unloads Dakrove; a later start binds it
// again, and a second start while hooked sets no second set of hooks.
TEST_F(HookRoot, StopAndStartAgain) {
  ASSERT_TRUE(api_.Load());
  HWND edit = Child("Edit");
  for (StartGlobalProc start : {api_.UStart, api_.StartGlobal}) {
    StopGlobalProc stop = start == api_.UStart ? api_.UStop : api_.StopGlobal;
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(start(), 1);
      ASSERT_EQ(start(), 1);
      EXPECT_EQ(platform::HookCount(), hooksBefore_ + 3);
      EXPECT_EQ(api_.IsActive(), 0);  // a start does not switch conversion on
      EXPECT_EQ(api_.Activate(), 1);
      SetWindowTextA(edit, "");
      Type("k");
      EXPECT_EQ(Text(edit), Glyphs("क"));
      EXPECT_EQ(stop(), 1);
      EXPECT_EQ(platform::HookCount(), hooksBefore_);
      EXPECT_EQ(GetModuleHandleA((kSuite + "dakrove.so").c_str()), nullptr);
      EXPECT_EQ(api_.IsActive(), 0);
    }
    EXPECT_EQ(stop(), 0);  // nothing left to remove
  }
}

// A host that unloads the library with its hooks still set leaves none behind.
TEST_F(HookRoot, UnloadRemovesHooksLeftSet) {
  ASSERT_TRUE(api_.Load());
  HWND edit = Child("Edit");
  ASSERT_EQ(api_.UStart(), 1);
  ASSERT_EQ(api_.StartGlobal(), 1);
  EXPECT_EQ(platform::HookCount(), hooksBefore_ + 6);
  api_.Unload();
  EXPECT_EQ(platform::HookCount(), hooksBefore_);
  Type("k");
  EXPECT_EQ(Text(edit), "k");
}

// Dakrove outlives the hook library where the host holds it too: the logger
// the hook library handed it goes with the hook library, and Dakrove then types
// and binds vok with its own log (a dangling one would be a use after free).
TEST_F(HookRoot, DakroveKeepsNoLoggerOfAnUnloadedHookLibrary) {
  WriteText(Root() + "/logs/DAKROVELog.ini", "[LOGGING]\r\nbLog=1\r\n");
  dakrovetest::DakroveApi dakrove;
  ASSERT_TRUE(dakrove.Load());
  ASSERT_TRUE(api_.Load());
  HWND edit = Child("Edit");
  for (int round = 0; round < 2; ++round) {  // unloaded by a stop, then by the unload
    ASSERT_EQ(api_.UStart(), 1);
    ASSERT_EQ(api_.Activate(), 1);
    SetWindowTextA(edit, "");
    Type("k");
    ASSERT_EQ(Text(edit), Glyphs("क"));
    if (round == 0) {
      ASSERT_EQ(api_.UStop(), 1);
    } else {
      api_.Unload();
    }
    ASSERT_NE(GetModuleHandleA((kSuite + "dakrove.so").c_str()), nullptr);  // the host's reference
    EXPECT_EQ(dakrove.SetLanguage("Hindi"), 1);
    EXPECT_EQ(dakrove.SetKeyboardType("Inscript"), 1);
    EXPECT_EQ(dakrove.LoadILComp(), 1);
    dakrove.ClearBuffers();
    EXPECT_EQ(dakrove.ConvertKeystroke(0x4B, 0x00250001), 1);  // k: क
    char word[64] = {};
    int count = 0;
    EXPECT_GT(dakrove.GetGlyphWord(word, &count), 0);
    dakrove.UninitDakrove();
  }
  dakrove.Unload();
  // Dakrove's own log took the keys once the hook library's went.
  std::string own;
  for (const auto& e : fs::directory_iterator(Root() + "/logs"))
    if (e.path().filename().string().rfind("DAK", 0) == 0 && e.path().filename() != "DAKROVELog.ini")
      own += ReadText(e.path().string());
  EXPECT_NE(own.find("Entering CInputHandler::ConvertKeystroke"), std::string::npos);
}

// ---- typing ------------------------------------------------------------------------

// A word typed into an edit window comes out as Dakrove's glyph codes; keys it
// refuses (Space) reach the window as they are and end the word; Backspace
// takes back the last key of the word.
TEST_F(Hooked, KeysTypedIntoAnEditArriveAsHindi) {
  HWND edit = Child("Edit");
  Type("kf");
  EXPECT_EQ(Text(edit), Glyphs("कि"));
  Type("\b");
  EXPECT_EQ(Text(edit), Glyphs("क"));
  Type(" kf");
  EXPECT_EQ(Text(edit), Glyphs("क") + " " + Glyphs("कि"));
  // Past the start of the word, Backspace takes the character before it.
  Type("\b\b\b");
  EXPECT_EQ(Text(edit), Glyphs("क"));
  // Off, keys type as they are.
  EXPECT_EQ(api_.Deactivate(), 0);
  EXPECT_EQ(api_.IsActive(), 0);
  Type("kf");
  EXPECT_EQ(Text(edit), Glyphs("क") + "kf");
}

// How the backspaces reach a window depends on its class (letter case aside);
// the glyph codes always come as posted characters with the scan code of the
// key that types them, 0 for a code no key types.
TEST_F(Hooked, BackspacesAndCharactersByWindowClass) {
  const struct {
    const char* className;
    UINT backspace;
    bool sent;
  } cases[] = {{"Edit", WM_CHAR, false},
               {"RichEdit20A", WM_KEYDOWN, false},
               {"EXCEL7", WM_KEYDOWN, true},
               {"paneClassDC", WM_KEYDOWN, false},
               {"Internet Explorer_Server", WM_KEYDOWN, false},
               {"FennoxReportWindow", WM_KEYDOWN, false},
               {"RichTextWndClass", WM_KEYDOWN, false},
               {"TextPad", WM_CHAR, false}};
  const std::string word = Glyphs("कि");
  for (const auto& c : cases) {
    HWND h = Child(c.className);
    Type("k");
    g_seen[h].clear();
    // The I sign changes the shown consonant: both of its codes go first.
    platform::wnd::InputKey('F', true);
    MSG m;
    g_takingKey = true;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << c.className;  // eaten
    g_takingKey = false;
    platform::wnd::InputKey('F', false);
    platform::wnd::PumpMessages();
    std::vector<Seen> expected;
    for (size_t i = 0; i < Glyphs("क").size(); ++i) {
      expected.push_back({c.backspace, 8, 0x000E0001, c.sent});
      // A posted Backspace key is translated by the message loop too.
      if (c.backspace == WM_KEYDOWN && !c.sent) expected.push_back({WM_CHAR, 8, 0x000E0001, false});
    }
    for (char code : word) {
      dakrovetest::UsKey key = dakrovetest::UsKeyOf(code);
      expected.push_back({WM_CHAR, static_cast<unsigned char>(code), (key.scan << 16) + 1, false});
    }
    EXPECT_EQ(g_seen[h], expected) << c.className;
    DestroyWindow(h);
  }
}

// The platform's own edit controls end with the word, whichever way their
// backspaces came.
TEST_F(Hooked, EditControlsHoldTheWord) {
  for (const char* className : {"Edit", "RichEdit20A"}) {
    HWND h = Child(className, "ab");
    SendMessageA(h, EM_SETSEL, 2, 2);
    Type("kfkf\b");
    EXPECT_EQ(Text(h), "ab" + Glyphs("किक")) << className;
    DestroyWindow(h);
  }
}

// Keys in list boxes, buttons, tree views and toolbars are never converted.
TEST_F(Hooked, ListsButtonsTreesAndToolbarsAreUntouched) {
  for (const char* className : {"ListBox", "Button", "SysTreeView32", "ToolbarWindow32", "Afx:400000:b:10008:10:0"}) {
    HWND h = Child(className);
    Type("k");
    const std::vector<Seen> expected = {{WM_KEYDOWN, 'K', (0x25 << 16) + 1, false},
                                        {WM_CHAR, 'k', (0x25 << 16) + 1, false}};
    EXPECT_EQ(g_seen[h], expected) << className;
    DestroyWindow(h);
  }
}

// Scroll Lock switches conversion on and off, and still reaches the window;
// another toggle key can be set instead.
TEST_F(HookRoot, TheToggleKeySwitchesConversion) {
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.UStart(), 1);
  HWND edit = Child("Edit");
  Type("k");
  EXPECT_EQ(Text(edit), "k");  // off at start
  Press(VK_SCROLL);
  EXPECT_EQ(api_.IsActive(), 1);
  Type("k");
  Press(VK_SCROLL);
  EXPECT_EQ(api_.IsActive(), 0);
  Type("k");
  EXPECT_EQ(Text(edit), "k" + Glyphs("क") + "k");
  int scrollDowns = 0;
  for (const Seen& s : g_seen[edit]) scrollDowns += s.message == WM_KEYDOWN && s.wParam == VK_SCROLL;
  EXPECT_EQ(scrollDowns, 2);
  // F12 instead; codes that are no key are refused.
  EXPECT_EQ(api_.SetToggleKey(0x7B), 0x7B);
  EXPECT_EQ(api_.SetToggleKey(0), 0);
  EXPECT_EQ(api_.SetToggleKey(0x100), 0);
  Press(VK_SCROLL);
  EXPECT_EQ(api_.IsActive(), 0);
  Press(0x7B);
  EXPECT_EQ(api_.IsActive(), 1);
}

// A left click ends the word: the next key starts a new one.
TEST_F(Hooked, ALeftClickEndsTheWord) {
  HWND edit = Child("Edit");
  Type("k");
  // A right click does not.
  platform::wnd::Click(edit, 290, 10, true);
  platform::wnd::PumpMessages();
  Type("f");
  EXPECT_EQ(Text(edit), Glyphs("कि"));
  platform::wnd::Click(edit, 290, 10);
  platform::wnd::PumpMessages();
  Type("f");
  EXPECT_EQ(Text(edit), Glyphs("कि") + Glyphs("ि"));
}

// A key looked at without being taken is not converted then; it is converted
// once, when it is taken, even with a local and a global start in one process.
TEST_F(Hooked, AKeyIsConvertedOnce) {
  ASSERT_EQ(api_.StartGlobal(), 1);
  ASSERT_EQ(api_.Activate(), 1);
  HWND edit = Child("Edit");
  platform::wnd::InputKey('K', true);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  platform::wnd::InputKey('K', false);
  platform::wnd::PumpMessages();
  Type("f");
  EXPECT_EQ(Text(edit), Glyphs("कि"));
  // Scroll Lock toggles once too.
  Press(VK_SCROLL);
  EXPECT_EQ(api_.IsActive(), 0);
  EXPECT_EQ(api_.StopGlobal(), 1);
  EXPECT_EQ(api_.UStop(), 1);
}

// In the forms of one family (parent class ui21_drawn or ui25drawn_w32) the
// window's text is rewritten as a whole: in the middle of the text the count
// characters before the caret are replaced, at its end the last ones; the
// caret ends right after the new codes.
TEST_F(Hooked, D2KFormsAreRewrittenAsAWhole) {
  const std::string k = Glyphs("क"), ki = Glyphs("कि");
  const struct {
    const char* parentClass;
    const char* text;
    int caret;
    const char* keys;
    std::string result;
    size_t caretAfter;
  } cases[] = {
      {"ui21_drawn", "", 0, "kf", ki, ki.size()},
      {"ui21_drawn", "abcd", 2, "kf", "ab" + ki + "cd", 2 + ki.size()},
      {"UI25DRAWN_W32", "abcd", 4, "kf", "abcd" + ki, 4 + ki.size()},
      {"ui21_drawn", "abcd", 2, "k\b", "abcd", 2},
      // A Backspace without a word takes the character before the caret, and
      // nothing before the start of the text.
      {"ui21_drawn", "abcd", 2, "\b", "acd", 1},
      {"ui21_drawn", "abcd", 0, "\b", "abcd", 0},
      {"ui21_drawn", "abcd", 4, "\b", "abc", 3},
  };
  for (const auto& c : cases) {
    HWND form =
        CreateWindowExA(0, c.parentClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 200, frame_, nullptr, nullptr, nullptr);
    HWND edit = Child("Edit", c.text, form);
    SendMessageA(edit, EM_SETSEL, c.caret, c.caret);
    Type(c.keys);
    EXPECT_EQ(Text(edit), c.result) << c.parentClass << " " << c.text << " " << c.keys;
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.caretAfter) << c.text << " " << c.keys;
    EXPECT_EQ(end, c.caretAfter);
    for (const Seen& s : g_seen[edit]) EXPECT_NE(s.message, WM_CHAR) << "typed, not rewritten";
    DestroyWindow(form);
  }
}

// A quit message of the process unloads Dakrove; keys then pass through.
TEST_F(Hooked, AQuitMessageUnloadsDakrove) {
  HWND edit = Child("Edit");
  PostQuitMessage(0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(GetModuleHandleA((kSuite + "dakrove.so").c_str()), nullptr);
  Type("k");
  EXPECT_EQ(Text(edit), "k");
  std::string log = Log();
  EXPECT_NE(log.find("CHookManager::GetMsgProc - wm_quit received"), std::string::npos);
  EXPECT_NE(log.find("CDakroveFuncs::ConvertKeystroke - FAILED dakrove dll not loaded"), std::string::npos);
  EXPECT_EQ(api_.UStop(), 1);
}

// The log follows what the hook does, never what is typed: neither the keys'
// characters nor the glyph codes that reach the window are in it.
TEST_F(Hooked, TheLogHoldsNoTypedText) {
  HWND edit = Child("Edit");
  Type("kfjd");
  ASSERT_EQ(Text(edit), Glyphs("किर्"));
  std::string log = Log();
  EXPECT_NE(log.find("CHookManager::KeyboardProc - Eating up the message"), std::string::npos);
  EXPECT_NE(log.find("Window class name=EDIT"), std::string::npos) << log;
  for (const std::string& typed : {Glyphs("किर्"), Glyphs("कि"), std::string("kfjd")})
    EXPECT_EQ(log.find(typed), std::string::npos) << typed;
}

// ---- across processes --------------------------------------------------------------

// With a global start the switch and the toggle key are shared by every process
// that loads the library: Activate in one turns conversion on in the other, and
// both report what they did.
TEST_F(HookRoot, GlobalSwitchesAreSharedAcrossProcesses) {
  Channel toChild, toParent;
  pid_t pid = fork();
  if (pid == 0) {
    toChild.CloseWriting();
    toParent.CloseReading();
    HookApi api;
    int code = api.Load() ? 0 : 10;
    toChild.Receive();
    if (!code && api.IsActive() != 1) code = 11;
    if (!code && api.Deactivate() != 0) code = 12;
    toParent.Send('1');
    api.Unload();
    _exit(code);
  }
  ASSERT_GT(pid, 0);
  toChild.CloseReading();
  toParent.CloseWriting();
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.StartGlobal(), 1);
  EXPECT_EQ(api_.Activate(), 1);
  EXPECT_EQ(api_.SetToggleKey(0x7B), 0x7B);
  toChild.Send('1');
  EXPECT_EQ(toParent.Receive(), '1');
  EXPECT_EQ(api_.IsActive(), 0);
  HWND edit = Child("Edit");
  Press(0x7B);
  EXPECT_EQ(api_.IsActive(), 1);
  Type("k");
  EXPECT_EQ(Text(edit), Glyphs("क"));
  EXPECT_EQ(api_.StopGlobal(), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Another process cuts the "DKVShare" file after the global start: the next
// key reaches every hooked window without killing the program, and the file
// is set right holding the switch and the toggle key as they were set (on,
// F12), kept with it.
TEST_F(HookRoot, SharedHookFileCutByAnotherProcessIsSurvived) {
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.StartGlobal(), 1);
  EXPECT_EQ(api_.Activate(), 1);
  EXPECT_EQ(api_.SetToggleKey(0x7B), 0x7B);
  pid_t pid = fork();
  if (pid == 0) _exit(truncate((Root() + "/sections/DKVShare").c_str(), 0) == 0 ? 0 : 1);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  HWND edit = Child("Edit");
  Type("k");
  EXPECT_EQ(Text(edit), Glyphs("क"));
  EXPECT_EQ(api_.IsActive(), 1);
  Press(0x7B);
  EXPECT_EQ(api_.IsActive(), 0);
  Type("k");
  EXPECT_EQ(Text(edit), Glyphs("क") + "k");
  EXPECT_EQ(api_.StopGlobal(), 1);
}

// The switch follows its file by name, as every shared section does. Hosts
// started each on its own share Activate and Deactivate across every way
// another process can make the name stop naming the file they hold
// (section_peer.h): the next switch by one is seen by the other, and a host
// started after the change, which finds no file of theirs and starts a new
// one, is joined by both. The file cut short by another process is grown
// again and still shared. A name taken by a folder leaves each holder on its
// own switch, and each one's log says it does not share it.
TEST_F(HookRoot, SeparatelyStartedHostsFollowTheSwitchFileByName) {
  const std::string folder = Root() + "/sections", file = folder + "/DKVShare";
  auto host = [] { return std::make_unique<sectiontest::Peer>(DAKROVEHK_SWITCH_PEER, kSuite + "dakrovehk.dll"); };
  auto a = host(), b = host();
  ASSERT_EQ(a->Ask("activate"), "1");
  ASSERT_EQ(b->Ask("active"), "1");
  for (const sectiontest::NameChange& way : sectiontest::NameChanges(folder, "DKVShare")) {
    SCOPED_TRACE(way.what);
    ASSERT_EQ(b->Ask("deactivate"), "0");
    ASSERT_EQ(a->Ask("active"), "0");
    way.make();
    EXPECT_EQ(a->Ask("activate"), "1");
    EXPECT_EQ(b->Ask("active"), "1");
    EXPECT_EQ(b->Ask("deactivate"), "0");
    EXPECT_EQ(a->Ask("active"), "0");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(a->Ask("activate"), "1");
    way.make();
    auto c = host();
    EXPECT_EQ(c->Ask("active"), "0");  // a new file, as no host held it
    EXPECT_EQ(a->Ask("active"), "0");
    EXPECT_EQ(c->Ask("activate"), "1");
    EXPECT_EQ(a->Ask("active"), "1");
    EXPECT_EQ(b->Ask("active"), "1");
    EXPECT_EQ(b->Ask("deactivate"), "0");
    EXPECT_EQ(c->Ask("active"), "0");
    EXPECT_EQ(c->Ask("quit"), "gone");
    EXPECT_TRUE(fs::is_regular_file(file));
  }
  sectiontest::RemoveLeftOvers(folder);

  // Cut short, to nothing and to half its size: the file stays the holders',
  // grown again at their next use, and what one switches the other sees.
  for (off_t cut : {off_t{0}, off_t{sizeof(int)}}) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(truncate(file.c_str(), cut), 0);
    EXPECT_EQ(a->Ask("activate"), "1");
    EXPECT_EQ(b->Ask("active"), "1");
    EXPECT_EQ(b->Ask("deactivate"), "0");
    EXPECT_EQ(a->Ask("active"), "0");
  }

  ASSERT_EQ(unlink(file.c_str()), 0);
  fs::create_directories(file);
  EXPECT_EQ(a->Ask("activate"), "1");
  EXPECT_EQ(b->Ask("active"), "0");
  EXPECT_EQ(a->Ask("active"), "1");
  EXPECT_EQ(a->Ask("quit"), "gone");
  EXPECT_EQ(b->Ask("quit"), "gone");
  EXPECT_EQ(sectiontest::LogsSaying(Root() + "/logs", "dhk", "does not share"), 2);
}

// The switch's file cut short (to 4 or 6 bytes) or appended to by another
// process while hosts started each on its own hold it: whichever meets it
// first (a holder, or a host started after the damage) sets it right, its
// size restored, and the switch one host turned on stays on for all.
TEST_F(HookRoot, ADamagedSwitchFileIsSetRightWithoutLosingTheSwitch) {
  const std::string file = Root() + "/sections/DKVShare";
  auto host = [] { return std::make_unique<sectiontest::Peer>(DAKROVEHK_SWITCH_PEER, kSuite + "dakrovehk.dll"); };
  auto a = host();
  ASSERT_EQ(a->Ask("activate"), "1");
  const auto size = fs::file_size(file);
  for (const sectiontest::NameChange& damage : sectiontest::SizeDamages(file))
    for (bool holderFirst : {false, true}) {
      SCOPED_TRACE(std::string(damage.what) + (holderFirst ? ", met by a holder first" : ", met by a new host first"));
      damage.make();
      if (holderFirst) {
        EXPECT_EQ(a->Ask("active"), "1");
      }
      auto c = host();
      EXPECT_EQ(c->Ask("active"), "1");
      EXPECT_EQ(a->Ask("active"), "1");
      EXPECT_EQ(fs::file_size(file), size);
      EXPECT_EQ(c->Ask("deactivate"), "0");
      EXPECT_EQ(a->Ask("active"), "0");
      EXPECT_EQ(a->Ask("activate"), "1");
    }
}

// A host started while something that is no file stands at the switch's
// name (a FIFO, a link to a file elsewhere, a folder) cannot share it: its
// switch is its own, and its log says it does not share it, as the log of a
// holder that loses it later does.
TEST_F(HookRoot, AHostThatCannotShareTheSwitchLogsIt) {
  const std::string file = Root() + "/sections/DKVShare";
  fs::create_directories(Root() + "/sections");
  WriteText(Root() + "/elsewhere", std::string(16, 'x'));
  const std::pair<const char*, std::function<void()>> takers[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link", [&] { fs::create_symlink(Root() + "/elsewhere", file); }},
      {"a folder", [&] { fs::create_directories(file); }},
  };
  for (const auto& [what, take] : takers) {
    SCOPED_TRACE(what);
    fs::remove_all(file);
    take();
    sectiontest::Peer p(DAKROVEHK_SWITCH_PEER, kSuite + "dakrovehk.dll");
    EXPECT_EQ(p.Ask("activate"), "1");
    EXPECT_EQ(p.Ask("active"), "1");
    EXPECT_EQ(p.Ask("quit"), "gone");
  }
  EXPECT_EQ(ReadText(Root() + "/elsewhere"), std::string(16, 'x'));
  EXPECT_EQ(sectiontest::LogsSaying(Root() + "/logs", "dhk", "does not share"), 3);
}

}  // namespace
