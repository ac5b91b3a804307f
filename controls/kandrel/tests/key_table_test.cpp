// The phonetic key table: its line rules, plain and enciphered files, the
// lookup by letter class, and the letters of the classes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bytes.h"
#include "common/ini_file.h"
#include "key_sentence.h"
#include "key_table.h"
#include "temp_root.h"

namespace {

// Writes small phonetic key tables into a temporary folder, loads them with CPhoneticKeyTable and
// compares what it answers for single letters. One list of expected answers serves the plain and
// the enciphered form, so both must be parsed by the same rules. The fixture redirects TMPDIR to a
// private folder, whose emptiness after a load shows that no deciphered copy was left behind. The
// last test needs no file: it checks which letters a class number expands to.
const std::string kMarker = std::string(kIniMarker) + "\r\n";

// A table in the file's own form, with every kind of line the reader must
// handle.
const std::string kTable = kMarker +
                           "[VOWELS]\r\n"
                           "\xA4=a\r\n"
                           "\xA5 = a a\r\n"         // blanks around "=" and inside the value
                           ";\xA6=i\r\n"            // a comment line
                           "\xA7=ii ; long\r\n"     // ";" further on: still a comment
                           "\xA8=u\r\n"
                           "\xA9=u=u\r\n"           // two "=": nothing stored
                           "\xAA=Rabcdefg\r\n"      // a value of 8: nothing stored
                           "\xAC=e\r\n"
                           "[CONSONANTS]\r\n"
                           "\xB3=k\r\n"
                           "\xB3\xE9=q\r\n"         // a letter of two bytes
                           "\xB4=kh\r\n"
                           "stop\r\n"               // no "=": the section ends
                           "\xB5=g\r\n"
                           "[MATRAS]\r\n"
                           "\xDB=i\r\n"
                           "\xA6=i\r\n"             // a vowel among the matras
                           "[VOWELMODIFIER]\r\n"
                           "\xA2=M\r\n";

class KeyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before setenv, which may invalidate the pointer from getenv. hadTemp_
    // keeps "not set" apart from "set to nothing", so that TearDown can restore either state.
    const char* old = getenv("TMPDIR");
    if (old) oldTemp_ = old;
    hadTemp_ = old != nullptr;
    std::filesystem::create_directories(dir_ / "tmp");
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (hadTemp_)
      setenv("TMPDIR", oldTemp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::string Keys(const CPhoneticKeyTable& table, const std::string& letter) {
    CSmartString keys;
    return table.LookUpKeys(letter.c_str(), keys) ? std::string(keys) : "<none>";
  }
  bool TempFolderEmpty() { return std::filesystem::is_empty(dir_ / "tmp"); }

  testsupport::TempDir dir_;
  std::string oldTemp_;
  bool hadTemp_ = false;
};

struct Lookup {
  const char* letter;
  const char* keys;
};

// The misses follow the line rules of kTable: 0xA6 is commented out among the vowels, and its line
// under the matras does not count, because a vowel is looked up in the vowel list. 0xB5 comes
// after the line without "=", so it is not reached, and 0xA3 is not listed at all.
const Lookup kLookups[] = {
    {"\xA4", "a"},       {"\xA5", "aa"},      {"\xA6", "<none>"}, {"\xA7", "<none>"}, {"\xA8", "u"},
    {"\xA9", "<none>"},  {"\xAA", "<none>"},  {"\xAC", "e"},      {"\xB3", "k"},      {"\xB3\xE9", "q"},
    {"\xB4", "kh"},      {"\xB5", "<none>"},  {"\xDB", "i"},      {"\xA2", "M"},      {"\xA3", "<none>"},
    {"5", "<none>"},     {"k", "<none>"},     {"", "<none>"},     {"\xE8", "<none>"},
};

TEST_F(KeyTable, PlainFile) {
  testsupport::WriteText(dir_ / "HINpStch.ini", kTable);
  CPhoneticKeyTable table;
  EXPECT_EQ(table.Load("HIN", "p", dir_.path().c_str()), 1);
  EXPECT_FALSE(table.ReadTemporaryCopy());
  for (const Lookup& l : kLookups) EXPECT_EQ(Keys(table, l.letter), l.keys) << testsupport::Hex(l.letter);
  // The eight vowel lines that name a letter leave 0xA4, 0xA5, 0xA8 and 0xAC; two are comments,
  // one has two "=" and one has a value of 8 characters.
  EXPECT_EQ(table.List(CPhoneticKeyTable::kVowels).size(), 4u);
  EXPECT_EQ(table.List(CPhoneticKeyTable::kMatras).size(), 2u) << "the vowel line is kept but never looked up there";
}

TEST_F(KeyTable, EncipheredFileIsReadThroughATemporaryCopyThatIsDeleted) {
  testsupport::WriteText(dir_ / "HINpStch.ini", testsupport::Scramble(kTable, kKandrelKeySentence));
  CPhoneticKeyTable table;
  // The folder ends in a separator here and has none in PlainFile, so Load must accept both forms.
  EXPECT_EQ(table.Load("HIN", "p", (dir_.path() + "/").c_str()), 1);
  EXPECT_TRUE(table.ReadTemporaryCopy());
  for (const Lookup& l : kLookups) EXPECT_EQ(Keys(table, l.letter), l.keys) << testsupport::Hex(l.letter);
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(KeyTable, TablesThatDoNotOpenLeaveItEmpty) {
  // The prefix separates two tables in one folder: "p" leads to the one enciphered with another
  // key, an empty prefix to the plain one.
  testsupport::WriteText(dir_ / "HINpStch.ini", testsupport::Scramble(kTable, "another key"));
  testsupport::WriteText(dir_ / "HINStch.ini", kTable);
  struct Case {
    const char* name;
    std::string folder;
    const char* prefix;
  };
  const Case cases[] = {
      {"enciphered with another key", dir_.path(), "p"},
      {"no folder", "", ""},
      {"no file", dir_.path() + "/none", "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPhoneticKeyTable table;
    // Load returns 1 here too, so its result does not tell whether a table was read; the failed
    // lookup does.
    EXPECT_EQ(table.Load("HIN", c.prefix, c.folder.c_str()), 1);
    EXPECT_EQ(Keys(table, "\xA4"), "<none>");
  }
  EXPECT_TRUE(TempFolderEmpty());
  // The prefix chooses the file: without it the plain table is read.
  CPhoneticKeyTable table;
  table.Load("HIN", "", dir_.path().c_str());
  EXPECT_EQ(Keys(table, "\xA4"), "a");
}

TEST_F(KeyTable, ASectionTooLongForItsBufferAddsNothing) {
  std::string big = kMarker + "[VOWELS]\r\n";
  // A line is 11 bytes, so the section comes to 44,000. Its value has 7 characters, one less than
  // the value kTable shows being dropped, which leaves the length of the section as the reason
  // that nothing is stored.
  for (int i = 0; i < 4000; ++i) big += "\xA4=abcdefg\r\n";
  big += "[CONSONANTS]\r\n\xB3=k\r\n";
  testsupport::WriteText(dir_ / "HINpStch.ini", big);
  CPhoneticKeyTable table;
  table.Load("HIN", "p", dir_.path().c_str());
  EXPECT_TRUE(table.List(CPhoneticKeyTable::kVowels).empty());
  // The section after the overlong one is still read, so the failure stays within its own section.
  EXPECT_EQ(Keys(table, "\xB3"), "k");
}

TEST(LetterClasses, Letters) {
  struct Class {
    int kind;
    const char* letters;
  };
  // Some numbers within 100 to 143 have no letters, and 99 and 144 lie just outside that range;
  // both kinds expand to an empty string.
  const Class classes[] = {
      {100, "\xA4\xA5"},     {104, "\xAB\xAC\xAD"}, {106, "\xB0\xB1\xB2"}, {107, ""},        {108, "\xB3\xB4"},
      {110, "\xB7"},         {117, "\xC4\xC5"},     {124, "\xD1\xD2\xD3"}, {127, "\xD8"},    {128, "\xDA"},
      {130, "\xDD\xDE\xDF"}, {134, "\xE7"},         {135, ""},             {137, ""},        {138, "\xA1\xA2\xA3"},
      {139, ""},             {143, ""},             {99, ""},              {144, ""},
  };
  for (const Class& c : classes) EXPECT_EQ(CPhoneticKeyTable::ExpandClass(c.kind), c.letters) << c.kind;
  // Every ISCII letter from 0xA1 to 0xE7 but 0xD9 (INV) lies in exactly one class.
  std::string all;
  for (int kind = 100; kind <= 143; ++kind) all += CPhoneticKeyTable::ExpandClass(kind);
  std::string expected;
  for (int b = 0xA1; b <= 0xE7; ++b)
    if (b != 0xD9) expected += static_cast<char>(b);
  // After sorting, a letter in two classes would show twice and a letter in none would be absent.
  // Equality with the 70 expected bytes (71 from 0xA1 to 0xE7, less 0xD9) therefore proves both
  // halves of the rule.
  std::sort(all.begin(), all.end(), [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  EXPECT_EQ(testsupport::Hex(all), testsupport::Hex(expected));
}

}  // namespace
