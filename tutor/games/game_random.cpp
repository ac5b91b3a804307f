#include "game_random.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <random>

namespace vorpel {

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double GameRandom() {
  if (Source()) {
    double r = Source()();
    return r >= 0 && r < 1 ? r : 0;
  }
  return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

void SeedGameRandom() {
  Generator().seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int GameRandomBelow(int n) { return n < 1 ? 0 : std::min(n - 1, static_cast<int>(std::floor(GameRandom() * n))); }

void SetGameRandomSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace vorpel
