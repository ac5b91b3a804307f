#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "file_io.h"
#include "platform/data_file.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "text_case.h"

namespace {

using platform::EqualNoCase;
using platform::Lower;

constexpr size_t kNone = static_cast<size_t>(-1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

enum class Kind { Blank, Comment, Section, Entry, Other };

// One line of the file: its content is text[begin, end), its line end
// text[end, next). The lines cover the whole text, so a write can rebuild the
// file from them and keep every byte it does not change.
struct Line {
  size_t begin = 0, end = 0, next = 0;
  Kind kind = Kind::Blank;
  std::string name;  // section or key name
  std::string text;  // trimmed value of an entry, trimmed text of another line
};

std::vector<Line> ParseProfile(const std::string& text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    size_t nl = text.find('\n', pos);
    line.next = nl == std::string::npos ? text.size() : nl + 1;
    line.end = nl == std::string::npos ? text.size() : nl;
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    std::string content = Trim(std::string_view(text).substr(line.begin, line.end - line.begin));
    if (content.empty()) {
      line.kind = Kind::Blank;
    } else if (content[0] == ';') {
      line.kind = Kind::Comment;
    } else if (content[0] == '[') {
      line.kind = Kind::Section;
      size_t close = content.find(']');
      line.name = Trim(std::string_view(content).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (size_t eq = content.find('='); eq != std::string::npos) {
      line.kind = Kind::Entry;
      line.name = Trim(std::string_view(content).substr(0, eq));
      line.text = Trim(std::string_view(content).substr(eq + 1));
    } else {
      line.kind = Kind::Other;
      line.text = content;
    }
    lines.push_back(std::move(line));
    pos = lines.back().next;
  }
  return lines;
}

// Index of the header of the first section of that name, or kNone.
size_t FindSection(const std::vector<Line>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].kind == Kind::Section && EqualNoCase(lines[i].name, name)) return i;
  return kNone;
}

// One past the last line of the section whose header is at index h.
size_t SectionEnd(const std::vector<Line>& lines, size_t h) {
  size_t i = h + 1;
  while (i < lines.size() && lines[i].kind != Kind::Section) ++i;
  return i;
}

// A bare name lives in the Windows folder; '/' and '\' both make a folder.
std::string ProfilePath(const char* file) {
  if (std::strpbrk(file, "/\\") == nullptr)
    return platform::ResolvePath((platform::WindowsFolder() + "/" + file).c_str());
  return platform::ResolvePath(file);
}

// The file as it is on disk now, parsed. A missing or unreadable file reads as
// empty, which gives every caller its default, and sets the last error.
//
// What was read is kept while the file stays the same file, of the same size,
// written and changed at the same instants: a reader that asks for one section
// after another (the content check of an ini asks for every section) then reads
// and parses the file once, not once per call. Every write here replaces the
// file, so a write is always seen; so is any change made in place by others,
// which moves the change time.
struct Parsed {
  std::string text;
  std::vector<Line> lines;
  // Where the reads look: the header of the first section of each name, and
  // the first entry of each key in it (lower-case names, the key after the
  // section and a newline), so that a file of thousands of sections answers
  // each read without a walk over it.
  std::unordered_map<std::string, size_t> sections, entries;
};

void Index(Parsed& p) {
  bool first = false;  // the lines are in the first section of its name
  std::string prefix;
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const Line& line = p.lines[i];
    if (line.kind == Kind::Section) {
      prefix = Lower(line.name);
      first = p.sections.emplace(prefix, i).second;
      prefix += '\n';
    } else if (line.kind == Kind::Entry && first) {
      p.entries.emplace(prefix + Lower(line.name), i);
    }
  }
}

size_t FindSection(const Parsed& p, const std::string& name) {
  auto it = p.sections.find(Lower(name));
  return it == p.sections.end() ? kNone : it->second;
}

