#include "user_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/codepage.h"
#include "platform/data_file.h"
#include "platform/utf8.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "hindi_pages.h"
#include "msg_box.h"
#include "program_state.h"

namespace vorpel {

namespace {

// One code point of UTF-16 or UTF-8 text in the 8-bit code page the tutor
// writes (each byte stands for exactly one character there); false for a
// character it has no byte for. An editor that read the file as code page
// 1252 gives a byte from 0x80 to 0x9F as its character there (0x9F as
// U+0178); one that read it as Latin-1 gives it as the code point of the
// same number (U+009F), which code page 1252 has no byte for: both are the
// byte. (The two readings never meet: 1252's characters for those bytes lie
// past U+00FF, and from 0xA0 on the two are one.)
bool PutByte(uint32_t unit, std::string* out) {
  if (unit <= 0xFF) {
    *out += static_cast<char>(unit);
    return true;
  }
  if (unit > 0xFFFF) return false;
  const WCHAR w = static_cast<WCHAR>(unit);
  char byte = 0;
  BOOL defaulted = FALSE;
  if (WideCharToMultiByte(1252, 0, &w, 1, &byte, 1, nullptr, &defaulted) != 1 || defaulted) return false;
  *out += byte;
  return true;
}

// UTF-8 from byte `from` on, back in the 8-bit code page; false for
// ill-formed UTF-8 or a character the code page has not.
bool DecodeUtf8(const std::string& raw, size_t from, std::string* text) {
  text->clear();
  for (size_t i = from; i < raw.size();) {
    const platform::utf8::Step st = platform::utf8::Decode(raw, i);
    if (!st.ok || st.cp > 0xFFFF || !PutByte(st.cp, text)) return false;
    i += static_cast<size_t>(st.length);
  }
  return true;
}

bool HasUtf8Mark(const std::string& raw) {
  return raw.size() >= 3 && static_cast<unsigned char>(raw[0]) == 0xEF && static_cast<unsigned char>(raw[1]) == 0xBB &&
         static_cast<unsigned char>(raw[2]) == 0xBF;
}

// Text an editor saved as "Unicode" (UTF-16, either byte order) or as UTF-8
// with its byte-order mark, back in the 8-bit code page; other text as it is.
bool Decode(const std::string& raw, std::string* text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(raw[i]); };
  if (raw.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    if (raw.size() % 2) return false;  // cut inside a character
    const bool little = byte(0) == 0xFF;
    text->clear();
    for (size_t i = 2; i < raw.size(); i += 2) {
      const uint32_t unit = little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
      if (unit >= 0xD800 && unit <= 0xDFFF) return false;  // no character of the code page
      if (!PutByte(unit, text)) return false;
    }
    return true;
  }
  if (HasUtf8Mark(raw)) return DecodeUtf8(raw, 3, text);
  *text = raw;
  return true;
}

// Text ended by CR LF, LF CR, LF or CR alone (as editors of other systems
// save them), mixed as they come: a pair of the two is one line end.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    const bool pair = end + 1 < text.size() && (text[end + 1] == '\r' || text[end + 1] == '\n') && text[end + 1] != text[end];
    start = end + (pair ? 2 : 1);
  }
  return lines;
}

// A file's bytes as every data file is read: a regular file only, never past
// maxBytes whatever its size says.
bool ReadRaw(const std::string& path, size_t maxBytes, std::string* raw) {
  const platform::DataFault fault = platform::ReadDataFileCapped(path, maxBytes, raw);
  return fault == platform::DataFault::None || fault == platform::DataFault::Empty;
}

}  // namespace

bool ReadTextLines(const std::string& path, std::vector<std::string>* lines, size_t maxBytes) {
  lines->clear();
  // A user file is a few lines; one far larger is not one.
  std::string raw, text;
  if (!ReadRaw(path, maxBytes, &raw) || !Decode(raw, &text)) return false;
  *lines = SplitLines(text);
  return true;
}

