// Pictures and sounds whose decoding or playing costs what their size does
// not show, through the real loaders: refused, drawn blank or silent, and told
// once by name; those within the bounds decode as the format the check read.
// Fuzz rounds with fixed seeds over the shipped pictures and sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "costly_files.h"
#include "platform/data_file.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/sound.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::forms;
namespace paint = platform::paint;

std::string Stage(const std::string& relative) { return std::string(VORPEL_STAGE_DIR) + "/" + relative; }

// libjpeg's own progression codes a colour picture in ten scans: a picture
// of that many and this many repeats of its last scan is at the bound.
constexpr int kSimpleProgressionScans = 10;
constexpr int kMaxScansRepeat = platform::kMaxPictureScans - kSimpleProgressionScans;
constexpr int kLargestScansRepeat =
    static_cast<int>(platform::kMaxPictureScanPixels / (8192 * 2048)) - kSimpleProgressionScans;

// What was told, by file.
class CostlyFiles : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::ForgetToldDataFaults();
    platform::SetDataFaultTeller([this](const std::string& path, const std::string& what) {
      told.push_back({path, what});
    });
  }
  void TearDown() override {
    platform::SetDataFaultTeller({});
    platform::ForgetToldDataFaults();
    TempRoot::TearDown();
  }
  // The notices that name the file.
  std::vector<std::string> ToldOf(const std::string& path) const {
    std::vector<std::string> what;
    for (const auto& [p, w] : told)
      if (p == path) what.push_back(w);
    return what;
  }
  std::vector<std::pair<std::string, std::string>> told;
};

struct Refused {
  const char* name;
  std::string bytes;
  const char* told;  // words the notice holds
};

// Beyond the bounds: the passes over the picture (scans, frames), the pixels
// of all frames, and the fields the decoder allocates by.
TEST_F(CostlyFiles, PicturesThatCostMoreThanTheirSizeShowAreToldByNameAndPaintNothing) {
  std::string offsetInHeader = testsupport::BitmapWithHeaderSize(4, 4, 40);
  offsetInHeader[10] = 20;  // the rows would begin inside the info header
  std::string hugePalette = testsupport::BitmapWithHeaderSize(4, 4, 40);
  hugePalette[46] = '\xFF', hugePalette[47] = '\xFF';  // 65535 colours for 24 bits a pixel
  std::string oddDepth = testsupport::BitmapWithHeaderSize(4, 4, 40);
  oddDepth[28] = 7;
  const std::vector<Refused> cases = {
      {"scans.jpg", testsupport::ProgressiveJpeg(8192, 2048, 2000), "2010 scans"},
      {"scans_over.jpg", testsupport::ProgressiveJpeg(64, 64, kMaxScansRepeat + 1), "65 scans"},
      // The largest picture: as many passes over it as over sixteen of its size.
      {"scans_large.jpg", testsupport::ProgressiveJpeg(8192, 2048, kLargestScansRepeat + 1), "17 scans"},
      {"frames.gif", testsupport::FramesGif(8192, 2048, 50000), "50000 frames"},
      {"frames_over.gif", testsupport::FramesGif(64, 64, platform::kMaxPictureFrames + 1), "1025 frames"},
      {"area.gif", testsupport::FramesGif(8192, 2048, 5, 8192, 2048), "83886080 pixels"},
      {"header.bmp", testsupport::BitmapWithHeaderSize(4, 4, 0xFFFF), "values no picture"},
      {"header_huge.bmp", testsupport::BitmapWithHeaderSize(4, 4, 0xFFFFFFF0u), "values no picture"},
      {"offset.bmp", offsetInHeader, "values no picture"},
      {"palette.bmp", hugePalette, "values no picture"},
      {"depth.bmp", oddDepth, "values no picture"},
      {"other_format.cur", testsupport::CursorLikeAnotherFormat(16, false), "values no picture"},
  };
  for (const Refused& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    const Picture p = LoadPicture(path);
    EXPECT_EQ(paint::DecodePicture(p).width, 0) << c.name;
    LoadPicture(path);  // told once, however often loaded
    const std::vector<std::string> what = ToldOf(path);
    ASSERT_EQ(what.size(), 1u) << c.name;
    EXPECT_NE(what[0].find(c.told), std::string::npos) << c.name << ": " << what[0];
  }
  EXPECT_EQ(told.size(), cases.size());
}