const Line* FindKeyLine(const Parsed& p, const std::string& section, const std::string& key) {
  auto it = p.entries.find(Lower(section) + '\n' + Lower(key));
  return it == p.entries.end() ? nullptr : &p.lines[it->second];
}

struct CacheEntry {
  std::string path;
  platform::FileIdentity identity;
  std::shared_ptr<const Parsed> parsed;
};
constexpr size_t kCacheSize = 8;

std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}
std::vector<CacheEntry>& Cache() {
  static auto* c = new std::vector<CacheEntry>;
  return *c;
}

std::shared_ptr<const Parsed> LoadProfile(const char* file) {
  std::string path = ProfilePath(file);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> lock(CacheLock());
    for (const CacheEntry& e : Cache())
      if (e.path == path && e.identity == platform::IdentityOf(st)) return e.parsed;
  }
  auto parsed = std::make_shared<Parsed>();
  // Read by the rule of every data file: a regular file, never more than the
  // cap whatever its size says. A missing ini file is a file of defaults;
  // anything else that keeps it from being read is told once by name, and the
  // file reads as empty (every value its default).
  switch (platform::ReadRegularFile(path, platform::DataFileCap(platform::DataKind::Ini), &parsed->text, &st)) {
    case platform::DataFault::None:
    case platform::DataFault::Empty:
      break;
    case platform::DataFault::Missing:
      platform::SetLastErrorFromErrno(ENOENT);
      return parsed;
    case platform::DataFault::TooLarge:
      platform::TellDataFault(path, platform::DataFault::TooLarge);
      return parsed;
    case platform::DataFault::NotAFile:
      platform::TellDataFault(path, platform::DataFault::NotAFile);
      SetLastError(ERROR_ACCESS_DENIED);
      return parsed;
    default:
      platform::TellDataFault(path, platform::DataFault::Unreadable);
      SetLastError(ERROR_ACCESS_DENIED);
      return parsed;
  }
  parsed->lines = ParseProfile(parsed->text);
  Index(*parsed);
  std::lock_guard<std::mutex> lock(CacheLock());
  auto& cache = Cache();
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].path == path) {
      cache.erase(cache.begin() + static_cast<long>(i));
      break;
    }
  if (cache.size() >= kCacheSize) cache.erase(cache.begin());
  cache.push_back({path, platform::IdentityOf(st), parsed});
  return parsed;
}

void ForgetCache() {
  std::lock_guard<std::mutex> lock(CacheLock());
  Cache().clear();
}

