// The games over the shell's fixture: the main window loaded (its start-up
// done) with a user's name in its box, the games' random draws from a
// sequence the test gives, and the sounds and screens the games end on
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "game_random.h"
#include "game_screens.h"
#include "invader_converter.h"
#include "msg_box.h"
#include "platform/sound.h"
#include "program_state.h"
#include "shell_fixture.h"
#include "stand_ins.h"

namespace vorpel {

class Games : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    tutor.Load();
    ASSERT_EQ(App().AppFolder, Path("tutor"));
    platform::ClearPlayedSounds();
    SetGameRandomSource([this] {
      if (draws_.empty()) return 0.0;
      double r = draws_[next_++ % draws_.size()];
      return r;
    });
  }
  void TearDown() override {
    SetGameRandomSource(nullptr);
    SetUnitKinds(nullptr);
    App().TypewriterComposeState = {};
    Shell::TearDown();
  }
  // The draws the games take, in order and round again.
  void Draws(std::vector<double> draws) {
    draws_ = std::move(draws);
    next_ = 0;
  }
  // A draw that gives whole number k of n.
  static double Pick(int k, int n) { return (k + 0.5) / n; }

  // A table file's lines as written.
  std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start) + "<no CR LF>");
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  static std::string Table(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (auto& [name, score] : entries) text += name + "\r\n" + score + "\r\n";
    return text;
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const auto& s : platform::PlayedSounds()) names.push_back(s.sound.substr(s.sound.find_last_of('/') + 1));
    return names;
  }

  std::vector<double> draws_;
  size_t next_ = 0;
};

// A player at the main menu with the sound on and the English interface,
// named "asha": where the tests that play a game start.
class Playing : public Games {
 protected:
  void SetUp() override {
    Games::SetUp();
    App().SoundOn = kTrue;
    App().HindiInterface = kFalse;
    tutor.txtName.Text("asha");
  }
};

// The inks of the English l, I and 1 (where red ink stands, pixel by pixel,
// in the same place for each) are unlike: every two of them show ink, and
// differ in at least a fifth of the pixels either of them inks.
inline void ExpectLIAndOneUnlike(const std::vector<std::vector<bool>>& inks) {
  const char* names[] = {"l", "I", "1"};
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      int differ = 0, either = 0;
      for (size_t i = 0; i < inks[a].size(); ++i) {
        differ += inks[a][i] != inks[b][i];
        either += inks[a][i] || inks[b][i];
      }
      EXPECT_GT(either, 20) << names[a] << " and " << names[b] << " show no ink";
      EXPECT_GE(5 * differ, either) << names[a] << " and " << names[b] << " look alike: " << differ << " of " << either
                                    << " pixels differ";
    }
}

}  // namespace vorpel
