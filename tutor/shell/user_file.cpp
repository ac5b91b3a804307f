#include "user_file.h"

#include <cstdio>
#include <ctime>

#include "common/file_helpers.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "program_state.h"

namespace vorpel {

bool ReadTextLines(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The whole 64-bit size is looked at: a user file is a few lines, and a file
  // far larger is not one, rather than one whose size wrapped to a small number.
  constexpr DWORD kMaxSize = 16u << 20;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  std::string text;
  BOOL ok = size != INVALID_FILE_SIZE && high == 0 && size <= kMaxSize;
  if (ok) {
    text.resize(size);
    DWORD got = 0;
    ok = ReadFile(file, text.data(), size, &got, nullptr) && got == size;
  }
  CloseHandle(file);
  if (!ok) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

namespace {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return WriteBufferToFile(text.data(), path.c_str(), static_cast<int>(text.size())) == 1;
}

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
  std::string temp = path + ".tmp";
  if (!WriteLines(temp, lines) || !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}

bool CreateUserFile(const std::string& path, const std::string& name) {
  std::string date, time;
  DateAndTime(&date, &time);
  return WriteLines(path, {"Name=" + name, "Date Of Created=" + date, "Time Of Created=" + time});
}

bool MarkProgress(int line, int slot) {
  ProgramState& app = App();
  if (line < kFirstProgressLine || line > kLastProgressLine || slot < 1 || slot > kSlots) return false;
  std::vector<std::string> lines;
  if (!ReadTextLines(app.UserFilePath, &lines)) return false;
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
  std::vector<std::string> lines;
  if (!ReadTextLines(app.UserFilePath, &lines)) return kErrFileNotFound;
  // A line the file does not hold (a new user's has none) is empty, never the
  // previous user's.
  for (int n = kFirstProgressLine; n <= kLastProgressLine; ++n) {
    app.ProgressLine(n)->clear();
    app.ReachedSlot(n)->clear();
  }
  for (int n = kFirstProgressLine; n <= kLastProgressLine && n <= static_cast<int>(lines.size()); ++n) {
    const std::string& text = lines[static_cast<size_t>(n - 1)];
    *app.ProgressLine(n) = text;
    *app.ReachedSlot(n) = text.size() > static_cast<size_t>(kSlots) ? text.substr(kSlots) : std::string();
  }
  return 0;
}

}  // namespace vorpel
