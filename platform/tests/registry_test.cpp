/*
 * Exercises the registry calls against a store kept as text files under a machine root that the
 * fixtures provide. A test makes keys and values through the calls themselves, then checks result
 * codes, reported sizes, untouched buffer bytes and enumeration order. The helpers at the top turn
 * open, set, query and enumerate calls into results that compare as plain strings and vectors. The
 * store tests also go round the API: they read, replace or cut the .reg files, move the root
 * through TARVO_ROOT, and write from forked processes. Those tests rest on each call consulting
 * the files again, so the order of their file edits and calls matters.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handles.h"
#include "temp_root.h"

namespace {

using testsupport::TempDir;
using testsupport::TempRoot;

// Copies v in the machine's own byte order, the form in which REG_DWORD data crosses the API. On a
// little-endian machine 0xF1FFFF7F becomes the bytes 7F FF FF F1. Returning a string lets a DWORD
// be compared with Got::data directly.
std::string Dword(uint32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// An open key, closed at the end of the scope.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    // A failed open must leave h_ null, otherwise this would close something that was never
    // opened. The result is ignored, so a key deleted in the meantime does not disturb the test.
    if (h_) RegCloseKey(h_);
  }
  // A copy would close the same handle a second time.
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  // Gives the API the place to store the handle. Use it for one successful open per object: a
  // second would overwrite the first handle, which then stays open.
  HKEY* out() { return &h_; }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

// Makes whatever levels of path are missing, or opens the key if it is there, with all rights. The
// parent may be a root or an open key, and disposition may stay null when the caller does not care
// which happened.
LONG Create(HKEY parent, const char* path, KeyHandle* key, DWORD* disposition = nullptr) {
  return RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key->out(),
                         disposition);
}

// Passes exactly data.size() bytes, so a terminator is stored only if the caller put it in the
// string: "abc" stores three bytes, std::string("abc\0", 4) stores four. A null name means the
// default value.
LONG Put(HKEY key, const char* name, DWORD type, const std::string& data) {
  return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
}

// Result of a read. On failure type is 0 and data is empty, which an empty REG_NONE value also
// gives, so rc has to be looked at first.
struct Got {
  LONG rc;
  DWORD type = 0;
  std::string data;
};

// Reads a value into a buffer of exactly the size the store reports, so that the
// sanitizer sees any write past it.
Got Get(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  // With no buffer this is a pure size query, which also settles whether the value exists.
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return {rc, 0, {}};
  // For an empty value this is new BYTE[0], which is not null, so the second call is still a read
  // and not another size query.
  std::unique_ptr<BYTE[]> buf(new BYTE[size]);
  // A separate variable, because the call overwrites it; the size promised by the first call and
  // the size delivered by the second can then be compared.
  DWORD got = size;
  rc = RegQueryValueExA(key, name, nullptr, &type, buf.get(), &got);
  if (rc != ERROR_SUCCESS) return {rc, 0, {}};
  EXPECT_EQ(size, got);
  return {rc, type, std::string(reinterpret_cast<char*>(buf.get()), got)};
}

// Opens its own handle for the one read, so the path is looked up anew each time.
// ERROR_FILE_NOT_FOUND from here can mean either a missing key or a missing value.
Got GetAt(HKEY root, const char* path, const char* name) {
  KeyHandle key;
  LONG rc = RegOpenKeyExA(root, path, 0, KEY_READ, key.out());
  if (rc != ERROR_SUCCESS) return {rc, 0, {}};
  return Get(key.get(), name);
}

// Counts the index up from 0 until ERROR_NO_MORE_ITEMS and keeps the order the store gives, which
// the tests compare as well. Any other error is recorded and ends the loop, since the loop has no
// bound of its own.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Capacity on the way in, name length on the way out, so it must be set again in each round.
    DWORD size = sizeof name;
    LONG rc = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(ERROR_SUCCESS, rc);
    if (rc != ERROR_SUCCESS) break;
    // The length returned must leave out the terminator, which must nevertheless be in the buffer.
    EXPECT_EQ(std::strlen(name), size);
    names.emplace_back(name, size);
  }
  return names;
}

// Works like SubkeyNames, but on values. The default value shows up as an empty string.
std::vector<std::string> ValueNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    LONG rc = RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(ERROR_SUCCESS, rc);
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

// Every store file under the machine root, with its contents.
std::map<std::string, std::string> StoreFiles(const std::string& root) {
  // The full path is the key, so that a caller can write the saved contents back to the same
  // places. Files with other extensions are left out.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".reg")
      files[e.path().string()] = testsupport::ReadText(e.path().string());
  return files;
}

// These fixtures add nothing to TempRoot; they sort the tests into suites that can be run by name.
class RegistryKeys : public TempRoot {};
class RegistryValues : public TempRoot {};
class RegistryEnum : public TempRoot {};
class RegistryHandles : public TempRoot {};
class RegistryArgs : public TempRoot {};
class RegistryStore : public TempRoot {};

// ---- Keys ----------------------------------------------------------------------

TEST_F(RegistryKeys, CreateMakesEveryLevelAndKeepsTheFirstCase) {
  // The disposition speaks of the last level. Software\Tarvo exists by the fourth step, yet
  // Lessons\Hindi does not, so the result is "created". A trailing separator adds no level, and an
  // empty path names the root itself, which is always there.
  const struct {
    const char* path;
    DWORD disposition;
  } steps[] = {
      {"Software\\Tarvo\\Vorpel", REG_CREATED_NEW_KEY},
      {"SOFTWARE/tarvo/VORPEL", REG_OPENED_EXISTING_KEY},
      {"software\\TARVO", REG_OPENED_EXISTING_KEY},
      {"Software\\Tarvo\\Lessons\\Hindi\\", REG_CREATED_NEW_KEY},
      {"", REG_OPENED_EXISTING_KEY},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.path);
    KeyHandle key;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, s.path, &key, &disposition));
    EXPECT_NE(nullptr, key.get());
    EXPECT_EQ(s.disposition, disposition);
  }
  KeyHandle tarvo;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "software\\tarvo", 0, KEY_READ, tarvo.out()));
  // The names keep the spelling of the first step in spite of the later ones in other cases, and
  // Lessons comes before Vorpel although it was made after it.
  EXPECT_EQ((std::vector<std::string>{"Lessons", "Vorpel"}), SubkeyNames(tarvo.get()));
  KeyHandle lessons;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(tarvo.get(), "LESSONS", 0, KEY_READ, lessons.out()));
  EXPECT_EQ(std::vector<std::string>{"Hindi"}, SubkeyNames(lessons.get()));
  // One child under the root shows that "SOFTWARE" and "software" did not become keys of their
  // own.
  EXPECT_EQ(std::vector<std::string>{"Software"}, SubkeyNames(HKEY_CURRENT_USER));
}

TEST_F(RegistryKeys, OpenFindsKeysWithoutCaseAndEitherSeparator) {
  KeyHandle made;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Software\\Tarvo\\Vorpel", &made));
  // The misses cover a level too deep, a level left out, a mere prefix of a name ("Tarv"), and
  // roots in which nothing was made. A null path opens the root.
  const struct {
    HKEY root;
    const char* path;
    LONG rc;
  } cases[] = {
      {HKEY_CURRENT_USER, "Software\\Tarvo\\Vorpel", ERROR_SUCCESS},
      {HKEY_CURRENT_USER, "software/tarvo/VORPEL", ERROR_SUCCESS},
      {HKEY_CURRENT_USER, "SOFTWARE\\Tarvo/vorpel\\", ERROR_SUCCESS},
      {HKEY_CURRENT_USER, "Software\\Tarvo", ERROR_SUCCESS},
      {HKEY_CURRENT_USER, nullptr, ERROR_SUCCESS},
      {HKEY_CURRENT_USER, "Software\\Tarvo\\Vorpel\\Sub", ERROR_FILE_NOT_FOUND},
      {HKEY_CURRENT_USER, "Software\\Vorpel", ERROR_FILE_NOT_FOUND},
      {HKEY_CURRENT_USER, "Software\\Tarv", ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "Software\\Tarvo", ERROR_FILE_NOT_FOUND},
      {HKEY_USERS, "Software", ERROR_FILE_NOT_FOUND},
      {HKEY_CLASSES_ROOT, "Software", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    KeyHandle key;
    EXPECT_EQ(c.rc, RegOpenKeyExA(c.root, c.path, 0, KEY_READ, key.out()));
    // A failed open must leave the caller's handle null; the KeyHandle destructor counts on it.
    EXPECT_EQ(c.rc == ERROR_SUCCESS, key.get() != nullptr);
    // The short form takes no access rights but must give the same result code for each path.
    KeyHandle shortForm;
    EXPECT_EQ(c.rc, RegOpenKeyA(c.root, c.path, shortForm.out()));
  }
}

// Deletion is not recursive: a key with subkeys is refused, whereas a key that has values but no
// subkeys goes together with them.
TEST_F(RegistryKeys, DeleteRemovesOnlyKeysWithoutSubkeys) {
  KeyHandle leaf;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "A\\B\\C", &leaf));
  ASSERT_EQ(ERROR_SUCCESS, Put(leaf.get(), "v", REG_SZ, std::string("x", 2)));
  // Order carries the meaning here. A and A\B are refused while C exists; once C is gone they can
  // be removed from the bottom up, and each repeated deletion finds nothing. The empty path on a
  // root would name the root itself and is denied.
  const struct {
    const char* path;
    LONG rc;
  } steps[] = {
      {"A", ERROR_ACCESS_DENIED},  {"a\\b", ERROR_ACCESS_DENIED}, {"a/b/c", ERROR_SUCCESS},
      {"A\\B\\C", ERROR_FILE_NOT_FOUND}, {"A\\B", ERROR_SUCCESS},  {"A", ERROR_SUCCESS},
      {"A", ERROR_FILE_NOT_FOUND}, {"", ERROR_ACCESS_DENIED},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.path);
    EXPECT_EQ(s.rc, RegDeleteKeyA(HKEY_CURRENT_USER, s.path));
  }
  KeyHandle gone;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, gone.out()));

  // An empty subkey name deletes the handle's own key.
  KeyHandle self;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Self", &self));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(self.get(), ""));
  EXPECT_EQ(std::vector<std::string>{}, SubkeyNames(HKEY_CURRENT_USER));
}

// ---- Values --------------------------------------------------------------------

TEST_F(RegistryValues, EveryTypeAndByteRoundTrips) {
  // Holds each byte value from 0 to 255 once, so a byte that the text format fails to escape shows
  // up as a difference.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Lengths are given wherever the data holds zeros, because a plain literal would end at the
  // first one: "one\0two\0\0" counts 3+1+3+2, which is 9. Two bytes under REG_DWORD must not be
  // padded, type number 11 must come back as it is, and a value named "@" must stay apart from the
  // default value.
  const struct {
    const char* name;
    DWORD type;
    std::string data;
  } cases[] = {
      {"Path", REG_SZ, std::string("C:\\Tarvo\\Vorpel\0", 16)},
      {"Unterminated", REG_SZ, "abc"},
      {"EmptyString", REG_SZ, std::string("\0", 1)},
      {"Expand", REG_EXPAND_SZ, std::string("%WINDIR%\\Fonts\0", 15)},
      {"List", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
      {"Result", REG_DWORD, Dword(0xF1FFFF7Fu)},
      {"ShortDword", REG_DWORD, std::string("\x01\x02", 2)},
      {"Bytes", REG_BINARY, all},
      {"Nothing", REG_NONE, ""},
      {"Quad", 11, std::string("\x01\0\0\0\0\0\0\x80", 8)},
      {nullptr, REG_SZ, std::string("default\0", 8)},
      {"@", REG_SZ, std::string("not the default\0", 16)},
      {"we\"ird = na%me\n\\ [x] ", REG_BINARY, " blanks and %25 around "},
      {"\xE4\xF6\x7F", REG_SZ, std::string("\xE4\r\n\0", 4)},
  };
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Values", &key));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(default)");
    ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), c.name, c.type, c.data));
  }
  // Read back through a fresh handle once everything is written, so that no value
  // clobbered another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(default)");
    Got got = GetAt(HKEY_LOCAL_MACHINE, "software\\values", c.name);
    ASSERT_EQ(ERROR_SUCCESS, got.rc);
    EXPECT_EQ(c.type, got.type);
    EXPECT_EQ(c.data, got.data);
  }
  // An equal count means that no two names were taken for the same value, for example null and
  // "@".
  EXPECT_EQ(std::size(cases), ValueNames(key.get()).size());
}

// Null and "" are two ways to name one value, and a set under another case replaces the data but
// not the stored name.
TEST_F(RegistryValues, NamesIgnoreCaseKeepTheFirstCaseAndEmptyIsTheDefault) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Software\\Names", &key));
  enum Op { kSet, kGet, kDelete };
  // Run from top to bottom on one key. A null data pointer in a get step means there is nothing to
  // compare; set steps need a real string, since a std::string is built from it.
  const struct {
    Op op;
    const char* name;
    const char* data;
    LONG rc;
  } steps[] = {
      {kSet, "InstallDir", "one", ERROR_SUCCESS},    {kSet, "INSTALLDIR", "two", ERROR_SUCCESS},
      {kGet, "installdir", "two", ERROR_SUCCESS},    {kSet, nullptr, "dflt", ERROR_SUCCESS},
      {kGet, "", "dflt", ERROR_SUCCESS},             {kSet, "", "dflt2", ERROR_SUCCESS},
      {kGet, nullptr, "dflt2", ERROR_SUCCESS},       {kGet, "Install", nullptr, ERROR_FILE_NOT_FOUND},
  };
  const struct {
    Op op;
    const char* name;
    const char* data;
    LONG rc;
  } removals[] = {
      {kDelete, nullptr, nullptr, ERROR_SUCCESS},        {kGet, "", nullptr, ERROR_FILE_NOT_FOUND},
      {kDelete, "", nullptr, ERROR_FILE_NOT_FOUND},      {kGet, "InstallDir", "two", ERROR_SUCCESS},
      {kDelete, "installDIR", nullptr, ERROR_SUCCESS},   {kGet, "InstallDir", nullptr, ERROR_FILE_NOT_FOUND},
      {kDelete, "InstallDir", nullptr, ERROR_FILE_NOT_FOUND},
  };
  // A generic lambda, because the two tables have different unnamed types. Each op goes to its
  // helper, with the terminator added on both the writing and the comparing side.
  auto run = [&](const auto& table) {
    for (const auto& s : table) {
      SCOPED_TRACE(std::to_string(s.op) + " " + (s.name ? s.name : "(null)"));
      if (s.op == kSet) {
        EXPECT_EQ(s.rc, Put(key.get(), s.name, REG_SZ, std::string(s.data) + '\0'));
      } else if (s.op == kDelete) {
        EXPECT_EQ(s.rc, RegDeleteValueA(key.get(), s.name));
      } else {
        Got got = Get(key.get(), s.name);
        EXPECT_EQ(s.rc, got.rc);
        if (s.data) {
          EXPECT_EQ(std::string(s.data) + '\0', got.data);
        }
      }
    }
  };
  run(steps);
  // Four sets leave two values: the default, which sorts first, and "InstallDir" in the spelling
  // of its first set. This check must come between the tables, as the second one removes both.
  EXPECT_EQ((std::vector<std::string>{"", "InstallDir"}), ValueNames(key.get()));
  run(removals);
  EXPECT_EQ(std::vector<std::string>{}, ValueNames(key.get()));
}

// Fixes the contract of the size argument: what is reported, when a terminator is added, and which
// bytes stay as they were.
TEST_F(RegistryValues, QueryReportsSizesAndNeverWritesPastTheBuffer) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Sizes", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Term", REG_SZ, std::string("abc\0", 4)));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Bare", REG_SZ, "abc"));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Blob", REG_BINARY, "\x01\x02\x03\x04\x05"));
  // The fill pattern of the buffers. Pieces of it stand in the expected bytes wherever the call
  // must not write.
  const std::string untouched(16, '\xCC');
  // Not 0, because a buffer of zero bytes is a case of its own: for "Blob" it gives
  // ERROR_MORE_DATA, where a size query would succeed.
  constexpr int kNoBuffer = -1;
  // An unterminated string gets a zero if there is room, but the zero is not counted: "Bare" into
  // 4 bytes yields "abc\0" with size 3, and into 3 bytes just "abc". "Term" already ends in zero
  // and "Blob" is binary, so the spare bytes keep 0xCC. Too small a buffer stays untouched while
  // size and type are still reported. For a missing value the starting size and type remain.
  const struct {
    const char* name;
    int buffer;  // bytes offered, or kNoBuffer for a size query
    bool wantType;
    LONG rc;
    DWORD size;         // *size afterwards
    std::string bytes;  // the buffer afterwards
    DWORD type;
  } cases[] = {
      {"Term", kNoBuffer, true, ERROR_SUCCESS, 4, "", REG_SZ},
      {"Term", 4, false, ERROR_SUCCESS, 4, std::string("abc\0", 4), REG_SZ},
      {"Term", 3, true, ERROR_MORE_DATA, 4, untouched.substr(0, 3), REG_SZ},
      {"term", 8, true, ERROR_SUCCESS, 4, std::string("abc\0", 4) + untouched.substr(0, 4), REG_SZ},
      {"Bare", kNoBuffer, false, ERROR_SUCCESS, 3, "", REG_SZ},
      {"Bare", 3, true, ERROR_SUCCESS, 3, "abc", REG_SZ},
      {"Bare", 4, true, ERROR_SUCCESS, 3, std::string("abc\0", 4), REG_SZ},
      {"Bare", 2, true, ERROR_MORE_DATA, 3, untouched.substr(0, 2), REG_SZ},
      {"Blob", 6, true, ERROR_SUCCESS, 5, "\x01\x02\x03\x04\x05\xCC", REG_BINARY},
      {"Blob", 0, true, ERROR_MORE_DATA, 5, "", REG_BINARY},
      {"Missing", kNoBuffer, true, ERROR_FILE_NOT_FOUND, 7, "", 99},
      {"Missing", 4, true, ERROR_FILE_NOT_FOUND, 4, untouched.substr(0, 4), 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " into " + std::to_string(c.buffer));
    // Exactly the bytes offered, so the sanitizer catches a write past them.
    std::unique_ptr<BYTE[]> buf(c.buffer == kNoBuffer ? nullptr : new BYTE[c.buffer]);
    if (buf) std::memset(buf.get(), 0xCC, static_cast<size_t>(c.buffer));
    // A size query starts from 7, which is the length of none of the stored values, so a size that
    // was not written can be told from one that was.
    DWORD size = c.buffer == kNoBuffer ? 7 : static_cast<DWORD>(c.buffer);
    DWORD type = 99;
    EXPECT_EQ(c.rc, RegQueryValueExA(key.get(), c.name, nullptr, c.wantType ? &type : nullptr, buf.get(), &size));
    EXPECT_EQ(c.size, size);
    if (c.wantType) {
      EXPECT_EQ(c.type, type);
    }
    if (buf) {
      EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(buf.get()), static_cast<size_t>(c.buffer)));
    }
  }
  // Neither type nor size: a bare existence test.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key.get(), "Blob", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key.get(), "Missing", nullptr, nullptr, nullptr, nullptr));
}

// ---- Enumeration ---------------------------------------------------------------

TEST_F(RegistryEnum, KeysAndValuesComeSortedWithoutCase) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Enum", &key));
  for (const char* sub : {"beta", "GAMMA", "Alpha"}) {
    KeyHandle k;
    ASSERT_EQ(ERROR_SUCCESS, Create(key.get(), sub, &k));
  }
  // Listed in the expected order. Sorting by byte value would put "C" before "b", since capitals
  // have the lower codes.
  const struct {
    const char* name;
    uint32_t data;
  } values[] = {{"", 0}, {"A", 1}, {"b", 2}, {"C", 3}};
  // Written from last to first, so that plain insertion order would come out reversed and fail
  // below.
  for (int i = 3; i >= 0; --i) ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), values[i].name, REG_DWORD, Dword(values[i].data)));

  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "GAMMA"}), SubkeyNames(key.get()));
  for (DWORD i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    char name[16];
    // Both sizes are in-out arguments; declaring them inside the loop gives each call the full
    // capacities again.
    DWORD nameSize = sizeof name, type = 0, data = 0, dataSize = sizeof data;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &type,
                                           reinterpret_cast<BYTE*>(&data), &dataSize));
    EXPECT_EQ(values[i].name, std::string(name, nameSize));
    EXPECT_EQ(REG_DWORD, type);
    EXPECT_EQ(values[i].data, data);
    EXPECT_EQ(4u, dataSize);
  }

  // Past the end, and buffers one byte short.
  char name[16];
  DWORD nameSize = sizeof name;
  // With three subkeys and four values, indexes 3 and 4 are the first ones past the end.
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExA(key.get(), 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueA(key.get(), 4, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
  // "Alpha" needs six bytes with its terminator. Five hold the letters alone, so the call must
  // refuse and leave the fill characters in place.
  std::unique_ptr<char[]> small(new char[5]);
  std::memset(small.get(), '#', 5);
  DWORD smallSize = 5;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExA(key.get(), 0, small.get(), &smallSize, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ("#####", std::string(small.get(), 5));
  // Index 1 is "A", a DWORD of four bytes. Three are offered, and the size needed comes back in
  // dataSize.
  std::unique_ptr<BYTE[]> data(new BYTE[3]);
  DWORD dataSize = 3;
  // Earlier calls may have changed it, and here the name must fit so that the data buffer alone is
  // too short.
  nameSize = sizeof name;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueA(key.get(), 1, name, &nameSize, nullptr, nullptr, data.get(), &dataSize));
  EXPECT_EQ(4u, dataSize);

  // Keys have an empty class and a last-write time.
  char cls[8] = "xxxxxxx";
  // The class buffer starts out full of x, so a zero in its first byte proves that the call wrote
  // the empty string.
  DWORD clsSize = sizeof cls;
  FILETIME written{};
  nameSize = sizeof name;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExA(key.get(), 2, name, &nameSize, nullptr, cls, &clsSize, &written));
  EXPECT_EQ("GAMMA", std::string(name, nameSize));
  EXPECT_EQ(0u, clsSize);
  EXPECT_EQ('\0', cls[0]);
  // FILETIME counts 100-nanosecond steps from 1601, and its high half goes up by one about every
  // seven minutes, so any present-day time has it above zero.
  EXPECT_NE(0u, written.dwHighDateTime);
}

// ---- Handles -------------------------------------------------------------------

TEST_F(RegistryHandles, UnknownHandlesAreRefusedAndRootsClose) {
  KeyHandle real;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Real", &real));
  // A raw HKEY and not a KeyHandle, since its value is needed after closing and a destructor would
  // close it again.
  HKEY closed = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Real", 0, KEY_ALL_ACCESS, &closed));
  ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(closed));
  // A live handle of another kind: the registry calls have to tell what a handle refers to, not
  // merely that it is open.
  HANDLE file = CreateFileA(Path("file.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  // Its address is readable memory that holds no key. The check for 0 after the loop shows that
  // nothing wrote through it.
  int onStack = 0;
  const struct {
    const char* label;
    HKEY key;
  } bad[] = {
      {"null", nullptr},
      {"closed key", closed},
      {"file handle", static_cast<HKEY>(file)},
      {"stack address", reinterpret_cast<HKEY>(&onStack)},
      {"made-up value", reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345678u))},
      {"not a root", reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000004u))},
  };
  // Apart from the handle, the arguments are acceptable ones, so ERROR_INVALID_HANDLE can come
  // from nothing else. The lambdas bring the differing signatures down to one.
  const struct {
    const char* label;
    std::function<LONG(HKEY)> call;
  } calls[] = {
      {"RegOpenKeyExA", [](HKEY k) { HKEY r; return RegOpenKeyExA(k, "x", 0, KEY_READ, &r); }},
      {"RegCreateKeyExA",
       [](HKEY k) { HKEY r; return RegCreateKeyExA(k, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &r, nullptr); }},
      {"RegOpenKeyA", [](HKEY k) { HKEY r; return RegOpenKeyA(k, nullptr, &r); }},
      {"RegCreateKeyA", [](HKEY k) { HKEY r; return RegCreateKeyA(k, "x", &r); }},
      {"RegQueryValueExA", [](HKEY k) { return RegQueryValueExA(k, "v", nullptr, nullptr, nullptr, nullptr); }},
      {"RegSetValueExA", [](HKEY k) { return RegSetValueExA(k, "v", 0, REG_BINARY, nullptr, 0); }},
      {"RegDeleteValueA", [](HKEY k) { return RegDeleteValueA(k, "v"); }},
      {"RegDeleteKeyA", [](HKEY k) { return RegDeleteKeyA(k, "x"); }},
      {"RegEnumKeyExA",
       [](HKEY k) {
         char n[8];
         DWORD s = sizeof n;
         return RegEnumKeyExA(k, 0, n, &s, nullptr, nullptr, nullptr, nullptr);
       }},
      {"RegEnumValueA",
       [](HKEY k) {
         char n[8];
         DWORD s = sizeof n;
         return RegEnumValueA(k, 0, n, &s, nullptr, nullptr, nullptr, nullptr);
       }},
      {"RegCloseKey", [](HKEY k) { return RegCloseKey(k); }},
  };
  for (const auto& b : bad)
    for (const auto& c : calls) {
      // Six handles times eleven calls make 66 pairs, so the trace has to name both sides.
      SCOPED_TRACE(std::string(c.label) + " on " + b.label);
      EXPECT_EQ(ERROR_INVALID_HANDLE, c.call(b.key));
    }
  EXPECT_EQ(0, onStack);
  EXPECT_EQ(TRUE, CloseHandle(file)) << "RegCloseKey must leave a file handle open";
  // The create calls among them were given the name "x"; it must not have appeared under a root.
  EXPECT_EQ(std::vector<std::string>{"Real"}, SubkeyNames(HKEY_CURRENT_USER));

  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(root));
  // A root that went through a signed 32-bit integer is still that root.
  HKEY widened = reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(0x80000001u)));
  KeyHandle viaWidened;
  // With 64-bit pointers the sign extension turns 0x80000001 into 0xFFFFFFFF80000001. The roots
  // were closed just above, so this also shows that closing one does not end its use.
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(widened, "Real", 0, KEY_READ, viaWidened.out()));
}

// Follows one handle while its key exists and after the key has been deleted by path through
// another route.
TEST_F(RegistryHandles, HandleNamesItsKeyUntilTheKeyIsDeleted) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Software\\Doomed", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "v", REG_DWORD, Dword(7)));

  // A null or empty subkey gives a second handle to the same key; each closes alone.
  for (const char* same : {static_cast<const char*>(nullptr), ""}) {
    HKEY again = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(key.get(), same, 0, KEY_READ, &again));
    // Two equal handles would make the close below take away the test's own handle too.
    EXPECT_NE(key.get(), again);
    EXPECT_EQ(Dword(7), Get(again, "v").data);
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(again));
  }
  HKEY created = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(key.get(), nullptr, &created));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(created));
  EXPECT_EQ(Dword(7), Get(key.get(), "v").data);

  // Deleted through the root and in another case while key is still open; an open handle does not
  // hold the deletion back.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "software\\doomed"));
  char name[8];
  DWORD nameSize = sizeof name;
  HKEY sub = nullptr;
  // From here on the handle is stale. Queries find nothing and enumerations end at once, as on an
  // empty key, but setting a value or making a subkey gives ERROR_KEY_DELETED.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Get(key.get(), "v").rc);
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueA(key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExA(key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(key.get(), nullptr, 0, KEY_READ, &sub));
  EXPECT_EQ(ERROR_KEY_DELETED, Put(key.get(), "v", REG_DWORD, Dword(8)));
  EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKeyA(key.get(), "Child", &sub));
  // The refused set and create must not have brought the key back: Software is still there, and
  // the next check finds it without subkeys.
  EXPECT_EQ(std::vector<std::string>{"Software"}, SubkeyNames(HKEY_CURRENT_USER));
  KeyHandle software;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, software.out()));
  EXPECT_EQ(std::vector<std::string>{}, SubkeyNames(software.get()));
}

// Rights belong to the handle, not to the key: the same key is opened with different masks while
// full, opened with all rights, shows what really changed.
TEST_F(RegistryHandles, AccessRightsOfTheHandleAreChecked) {
  KeyHandle full, sub;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Rights", &full));
  ASSERT_EQ(ERROR_SUCCESS, Create(full.get(), "Sub", &sub));
  ASSERT_EQ(ERROR_SUCCESS, Put(full.get(), "w", REG_DWORD, Dword(2)));
  const LONG ok = ERROR_SUCCESS, no = ERROR_ACCESS_DENIED;
  // The set column covers both setting and deleting a value. Enumerating values needs the query
  // right, whereas enumerating subkeys has a right of its own, so the two columns part for
  // KEY_QUERY_VALUE and KEY_ENUMERATE_SUB_KEYS.
  const struct {
    const char* label;
    REGSAM sam;
    LONG query, set, enumKeys, enumValues;
  } cases[] = {
      {"KEY_READ", KEY_READ, ok, no, ok, ok},
      {"KEY_WRITE", KEY_WRITE, no, ok, no, no},
      {"KEY_QUERY_VALUE", KEY_QUERY_VALUE, ok, no, no, ok},
      {"KEY_SET_VALUE", KEY_SET_VALUE, no, ok, no, no},
      {"KEY_ENUMERATE_SUB_KEYS", KEY_ENUMERATE_SUB_KEYS, no, no, ok, no},
      {"KEY_ALL_ACCESS", KEY_ALL_ACCESS, ok, ok, ok, ok},
      {"GENERIC_READ", GENERIC_READ, ok, no, ok, ok},
      {"no rights", 0, no, no, no, no},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    KeyHandle key;
    // Opening succeeds even with a mask of 0; the refusal comes with the first use.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Rights", 0, c.sam, key.out()));
    EXPECT_EQ(c.query, RegQueryValueExA(key.get(), "w", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(c.set, Put(key.get(), "v", REG_DWORD, Dword(1)));
    // If setting is allowed, this removes the "v" just written. If not, it aims at "w", whose
    // survival below proves the refusal. Either way the next case starts with "w" alone.
    EXPECT_EQ(c.set, RegDeleteValueA(key.get(), c.set == ok ? "v" : "w"));
    char name[8];
    DWORD size = sizeof name;
    EXPECT_EQ(c.enumKeys, RegEnumKeyExA(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr));
    size = sizeof name;
    EXPECT_EQ(c.enumValues, RegEnumValueA(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr));
    // What a refused call would have changed is still there.
    EXPECT_EQ(Dword(2), Get(full.get(), "w").data);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Get(full.get(), "v").rc);
  }
}

// ---- Arguments -----------------------------------------------------------------

TEST_F(RegistryArgs, BadArgumentsAreRefusedWithoutHarm) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Args\\Sub", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "v", REG_BINARY, "1234"));
  // A plain copy for the lambdas; key still owns the handle and closes it.
  HKEY k = key.get();
  BYTE data[8];
  char name[8];
  DWORD size = sizeof name, reserved = 0;
  // The key in k has no subkeys, so a valid enumeration of subkeys at index 0 would report
  // ERROR_NO_MORE_ITEMS: bad arguments have to be noticed before the end of the list. Deleting
  // with a null name is refused too, unlike an empty name, which would delete k's own key.
  const struct {
    const char* label;
    std::function<LONG()> call;
  } cases[] = {
      {"open, no result", [] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Args", 0, KEY_READ, nullptr); }},
      {"short open, no result", [] { return RegOpenKeyA(HKEY_CURRENT_USER, "Args", nullptr); }},
      {"create, no result",
       [] { return RegCreateKeyExA(HKEY_CURRENT_USER, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr); }},
      {"short create, no result", [] { return RegCreateKeyA(HKEY_CURRENT_USER, "New", nullptr); }},
      {"query, data without size", [&] { return RegQueryValueExA(k, "v", nullptr, nullptr, data, nullptr); }},
      {"query, reserved", [&] { return RegQueryValueExA(k, "v", &reserved, nullptr, nullptr, &size); }},
      {"set, size without data", [&] { return RegSetValueExA(k, "v", 0, REG_BINARY, nullptr, 4); }},
      {"delete key, null name", [&] { return RegDeleteKeyA(k, nullptr); }},
      {"enum keys, no name", [&] { return RegEnumKeyExA(k, 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr); }},
      {"enum keys, no size", [&] { return RegEnumKeyExA(k, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr); }},
      {"enum keys, class without size",
       [&] { return RegEnumKeyExA(k, 0, name, &size, nullptr, name, nullptr, nullptr); }},
      {"enum values, no name", [&] { return RegEnumValueA(k, 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr); }},
      {"enum values, data without size",
       [&] { return RegEnumValueA(k, 0, name, &size, nullptr, nullptr, data, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The lambdas share size by reference and a call may change it, so each case starts from the
    // full capacity.
    size = sizeof name;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, c.call());
  }
  // Nothing was made or lost on the way.
  EXPECT_EQ(std::vector<std::string>{"Args"}, SubkeyNames(HKEY_CURRENT_USER));
  EXPECT_EQ("1234", GetAt(HKEY_CURRENT_USER, "Args\\Sub", "v").data);
}

// ---- The store -----------------------------------------------------------------

TEST_F(RegistryStore, StoreFollowsTheMachineRootOfEachCall) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Tarvo", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Where", REG_SZ, "first"));
  EXPECT_FALSE(StoreFiles(Root()).empty());

  TempDir other;
  // Affects the whole process: from here on every registry call works in the second directory,
  // which holds no keys yet.
  setenv("TARVO_ROOT", other.path().c_str(), 1);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Where").rc);
  // The handle carries the name of its key and not its contents, and in the new root no such key
  // exists.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Get(key.get(), "Where").rc);
  KeyHandle there;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Tarvo", &there));
  ASSERT_EQ(ERROR_SUCCESS, Put(there.get(), "Where", REG_SZ, "second"));
  // Once a key of the same name exists there, the old handle reads that key's value.
  EXPECT_EQ("second", Get(key.get(), "Where").data);
  EXPECT_FALSE(StoreFiles(other.path()).empty());

  // Back to the fixture's root, where the first value must have survived the write of the second.
  setenv("TARVO_ROOT", Root().c_str(), 1);
  EXPECT_EQ("first", Get(key.get(), "Where").data);
  EXPECT_EQ("first", GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Where").data);
}

TEST_F(RegistryStore, EveryCallSeesTheFilesAsTheyAreNow) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Software\\Disk", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Kept", REG_DWORD, Dword(1)));
  // Taken while "Kept" is the one value in the store, so restoring it takes "Later" away again.
  std::map<std::string, std::string> before = StoreFiles(Root());
  ASSERT_FALSE(before.empty());

  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Later", REG_DWORD, Dword(2)));
  ASSERT_EQ(Dword(2), Get(key.get(), "Later").data);
  // Putting the old files back is seen at once by the same handle.
  for (const auto& [path, text] : before) testsupport::WriteText(path, text);
  // A copy held in memory would still answer with the 2 that was read a moment ago.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Get(key.get(), "Later").rc);
  EXPECT_EQ(Dword(1), Get(key.get(), "Kept").data);

  // Whatever bytes the names and data hold, the files stay printable text lines.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The name holds a line feed, a carriage return, a quote and a percent sign, characters that
  // would break or blur a line if written as they are.
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "bin\n\r\x01\xFF\"%", REG_BINARY, all));
  // Line feed is the sole control character allowed. A byte from 0x80 up fails this test whether
  // char is signed or not: it is either negative or not below 0x7F.
  for (const auto& [path, text] : StoreFiles(Root()))
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << path << " holds byte " << int(c);
}

// Shows the format accepted from a person's editor: either line ending, comments after a
// semicolon, and lines that make no sense, which do not stop the reading of those below.
TEST_F(RegistryStore, HandWrittenStoreIsRead) {
  // No registry call has run yet in this test, so the directory for the file has to be made by
  // hand.
  std::filesystem::create_directories(Root() + "/registry");
  testsupport::WriteText(Root() + "/registry/HKEY_LOCAL_MACHINE.reg",
                         "; written by hand\r\n"
                         "[Software\\Tarvo\\Vorpel]\r\n"
                         "@=sz:Vorpel%00\n"
                         "\"Install Dir\"=sz:C:\\Tarvo%00\n"
                         "\"Result\"=dword:f1ffff7f\n"
                         "\"Blob\"=binary:%01%25%FF\n"
                         "\"Quad\"=type(11):%01%00%00%00%00%00%00%00\n"
                         "this line is not understood and is skipped\n"
                         "[Software\\Tarvo\\Empty]\n");
  // What the text must decode to. A percent sign and two hex digits make one byte, so %01%25%FF is
  // the byte 1, a percent sign and 0xFF; dword text is the number in hex, not its bytes in memory
  // order.
  const struct {
    const char* name;
    DWORD type;
    std::string data;
  } cases[] = {
      {nullptr, REG_SZ, std::string("Vorpel\0", 7)},
      {"install dir", REG_SZ, std::string("C:\\Tarvo\0", 9)},
      {"Result", REG_DWORD, Dword(0xF1FFFF7Fu)},
      {"Blob", REG_BINARY, "\x01%\xFF"},
      {"Quad", 11, std::string("\x01\0\0\0\0\0\0\0", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(default)");
    Got got = GetAt(HKEY_LOCAL_MACHINE, "SOFTWARE\\TARVO\\VORPEL", c.name);
    ASSERT_EQ(ERROR_SUCCESS, got.rc);
    EXPECT_EQ(c.type, got.type);
    EXPECT_EQ(c.data, got.data);
  }
  KeyHandle tarvo;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tarvo", 0, KEY_READ, tarvo.out()));
  // A key line with no values under it still makes a key.
  EXPECT_EQ((std::vector<std::string>{"Empty", "Vorpel"}), SubkeyNames(tarvo.get()));
}

// Lines a hand left broken are kept as they stand through every later write,
// with the values under a broken key line: nothing is lost by an unrelated write.
TEST_F(RegistryStore, LinesThatDoNotParseSurviveOtherWrites) {
  std::filesystem::create_directories(Root() + "/registry");
  std::string file = Root() + "/registry/HKEY_LOCAL_MACHINE.reg";
  // The closing bracket is absent, so this does not name a key, and the well-formed value line
  // after it has no key to belong to.
  const std::string brokenKey = "[Software\\Tarvo\\Half";
  const std::string underIt = "\"Kept\"=sz:under the broken key%00";
  const std::string brokenValue = "\"Odd\"=nosuchtype:1";
  testsupport::WriteText(file, "[Software\\Tarvo]\n\"Good\"=sz:yes%00\n" + brokenValue + "\n" + brokenKey + "\n" +
                                   underIt + "\n");
  KeyHandle other;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Other", &other));
  // Changes a key that has nothing to do with the broken lines, but in the same file, which makes
  // the store write that file.
  ASSERT_EQ(ERROR_SUCCESS, Put(other.get(), "New", REG_SZ, std::string("v\0", 2)));
  std::string after = testsupport::ReadText(file);
  // Searching with the line feed attached makes sure that the end of the line was not cut off or
  // added to.
  for (const std::string& line : {brokenKey, underIt, brokenValue})
    EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
  // The broken value stays under its own key, the lines under the broken key
  // line stay under it, and a second write keeps them all again.
  EXPECT_LT(after.find("[Software\\Tarvo]"), after.find(brokenValue));
  EXPECT_LT(after.find(brokenKey), after.find(underIt));
  // The value must not slide up to Software\Tarvo, the last readable key line before it.
  EXPECT_EQ(GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Kept").rc, ERROR_FILE_NOT_FOUND);
  // "w" is as long as "v", so the file must keep its size; a kept line that was dropped or written
  // twice by the second write would change it.
  ASSERT_EQ(ERROR_SUCCESS, Put(other.get(), "New", REG_SZ, std::string("w\0", 2)));
  EXPECT_EQ(testsupport::ReadText(file).size(), after.size());
  EXPECT_EQ(GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Good").data, std::string("yes\0", 4));
}

// A store cut in the middle of a line answers no shortened value: every call on
// it fails, and no write replaces what is left.
TEST_F(RegistryStore, AStoreCutShortIsRefused) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Tarvo", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Path", REG_SZ, std::string("C:\\Tarvo\\Suite\0", 15)));
  std::string file = Root() + "/registry/HKEY_LOCAL_MACHINE.reg";
  std::string whole = testsupport::ReadText(file);
  // Ends inside the path, just before "Suite". Taken at face value, the remaining line would read
  // as a shorter path.
  std::string cut = whole.substr(0, whole.find("Suite"));
  testsupport::WriteText(file, cut);
  EXPECT_EQ(GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Path").rc, ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(Put(key.get(), "Other", REG_SZ, std::string("x\0", 2)), ERROR_REGISTRY_CORRUPT);
  // The refused set must leave the file byte for byte as it was, so that the remains can still be
  // rescued.
  EXPECT_EQ(testsupport::ReadText(file), cut);
}

// A store cut at the end of a line, wherever, loses no value silently: it is
// answered as damaged, and no write makes the loss permanent.
TEST_F(RegistryStore, AStoreCutAtALineEndIsRefused) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, "Software\\Tarvo", &key));
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Path", REG_SZ, std::string("C:\\Tarvo\\Suite\0", 15)));
  // A second value makes sure that at least one cut removes a whole value line while leaving
  // another in place.
  ASSERT_EQ(ERROR_SUCCESS, Put(key.get(), "Last", REG_DWORD, Dword(7)));
  std::string file = Root() + "/registry/HKEY_LOCAL_MACHINE.reg";
  const std::string whole = testsupport::ReadText(file);
  int cuts = 0;
  // Starts with the empty file and moves to just past each line feed, stopping before the complete
  // text. This relies on the file ending in a line feed: otherwise find gives npos, npos + 1 wraps
  // to 0, and the loop starts over.
  for (size_t end = 0; end < whole.size(); end = whole.find('\n', end) + 1) {
    SCOPED_TRACE(end);
    const std::string cut = whole.substr(0, end);
    testsupport::WriteText(file, cut);
    // The answer is the same whether or not the line for "Path" is still in the file.
    EXPECT_EQ(GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Path").rc, ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(Put(key.get(), "Other", REG_SZ, std::string("x\0", 2)), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(testsupport::ReadText(file), cut);
    ++cuts;
  }
  // Guards against a loop that hardly ran; the empty file counts as one of the cuts.
  EXPECT_GE(cuts, 5);
  testsupport::WriteText(file, whole);
  // With the full text back the store answers again, so the refusals came from the contents of the
  // file and are not remembered.
  EXPECT_EQ(GetAt(HKEY_LOCAL_MACHINE, "Software\\Tarvo", "Last").data, Dword(7));
}

TEST_F(RegistryStore, ValueWrittenByAChildProcessIsReadByTheParent) {
  KeyHandle key;
  ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, "Software\\Shared", &key));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status, because a test failure recorded in its copy of the
  // process would never reach the parent. _exit skips the static destructors and exit handlers it
  // inherited.
  if (child == 0) {
    HKEY k = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, "software\\shared", 0, KEY_WRITE, &k);
    // Stores its own process id, which the parent knows from fork, so the value that is read can
    // be traced to this child.
    if (rc == ERROR_SUCCESS) rc = Put(k, "FromChild", REG_DWORD, Dword(static_cast<uint32_t>(getpid())));
    if (rc == ERROR_SUCCESS) rc = RegCloseKey(k);
    _exit(rc == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  // Waiting comes first; reading earlier would race with the child's write.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));
  // The handle opened before the child wrote still names the key.
  Got got = Get(key.get(), "FromChild");
  ASSERT_EQ(ERROR_SUCCESS, got.rc);
  EXPECT_EQ(REG_DWORD, got.type);
  EXPECT_EQ(Dword(static_cast<uint32_t>(child)), got.data);
}

// Writers in several processes change one store file at the same time. If reading, changing and
// writing back were not one step across processes, a writer would overwrite another's values and
// the counts at the end would fall short.
TEST_F(RegistryStore, ConcurrentWritersInSeveralProcessesLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kValues = 40;
  // A pipe that carries no data. Reading from it blocks until the last write end is closed, which
  // serves as a common starting signal.
  int gate[2];
  ASSERT_EQ(0, pipe(gate));
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child inherited a copy of the write end; left open, it would keep its own read from
      // ever reaching end of file.
      close(gate[1]);
      char c;
      while (read(gate[0], &c, 1) > 0) {
      }  // every writer starts when the parent closes the gate
      int failures = 0;
      // A subkey for each process makes the creation of keys compete as well, not just the writing
      // of values.
      std::string own = "Software\\Race\\Process" + std::to_string(p);
      HKEY mine = nullptr;
      if (RegCreateKeyA(HKEY_LOCAL_MACHINE, own.c_str(), &mine) != ERROR_SUCCESS) ++failures;
      RegCloseKey(mine);
      for (int v = 0; v < kValues; ++v) {
        HKEY k = nullptr;
        // The shared key is opened again for each value, so creating calls and writes from
        // different processes keep mixing through the whole run.
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Race", &k) != ERROR_SUCCESS) {
          ++failures;
          continue;
        }
        std::string name = "p" + std::to_string(p) + "-v" + std::to_string(v);
        // The number tells who wrote it: process 2 and value 17 give 2017. The ranges stay apart
        // as long as kValues does not exceed 1000.
        if (Put(k, name.c_str(), REG_DWORD, Dword(static_cast<uint32_t>(p * 1000 + v))) != ERROR_SUCCESS) ++failures;
        RegCloseKey(k);
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  close(gate[0]);
  // With all children forked, closing the parent's write end lets them go; doing it inside the
  // loop would give the first ones a head start.
  close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    // Every child must have finished before the parent reads, or a value still to come would look
    // lost.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
  KeyHandle race;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Race", 0, KEY_READ, race.out()));
  for (int p = 0; p < kProcesses; ++p)
    for (int v = 0; v < kValues; ++v) {
      std::string name = "p" + std::to_string(p) + "-v" + std::to_string(v);
      SCOPED_TRACE(name);
      Got got = Get(race.get(), name.c_str());
      ASSERT_EQ(ERROR_SUCCESS, got.rc);
      EXPECT_EQ(Dword(static_cast<uint32_t>(p * 1000 + v)), got.data);
    }
  // The loop has found 4 times 40, or 160, expected values; an equal count rules out extra or
  // doubled ones.
  EXPECT_EQ(static_cast<size_t>(kProcesses * kValues), ValueNames(race.get()).size());
  EXPECT_EQ(static_cast<size_t>(kProcesses), SubkeyNames(race.get()).size());
}

}  // namespace