DWORD CopyString(const std::string& s, LPSTR out, DWORD size) {
  if (size == 0) return 0;
  size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

// Zero-terminated items followed by an extra zero; returns the count without
// that last zero, or size - 2 when the list had to be cut.
DWORD CopyList(const std::vector<std::string>& items, LPSTR out, DWORD size) {
  if (size == 0) return 0;
  std::string all;
  for (const std::string& item : items) {
    all += item;
    all += '\0';
  }
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    if (all.empty() && size >= 2) out[1] = '\0';
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

// Names of the given kind in [from, to), each once (first spelling), skipping
// empty ones, which a zero-separated list cannot carry.
std::vector<std::string> Names(const std::vector<Line>& lines, Kind kind, size_t from, size_t to) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (size_t i = from; i < to; ++i)
    if (lines[i].kind == kind && !lines[i].name.empty() && seen.insert(Lower(lines[i].name)).second)
      names.push_back(lines[i].name);
  return names;
}

// Rejects a bad call the same way everywhere; a usable buffer gets an empty text
// so that callers that ignore the result still see nothing.
DWORD InvalidRead(LPSTR out, DWORD size) {
  if (out && size > 0) out[0] = '\0';
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

bool BadFile(LPCSTR file) { return !file || !*file; }

// --- writing ---------------------------------------------------------------

// Line end to put after the last line before appending, when it has none.
std::string MissingLineEnd(const std::string& text) {
  if (text.empty() || text.back() == '\n') return "";
  return text.back() == '\r' ? "\n" : "\r\n";
}

bool SetKey(std::string& text, const std::string& section, const std::string& key, const std::string& value) {
  std::vector<Line> lines = ParseProfile(text);
  std::string entry = key + "=" + value;
  size_t h = FindSection(lines, section);
  if (h == kNone) {
    text += MissingLineEnd(text) + "[" + section + "]\r\n" + entry + "\r\n";
    return true;
  }
  size_t e = SectionEnd(lines, h);
  for (size_t i = h + 1; i < e; ++i) {
    if (lines[i].kind == Kind::Entry && EqualNoCase(lines[i].name, key)) {
      if (text.compare(lines[i].begin, lines[i].end - lines[i].begin, entry) == 0) return false;
      text.replace(lines[i].begin, lines[i].end - lines[i].begin, entry);
      return true;
    }
  }
  // After the section's last non-blank line, so blank lines that separate it
  // from the next section stay between them.
  size_t last = h;
  for (size_t i = h + 1; i < e; ++i)
    if (lines[i].kind != Kind::Blank) last = i;
  const Line& after = lines[last];
  std::string head = text.substr(0, after.next);
  text = head + MissingLineEnd(head) + entry + "\r\n" + text.substr(after.next);
  return true;
}

// Sets many keys in one pass over the text, with the result of one SetKey per
// entry in their order: a key already in the first section of its name is
// replaced in its line, a new key goes after the section's last non-blank line
// (after the keys added before it), a new section goes at the end.
bool SetKeys(std::string& text, const std::vector<platform::ProfileEntry>& entries) {
  Parsed p;
  p.lines = ParseProfile(text);
  Index(p);
  struct Added {
    std::vector<std::string> keys, values;
    std::unordered_map<std::string, size_t> at;  // lower key -> index
    void Put(const std::string& key, const std::string& value) {
      auto [it, fresh] = at.emplace(Lower(key), keys.size());
      if (fresh) {
        keys.push_back(key);
        values.push_back(value);
      } else {
        keys[it->second] = key;
        values[it->second] = value;
      }
    }
  };
  std::unordered_map<size_t, std::string> replaced;  // line -> its new content
  std::unordered_map<size_t, Added> after;           // last line of a section -> keys added there
  std::unordered_map<size_t, size_t> lastOf;         // section header -> that last line
  std::vector<std::pair<std::string, Added>> sections;  // new sections, in order
  std::unordered_map<std::string, size_t> newAt;
  for (const platform::ProfileEntry& e : entries) {
    std::string entry = e.key + "=" + e.value;
    size_t h = FindSection(p, e.section);
    if (h == kNone) {
      auto [it, fresh] = newAt.emplace(Lower(e.section), sections.size());
      if (fresh) sections.push_back({e.section, Added{}});
      sections[it->second].second.Put(e.key, e.value);
      continue;
    }
    if (const Line* line = FindKeyLine(p, e.section, e.key)) {
      replaced[static_cast<size_t>(line - p.lines.data())] = entry;
      continue;
    }
    auto [it, fresh] = lastOf.emplace(h, h);
    if (fresh)
      for (size_t i = h + 1, end = SectionEnd(p.lines, h); i < end; ++i)
        if (p.lines[i].kind != Kind::Blank) it->second = i;
    after[it->second].Put(e.key, e.value);
  }
  std::string out;
  out.reserve(text.size() + entries.size() * 32);
  bool changed = false;
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const Line& line = p.lines[i];
    auto r = replaced.find(i);
    if (r != replaced.end() && text.compare(line.begin, line.end - line.begin, r->second) != 0) {
      out += r->second;
      out.append(text, line.end, line.next - line.end);
      changed = true;
    } else {
      out.append(text, line.begin, line.next - line.begin);
    }
    auto a = after.find(i);
    if (a == after.end()) continue;
    out += MissingLineEnd(out);
    for (size_t k = 0; k < a->second.keys.size(); ++k) out += a->second.keys[k] + "=" + a->second.values[k] + "\r\n";
    changed = true;
  }
  for (const auto& [name, added] : sections) {
    out += MissingLineEnd(out) + "[" + name + "]\r\n";
    for (size_t k = 0; k < added.keys.size(); ++k) out += added.keys[k] + "=" + added.values[k] + "\r\n";
    changed = true;
  }
  if (changed) text = std::move(out);
  return changed;
}

// Keeps the lines not marked; returns whether any was dropped.
bool DropLines(std::string& text, const std::vector<Line>& lines, const std::vector<bool>& drop) {
  std::string kept;
  bool changed = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (drop[i])
      changed = true;
    else
      kept.append(text, lines[i].begin, lines[i].next - lines[i].begin);
  }
  if (changed) text = std::move(kept);
  return changed;
}

