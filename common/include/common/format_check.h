// Run-time check that a printf-style format takes exactly the given arguments,
// for the logging calls whose format arrives as a parameter. kinds holds one
// letter per argument: 'i' int, 'l' long, 's' text.
#pragma once

#include <string_view>

bool FormatTakes(const char* format, std::string_view kinds);
