#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "platform/handles.h"
#include "platform/machine.h"
#include "platform/time.h"
#include "text_case.h"

namespace platform {

namespace {

constexpr uint32_t kFirstRoot = 0x80000000u;
constexpr int kRootCount = 4;
const char* const kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                            "HKEY_USERS"};

// Windows refuses trees deeper than this; the limit also keeps the recursive
// walks of a hand-edited file bounded.
constexpr size_t kMaxDepth = 512;

using Path = std::vector<std::string>;

struct Value {
  std::string name;  // as first written
  DWORD type = REG_NONE;
  std::string data;
};

struct Key {
  std::string name;                                       // as first written
  std::map<std::string, Value> values;                    // by lower-case name
  std::map<std::string, std::unique_ptr<Key>> subkeys;    // by lower-case name
  std::vector<std::string> kept;     // its lines that did not parse, as they stood
  std::vector<std::string> broken;   // root only: broken key lines and the lines under them
};

// An open key. It holds the path, not the key, so it survives other processes
// rewriting the store.
class KeyObject : public Object {
 public:
  KeyObject(int root, Path path, REGSAM access) : root(root), path(std::move(path)), access(access) {}
  const int root;
  const Path path;
  const REGSAM access;
};

LONG ErrnoCode(int err) { return static_cast<LONG>(SetLastErrorFromErrno(err)); }

// ---- Handles -------------------------------------------------------------------

// Index of a predefined root, or -1.
int RootIndex(HKEY key) {
  uint64_t v = reinterpret_cast<uintptr_t>(key);
  uint64_t high = v >> 32;
  uint32_t low = static_cast<uint32_t>(v);
  if ((high != 0 && high != 0xFFFFFFFFu) || low < kFirstRoot || low >= kFirstRoot + kRootCount) return -1;
  return static_cast<int>(low - kFirstRoot);
}

// What a call needs of its handle, copied out of the table.
struct KeyTarget {
  int root = 0;
  Path path;
  REGSAM access = 0;
};

LONG Resolve(HKEY key, KeyTarget* t) {
  int root = RootIndex(key);
  if (root >= 0) {
    t->root = root;
    t->access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  // The table is asked first, so an unknown value is never dereferenced.
  KeyObject* k = HandleAs<KeyObject>(key);
  if (!k) return ERROR_INVALID_HANDLE;
  t->root = k->root;
  t->path = k->path;
  t->access = k->access;
  return ERROR_SUCCESS;
}

HKEY NewHandle(int root, Path path, REGSAM access) {
  return static_cast<HKEY>(RegisterHandle(new KeyObject(root, std::move(path), access)));
}

// Generic rights and MAXIMUM_ALLOWED map onto the key rights.
REGSAM Granted(REGSAM sam) {
  constexpr REGSAM kGenericRead = 0x80000000u, kGenericWrite = 0x40000000u, kGenericExecute = 0x20000000u,
                   kGenericAll = 0x10000000u, kMaximumAllowed = 0x02000000u;
  REGSAM granted = sam & KEY_ALL_ACCESS;
  if (sam & (kGenericAll | kMaximumAllowed)) granted |= KEY_ALL_ACCESS;
  if (sam & (kGenericRead | kGenericExecute)) granted |= KEY_READ;
  if (sam & kGenericWrite) granted |= KEY_WRITE;
  return granted;
}

Path SplitPath(const char* text) {
  Path out;
  if (!text) return out;
  std::string part;
  for (const char* p = text;; ++p) {
    if (*p == '\\' || *p == '/' || *p == '\0') {
      if (!part.empty()) out.push_back(std::move(part));
      part.clear();
      if (*p == '\0') break;
    } else {
      part += *p;
    }
  }
  return out;
}

// ---- The tree ------------------------------------------------------------------

Key* FindKey(Key& root, const Path& path) {
  Key* k = &root;
  for (const std::string& part : path) {
    auto it = k->subkeys.find(Lower(part));
    if (it == k->subkeys.end()) return nullptr;
    k = it->second.get();
  }
  return k;
}

Key* Child(Key& parent, const std::string& name, bool* created) {
  auto [it, inserted] = parent.subkeys.try_emplace(Lower(name));
  if (inserted) {
    it->second = std::make_unique<Key>();
    it->second->name = name;
    *created = true;
  }
  return it->second.get();
}

Value& ValueSlot(Key& key, const std::string& name) {
  auto [it, inserted] = key.values.try_emplace(Lower(name));
  if (inserted) it->second.name = name;
  return it->second;
}

// ---- Text form -----------------------------------------------------------------

std::string EscapeValue(const std::string& s, const char* specials) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A trailing blank is escaped too, so that an editor cannot strip it.
    bool plain = c >= 0x20 && c < 0x7F && c != '%' && !std::strchr(specials, c) && !(c == ' ' && i + 1 == s.size());
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UnescapeValue(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct TypeName {
  DWORD type;
  const char* name;
};
constexpr TypeName kTypeNames[] = {{REG_NONE, "none"},     {REG_SZ, "sz"},    {REG_EXPAND_SZ, "expand_sz"},
                                   {REG_BINARY, "binary"}, {REG_DWORD, "dword"}, {REG_MULTI_SZ, "multi_sz"}};

void WriteValue(const Value& v, std::string* out) {
  if (v.name.empty()) {
    *out += '@';
  } else {
    *out += '"';
    *out += EscapeValue(v.name, "\"");
    *out += '"';
  }
  *out += '=';
  if (v.type == REG_DWORD && v.data.size() == 4) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", n);
    *out += "dword:";
    *out += digits;
    *out += '\n';
    return;
  }
  const char* name = nullptr;
  for (const TypeName& t : kTypeNames)
    if (t.type == v.type && t.type != REG_DWORD) name = t.name;
  *out += name ? std::string(name) : "type(" + std::to_string(v.type) + ")";
  *out += ':';
  *out += EscapeValue(v.data, "");
  *out += '\n';
}

void WriteKeys(const Key& key, const std::string& path, std::string* out) {
  for (const auto& [lower, child] : key.subkeys) {
    std::string p = path.empty() ? EscapeValue(child->name, "") : path + "\\" + EscapeValue(child->name, "");
    *out += '[' + p + "]\n";
    for (const auto& [n, v] : child->values) WriteValue(v, out);
    for (const std::string& line : child->kept) *out += line + '\n';
    WriteKeys(*child, p, out);
  }
}

// A store written here names its end line in its first line and ends with it:
// a store cut short anywhere, even at a line's end, lacks it and is answered
// as damaged. Stores without that first line (written by hand, or before the
// end line was written) are read as they stand.
constexpr char kEndedStore[] = "; Registry store, ending with its end line, of ";
constexpr char kEndLine[] = "; End of the registry store.";

std::string Serialize(int root, const Key& tree) {
  std::string out = std::string(kEndedStore) + kRootNames[root] +
                    ". [key path], then its values: \"name\"=type:data, @ for the default value.\n"
                    "; Bytes outside printable ASCII, and '%', are written %XX.\n";
  for (const auto& [n, v] : tree.values) WriteValue(v, &out);
  for (const std::string& line : tree.kept) out += line + '\n';
  WriteKeys(tree, "", &out);
  // Last, so that what stood under a broken key line stays under it.
  for (const std::string& line : tree.broken) out += line + '\n';
  out += kEndLine;
  out += '\n';
  return out;
}

bool ParseType(std::string_view token, DWORD* type) {
  for (const TypeName& t : kTypeNames)
    if (token == t.name) {
      *type = t.type;
      return true;
    }
  if (token.size() > 6 && token.substr(0, 5) == "type(" && token.back() == ')') {
    uint64_t n = 0;
    for (char c : token.substr(5, token.size() - 6)) {
      if (c < '0' || c > '9' || n > 0xFFFFFFFFull) return false;
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > 0xFFFFFFFFull) return false;
    *type = static_cast<DWORD>(n);
    return true;
  }
  return false;
}

// False for a line that does not parse.
bool ParseValue(std::string_view line, Key* key) {
  std::string name;
  size_t i;
  if (line.substr(0, 2) == "@=") {
    i = 2;
  } else if (line[0] == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != '=') return false;
    name = UnescapeValue(line.substr(1, close - 1));
    i = close + 2;
  } else {
    return false;
  }
  size_t colon = line.find(':', i);
  if (colon == std::string_view::npos) return false;
  std::string_view token = line.substr(i, colon - i);
  std::string_view raw = line.substr(colon + 1);
  DWORD type;
  if (!ParseType(token, &type)) return false;
  std::string data;
  if (token == "dword") {
    if (raw.size() != 8) return false;
    uint32_t n = 0;
    for (char c : raw) {
      int d = HexDigit(c);
      if (d < 0) return false;
      n = (n << 4) | static_cast<uint32_t>(d);
    }
    for (int b = 0; b < 4; ++b) data += static_cast<char>((n >> (8 * b)) & 0xFF);
  } else {
    data = UnescapeValue(raw);
  }
  Value& v = ValueSlot(*key, name);
  v.type = type;
  v.data = std::move(data);
  return true;
}

void Parse(const std::string& text, Key* root) {
  Key* current = root;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // The values under a broken key line stay with it rather than go to
      // another key.
      current = nullptr;
      Path path;
      if (line.size() >= 2 && line.back() == ']') path = SplitPath(std::string(line.substr(1, line.size() - 2)).c_str());
      if (path.empty() || path.size() > kMaxDepth) {
        root->broken.emplace_back(line);
        continue;
      }
      current = root;
      bool created = false;
      for (const std::string& part : path) current = Child(*current, UnescapeValue(part), &created);
      continue;
    }
    if (!current)
      root->broken.emplace_back(line);
    else if (!ParseValue(line, current))
      current->kept.emplace_back(line);
  }
}

