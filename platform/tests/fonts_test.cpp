// Font families: the machine's standard faces and the Fonts folder, and a list
// set by a test.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_root.h"

namespace {

// A TrueType file holding only a name table with the given (platform, name id, text) records.
std::string TrueType(const std::vector<std::pair<int, std::string>>& names) {
  // TrueType stores numbers with the high byte first, so each value is split by hand and does not
  // depend on the host's byte order.
  auto be16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
  };
  auto be32 = [&](std::string& s, unsigned v) {
    be16(s, v >> 16);
    be16(s, v & 0xFFFF);
  };
  std::string storage, records;
  for (const auto& [platformId, text] : names) {
    std::string bytes;
    // Platform 3 text is written as two bytes a character, so "Win Name" takes 16 bytes; other
    // platforms take the text as it is.
    if (platformId == 3)
      for (char c : text) be16(bytes, static_cast<unsigned char>(c));
    else
      bytes = text;
    be16(records, platformId);
    be16(records, platformId == 3 ? 1 : 0);
    be16(records, platformId == 3 ? 0x409 : 0);
    // Name id 4 is the full font name.
    be16(records, 4);
    be16(records, static_cast<unsigned>(bytes.size()));
    // The offset counts from the start of the storage, so it must be taken before the text is
    // appended: after "Win Name", "Mac Name" starts at 16.
    be16(records, static_cast<unsigned>(storage.size()));
    storage += bytes;
  }
  std::string name;
  be16(name, 0);
  be16(name, static_cast<unsigned>(names.size()));
  // Text begins after the 6-byte header and 12 bytes a record: at 18 for one record.
  be16(name, static_cast<unsigned>(6 + records.size()));
  name += records + storage;
  std::string file;
  be32(file, 0x00010000);
  be16(file, 1);
  be16(file, 16);
  be16(file, 0);
  be16(file, 0);
  file += "name";
  be32(file, 0);
  // The name table follows the 12-byte file header and its single 16-byte directory entry, so it
  // starts at 28.
  be32(file, 12 + 16);
  be32(file, static_cast<unsigned>(name.size()));
  return file + name;
}

struct Seen {
  std::vector<std::string> faces;
  std::vector<DWORD> types;
  // Zero lets the enumeration run to its end.
  int stopAfter = 0;
};

int Collect(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  seen->faces.push_back(font->lfFaceName);
  seen->types.push_back(type);
  // Returning 0 stops the enumeration. The 7 differs from the 1 returned when nothing matches, so
  // a result of 7 must have come from this callback.
  return seen->stopAfter && static_cast<int>(seen->faces.size()) >= seen->stopAfter ? 0 : 7;
}

class Fonts : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    // The family list outlives a single test, so it is reset both before and after each one.
    platform::ResetFontFamilies();
    dc_ = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DeleteDC(dc_);
    platform::ResetFontFamilies();
    TempRoot::TearDown();
  }
  Seen Enum(const char* family, int stopAfter = 0) {
    Seen seen;
    seen.stopAfter = stopAfter;
    // The callback fills the local through the pointer only during this call; the return value
    // stays in result_ until the next Enum.
    result_ = EnumFontFamiliesA(dc_, family, Collect, reinterpret_cast<LPARAM>(&seen));
    return seen;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(Path("windows/Fonts"));
    std::ofstream(Path("windows/Fonts/" + name), std::ios::binary) << bytes;
  }
  HDC dc_ = nullptr;
  int result_ = 0;
};

TEST_F(Fonts, StandardFacesAndTheFontsFolder) {
  Write("hintarv0.ttf", TrueType({{1, "HINtarv0"}}));
  // The platform 3 name wins over the platform 1 name, and the upper-case extension is still
  // recognised.
  Write("winname.TTF", TrueType({{3, "Win Name"}, {1, "Mac Name"}}));
  // Without any name record the face falls back to the file name without its extension.
  Write("noname.ttf", TrueType({}));
  Write("old.fon", "raster");
  Write("readme.txt", "not a font");
  Seen seen = Enum(nullptr);
  std::vector<std::string> expected = {"System",          "MS Sans Serif", "Arial", "Courier New",
                                       "Microsoft Sans Serif", "Times New Roman", "HINtarv0", "noname",
                                       "old",             "Win Name"};
  EXPECT_EQ(seen.faces, expected);
  EXPECT_EQ(seen.types[0], static_cast<DWORD>(RASTER_FONTTYPE));
  EXPECT_EQ(seen.types[2], static_cast<DWORD>(TRUETYPE_FONTTYPE));
  EXPECT_EQ(seen.types[8], static_cast<DWORD>(RASTER_FONTTYPE));
  EXPECT_EQ(result_, 7);
}

TEST_F(Fonts, OneFamilyByNameAndStopping) {
  // Lookup ignores case, but the face is reported in its own spelling.
  Seen one = Enum("arial");
  EXPECT_EQ(one.faces, std::vector<std::string>{"Arial"});
  Seen none = Enum("No Such Face");
  EXPECT_TRUE(none.faces.empty());
  EXPECT_EQ(result_, 1);
  Seen two = Enum(nullptr, 2);
  EXPECT_EQ(two.faces.size(), 2u);
  EXPECT_EQ(result_, 0);
}

TEST_F(Fonts, ListSetByTestAndBadArguments) {
  platform::FontFamily a, b;
  a.face = "Zeta";
  b.face = "alpha";
  b.fontType = RASTER_FONTTYPE;
  platform::SetFontFamilies({a, b});
  Seen seen = Enum(nullptr);
  // The order given is kept, not sorted.
  EXPECT_EQ(seen.faces, (std::vector<std::string>{"Zeta", "alpha"}));
  EXPECT_EQ(seen.types[1], static_cast<DWORD>(RASTER_FONTTYPE));
  platform::ResetFontFamilies();
  EXPECT_EQ(Enum(nullptr).faces.front(), "System");

  Seen unused;
  EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&unused)), 0);
  // A non-null handle that is no device context must be refused as well.
  int dummy = 0;
  EXPECT_EQ(EnumFontFamiliesA(&dummy, nullptr, Collect, reinterpret_cast<LPARAM>(&unused)), 0);
  EXPECT_EQ(EnumFontFamiliesA(dc_, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(unused.faces.empty());
}

TEST_F(Fonts, DamagedTrueTypeGivesNoNameAndNoCrash) {
  std::string good = TrueType({{1, "Good"}});
  EXPECT_EQ(platform::TrueTypeFullName(Path("missing.ttf")), "");
  // The whole file is 50 bytes (28 + 6 + 12 + 4). The cuts fall in the header, the directory
  // entry, the name header, the record and, at 48, halfway through the text.
  for (size_t cut : {0, 5, 12, 20, 30, 40, 48}) {
    Write("cut.ttf", good.substr(0, cut));
    EXPECT_EQ(platform::TrueTypeFullName(Path("windows/Fonts/cut.ttf")), "") << cut;
  }
  std::string wild = good;
  // Byte 20 is the high byte of the table's offset, turning 28 into 0x7F00001C.
  wild[12 + 8] = '\x7F';  // name table far beyond the end
  Write("wild.ttf", wild);
  EXPECT_EQ(platform::TrueTypeFullName(Path("windows/Fonts/wild.ttf")), "");
  Write("good.ttf", good);
  EXPECT_EQ(platform::TrueTypeFullName(Path("windows/Fonts/good.ttf")), "Good");
}

}  // namespace