// Within the bounds every such picture decodes, to its own size, and as the
// format the check read: the cursor whose first bytes read as another
// format's 65535 x 65535 picture is decoded as the cursor it is.
TEST_F(CostlyFiles, PicturesWithinTheBoundsDecodeAsTheFormatTheCheckRead) {
  struct Fits {
    const char* name;
    std::string bytes;
    int width, height;
  };
  const std::vector<Fits> cases = {
      {"progressive.jpg", testsupport::ProgressiveJpeg(200, 100, 0), 200, 100},
      {"scans_at_bound.jpg", testsupport::ProgressiveJpeg(64, 64, kMaxScansRepeat), 64, 64},
      {"scans_large_at_bound.jpg", testsupport::ProgressiveJpeg(8192, 2048, kLargestScansRepeat), 8192, 2048},
      {"frames_at_bound.gif", testsupport::FramesGif(64, 64, platform::kMaxPictureFrames), 64, 64},
      {"area_at_bound.gif", testsupport::FramesGif(4096, 4096, 4, 4096, 4096), 4096, 4096},
      {"cursor.cur", testsupport::CursorLikeAnotherFormat(16), 16, 16},
  };
  for (const Fits& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    const paint::Image im = paint::DecodePicture(LoadPicture(path));
    EXPECT_EQ(im.width, c.width) << c.name;
    EXPECT_EQ(im.height, c.height) << c.name;
    EXPECT_TRUE(ToldOf(path).empty()) << c.name << ": " << ToldOf(path)[0];
  }
  const paint::Image cursor = paint::DecodePicture(LoadPicture(dir_ / "cursor.cur"));
  ASSERT_EQ(cursor.width, 16);
  EXPECT_EQ(cursor.At(8, 8), 0xFF2080C0u);
}

