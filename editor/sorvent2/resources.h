// The module's string table and accelerator table.
#pragma once

inline constexpr char kModuleName[] = "Sorvent2";                               // 100
inline constexpr char kProductName[] = "Sorvent";                               // 103
inline constexpr char kCannotLoadResources[] = "Unable to load control resources.";  // 1001
inline constexpr char kLowResources[] = "The system is low on resources.";          // 1002
// An HTML text the filter could not read to its end: what it read went in.
inline constexpr char kHtmlUnreadable[] = "The HTML text could not be read to its end.";
// A persisted text that is there but cannot be read whole (its name, what is
// wrong): it is left as it is, and the editor's text is not saved over it.
inline constexpr char kPersistedUnread[] = "The saved text %s could not be read (%s): it is kept as it is.";
inline constexpr int kAcceleratorTable = 5000;
