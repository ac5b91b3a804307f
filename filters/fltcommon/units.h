// The measurement units of the import and export frameworks: sizes travel in
// twips. A centimetre is taken as 568 twips, as the system has always done.
#pragma once

struct FilterUnit {
  float twips;
  int id;
  const char* shortName;
  const char* longName;
};

enum : int { kUnitInches = 2, kUnitCentimetres = 4, kUnitPoints = 6 };

inline constexpr FilterUnit kFilterUnits[] = {
    {1440.0f, kUnitInches, "in", "Inches"},
    {568.0f, kUnitCentimetres, "cms", "Centimetres"},
    {20.0f, kUnitPoints, "pts", "Points"},
};

// value in the unit with this id, in twips; an unknown id leaves it unchanged.
inline float ToTwips(float value, int unitId) {
  for (const FilterUnit& u : kFilterUnits)
    if (u.id == unitId) return value * u.twips;
  return value;
}