// A sound whose rate no card plays, or whose samples would play for longer
// than the bound, is silence told by name; the key practice waits for each
// sound it plays to end.
TEST_F(CostlyFiles, SoundsOfNoPlayableRateOrTooLongAreToldByName) {
  const uint32_t rate = 22050, second = rate * 2;
  struct Case {
    const char* name;
    std::string bytes;
    std::string told;  // empty: plays untold
  };
  const std::string overBound = "play for " + std::to_string(platform::kMaxSoundSeconds + 1) + " seconds";
  std::string noChannels = testsupport::Wave(rate, 1000);
  noChannels[22] = 0;
  const std::vector<Case> cases = {
      {"one_hertz.wav", testsupport::Wave(1, 1024), "rate of 1 samples a second"},
      {"below.wav", testsupport::Wave(platform::kMinSoundRate - 1, 1024), "samples a second"},
      {"above.wav", testsupport::Wave(platform::kMaxSoundRate + 1, 1024), "samples a second"},
      {"too_long.wav", testsupport::Wave(rate, second * (platform::kMaxSoundSeconds + 1)), overBound},
      {"just_over.wav", testsupport::Wave(rate, second * platform::kMaxSoundSeconds + 2), overBound},
      {"eight_bit_long.wav", testsupport::Wave(8000, 8000 * 60, 1, 8), "play for 60 seconds"},
      {"no_channels.wav", noChannels, "0 channels"},
      {"at_bound.wav", testsupport::Wave(rate, second * platform::kMaxSoundSeconds), ""},
      {"lowest.wav", testsupport::Wave(platform::kMinSoundRate, 800), ""},
      {"highest.wav", testsupport::Wave(platform::kMaxSoundRate, 4000, 2, 32), ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    const std::vector<std::string> what = ToldOf(path);
    if (c.told.empty()) {
      EXPECT_TRUE(what.empty()) << c.name << ": " << what[0];
      continue;
    }
    ASSERT_EQ(what.size(), 1u) << c.name;
    EXPECT_NE(what[0].find(c.told), std::string::npos) << c.name << ": " << what[0];
  }
}

// Fuzz rounds with fixed seeds over every kind of shipped picture and sound
// (and a progressive JPEG): truncations, bit flips, inserts and random values
// written over the header's fields. Each round is decoded (within the size
// bounds) or drawn blank; one the check refuses is told by name once.
TEST_F(CostlyFiles, FuzzRoundsOfPicturesAndSounds) {
  std::vector<std::pair<std::string, std::string>> samples;  // name, bytes
  for (const char* file : {"vorpel/Gra/Pi/Main.jpg", "vorpel/Gra/Pi/Back0.gif"})
    samples.emplace_back(fs::path(file).filename().string(), testsupport::ReadText(Stage(file)));
  // One of each other kind the stage ships.
  for (const char* ext : {".bmp", ".ico", ".cur", ".wav"})
    for (const auto& e : fs::recursive_directory_iterator(Stage("vorpel")))
      if (e.is_regular_file() && e.path().extension() == ext) {
        samples.emplace_back(e.path().filename().string(), testsupport::ReadText(e.path().string()));
        break;
      }
  samples.emplace_back("progressive.jpg", testsupport::ProgressiveJpeg(96, 64, 0));
  ASSERT_EQ(samples.size(), 7u);
  constexpr int kRounds = 150;
  int rounds = 0, refused = 0, decoded = 0, blankUntold = 0, sounds = 0, soundsTold = 0;
  std::mt19937 random(0x111u);
  for (const auto& [name, sample] : samples) {
    const bool sound = fs::path(name).extension() == ".wav";
    const int refusedBefore = refused + soundsTold, decodedBefore = decoded, blankBefore = blankUntold;
    for (int round = 0; round < kRounds; ++round) {
      std::string b = sample;
      switch (round % 4) {
        case 0:
          b.resize(std::uniform_int_distribution<size_t>(0, b.size())(random));
          break;
        case 1:
          for (int flips = 0; flips < 1 + round % 8; ++flips)
            b[std::uniform_int_distribution<size_t>(0, b.size() - 1)(random)] ^=
                static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
          break;
        case 2: {
          std::string insert(std::uniform_int_distribution<size_t>(1, 64)(random), '\0');
          for (char& c : insert) c = static_cast<char>(random());
          b.insert(std::uniform_int_distribution<size_t>(0, b.size())(random), insert);
          break;
        }
        default: {
          // A header field (16 or 32 bits) set to a value of any size.
          const size_t at = std::uniform_int_distribution<size_t>(2, std::min<size_t>(b.size(), 64) - 4)(random);
          const uint32_t v = random() >> std::uniform_int_distribution<int>(0, 31)(random);
          for (int i = 0; i < (round % 8 < 4 ? 2 : 4); ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
        }
      }
      const std::string path = dir_ / (std::to_string(rounds++) + "-" + name);
      testsupport::WriteText(path, b);
      if (sound) {
        ++sounds;
        PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
        const bool told = !ToldOf(path).empty();
        soundsTold += told;
        EXPECT_EQ(told, !platform::SoundFault(b).empty()) << path;
        continue;
      }
      const Picture p = LoadPicture(path);
      const paint::Image im = paint::DecodePicture(p);
      const bool told = ToldOf(path).size() == 1;
      const bool checked = platform::CheckPicture(b).fault.empty();
      EXPECT_EQ(told, !checked) << path;
      if (!checked) {
        ++refused;
        EXPECT_EQ(im.width, 0) << path;
      } else if (im.width > 0) {
        ++decoded;
        EXPECT_LE(im.width, platform::kMaxPictureSide) << path;
        EXPECT_LE(static_cast<long long>(im.width) * im.height, platform::kMaxPicturePixels) << path;
      } else {
        ++blankUntold;
      }
    }
    const int toldHere = refused + soundsTold - refusedBefore;
    if (sound)
      std::printf("  %s: %d rounds, %d refused and told by name, %d accepted\n", name.c_str(), kRounds, toldHere,
                  kRounds - toldHere);
    else
      std::printf("  %s: %d rounds, %d refused and told by name, %d decoded, %d passed the check and the decoder "
                  "drew nothing, untold\n",
                  name.c_str(), kRounds, toldHere, decoded - decodedBefore, blankUntold - blankBefore);
  }
  std::printf("picture fuzz rounds: %d: %d refused and told by name, %d decoded, %d passed the check and "
              "drew nothing untold; sound rounds: %d, %d refused and told by name, %d accepted\n",
              rounds - sounds, refused, decoded, blankUntold, sounds, soundsTold, sounds - soundsTold);
}

}  // namespace
