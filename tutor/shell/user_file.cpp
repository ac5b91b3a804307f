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
#include "program_state.h"

namespace vorpel {

namespace {

// One code point of UTF-16 or UTF-8 text in the 8-bit code page the tutor
// writes (each byte stands for exactly one character there); false for a
// character it has no byte for.
bool PutByte(uint32_t unit, std::string* out) {
  if (unit < 0x80) {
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
  if (raw.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    text->clear();
    for (size_t i = 3; i < raw.size();) {
      // Ill-formed UTF-8, or a character beyond the BMP: not a user file.
      const platform::utf8::Step st = platform::utf8::Decode(raw, i);
      if (!st.ok || st.cp > 0xFFFF || !PutByte(st.cp, text)) return false;
      i += static_cast<size_t>(st.length);
    }
    return true;
  }
  *text = raw;
  return true;
}

}  // namespace

bool ReadTextLines(const std::string& path, std::vector<std::string>* lines, size_t maxBytes) {
  lines->clear();
  // Read as every data file is: a regular file only, never past maxBytes
  // whatever its size says. A user file is a few lines; one far larger is
  // not one.
  std::string raw;
  const platform::DataFault fault = platform::ReadDataFileCapped(path, maxBytes, &raw);
  const bool ok = fault == platform::DataFault::None || fault == platform::DataFault::Empty;
  std::string text;
  if (!ok || !Decode(raw, &text)) return false;
  // Lines end in CR LF, LF CR, LF or CR alone (as editors of other systems
  // save them), mixed as they come: a pair of the two is one line end.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    lines->push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    const bool pair = end + 1 < text.size() && (text[end + 1] == '\r' || text[end + 1] == '\n') && text[end + 1] != text[end];
    start = end + (pair ? 2 : 1);
  }
  return true;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(platform::ResolvePath(path.c_str()).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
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

bool ReadUserFile(const std::string& path, const std::string& user, std::vector<std::string>* lines, bool* another) {
  lines->clear();
  if (another) *another = false;
  // A link is not followed: it would show another file's progress (another
  // learner's) under this name.
  if (IsLink(path) || !ReadTextLines(path, lines, kMaxUserFileBytes)) return false;
  // Lines of blanks after the last carry nothing (an editor's last line end,
  // or a last line of blanks; a file of a line end alone has no line).
  while (!lines->empty() && WithoutTrailingBlanks(lines->back()).empty()) lines->pop_back();
  // What the tutor writes begins with the user's name; a file of no lines is
  // a user file whose lines are still to come. Control characters are no
  // text at all (a binary file, UTF-16 without its mark). The lines after the
  // name are its two dates and the progress lines, no more.
  bool text = (lines->empty() || lines->front().rfind("Name=", 0) == 0) &&
              lines->size() <= static_cast<size_t>(kLastProgressLine);
  for (size_t n = 0; text && n < lines->size(); ++n) {
    std::string& line = (*lines)[n];
    if (line.size() > kLongestLine) text = false;
    for (char c : line)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') text = false;
    if (n + 1 < static_cast<size_t>(kFirstProgressLine)) continue;
    line = WithoutTrailingBlanks(line);
    if (!IsProgressLine(line)) text = false;
  }
  // A file named for one learner that names another (a hard link to that
  // learner's file, a copy) would show and take that learner's progress.
  // Names of a file are one name in any letter case.
  if (text && !user.empty() && !lines->empty() &&
      !platform::EqualNoCase(WithoutTrailingBlanks(lines->front().substr(5)), user)) {
    text = false;
    if (another) *another = true;
  }
  if (!text) lines->clear();
  return text;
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
  // never over anything already there.
  for (int n = 0; n < 100; ++n) {
    std::string aside = path + ".unreadable" + (n ? "." + std::to_string(n) : std::string());
    if (renameat2(AT_FDCWD, platform::ResolvePath(path.c_str()).c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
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

bool MarkProgress(int line, int slot) {
  ProgramState& app = App();
  if (line < kFirstProgressLine || line > kLastProgressLine || slot < 1 || slot > kSlots) return false;
  std::vector<std::string> lines;
  if (!ReadUserFile(app.UserFilePath, app.UserName, &lines)) {
    // A file removed while the learner works is made again, so the progress
    // of this run is kept; anything else standing there is left alone.
    if (GetFileAttributesA(app.UserFilePath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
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
  if (!ReplaceTextLines(app.UserFilePath, lines)) return false;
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
  if (!ReadUserFile(app.UserFilePath, app.UserName, &lines)) return kErrFileNotFound;
  for (int n = kFirstProgressLine; n <= kLastProgressLine && n <= static_cast<int>(lines.size()); ++n) {
    const std::string& text = lines[static_cast<size_t>(n - 1)];
    *app.ProgressLine(n) = text;
    *app.ReachedSlot(n) = text.size() > static_cast<size_t>(kSlots) ? text.substr(kSlots) : std::string();
  }
  return 0;
}

}  // namespace vorpel
