// Every kind of data file through its real loader, damaged in every way a disk
// or a bad update leaves it: each damage is refused or read within the kind's
// cap, told by the file's name, and never holds the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <malloc.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_file.h"
#include "platform/forms/forms.h"
#include "platform/module.h"
#include "platform/paint/paint.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "fuzz_round.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using platform::DataFault;
using platform::DataKind;

std::string Stage(const std::string& relative) { return std::string(VORPEL_STAGE_DIR) + "/" + relative; }

std::string ReadBytes(const std::string& path) {
  return testsupport::ReadText(path);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_heap_size();
#endif

// The heap's high-water mark as the allocator keeps it.
size_t HeapSize() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_heap_size();  // ASan's own allocator
#else
  struct mallinfo2 m = mallinfo2();
  return m.arena + m.hblkhd;
#endif
}

// What the teller was told, by file.
struct Told {
  std::vector<std::pair<std::string, std::string>> notices;
  Told() {
    platform::ForgetToldDataFaults();
    platform::SetDataFaultTeller([this](const std::string& path, const std::string& what) {
      notices.emplace_back(path, what);
    });
  }
  ~Told() {
    platform::SetDataFaultTeller({});
    platform::ForgetToldDataFaults();
  }
  bool Names(const std::string& path) const {
    for (const auto& n : notices)
      if (n.first == path && !n.second.empty()) return true;
    return false;
  }
};

// One run of a loader over a damaged file: whether it refused the file (or
// left its place blank), and the words it told it with when it tells it
// itself (an error's description); empty when told through the teller.
struct Outcome {
  bool refused = false;
  std::string description;
};

struct Kind {
  const char* name;
  std::string sample;  // a shipped file of the kind
  DataKind kind;
  std::function<Outcome(const std::string& path)> load;
  // The damages the loader reads as a file of its kind (a truncated text is
  // still a text); all others must be refused and told.
  std::vector<std::string> readable;
};

Outcome LoadText(const std::string& path) {
  Outcome o;
  int n = forms::FreeFile();
  int error = forms::Trap([&] {
    forms::OpenFile(n, path, forms::FileMode::Input);
    while (!forms::FileEof(n)) forms::LineInput(n);
  });
  forms::CloseFile(n);
  o.refused = error != 0;
  o.description = forms::Err().Description;
  forms::Err().Clear();
  return o;
}

Outcome LoadPicture(const std::string& path) {
  Outcome o;
  forms::Picture p;
  int error = forms::Trap([&] { p = forms::LoadPicture(path); });
  forms::Err().Clear();
  o.refused = error != 0 || platform::paint::DecodePicture(p).width == 0;
  return o;
}


Outcome ReadIni(const std::string& path) {
  char value[64] = {};
  GetPrivateProfileStringA("VOK", "V0", "default", value, sizeof value, path.c_str());
  return {std::string(value) == "default", ""};
}

using BrenvolProc = int (*)(const char*, int, char*, int, const char*);
BrenvolProc Brenvol() {
  static HMODULE module = LoadLibraryA(Stage("suite/qel/brenvol.dll").c_str());
  return module ? platform::GetProc<BrenvolProc>(module, "Brenvol") : nullptr;
}

Outcome ConvertWithRules(const std::string& path) {
  char out[64] = {};
  return {Brenvol()("ka", 2, out, sizeof out, path.c_str()) != 1, ""};
}

// The keyboards' one reader of layout tables (the engines and the tutor's
// keyboard check call it); a table it refuses is told by name as the tutor
// tells the keyboard it cannot use.
Outcome ReadLayout(const std::string& path) {
  std::string bytes;
  const DataFault fault = platform::ReadLayoutTable(path, &bytes);
  if (fault != DataFault::None) platform::TellDataFault(path, fault);
  return {fault != DataFault::None, ""};
}

std::vector<Kind> Kinds() {
  return {
      {"lesson text", Stage("vorpel/Txt/Ta/T0101b.txt"), DataKind::Text, LoadText, {"empty", "truncated"}},
      // An empty, cut or zeroed picture is drawn blank (not decoded) and told.
      {"picture", Stage("vorpel/Gra/Pi/Back0.gif"), DataKind::Picture, LoadPicture, {}},
      // An empty, cut or zeroed ini file is an ini file of fewer values (read, not told).
      {"ini file", Stage("suite/vok.ini"), DataKind::Ini, ReadIni, {"empty", "truncated", "zero-filled", "damaged header"}},
      {"rule file", Stage("suite/qel/Hindi/typewriter.rul"), DataKind::RuleFile, ConvertWithRules, {}},
      {"typing assistant data", Stage("suite/pruv.fff"), DataKind::AssistantData, ConvertWithRules, {}},
      {"keyboard table", Stage("suite/qel/Hindi/inscript.bin"), DataKind::KeyboardTable, ReadLayout, {}},
  };
}

