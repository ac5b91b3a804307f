/*
 * Runs SetupIterateCabinetA over cabinets built on the spot, which needs a shell and the gcab
 * tool. For a file in the cabinet the callback answers with a target path or a skip, and after
 * extraction it is told the result. It notes both in the Walk passed as context, and the tests
 * compare those notes with the files on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/setupapi.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  return testsupport::ReadText(path);
}

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Makes a cabinet of the files (paths relative to folder) with gcab.
std::string MakeCabinet(const std::string& folder, const std::string& cab, const std::vector<std::string>& files) {
  // The cd makes gcab store names relative to the folder and puts the cabinet there too. The
  // arguments go into single quotes as they are, so none may contain one.
  std::string cmd = "cd '" + folder + "' && gcab -c -z '" + cab + "'";
  for (auto& f : files) cmd += " '" + f + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return folder + "/" + cab;
}

// Replaces a name stored in a cabinet by another of the same length, as a
// hostile cabinet would hold it (gcab itself refuses such names).
void PatchName(const std::string& cab, const std::string& from, const std::string& to) {
  std::string bytes = ReadText(cab);
  // Equal lengths keep the offsets and sizes stored in the cabinet right. Only the first match is
  // replaced.
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, from.size(), to);
  std::ofstream(cab, std::ios::binary | std::ios::trunc) << bytes;
}

// A skipped file is noted in seen but not in extracted; extracted and errors grow together, one
// entry per extracted file.
struct Walk {
  explicit Walk(std::string target, bool skipSecond = false) : target(std::move(target)), skipSecond(skipSecond) {}
  std::string target;
  std::vector<std::string> seen, extracted;
  std::vector<UINT> errors;
  bool skipSecond = false;
};

UINT Callback(void* context, UINT notification, uintptr_t p1, uintptr_t) {
  auto* w = static_cast<Walk*>(context);
  if (notification == SPFILENOTIFY_FILEINCABINET) {
    auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(p1);
    w->seen.push_back(info->NameInCabinet);
    // The name is already in seen, so a size of 2 means this is the second file.
    if (w->skipSecond && w->seen.size() == 2) return FILEOP_SKIP;
    // The stored name is joined on unchanged; rejecting a bad one is up to SetupIterateCabinetA
    // before it calls here.
    std::string t = w->target + "/" + info->NameInCabinet;
    snprintf(info->FullTargetName, MAX_PATH, "%s", t.c_str());
    return FILEOP_DOIT;
  }
  if (notification == SPFILENOTIFY_FILEEXTRACTED) {
    auto* paths = reinterpret_cast<FILEPATHS_A*>(p1);
    w->extracted.push_back(paths->Target);
    w->errors.push_back(paths->Win32Error);
  }
  return NO_ERROR;
}

TEST(Cabinet, ExtractsEachFileWhereTheCallbackSays) {
  testsupport::TempDir dir;
  WriteText(dir / "src/a.txt", "alpha");
  WriteText(dir / "src/b.dll", std::string(5000, 'b'));
  WriteText(dir / "src/run.sh", "#!/bin/sh\nexit 0\n");
  std::string cab = MakeCabinet(dir / "src", "t.cab", {"a.txt", "b.dll", "run.sh"});
  fs::create_directories(dir / "out");
  Walk w(dir / "out");
  ASSERT_TRUE(SetupIterateCabinetA(cab.c_str(), 0, &Callback, &w));
  EXPECT_EQ(w.seen, (std::vector<std::string>{"a.txt", "b.dll", "run.sh"}));
  EXPECT_EQ(w.errors, (std::vector<UINT>{0, 0, 0}));
  EXPECT_EQ(ReadText(dir / "out/a.txt"), "alpha");
  EXPECT_EQ(ReadText(dir / "out/b.dll"), std::string(5000, 'b'));
  // WriteText sets no execute bit, so the one expected on run.sh must come from the extraction.
  // The check on a.txt shows that not every file gets it.
  EXPECT_TRUE((fs::status(dir / "out/run.sh").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE((fs::status(dir / "out/a.txt").permissions() & fs::perms::owner_exec) == fs::perms::none);

  Walk skip(dir / "out2", true);
  fs::create_directories(dir / "out2");
  ASSERT_TRUE(SetupIterateCabinetA(cab.c_str(), 0, &Callback, &skip));
  EXPECT_FALSE(fs::exists(dir / "out2/b.dll"));
  // Three files less the skipped b.dll.
  EXPECT_EQ(skip.extracted.size(), 2u);
}

TEST(Cabinet, RefusesNamesThatLeaveTheTargetAndWritesNothing) {
  testsupport::TempDir dir;
  // Each pair has equal lengths, as PatchName needs. The replacements try a step to the parent, a
  // leading backslash and a drive letter.
  struct Case {
    std::string stored, hostile;
  } cases[] = {{"ab\\evil.so", "..\\evil.so"}, {"zzz\\evil.so", "\\zz\\evil.so"}, {"zz\\evil.so", "C:\\evil.so"}};
  int n = 0;
  for (const Case& c : cases) {
    std::string folder = dir / ("case" + std::to_string(n++));
    // The folder to create on disk: "ab\evil.so" gives "ab". gcab is given the name with a forward
    // slash, while PatchName looks for the backslash form in the cabinet.
    std::string first = c.stored.substr(0, c.stored.find('\\'));
    WriteText(folder + "/src/ok.txt", "fine");
    WriteText(folder + "/src/" + first + "/evil.so", "evil");
    std::string cab = MakeCabinet(folder + "/src", "t.cab", {"ok.txt", first + "/evil.so"});
    PatchName(cab, c.stored, c.hostile);
    // The target lies one level down, so "..\evil.so" would land in out/evil.so, still inside the
    // temporary folder, where the test can look for it.
    fs::create_directories(folder + "/out/inner");
    Walk w(folder + "/out/inner");
    EXPECT_FALSE(SetupIterateCabinetA(cab.c_str(), 0, &Callback, &w)) << c.hostile;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // ok.txt is an acceptable name and is packed first, yet the callback must not see even that:
    // one bad name rejects the cabinet before the first notification.
    EXPECT_TRUE(w.seen.empty());
    EXPECT_FALSE(fs::exists(folder + "/out/evil.so"));
    EXPECT_FALSE(fs::exists(folder + "/out/inner/ok.txt"));
  }
}

TEST(Cabinet, DamagedOrMissingCabinetsFail) {
  testsupport::TempDir dir;
  WriteText(dir / "src/big.bin", std::string(200000, 'x') + std::string(200000, 'y'));
  std::string cab = MakeCabinet(dir / "src", "t.cab", {"big.bin"});
  std::string bytes = ReadText(cab);
  std::ofstream(dir / "cut.cab", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(dir / "junk.cab", std::ios::binary) << "not a cabinet at all";
  fs::create_directories(dir / "out");
  // missing.cab is deliberately not created. The three cases share one output folder, so a partial
  // big.bin left by one would fail the later ones too.
  for (std::string bad : {dir / "cut.cab", dir / "junk.cab", dir / "missing.cab"}) {
    Walk w(dir / "out");
    EXPECT_FALSE(SetupIterateCabinetA(bad.c_str(), 0, &Callback, &w)) << bad;
    EXPECT_FALSE(fs::exists(dir / "out/big.bin")) << bad;
  }
}

}  // namespace