// ---- Files ---------------------------------------------------------------------

std::string StoreFolder() { return MachineRoot() + "/registry"; }
std::string StoreFile(int root) { return StoreFolder() + "/" + kRootNames[root] + ".reg"; }

// Far above any store the suite writes; a file past it is read no further.
constexpr size_t kMaxStoreBytes = size_t{64} << 20;

// The current tree of a root as it is on disk; a missing file is an empty root.
LONG Load(int root, Key* tree, FILETIME* written) {
  int fd = OpenRegularFile(StoreFile(root), O_RDONLY);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return ErrnoCode(errno);
    if (written) GetSystemTimeAsFileTime(written);
    return ERROR_SUCCESS;
  }
  std::string text;
  if (int err = ReadCapped(fd, kMaxStoreBytes, &text); err != 0) {
    ::close(fd);
    // A store past the cap was not written here: it reads as a damaged one.
    if (err == EFBIG) {
      SetLastError(ERROR_REGISTRY_CORRUPT);
      return ERROR_REGISTRY_CORRUPT;
    }
    return ErrnoCode(err);
  }
  struct stat st;
  if (written && ::fstat(fd, &st) == 0) *written = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  ::close(fd);
  // A store is never written empty, and one written with an end line holds
  // it (lines a hand added after it are read too): otherwise it was cut short.
  const bool ended = text.compare(0, std::strlen(kEndedStore), kEndedStore) == 0;
  if (text.empty() || text.back() != '\n' || (ended && text.find(std::string("\n") + kEndLine + '\n') == std::string::npos)) {
    SetLastError(ERROR_REGISTRY_CORRUPT);
    return ERROR_REGISTRY_CORRUPT;
  }
  Parse(text, tree);
  return ERROR_SUCCESS;
}

