// Fixtures of the Brenvol tests: the library loaded by name as the suite loads
// it, and rule files written into a temporary folder.
#pragma once

#include "bytes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/module.h"
#include "rule_marker.h"
#include "temp_root.h"

namespace brenvoltest {

typedef int (*BrenvolProc)(const char* text, int length, char* output, int outputSize, const char* tableFile);

using testsupport::Hex;

struct Row {
  std::string key, value;
};

// One table element: ROWS with the row count, then the rows as written.
inline std::string Table(const std::string& tag, const std::vector<Row>& rows) {
  std::string s = "<" + tag + "><ROWS>" + std::to_string(rows.size()) + "</ROWS>";
  for (const Row& r : rows) s += "<P><I>" + r.key + "</I><O>" + r.value + "</O></P>";
  return s + "</" + tag + ">\n";
}

// A plain rule file: the marker line, then HEAD with STEPS and the tables.
inline std::string RuleText(const std::string& steps, const std::string& tables) {
  return std::string(kRuleMarker) + "<HEAD>\n<STEPS>" + steps + "</STEPS>\n" + tables + "</HEAD>\n";
}

// The rule files are enciphered like the ini files, keyed by the file name.
inline std::string Encipher(const std::string& text, const std::string& fileName) {
  return testsupport::Scramble(text, fileName);
}

class BrenvolTest : public ::testing::Test {
 protected:
  // Loaded and freed per test, so that every test starts with an empty engine
  // cache. The deciphered copies go to a temporary folder of the test's own.
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "tmp");
    const char* old = getenv("TMPDIR");
    hadTmp_ = old != nullptr;
    if (old) oldTmp_ = old;
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    module_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/BRENVOL.DLL");
    ASSERT_NE(module_, nullptr);
    brenvol_ = platform::GetProc<BrenvolProc>(module_, "Brenvol");
    ASSERT_NE(brenvol_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // A fresh load: the engine cache starts empty again.
  void Reload() {
    FreeLibrary(module_);
    module_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/BRENVOL.DLL");
    ASSERT_NE(module_, nullptr);
    brenvol_ = platform::GetProc<BrenvolProc>(module_, "Brenvol");
    ASSERT_NE(brenvol_, nullptr);
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ / name;
    testsupport::WriteText(path, text);
    return path;
  }
  size_t TempFiles() const {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_ / "tmp")) n += e.is_regular_file();
    return n;
  }

  struct Result {
    int rc;
    std::string text;
    bool untouched;  // the output buffer was not written at all
    bool operator==(const Result&) const = default;
    friend void PrintTo(const Result& r, std::ostream* os) {
      *os << "{" << r.rc << ", [" << Hex(r.text) << "] \"" << r.text << "\"" << (r.untouched ? ", untouched}" : "}");
    }
  };
  // Converts the whole text into an output of `size` bytes; the bytes after the
  // buffer are checked to be left alone.
  Result Convert(const std::string& path, const std::string& text, int size = 256) {
    std::vector<char> out(static_cast<size_t>(size) + 16, '\x7E');
    int rc = brenvol_(text.c_str(), static_cast<int>(text.size()), out.data(), size, path.c_str());
    for (size_t i = static_cast<size_t>(size); i < out.size(); ++i) EXPECT_EQ(out[i], '\x7E') << "written past the end";
    bool untouched = true;
    for (int i = 0; i < size; ++i) untouched = untouched && out[static_cast<size_t>(i)] == '\x7E';
    std::string s = untouched ? std::string() : std::string(out.data(), strnlen(out.data(), static_cast<size_t>(size)));
    return {rc, s, untouched};
  }

  testsupport::TempDir dir_;
  HMODULE module_ = nullptr;
  BrenvolProc brenvol_ = nullptr;

 private:
  bool hadTmp_ = false;
  std::string oldTmp_;
};

}  // namespace brenvoltest
