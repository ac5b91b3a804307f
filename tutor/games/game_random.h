// The games' random draws: one generator for the run, seeded from the clock
// when a game screen loads. (Seeding it again before every draw, as each
// draw of a clock-seeded generator within the same second would repeat the
// last one, could keep a search for a free column or cell spinning.)
#pragma once

#include <functional>

namespace vorpel {

// A number in [0, 1).
double GameRandom();
void SeedGameRandom();
// Int(r x n): a whole number from 0 to n - 1 (0 when n is below 1).
int GameRandomBelow(int n);

// Tests draw from a source of their own; null gives the generator back.
void SetGameRandomSource(std::function<double()> source);

}  // namespace vorpel