// Every entry of the key in the first section of that name: a later duplicate
// would otherwise show through after the delete.
bool DeleteKey(std::string& text, const std::string& section, const std::string& key) {
  std::vector<Line> lines = ParseProfile(text);
  std::vector<bool> drop(lines.size(), false);
  size_t h = FindSection(lines, section);
  if (h == kNone) return false;
  for (size_t i = h + 1, e = SectionEnd(lines, h); i < e; ++i)
    if (lines[i].kind == Kind::Entry && EqualNoCase(lines[i].name, key)) drop[i] = true;
  return DropLines(text, lines, drop);
}

// Every section of that name, for the same reason.
bool DeleteSection(std::string& text, const std::string& section) {
  std::vector<Line> lines = ParseProfile(text);
  std::vector<bool> drop(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Kind::Section || !EqualNoCase(lines[i].name, section)) continue;
    size_t e = SectionEnd(lines, i);
    for (size_t j = i; j < e; ++j) drop[j] = true;
  }
  return DropLines(text, lines, drop);
}

BOOL ProfileFail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Replaces the file as one step, so that readers see either the old or the
// new file and a failure keeps the old.
BOOL Replace(const std::string& target, const std::string& text, mode_t mode) {
  int err = platform::ReplaceFileContents(target, mode, text);
  if (err) return ProfileFail(platform::SetLastErrorFromErrno(err));
  return TRUE;
}

// Read-modify-write of one file under an exclusive flock. The lock is taken on
// the file itself; since every write replaces the file, a writer that got the
// lock on a file that has meanwhile been replaced starts again on the new one.
template <typename Edit>
BOOL ModifyProfile(LPCSTR file, bool create, Edit edit) {
  for (;;) {
    std::string path = ProfilePath(file);
    int fd = platform::OpenRegularFile(path, O_RDONLY | (create ? O_CREAT : 0), 0666);
    if (fd < 0) {
      if (errno == ENOENT && !create) return TRUE;  // nothing to delete
      if (errno == ENOENT || errno == ENOTDIR) return ProfileFail(ERROR_PATH_NOT_FOUND);
      return ProfileFail(platform::SetLastErrorFromErrno(errno));
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    struct stat held, now;
    if (rc != 0 || ::fstat(fd, &held) != 0) {
      int err = errno;
      ::close(fd);
      return ProfileFail(platform::SetLastErrorFromErrno(err));
    }
    if (::stat(path.c_str(), &now) != 0 || now.st_dev != held.st_dev || now.st_ino != held.st_ino) {
      ::close(fd);
      continue;
    }
    if (!S_ISREG(held.st_mode)) {
      ::close(fd);
      return ProfileFail(ERROR_ACCESS_DENIED);
    }
    std::string text;
    if (int err = platform::ReadCapped(fd, platform::DataFileCap(platform::DataKind::Ini), &text); err != 0) {
      ::close(fd);
      // A file past the cap is no settings file: it is told, and left as it is.
      if (err == EFBIG) platform::TellDataFault(path, platform::DataFault::TooLarge);
      return ProfileFail(platform::SetLastErrorFromErrno(err));
    }
    BOOL ok = TRUE;
    if (edit(text)) {
      // Through a symbolic link the file it points to is replaced, not the link.
      char real[PATH_MAX];
      std::string target = ::realpath(path.c_str(), real) ? std::string(real) : path;
      ok = Replace(target, text, held.st_mode & 07777);
    }
    ::close(fd);  // releases the lock
    return ok;
  }
}

}  // namespace

