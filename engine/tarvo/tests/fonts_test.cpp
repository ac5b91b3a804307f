#include "fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/handles.h"
#include "recording_log.h"
#include "temp_root.h"
#include "ttf_fixture.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class Fonts : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    std::filesystem::create_directories(Path("windows/Fonts"));
    std::filesystem::create_directories(Path("script"));
  }
  std::string Folder() { return Path("script") + "/"; }
  std::string Registered(const std::string& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
      return "<no key>";
    char data[260] = {};
    DWORD size = sizeof data - 1, type = 0;
    LONG rc = RegQueryValueExA(key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::string(data) : "<none>";
  }
};

std::string Name(const std::string& path) {
  CSmartString name("junk");
  tarvo::ReadTrueTypeName(path.c_str(), name);
  return std::string(name);
}

TEST_F(Fonts, TrueTypeFullName) {
  WriteText(Path("a.ttf"), ttf::Build({{1, 0, 0, 4, "First"}, {3, 1, 0x409, 4, "Win"}, {1, 0, 0, 4, "Last Name"}}));
  EXPECT_EQ(Name(Path("a.ttf")), "Last Name");  // the last Macintosh full name wins
  WriteText(Path("b.ttf"), ttf::Build({}, false));
  EXPECT_EQ(Name(Path("b.ttf")), "");  // no name table
  EXPECT_EQ(Name(Path("missing.ttf")), "");
  WriteText(Path("c.ttf"), ttf::Build({{1, 0, 0, 4, std::string(300, 'n')}}));
  EXPECT_EQ(Name(Path("c.ttf")).size(), 255u);  // at most 255 bytes
}

TEST_F(Fonts, DamagedFilesGiveNoNameAndNoCrash) {
  std::string good = ttf::Font("Good Font");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short offset table", good.substr(0, 6)},
      {"directory cut", good.substr(0, 20)},
      {"name table cut", good.substr(0, 46)},
      {"records cut", good.substr(0, good.size() - 20)},
  };
  for (auto& c : cases) {
    WriteText(Path("bad.ttf"), c.bytes);
    EXPECT_EQ(Name(Path("bad.ttf")), "") << c.what;
  }
  // Offsets pointing past the end of the file.
  std::string wild = good;
  ttf::Put32(wild, 28 + 8, 0x7FFFFFF0);  // name table offset
  WriteText(Path("bad.ttf"), wild);
  EXPECT_EQ(Name(Path("bad.ttf")), "");
  wild = good;
  ttf::Put16(wild, 4, 0xFFFF);  // number of tables
  WriteText(Path("bad.ttf"), wild);
  EXPECT_EQ(Name(Path("bad.ttf")), "Good Font");  // the real tables are still read
  wild = good;
  size_t nameTable = 12 + 32 + 8;
  ttf::Put16(wild, nameTable + 4, 0xFFFF);  // string storage far away
  WriteText(Path("bad.ttf"), wild);
  EXPECT_EQ(Name(Path("bad.ttf")), "");
}

TEST_F(Fonts, InstallCopiesRegistersLoadsAndBroadcasts) {
  size_t broadcasts = platform::Broadcasts().size();
  int restart = -1;
  tarvo::InstallFonts(Folder().c_str(), &restart);  // no .ttf files
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(platform::Broadcasts().size(), broadcasts);

  WriteText(Path("script/ZR3.ttf"), ttf::Font("Sample Hindi"));
  size_t resources = platform::FontResources().size();
  tarvo::InstallFonts(Folder().c_str(), &restart);
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(ReadText(Path("windows/Fonts/ZR3.ttf")), ttf::Font("Sample Hindi"));
  EXPECT_EQ(Registered("Sample Hindi (TrueType)"), "ZR3.ttf");
  ASSERT_EQ(platform::FontResources().size(), resources + 1);
  EXPECT_EQ(platform::FontResources().back(), Path("windows/Fonts/ZR3.ttf"));
  auto faces = platform::FacesDrawn();
  EXPECT_NE(std::find(faces.begin(), faces.end(), "Sample Hindi"), faces.end());
  ASSERT_EQ(platform::Broadcasts().size(), broadcasts + 1);
  EXPECT_EQ(platform::Broadcasts().back().message, static_cast<UINT>(WM_FONTCHANGE));

  // Installed and registered under the same file name (in another case): nothing.
  std::filesystem::rename(Path("script/ZR3.ttf"), Path("script/zr3.TTF"));
  tarvo::InstallFonts(Folder().c_str(), &restart);
  EXPECT_EQ(platform::Broadcasts().size(), broadcasts + 1);
  EXPECT_EQ(platform::FontResources().size(), resources + 1);
}

