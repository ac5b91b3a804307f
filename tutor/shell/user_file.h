// The user progress file: "Name=", "Date Of Created=", "Time Of Created=" and
// then one progress line per course (lines 4 to 10): 100 flags "0"/"1", and from
// column 101 the number of the slot marked last.
#pragma once

#include <string>
#include <vector>

namespace vorpel {

// The error numbers the screens see.
constexpr int kErrFileNotFound = 53;
constexpr int kErrPathNotFound = 76;
constexpr int kErrFileIo = 57;

constexpr int kFirstProgressLine = 4;
constexpr int kLastProgressLine = 10;
constexpr int kSlots = 100;

// Lines of a text file, each ended by CR LF or LF (the ends are not kept).
// False when the file cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>* lines);

// Writes the lines, each ended by CR LF, to a new file beside path (its name
// followed by ".tmp") and renames that over path, so path holds either its
// old or its new text at any moment. False (and path as it was) on failure.
bool ReplaceTextLines(const std::string& path, const std::vector<std::string>& lines);

// A new user's file: the three header lines, with the date and time of now.
bool CreateUserFile(const std::string& path, const std::string& name);

// Marks the slot finished on the progress line and makes it the line's slot
// marked last. The file is rewritten through a temporary file beside it and a
// rename, so it is never lost; false (and nothing changed) when that fails or
// the arguments are out of range. Sets ProgressChanged and clears
// ShowKeyboardHelp on success.
bool MarkProgress(int line, int slot);

// Reads lines 4 to 10 of UserFilePath into ProgressLine4..10 and ReachedSlot4..10;
// the lines the file does not hold become empty. 0, or kErrFileNotFound when
// the file cannot be read (the variables keep their values).
int ReadProgressLines();

}  // namespace vorpel
