// One round of the fixed-seed fuzzing of a data file: the sample cut at a
// random length, a few of its bits flipped, or random bytes put in, by turns.
#pragma once

#include <random>
#include <string>

namespace testsupport {

inline std::string FuzzRound(const std::string& sample, int round, std::mt19937& random) {
  std::string b = sample;
  if (round % 3 == 0) {
    b.resize(std::uniform_int_distribution<size_t>(0, b.size())(random));
  } else if (round % 3 == 1) {
    for (int flips = 0; flips < 1 + round % 8 && !b.empty(); ++flips)
      b[std::uniform_int_distribution<size_t>(0, b.size() - 1)(random)] ^=
          static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
  } else {
    std::string insert(std::uniform_int_distribution<size_t>(1, 64)(random), '\0');
    for (char& c : insert) c = static_cast<char>(random());
    b.insert(std::uniform_int_distribution<size_t>(0, b.size())(random), insert);
  }
  return b;
}

}  // namespace testsupport
