// The Hindi titles and exercise names of the lessons whose texts the courses
// leave to us, written in Unicode, and their output as a C++ source of
// display-code strings for the lesson menus.
#pragma once

#include <string>

#include "suite_engine.h"

namespace lessontexts {

// Writes the source file; false with a message on failure.
bool WriteCaptions(suiteengine::Engine& engine, const std::string& path, std::string* error);

}  // namespace lessontexts
