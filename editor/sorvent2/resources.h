// The module's string table and accelerator table.
#pragma once

inline constexpr char kModuleName[] = "Sorvent2";                               // 100
inline constexpr char kProductName[] = "Sorvent";                               // 103
inline constexpr char kCannotLoadResources[] = "Unable to load control resources.";  // 1001
inline constexpr char kLowResources[] = "The system is low on resources.";          // 1002
inline constexpr int kAcceleratorTable = 5000;