extern "C" DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out,
                                          DWORD size, LPCSTR file) {
  if ((!out && size > 0) || BadFile(file)) return InvalidRead(out, size);
  std::shared_ptr<const Parsed> parsed = LoadProfile(file);
  const std::vector<Line>& lines = parsed->lines;
  if (!section) return CopyList(Names(lines, Kind::Section, 0, lines.size()), out, size);
  if (!key) {
    size_t h = FindSection(*parsed, section);
    if (h == kNone) return CopyList({}, out, size);
    return CopyList(Names(lines, Kind::Entry, h + 1, SectionEnd(lines, h)), out, size);
  }
  if (const Line* entry = FindKeyLine(*parsed, section, key)) return CopyString(Unquote(entry->text), out, size);
  // Windows drops trailing blanks of the default.
  std::string d = deflt ? deflt : "";
  while (!d.empty() && IsBlank(d.back())) d.pop_back();
  return CopyString(d, out, size);
}

extern "C" UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT deflt, LPCSTR file) {
  if (!section || !key || BadFile(file)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::shared_ptr<const Parsed> parsed = LoadProfile(file);
  const Line* entry = FindKeyLine(*parsed, section, key);
  std::string v = entry ? Unquote(entry->text) : std::string();
  if (v.empty()) return static_cast<UINT>(deflt);
  size_t i = 0;
  bool negative = false;
  if (v[0] == '+' || v[0] == '-') {
    negative = v[0] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps on overflow instead of being undefined.
  UINT n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<UINT>(v[i] - '0');
  return negative ? 0u - n : n;
}

extern "C" DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size, LPCSTR file) {
  if ((!out && size > 0) || !section || BadFile(file)) return InvalidRead(out, size);
  std::shared_ptr<const Parsed> parsed = LoadProfile(file);
  const std::vector<Line>& lines = parsed->lines;
  std::vector<std::string> items;
  size_t h = FindSection(*parsed, section);
  if (h != kNone) {
    for (size_t i = h + 1, e = SectionEnd(lines, h); i < e; ++i) {
      if (lines[i].kind == Kind::Entry)
        items.push_back(lines[i].name + "=" + lines[i].text);
      else if (lines[i].kind == Kind::Other)
        items.push_back(lines[i].text);
    }
  }
  return CopyList(items, out, size);
}

extern "C" DWORD GetPrivateProfileSectionNamesA(LPSTR out, DWORD size, LPCSTR file) {
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, out, size, file);
}

extern "C" BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section && !key && !value) {  // the cache flush
    ForgetCache();
    return ProfileFail(ERROR_SUCCESS);
  }
  if (!section || BadFile(file)) return ProfileFail(ERROR_INVALID_PARAMETER);
  std::string s(section);
  if (!key) return ModifyProfile(file, false, [&](std::string& text) { return DeleteSection(text, s); });
  std::string k(key);
  if (!value) return ModifyProfile(file, false, [&](std::string& text) { return DeleteKey(text, s, k); });
  std::string v(value);
  return ModifyProfile(file, true, [&](std::string& text) { return SetKey(text, s, k, v); });
}

namespace platform {

BOOL WritePrivateProfileEntries(const char* file, const std::vector<ProfileEntry>& entries) {
  if (BadFile(file)) return ProfileFail(ERROR_INVALID_PARAMETER);
  if (entries.empty()) return TRUE;
  return ModifyProfile(file, true, [&](std::string& text) { return SetKeys(text, entries); });
}

}  // namespace platform

extern "C" DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR out, DWORD size) {
  return GetPrivateProfileStringA(section, key, deflt, out, size, "win.ini");
}

extern "C" BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(section, key, value, "win.ini");
}