// The damages, each made at `path` from the sample's bytes.
struct Damage {
  const char* name;
  std::function<void(const std::string& path, const std::string& sample, const Kind& kind)> make;
};

std::vector<Damage> Damages() {
  return {
      {"empty", [](const std::string& p, const std::string&, const Kind&) { WriteBytes(p, ""); }},
      {"truncated", [](const std::string& p, const std::string& s, const Kind&) { WriteBytes(p, s.substr(0, s.size() / 2)); }},
      {"zero-filled", [](const std::string& p, const std::string& s, const Kind&) { WriteBytes(p, std::string(s.size(), '\0')); }},
      {"folder", [](const std::string& p, const std::string&, const Kind&) { fs::create_directory(p); }},
      {"FIFO", [](const std::string& p, const std::string&, const Kind&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const std::string& p, const std::string&, const Kind&) { fs::create_symlink("/dev/zero", p); }},
      // A regular file whose size says 0 and that gives without end: only
      // the cap bounds what is read.
      {"link to /proc/self/pagemap",
       [](const std::string& p, const std::string&, const Kind&) { fs::create_symlink("/proc/self/pagemap", p); }},
      // Sparse, and far over the cap: a reader that took it whole would show
      // in the heap.
      {"over the cap",
       [](const std::string& p, const std::string&, const Kind& k) {
         WriteBytes(p, "");
         fs::resize_file(p, 16 * platform::DataFileCap(k.kind));
       }},
      // A picture claiming 65535 x 65535; any other file with bytes no file
      // of its kind starts with.
      {"damaged header",
       [](const std::string& p, const std::string& s, const Kind& k) {
         std::string b = s;
         if (k.kind == DataKind::Picture) {
           for (int i = 6; i < 10; ++i) b[static_cast<size_t>(i)] = '\xFF';
         } else if (k.kind == DataKind::Text) {
           b[0] = '\0';
         } else {
           // A rule file's head is its steps (the comment before them is no part of it).
           size_t at = b.find("<STEPS>");
           if (at == std::string::npos || (k.kind != DataKind::RuleFile && k.kind != DataKind::AssistantData)) at = 0;
           for (size_t i = at; i < at + 16 && i < b.size(); ++i) b[i] = static_cast<char>(b[i] ^ 0xFF);
         }
         WriteBytes(p, b);
       }},
  };
}

TEST(DataFiles, EveryDamageOfEveryKindIsRefusedOrReadWithinTheCapAndToldByName) {
  testsupport::TempDir dir;
  int cases = 0;
  for (const Kind& kind : Kinds()) {
    const std::string sample = ReadBytes(kind.sample);
    ASSERT_FALSE(sample.empty()) << kind.sample;
    {
      // The shipped file itself is read and not told.
      Told told;
      EXPECT_FALSE(kind.load(kind.sample).refused) << kind.name;
      EXPECT_TRUE(told.notices.empty()) << kind.name << ": " << told.notices.front().second;
    }
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
      // A name of its own per case: the engines keep what they built from a file by its name.
      const std::string path =
          dir / (std::to_string(cases++) + "-" + fs::path(kind.sample).filename().string());
      damage.make(path, sample, kind);
      Told told;
      const size_t before = HeapSize();
      Outcome o = kind.load(path);
      const size_t grown = HeapSize() - std::min(HeapSize(), before);
      EXPECT_LE(grown, platform::DataFileCap(kind.kind) + (size_t{32} << 20));
      bool readable = false;
      for (const std::string& r : kind.readable) readable = readable || r == damage.name;
      if (readable) continue;
      EXPECT_TRUE(o.refused);
      // Told by the file's name: in the error the loader raises, or through the teller.
      EXPECT_TRUE(o.description.find(path) != std::string::npos || told.Names(path))
          << "told: " << (told.notices.empty() ? o.description : told.notices.front().first + ": " + told.notices.front().second);
    }
  }
}

// A sound that cannot be played is silence, told by name, with no window as
// with one: every damage of a shipped sound, through the program's own call.
// The shipped sound is not told.
TEST(DataFiles, EveryDamageOfASoundIsToldWithoutAWindow) {
  testsupport::TempDir dir;
  const std::string sample = ReadBytes(Stage("vorpel/Start.wav"));
  ASSERT_FALSE(sample.empty());
  {
    Told told;
    PlaySoundA(Stage("vorpel/Start.wav").c_str(), nullptr, SND_SYNC | SND_FILENAME);
    EXPECT_TRUE(told.notices.empty());
  }
  const Kind sound{"sound", Stage("vorpel/Start.wav"), DataKind::Sound, nullptr, {}};
  int cases = 0;
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string path = dir / (std::to_string(cases++) + "-Start.wav");
    damage.make(path, sample, sound);
    Told told;
    const size_t before = HeapSize();
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    EXPECT_LE(HeapSize() - std::min(HeapSize(), before), platform::DataFileCap(DataKind::Sound) + (size_t{32} << 20));
    EXPECT_TRUE(told.Names(path));
  }
}

