// Opens a document with the desktop's own opener, as the system's shell "open"
// verb did for the help documents.
#pragma once

#include <functional>
#include <string>

namespace vorpel {

// Starts "xdg-open <file>" in the given working folder; the file goes as an
// argument, never through a shell. False when the desktop has no program for
// it: the opener is missing, or it gives up within its first moments (it says
// so by its exit status); an opener still busy then is taken to have found one.
// When a recorder is set, or the environment variable VORPEL_RECORD_OPEN is
// set (headless runs), the call is recorded instead of run: to the recorder,
// else as the line "open <file>" on standard output.
bool OpenDocument(const std::string& file, const std::string& folder);

std::function<void(const std::string& file, const std::string& folder)>& DocumentRecorder();

}  // namespace vorpel