bool IsTextLine(const std::string& line) {
  for (char c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') return false;
  return true;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(platform::ResolvePath(path.c_str()).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// ---- The names of user files ------------------------------------------------------
//
// A learner's name is 8-bit text (a Hindi name in the code of the Hindi
// display font); its file is named in UTF-8, so that other programs take it:
// each byte from 0x80 stands as the character code page 1252 gives it (0xE7
// as "ç"). File names are found here in any letter case (the system the
// tutor comes from knows no other), so "Asha" and "asha" are one English
// learner. In a Hindi name, though, the ASCII letters are font codes too, and
// two that differ only in case are two letters (ग and व, घ and ण, च and ष):
// each ASCII letter of a Hindi name is written as its fullwidth form (U+FF21
// to U+FF3A, U+FF41 to U+FF5A), so that the file's name holds no ASCII letter
// and is found under its exact name only, whatever lookup without case the
// system makes. A file named an earlier way (the name's own bytes, or a
// Hindi name's letters as they are) is given this name when its learner signs
// in (RenameEarlierUserFile), under its exact earlier name only.

namespace {

constexpr uint32_t kFullwidthOffset = 0xFEE0;  // 'A' + it is U+FF21, 'a' + it U+FF41

bool AsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// Each byte from 0x80 as its code page 1252 character; the others as they
// are, or, with lettersFullwidth, an ASCII letter as its fullwidth form.
std::string FileNameOf(const std::string& name, bool lettersFullwidth) {
  std::string file;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      if (lettersFullwidth && AsciiLetter(b))
        platform::utf8::Append(file, b + kFullwidthOffset);
      else
        file += c;
      continue;
    }
    WCHAR unit = 0;
    MultiByteToWideChar(1252, 0, &c, 1, &unit, 1);
    platform::utf8::Append(file, unit);
  }
  return file;
}

}  // namespace

std::string UserFileName(const std::string& name, bool hindi) { return FileNameOf(name, hindi); }

std::string UserNameOfFile(const std::string& file) {
  std::string name;
  for (size_t i = 0; i < file.size();) {
    const unsigned char b = static_cast<unsigned char>(file[i]);
    if (b < 0x80) {
      name += file[i++];
      continue;
    }
    // One character of two or three bytes that stands for a byte from 0x80,
    // or for an ASCII letter of a Hindi name.
    const platform::utf8::Step st = platform::utf8::Decode(file, i);
    const size_t n = static_cast<size_t>(st.length);
    if (!st.ok || n < 2 || n > 3) return file;
    const uint32_t unit = st.cp;
    if (unit > kFullwidthOffset && unit - kFullwidthOffset < 0x80 && AsciiLetter(static_cast<unsigned char>(unit - kFullwidthOffset))) {
      name += static_cast<char>(unit - kFullwidthOffset);
      i += n;
      continue;
    }
    const WCHAR w = static_cast<WCHAR>(unit);
    char byte = 0;
    BOOL defaulted = FALSE;
    if (unit < 0x80 || unit > 0xFFFF ||
        WideCharToMultiByte(1252, 0, &w, 1, &byte, 1, nullptr, &defaulted) != 1 || defaulted ||
        static_cast<unsigned char>(byte) < 0x80 || FileNameOf(std::string(1, byte), false) != file.substr(i, n))
      return file;  // a name of the earliest way: its bytes are the name
    name += byte;
    i += n;
  }
  return name;
}

bool SameLearner(const std::string& a, const std::string& b, bool hindi) {
  return platform::EqualNoCase(UserFileName(a, hindi), UserFileName(b, hindi));
}

void RenameEarlierUserFile(const std::string& folder, const std::string& name, bool hindi) {
  const std::string now = UserFileName(name, hindi);
  const std::string found = platform::ResolvePath(folder.c_str());
  struct stat st {};
  if (hindi) {
    // Exact names only: an earlier file "Xn" is not the learner "xn"'s.
    if (lstat((found + "/" + now).c_str(), &st) == 0) return;
    for (const std::string& earlier : {FileNameOf(name, false), name}) {
      if (earlier == now || lstat((found + "/" + earlier).c_str(), &st) != 0) continue;
      renameat2(AT_FDCWD, (found + "/" + earlier).c_str(), AT_FDCWD, (found + "/" + now).c_str(), RENAME_NOREPLACE);
      return;
    }
    return;
  }
  const std::string earlier = folder + "/" + name, present = folder + "/" + now;
  if (earlier == present || GetFileAttributesA(present.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  if (GetFileAttributesA(earlier.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  MoveFileExA(earlier.c_str(), present.c_str(), 0);
}

namespace {

// A line of a user file as the tutor writes it, or as an editor leaves it:
// printable, and no longer than the longest the tutor writes by far.
constexpr size_t kLongestLine = 256;

// Blanks and tabs an editor leaves at a line's end (or as a line of its own)
// carry nothing; the flags and the slot number end before them.
std::string WithoutTrailingBlanks(const std::string& line) {
  const size_t end = line.find_last_not_of(" \t");
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// A progress line: up to 100 flags "0" or "1", then the number of the slot
// marked last (digits); an empty line is one not begun.
bool IsProgressLine(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (i < static_cast<size_t>(kSlots) ? line[i] != '0' && line[i] != '1' : !isdigit(static_cast<unsigned char>(line[i])))
      return false;
  return true;
}

}  // namespace

namespace {

// Whether the lines read from a file are a user file's (ReadUserFile): the
// lines of blanks after the last taken off, the progress lines' trailing
// blanks too. *another is set for a user file that names another learner.
bool UserLines(std::vector<std::string>* lines, const std::string& user, bool hindi, bool* another) {
  *another = false;
  // Lines of blanks after the last carry nothing (an editor's last line end,
  // or a last line of blanks; a file of a line end alone has no line).
  while (!lines->empty() && WithoutTrailingBlanks(lines->back()).empty()) lines->pop_back();
  // What the tutor writes begins with the user's name; a file of no lines is
  // a user file whose lines are still to come. Control characters are no
  // text at all (IsTextLine). The lines after the name are its two dates and
  // the progress lines, no more.
  bool text = (lines->empty() || lines->front().rfind("Name=", 0) == 0) &&
              lines->size() <= static_cast<size_t>(kLastProgressLine);
  for (size_t n = 0; text && n < lines->size(); ++n) {
    std::string& line = (*lines)[n];
    if (line.size() > kLongestLine || !IsTextLine(line)) text = false;
    if (n + 1 < static_cast<size_t>(kFirstProgressLine)) continue;
    line = WithoutTrailingBlanks(line);
    if (!IsProgressLine(line)) text = false;
  }
  // A file named for one learner that names another (a hard link to that
  // learner's file, a copy) would show and take that learner's progress.
  if (text && !user.empty() && !lines->empty() &&
      !SameLearner(WithoutTrailingBlanks(lines->front().substr(5)), user, hindi)) {
    text = false;
    *another = true;
  }
  return text;
}

}  // namespace

bool ReadUserFile(const std::string& path, const std::string& user, bool hindi, std::vector<std::string>* lines,
                  bool* another) {
  lines->clear();
  if (another) *another = false;
  // A link is not followed: it would show another file's progress (another
  // learner's) under this name.
  std::string raw, text;
  if (IsLink(path) || !ReadRaw(path, kMaxUserFileBytes, &raw) || !Decode(raw, &text)) return false;
  *lines = SplitLines(text);
  bool namesAnother = false;
  if (UserLines(lines, user, hindi, &namesAnother)) return true;
  // An editor that saves as UTF-8 without a byte-order mark turns each byte
  // of the name from 0x80 into two or three: read so, the file is the
  // learner's when it then names the learner. (Which reading is meant shows
  // only in the name; the other lines are ASCII either way.)
  std::string utf8;
  if (namesAnother && text == raw && DecodeUtf8(raw, 0, &utf8) && utf8 != raw) {
    *lines = SplitLines(utf8);
    bool again = false;
    if (UserLines(lines, user, hindi, &again)) return true;
  }
  lines->clear();
  if (another) *another = namesAnother;
  return false;
}

namespace {

// The system's short date and time formats of a US-English machine.
void DateAndTime(std::string* date, std::string* time) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  *date = buffer;
  int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
  *time = buffer;
}

// The progress line with slot marked: a line shorter than the flags is padded
// with "0" first, the flags are cut to 100 and the slot number follows.
std::string Marked(std::string line, int slot) {
  if (line.size() < static_cast<size_t>(kSlots)) line.append(kSlots - line.size(), '0');
  line.resize(kSlots);
  line[static_cast<size_t>(slot - 1)] = '1';
  return line + std::to_string(slot);
}

}  // namespace

bool ReplaceTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  const std::string native = platform::ResolvePath(path.c_str());
  const size_t slash = native.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  const std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
  // The new text goes to a file of an unforeseeable name made here and now
  // (created exclusively, so nothing planted beside the file is followed or
  // written through), then takes the file's name in one step: whatever stood
  // there, a link too, is replaced and not written through.
  std::string temp = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), native.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool SetAsideUnreadable(const std::string& path) {
  // Kept under a name the user list does not show (it has an extension), and
  // never over anything already there; beside the file as it was found (in
  // whatever letter case of its folders and name), since a name built from
  // the path as asked would lie in a folder that is not there.
  const std::string found = platform::ResolvePath(path.c_str());
  for (int n = 0; n < 100; ++n) {
    std::string aside = found + ".unreadable" + (n ? "." + std::to_string(n) : std::string());
    if (renameat2(AT_FDCWD, found.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CreateUserFile(const std::string& path, const std::string& name) {
  std::string date, time;
  DateAndTime(&date, &time);
  return ReplaceTextLines(path, {"Name=" + name, "Date Of Created=" + date, "Time Of Created=" + time});
}

namespace {

// A completed exercise whose tick cannot be kept is told, in the learner's
// language, after "Lesson Completed": the menu would show it unticked with
// nothing said.
bool NotSaved() {
  ShowMessage(pages::kProgressNotSaved, "Your progress could not be saved, so this exercise is not ticked.", 64, 6);
  return false;
}

}  // namespace

bool MarkProgress(int line, int slot) {
  ProgramState& app = App();
  if (line < kFirstProgressLine || line > kLastProgressLine || slot < 1 || slot > kSlots) return false;
  if (app.UserFilePath.empty()) return false;  // nobody signed in: no learner's progress to keep
  std::vector<std::string> lines;
  if (!ReadUserFile(app.UserFilePath, app.UserName, app.HindiInterface != 0, &lines)) {
    // A file removed while the learner works is made again, so the progress
    // of this run is kept; anything else standing there (a file that names
    // another learner, one that is no user file) is left alone.
    if (GetFileAttributesA(app.UserFilePath.c_str()) != INVALID_FILE_ATTRIBUTES) return NotSaved();
  }
  // A file without its three header lines (made new, emptied, or cut short)
  // gets them before any progress line: the name first.
  if (lines.size() < 3) {
    std::string date, time;
    DateAndTime(&date, &time);
    const std::string header[] = {"Name=" + app.UserName, "Date Of Created=" + date, "Time Of Created=" + time};
    for (size_t k = lines.size(); k < 3; ++k) lines.push_back(header[k]);
  }
  // A file that ends before the line (a new user's has three lines) gets every
  // missing progress line up to the last.
  if (static_cast<int>(lines.size()) < line)
    while (static_cast<int>(lines.size()) < kLastProgressLine) lines.push_back(std::string(kSlots, '0'));
  lines[static_cast<size_t>(line - 1)] = Marked(lines[static_cast<size_t>(line - 1)], slot);
  // One temporary file per user, beside the user file: no other user's rewrite
  // can meet it.
  if (!ReplaceTextLines(app.UserFilePath, lines)) return NotSaved();
  app.ProgressChanged = kTrue;
  app.ShowKeyboardHelp = kFalse;
  return true;
}

int ReadProgressLines() {
  ProgramState& app = App();
  // A line the file does not hold (a new user's has none), and every line of a
  // file that cannot be read, is empty: never the previous user's.
  for (int n = kFirstProgressLine; n <= kLastProgressLine; ++n) {
    app.ProgressLine(n)->clear();
    app.ReachedSlot(n)->clear();
  }
  std::vector<std::string> lines;
  if (!ReadUserFile(app.UserFilePath, app.UserName, app.HindiInterface != 0, &lines)) return kErrFileNotFound;
  for (int n = kFirstProgressLine; n <= kLastProgressLine && n <= static_cast<int>(lines.size()); ++n) {
    const std::string& text = lines[static_cast<size_t>(n - 1)];
    *app.ProgressLine(n) = text;
    *app.ReachedSlot(n) = text.size() > static_cast<size_t>(kSlots) ? text.substr(kSlots) : std::string();
  }
  return 0;
}

}  // namespace vorpel
