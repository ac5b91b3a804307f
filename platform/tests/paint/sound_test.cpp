// PlaySoundA with the window open: a WAV file is played through SDL2 audio
// and a synchronous call returns once it has been heard. SDL's disk audio
// driver stands in for the speaker, so the samples that went out are read
// back. Bad files answer FALSE. Skipped without Xvfb.
#include <gtest/gtest.h>


#include "costly_files.h"
#include "live_window.h"
#include "picture_files.h"
#include "platform/sound.h"

namespace {

using painttest::Put16;
using painttest::Put32;

// A mono 16-bit WAV file of `ms` milliseconds at 22050 Hz; its samples are
// returned in *samples.
std::string Wave(int ms, std::string* samples) {
  const int rate = 22050, count = rate * ms / 1000;
  std::string data;
  for (int i = 0; i < count; ++i) Put16(data, (i * 37) % 20000 - 10000);  // a saw tooth
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16), Put16(s, 1), Put16(s, 1), Put32(s, rate), Put32(s, rate * 2), Put16(s, 2), Put16(s, 16);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  *samples = data;
  return s + data;
}

class SoundTest : public painttest::LiveWindow {
 protected:
  void SetUp() override {
    LiveWindow::SetUp();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", Path("speaker.raw").c_str(), 1);
  }
  void TearDown() override {
    LiveWindow::TearDown();
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // PlaySoundA's answer, and the samples that had reached the speaker when it
  // returned.
  std::pair<std::string, BOOL> Play(const std::string& file, DWORD flags) {
    BOOL played = PlaySoundA(Path(file).c_str(), nullptr, flags);
    return {testsupport::ReadText(Path("speaker.raw")), played};
  }
};

TEST_F(SoundTest, SynchronousSoundReturnsWhenAllOfItWasPlayed) {
  std::string samples;
  testsupport::WriteText(Path("Click.wav"), Wave(50, &samples));
  ASSERT_TRUE(Play("Click.wav", SND_SYNC | SND_FILENAME).second);  // the audio is up now
  testsupport::WriteText(Path("Tada.wav"), Wave(700, &samples));
  EXPECT_TRUE(PlaySoundA(Path("Tada.wav").c_str(), nullptr, SND_SYNC | SND_FILENAME));
  // Not before its end: every sample had gone to the speaker, in order. The
  // stand-in speaker is a file written through a buffer, complete once the
  // device is closed; closing drops whatever the device had not yet taken.
  platform::window::Close();
  EXPECT_NE(testsupport::ReadText(Path("speaker.raw")).find(samples), std::string::npos);
}

TEST_F(SoundTest, AsynchronousSoundReturnsAtOnce) {
  // A sound of nine seconds (the longest a sound may be is ten): the call
  // returns while most of it is still to come.
  std::string samples;
  testsupport::WriteText(Path("Long.wav"), Wave(9000, &samples));
  auto [heard, played] = Play("Long.wav", SND_ASYNC | SND_FILENAME);
  EXPECT_TRUE(played);
  EXPECT_LT(heard.size(), samples.size() / 2);
  // A new sound stops it.
  std::string click;
  testsupport::WriteText(Path("Click.wav"), Wave(50, &click));
  EXPECT_TRUE(Play("Click.wav", SND_SYNC | SND_FILENAME).second);
}

TEST_F(SoundTest, MissingOrBadWaveFilesAnswerFalse) {
  std::string samples, good = Wave(100, &samples), longer;
  // The same samples at one a second: hours of sound.
  std::string slow = good;
  slow.replace(24, 8, std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"Empty.wav", ""},
               {"Riff.wav", "RIFF"},
               {"Text.wav", "this is not a sound"},
               {"Cut.wav", good.substr(0, 30)},
               {"Huge.wav", good.substr(0, 40) + "\xFF\xFF\xFF\x7F" + good.substr(44, 100)},
               {"Slow.wav", slow},
               {"Long.wav", Wave(11000, &longer)},
               // 960 KB of 8 channels of 24-bit samples in blocks of one byte:
               // the player takes a frame a byte, four minutes at 4000 a second.
               {"BlockAlign.wav", testsupport::WaveOf(1, 8, 4000, 1, 24, 960000)}};
  for (const Case& c : cases) {
    testsupport::WriteText(Path(c.name), c.bytes);
    EXPECT_FALSE(Play(c.name, SND_SYNC | SND_FILENAME).second) << c.name;
  }
  EXPECT_FALSE(Play("Missing.wav", SND_SYNC | SND_FILENAME).second);
  // A good one still plays afterwards.
  testsupport::WriteText(Path("Good.wav"), good);
  EXPECT_TRUE(Play("Good.wav", SND_SYNC | SND_FILENAME).second);
}

}  // namespace