// An ini file read or written through a link to a file that says it is
// empty and gives without end (/proc/self/pagemap): every read gives the
// default and every write fails, told by the file's name, with no more
// memory taken than the cap.
TEST(DataFiles, AnIniFileIsNeverReadPastItsCap) {
  testsupport::TempDir dir;
  const std::string path = dir / "vok.ini";
  fs::create_symlink("/proc/self/pagemap", path);
  Told told;
  const size_t before = HeapSize();
  char value[64] = {};
  EXPECT_EQ(GetPrivateProfileStringA("VOK", "V0", "default", value, sizeof value, path.c_str()), 7u);
  EXPECT_STREQ(value, "default");
  EXPECT_FALSE(WritePrivateProfileStringA("VOK", "V0", "x", path.c_str()));
  EXPECT_LE(HeapSize() - std::min(HeapSize(), before), platform::DataFileCap(DataKind::Ini) + (size_t{32} << 20));
  ASSERT_TRUE(told.Names(path));
  // Too large, or unreadable where the file refuses the one byte past the
  // cap (pagemap is read in whole entries of 8 bytes).
  EXPECT_TRUE(told.notices[0].second == platform::DataFaultText(DataFault::TooLarge) ||
              told.notices[0].second == platform::DataFaultText(DataFault::Unreadable))
      << told.notices[0].second;
  // The link still leads where it did: nothing was written through it.
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(fs::read_symlink(path), "/proc/self/pagemap");
}

// A file that says it is empty but holds a few lines within the cap
// (/proc/self/status) is read whole; past the cap it is refused.
TEST(DataFiles, AFileIsReadByWhatItHoldsNotByWhatItSays) {
  std::string bytes;
  ASSERT_EQ(platform::ReadDataFileCapped("/proc/self/status", 64 << 10, &bytes), DataFault::None);
  EXPECT_EQ(bytes.rfind("Name:", 0), 0u) << bytes.substr(0, 40);
  EXPECT_NE(bytes.find("\nVmRSS:"), std::string::npos);
  EXPECT_EQ(platform::ReadDataFileCapped("/proc/self/status", 16, &bytes), DataFault::TooLarge);
  EXPECT_TRUE(bytes.empty());
}

// A fault is told once per file in a run, however often the file is met.
TEST(DataFiles, AFaultIsToldOncePerFile) {
  testsupport::TempDir dir;
  Told told;
  const std::string path = dir / "big.gif";
  WriteBytes(path, "");
  fs::resize_file(path, platform::DataFileCap(DataKind::Picture) + 1);
  for (int i = 0; i < 5; ++i) LoadPicture(path);
  ASSERT_EQ(told.notices.size(), 1u);
  EXPECT_EQ(told.notices[0].first, path);
  EXPECT_EQ(told.notices[0].second, platform::DataFaultText(DataFault::TooLarge));
}

// A picture's declared size is read from its header without decoding it,
// and only a size a screen shows is decoded.
TEST(DataFiles, PictureSizesComeFromTheHeaderAndAreBounded) {
  const std::string gif = ReadBytes(Stage("vorpel/Gra/Pi/Back0.gif"));
  long long w = 0, h = 0;
  ASSERT_TRUE(platform::PictureHeaderSize(gif, &w, &h));
  EXPECT_EQ(w, static_cast<long long>(static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8));
  EXPECT_TRUE(platform::PictureSizeFits(gif));
  struct Case {
    int width, height;
    bool fits;
  };
  for (const Case& c : {Case{1, 1, true}, Case{platform::kMaxPictureSide, 2, true},
                        Case{platform::kMaxPictureSide + 1, 1, false}, Case{4096, 4096, true},
                        Case{8192, 8192, false}, Case{65535, 65535, false}}) {
    std::string b = gif;
    b[6] = static_cast<char>(c.width & 0xFF), b[7] = static_cast<char>(c.width >> 8);
    b[8] = static_cast<char>(c.height & 0xFF), b[9] = static_cast<char>(c.height >> 8);
    // The logical screen's size at the least; the frames (within the shipped
    // picture's size) may reach further.
    ASSERT_TRUE(platform::PictureHeaderSize(b, &w, &h));
    EXPECT_GE(w, c.width);
    EXPECT_GE(h, c.height);
    EXPECT_EQ(platform::PictureSizeFits(b), c.fits) << c.width << "x" << c.height;
  }
}