// The files of a folder, by name.
std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Fonts, AFontInUseIsScheduledForTheNextRestart) {
  WriteText(Path("script/Busy.ttf"), ttf::Font("Busy Font"));
  WriteText(Path("windows/Fonts/Busy.ttf"), "old");
  // The installed file is open without write sharing: it is in use.
  HANDLE inUse = CreateFileA(Path("windows/Fonts/Busy.ttf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  int restart = 0;
  EXPECT_EQ(tarvo::InstallFont("Busy.ttf", (Folder() + "Busy.ttf").c_str(), Path("windows/Fonts/Busy.ttf").c_str(),
                               &restart),
            1);
  CloseHandle(inUse);
  EXPECT_EQ(restart, 1);
  // The waiting copy lies beside the target; the script's folder is not written.
  EXPECT_EQ(ReadText(Path("windows/Fonts/Busy.cpy")), ttf::Font("Busy Font"));
  EXPECT_EQ(ReadText(Path("windows/Fonts/Busy.ttf")), "old");
  EXPECT_EQ(Files(Path("script")), std::vector<std::string>{"Busy.ttf"});
  EXPECT_EQ(Registered("Busy Font (TrueType)"), "Busy.ttf");  // written at once
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, platform::kPendingRenamesKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char list[1024] = {};
  DWORD size = sizeof list;
  ASSERT_EQ(RegQueryValueExA(key, platform::kPendingRenamesValue, nullptr, nullptr, reinterpret_cast<BYTE*>(list),
                             &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::string(list), Path("windows/Fonts/Busy.cpy"));
  EXPECT_EQ(std::string(list + std::strlen(list) + 1), Path("windows/Fonts/Busy.ttf"));
}

// A copy that fails for any other reason is final: nothing is scheduled,
// registered or written anywhere.
TEST_F(Fonts, ACopyThatCannotBeMadeInstallsNothing) {
  WriteText(Path("script/Blocked.ttf"), ttf::Font("Blocked Font"));
  std::filesystem::create_directories(Path("windows/Fonts/Blocked.ttf"));
  size_t broadcasts = platform::Broadcasts().size();
  int restart = 0;
  tarvo::InstallFonts(Folder().c_str(), &restart);
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(Registered("Blocked Font (TrueType)"), "<no key>");
  EXPECT_EQ(Files(Path("script")), std::vector<std::string>{"Blocked.ttf"});
  EXPECT_EQ(platform::Broadcasts().size(), broadcasts);
}

// The suite's folders are never written: a machine without a Fonts folder gets
// one; where none can be made, nothing is installed.
TEST_F(Fonts, TheFontsFolderIsMadeOrNothingIsInstalled) {
  std::filesystem::remove_all(Path("windows/Fonts"));
  WriteText(Path("script/ZR3.ttf"), ttf::Font("Sample Hindi"));
  int restart = 0;
  tarvo::InstallFonts(Folder().c_str(), &restart);
  EXPECT_EQ(ReadText(Path("windows/Fonts/ZR3.ttf")), ttf::Font("Sample Hindi"));
  EXPECT_EQ(Registered("Sample Hindi (TrueType)"), "ZR3.ttf");

  std::filesystem::remove_all(Path("windows/Fonts"));
  WriteText(Path("windows/Fonts"), "a file where the folder should be");
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  size_t broadcasts = platform::Broadcasts().size();
  size_t resources = platform::FontResources().size();
  for (int start = 0; start < 2; ++start) {
    tarvo::InstallFonts(Folder().c_str(), &restart);
    EXPECT_EQ(restart, 0);
    EXPECT_EQ(Files(Path("script")), std::vector<std::string>{"ZR3.ttf"});
    EXPECT_EQ(Registered("Sample Hindi (TrueType)"), "<no key>");
    EXPECT_EQ(platform::Broadcasts().size(), broadcasts);
    EXPECT_EQ(platform::FontResources().size(), resources);
  }
}

// A file whose name table cannot be read is no font: it is refused (and logged),
// never registered as " (TrueType)" nor installed again at the next start.
TEST_F(Fonts, ADamagedFontIsRefused) {
  WriteText(Path("script/Broken.ttf"), "not a font");
  WriteText(Path("script/NoName.ttf"), ttf::Build({}, false));
  testsupport::RecordingLog log;
  size_t broadcasts = platform::Broadcasts().size();
  for (int start = 0; start < 2; ++start) {
    int restart = 0;
    tarvo::InstallFonts(Folder().c_str(), &restart, &log);
    EXPECT_EQ(Registered(" (TrueType)"), "<no key>");
    EXPECT_FALSE(std::filesystem::exists(Path("windows/Fonts/Broken.ttf")));
    EXPECT_FALSE(std::filesystem::exists(Path("windows/Fonts/NoName.ttf")));
    EXPECT_EQ(platform::Broadcasts().size(), broadcasts);
  }
  EXPECT_TRUE(log.Has("Broken.ttf has no readable font name"));
  EXPECT_TRUE(log.Has("NoName.ttf has no readable font name"));
}

}  // namespace
