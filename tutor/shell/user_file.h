// The user progress file: "Name=", "Date Of Created=", "Time Of Created=" and
// then one progress line per course (lines 4 to 10): 100 flags "0"/"1", and from
// column 101 the number of the slot marked last.
#pragma once

#include <cstddef>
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

// The largest user file read: ten short lines, saved by an editor in UTF-16
// at most, are a few kilobytes.
constexpr size_t kMaxUserFileBytes = 64u << 10;

// The name of a learner's file in the user folder of the language: see
// user_file.cpp for the naming. A Hindi name's file is found under its
// exact name only.
std::string UserFileName(const std::string& name, bool hindi);
// The name of a user file back: the name as typed, or, for a file named an
// earlier way (the name's own bytes, not such UTF-8), the file's bytes.
std::string UserNameOfFile(const std::string& file);
// Whether two names are one learner's: their files' names are one name on
// this system. English names are one name in any letter case; a Hindi name's
// bytes are letters of the Hindi font, where two that differ only in case
// are two letters, so only the same bytes are one learner.
bool SameLearner(const std::string& a, const std::string& b, bool hindi);
// Gives a learner's file named an earlier way (in folder, the user folder of
// the language) the present name, so that it is found from now on; a Hindi
// name's earlier file is taken only under its exact name, never another
// learner's whose name differs in letter case.
void RenameEarlierUserFile(const std::string& folder, const std::string& name, bool hindi);

// Lines of a text file, each ended by CR LF, LF CR, LF or CR (the ends are
// not kept); a file an editor saved as UTF-16 (either byte order) or as
// UTF-8, with its byte-order mark, is read back in the 8-bit code page,
// whether the editor had read its bytes as code page 1252 or as Latin-1. False
// when the file cannot be read, is larger than maxBytes, or holds a character
// that code page has not.
bool ReadTextLines(const std::string& path, std::vector<std::string>* lines, size_t maxBytes = 16u << 20);

// Whether a line read from one of the tutor's own text files (a user file, a
// score table) is text: no control character but the tab. A binary file, or
// UTF-16 without its mark, is no text at all.
bool IsTextLine(const std::string& line);

// Whether the name is a symbolic link (which the tutor's own files never are).
bool IsLink(const std::string& path);

// The lines of a user file as ReadTextLines reads them; false (and no lines)
// when it cannot be read or is not what the tutor writes: text whose first
// line names its user ("Name="), without control characters, of no more than
// ten lines (lines of blanks after them aside), each short, lines 4 to 10
// progress lines (flags "0"/"1", then digits; blanks and tabs after them are
// taken off); and never through a link nor over kMaxUserFileBytes. A file
// without lines (a line end alone) is a user file whose lines are still to
// come. With the learner's name given, a file whose "Name=" names another
// learner (SameLearner) is not this learner's either: false, and *another
// set. A file an editor saved as UTF-8 without its byte-order mark is read
// so when the 8-bit reading names another learner and this one names the
// learner.
bool ReadUserFile(const std::string& path, const std::string& user, bool hindi, std::vector<std::string>* lines,
                  bool* another = nullptr);

// Writes the lines, each ended by CR LF, to a new file beside path (created
// exclusively under a name of its own, "." + the name + six random
// characters) and renames that over path, so path holds either its old or its
// new text at any moment, and no link at any name is written through. False
// (and path as it was) on failure.
bool ReplaceTextLines(const std::string& path, const std::vector<std::string>& lines);

// A new user's file: the three header lines, with the date and time of now.
bool CreateUserFile(const std::string& path, const std::string& name);

// Moves whatever stands at a user's path and cannot be read as a user file
// (a folder, a file over the size a user file can have, one without read
// access) aside, to the path with ".unreadable" added; false when it cannot.
bool SetAsideUnreadable(const std::string& path);

// Marks the slot finished on the progress line and makes it the line's slot
// marked last. The file is rewritten through a temporary file beside it and a
// rename, so it is never lost; false (and nothing changed) when the
// arguments are out of range or nobody has signed in, or when that fails,
// which the learner is told (a notice). A file that has gone is made again (header
// lines of UserName and now). Sets ProgressChanged and clears
// ShowKeyboardHelp on success.
bool MarkProgress(int line, int slot);

// Reads lines 4 to 10 of UserFilePath into ProgressLine4..10 and ReachedSlot4..10;
// the lines the file does not hold become empty. 0, or kErrFileNotFound when
// the file cannot be read (every line then empty: no earlier user's progress
// stays in view).
int ReadProgressLines();

}  // namespace vorpel