// The one layout-table rule: two or three planes of 54 entries of 10 bytes,
// each entry ended within its bytes, typing letters. Every shipped table
// passes; a plane more or less, a byte more or less, zeros, 0xFF bytes or a
// plane of untyped keys is refused and told by name.
TEST(DataFiles, AKeyboardTableIsTwoOrThreePlanesThatTypeLetters) {
  testsupport::TempDir dir;
  int shipped = 0;
  for (const auto& e : fs::recursive_directory_iterator(Stage("suite"))) {
    if (!e.is_regular_file() || e.path().extension() != ".bin") continue;
    ++shipped;
    Told told;
    EXPECT_FALSE(ReadLayout(e.path().string()).refused) << e.path();
    EXPECT_TRUE(told.notices.empty()) << e.path();
  }
  EXPECT_GE(shipped, 3);
  const std::string two = ReadBytes(Stage("suite/qel/Hindi/inscript.bin"));
  ASSERT_EQ(two.size() % platform::kLayoutPlaneBytes, 0u);
  const std::string plane = two.substr(0, platform::kLayoutPlaneBytes);
  std::string untyped = plane;
  for (size_t i = 0; i < untyped.size(); i += platform::kLayoutEntrySize) untyped[i] = '\0';
  struct Case {
    const char* what;
    std::string bytes;
    bool table;
  } cases[] = {
      {"two planes", plane + plane, true},
      {"three planes", plane + plane + plane, true},
      {"one plane", plane, false},
      {"four planes", plane + plane + plane + plane, false},
      {"a byte short", (plane + plane).substr(0, 2 * plane.size() - 1), false},
      {"a byte over", plane + plane + "x", false},
      {"three planes and a byte", plane + plane + plane + "x", false},
      {"zeros", std::string(2 * plane.size(), '\0'), false},
      {"0xFF bytes", std::string(2 * plane.size(), '\xFF'), false},
      {"a first plane that types nothing", untyped + plane, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / (std::string(c.what) + ".bin");
    WriteBytes(path, c.bytes);
    Told told;
    EXPECT_EQ(ReadLayout(path).refused, !c.table);
    EXPECT_EQ(told.Names(path), !c.table);
  }
}

// Every shipped picture and sound is whole and within its bounds: none of
// them is ever told.
TEST(DataFiles, EveryShippedPictureAndSoundPasses) {
  int pictures = 0, sounds = 0;
  for (const auto& e : fs::recursive_directory_iterator(Stage("vorpel"))) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string bytes = ReadBytes(e.path().string());
    if (ext == ".gif" || ext == ".jpg" || ext == ".bmp" || ext == ".ico" || ext == ".cur" || ext == ".png") {
      ++pictures;
      EXPECT_EQ(platform::CheckPicture(bytes).fault, "") << e.path();
    } else if (ext == ".wav") {
      ++sounds;
      EXPECT_EQ(platform::SoundFault(bytes), "") << e.path();
    }
  }
  EXPECT_GT(pictures, 100);
  EXPECT_GE(sounds, 5);
}

// Fuzz rounds with fixed seeds: truncations, bit flips and inserts of every
// kind's shipped file, each through its loader. A round may be read or
// refused; none may crash, hang or take more than the cap allows, and a text
// refused is refused by an error naming it.
TEST(DataFiles, FuzzRoundsOverEveryLoader) {
  testsupport::TempDir dir;
  constexpr int kRounds = 60;
  int round = 0;
  for (const Kind& kind : Kinds()) {
    const std::string sample = ReadBytes(kind.sample);
    std::mt19937 random(0x95u + static_cast<unsigned>(round));
    int refusedTold = 0, refusedSilently = 0, read = 0;
    for (int r = 0; r < kRounds; ++r) {
      const std::string b = testsupport::FuzzRound(sample, r, random);
      const std::string path = dir / (std::to_string(round++) + "-" + fs::path(kind.sample).filename().string());
      WriteBytes(path, b);
      Told notices;
      const size_t before = HeapSize();
      Outcome o = kind.load(path);
      EXPECT_LE(HeapSize() - std::min(HeapSize(), before), platform::DataFileCap(kind.kind) + (size_t{32} << 20));
      const bool told = o.description.find(path) != std::string::npos || notices.Names(path);
      (o.refused ? (told ? refusedTold : refusedSilently) : read) += 1;
      // A refused file is told by its name; an ini file that lost a value
      // is an ini file of fewer values (its default read, nothing told).
      if (o.refused && kind.kind != DataKind::Ini) {
        EXPECT_TRUE(told) << kind.name << " round " << r;
      }
    }
    std::printf("fuzz %s: %d rounds, %d refused and told by name, %d refused silently, %d read\n", kind.name, kRounds,
                refusedTold, refusedSilently, read);
  }
}

}  // namespace