// Replaces the store as one step: a reader, or the store after a crash, holds
// the old file or the new one, never a part.
LONG Save(int root, const Key& tree) {
  int err = ReplaceFileContents(StoreFile(root), 0644, Serialize(root, tree));
  return err ? ErrnoCode(err) : ERROR_SUCCESS;
}

// The exclusive lock of a root's store, held for one read-modify-write. Every
// holder opens the lock file itself, so threads of one process exclude each other
// as well as processes do.
class StoreLock {
 public:
  explicit StoreLock(int root) {
    std::error_code ec;
    std::filesystem::create_directories(StoreFolder(), ec);
    fd_ = ::open((StoreFolder() + "/" + kRootNames[root] + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      err_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        err_ = errno;
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  int error() const { return err_; }

 private:
  int fd_ = -1;
  int err_ = 0;
};

// Runs look on the tree as it is on disk now.
template <class F>
LONG Read(int root, F&& look) {
  Key tree;
  FILETIME written{};
  LONG rc = Load(root, &tree, &written);
  if (rc != ERROR_SUCCESS) return rc;
  return look(tree, written);
}

// Runs change on the current tree under the lock and saves the tree when it
// reports a change and no error.
template <class F>
LONG Modify(int root, F&& change) {
  StoreLock lock(root);
  if (lock.error()) return ErrnoCode(lock.error());
  Key tree;
  LONG rc = Load(root, &tree, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  bool changed = false;
  rc = change(tree, changed);
  if (rc == ERROR_SUCCESS && changed) rc = Save(root, tree);
  return rc;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Hands out value data the way RegQueryValueExA does.
LONG CopyData(const Value& v, DWORD* type, BYTE* data, DWORD* size) {
  if (type) *type = v.type;
  DWORD n = static_cast<DWORD>(v.data.size());
  if (!data) {
    if (size) *size = n;
    return ERROR_SUCCESS;
  }
  if (*size < n) {
    *size = n;
    return ERROR_MORE_DATA;
  }
  if (n) std::memcpy(data, v.data.data(), n);
  if (IsString(v.type) && *size > n && (n == 0 || v.data.back() != '\0')) data[n] = 0;
  *size = n;
  return ERROR_SUCCESS;
}

// Copies a name for the enumerations: the length without the terminator, or
// ERROR_MORE_DATA with nothing written.
LONG CopyName(const std::string& name, LPSTR out, DWORD* size) {
  if (*size <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace platform

using namespace platform;

extern "C" LONG RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD options, REGSAM sam, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  Path sub = SplitPath(subKey);
  if (t.path.size() + sub.size() > kMaxDepth) return ERROR_FILE_NOT_FOUND;
  Path found = t.path;
  rc = Read(t.root, [&](Key& tree, const FILETIME&) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    for (const std::string& part : sub) {
      auto it = k->subkeys.find(Lower(part));
      if (it == k->subkeys.end()) return ERROR_FILE_NOT_FOUND;
      k = it->second.get();
      found.push_back(k->name);
    }
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  *result = NewHandle(t.root, std::move(found), Granted(sam));
  return ERROR_SUCCESS;
}

extern "C" LONG RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                                void* security, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!subKey) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  Path sub = SplitPath(subKey);
  if (t.path.size() + sub.size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
  Path found = t.path;
  bool created = false;
  rc = Modify(t.root, [&](Key& tree, bool& changed) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k) return ERROR_KEY_DELETED;
    for (const std::string& part : sub) {
      k = Child(*k, part, &created);
      found.push_back(k->name);
    }
    changed = created;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  *result = NewHandle(t.root, std::move(found), Granted(sam));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

extern "C" LONG RegOpenKeyA(HKEY hKey, LPCSTR subKey, HKEY* result) {
  return RegOpenKeyExA(hKey, subKey, 0, KEY_ALL_ACCESS, result);
}

extern "C" LONG RegCreateKeyA(HKEY hKey, LPCSTR subKey, HKEY* result) {
  return RegCreateKeyExA(hKey, subKey ? subKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                         result, nullptr);
}

extern "C" LONG RegCloseKey(HKEY hKey) {
  if (RootIndex(hKey) >= 0) return ERROR_SUCCESS;
  // Only our own key objects: a file handle given here must stay open.
  if (!HandleAs<KeyObject>(hKey)) return ERROR_INVALID_HANDLE;
  return CloseHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LONG RegQueryValueExA(HKEY hKey, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
  if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(t.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::string wanted = Lower(name ? name : "");
  return Read(t.root, [&](Key& tree, const FILETIME&) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    auto it = k->values.find(wanted);
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    return CopyData(it->second, type, data, size);
  });
}

extern "C" LONG RegSetValueExA(HKEY hKey, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(t.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string valueName = name ? name : "";
  std::string bytes = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  return Modify(t.root, [&](Key& tree, bool& changed) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k) return ERROR_KEY_DELETED;
    Value& v = ValueSlot(*k, valueName);
    v.type = type;
    v.data = std::move(bytes);
    changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegDeleteValueA(HKEY hKey, LPCSTR name) {
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(t.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string wanted = Lower(name ? name : "");
  return Modify(t.root, [&](Key& tree, bool& changed) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k || k->values.erase(wanted) == 0) return ERROR_FILE_NOT_FOUND;
    changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegDeleteKeyA(HKEY hKey, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  Path path = t.path;
  for (std::string& part : SplitPath(subKey)) path.push_back(std::move(part));
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a root stays
  if (path.size() > kMaxDepth) return ERROR_FILE_NOT_FOUND;
  return Modify(t.root, [&](Key& tree, bool& changed) -> LONG {
    Key* parent = FindKey(tree, Path(path.begin(), path.end() - 1));
    if (!parent) return ERROR_FILE_NOT_FOUND;
    auto it = parent->subkeys.find(Lower(path.back()));
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegEnumKeyExA(HKEY hKey, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, LPSTR cls,
                              DWORD* clsSize, FILETIME* lastWrite) {
  if (!name || !nameSize || reserved || (cls && !clsSize)) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(t.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  return Read(t.root, [&](Key& tree, const FILETIME& written) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k || index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const Key& child = *std::next(k->subkeys.begin(), index)->second;
    LONG copied = CopyName(child.name, name, nameSize);
    if (copied != ERROR_SUCCESS) return copied;
    if (cls) {
      if (*clsSize > 0) cls[0] = '\0';
      *clsSize = 0;
    }
    if (lastWrite) *lastWrite = written;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegEnumValueA(HKEY hKey, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                              BYTE* data, DWORD* dataSize) {
  if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  KeyTarget t;
  LONG rc = Resolve(hKey, &t);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(t.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return Read(t.root, [&](Key& tree, const FILETIME&) -> LONG {
    Key* k = FindKey(tree, t.path);
    if (!k || index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& v = std::next(k->values.begin(), index)->second;
    LONG copied = CopyName(v.name, name, nameSize);
    if (copied != ERROR_SUCCESS) return copied;
    return CopyData(v, type, data, dataSize);
  });
}
