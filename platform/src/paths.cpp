#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/machine.h"

namespace platform {

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring case; the exact name wins.
bool FindNoCase(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool ok = false;
  while (dirent* e = readdir(dir)) {
    if (EqualNoCase(e->d_name, name)) {
      // Several names can differ only in case on Linux; take the smallest for a
      // stable answer.
      if (!ok || std::string(e->d_name) < *found) *found = e->d_name;
      ok = true;
    }
  }
  closedir(dir);
  return ok;
}

std::string LowerName(const std::string& name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A folder as the walk in ResolvePath spells it: no empty names, a '/' last.
std::string WalkedFolder(const std::string& native) {
  std::string out;
  for (char c : native)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

}  // namespace

struct FolderNames::Index {
  std::string folder;  // as WalkedFolder spells it
  // The names of the folder by their lower-case form: those listed, and those
  // this thread was answered with since (which may not have been made).
  std::unordered_map<std::string, std::vector<std::string>> names;

  // The existing name of the folder that equals name ignoring case (the
  // smallest of several); when there is none, name is noted as one the
  // caller may now make.
  bool Find(const std::string& name, std::string* found) {
    std::vector<std::string>& spellings = names[LowerName(name)];
    spellings.erase(std::remove_if(spellings.begin(), spellings.end(),
                                   [&](const std::string& n) { return !Exists(folder + n); }),
                    spellings.end());
    if (spellings.empty()) {
      spellings.push_back(name);
      return false;
    }
    *found = *std::min_element(spellings.begin(), spellings.end());
    return true;
  }
};

namespace {

// The folders this thread is filling.
thread_local std::vector<FolderNames::Index*> t_folders;

FolderNames::Index* FolderBeingFilled(const std::string& folder) {
  for (FolderNames::Index* index : t_folders)
    if (index->folder == folder) return index;
  return nullptr;
}

}  // namespace

FolderNames::FolderNames(const char* folder) {
  std::string native = ResolvePath(folder);
  if (native.empty()) return;
  std::string walked = WalkedFolder(native);
  // A folder already being filled keeps its one listing.
  if (FolderBeingFilled(walked)) return;
  DIR* dir = opendir(native.c_str());
  if (!dir) return;
  auto index = std::make_unique<Index>();
  index->folder = walked;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") index->names[LowerName(name)].push_back(name);
  }
  closedir(dir);
  t_folders.push_back(index.get());
  m_index = std::move(index);
}

FolderNames::~FolderNames() {
  if (m_index) t_folders.erase(std::find(t_folders.begin(), t_folders.end(), m_index.get()));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string NativePath(const char* path) {
  if (!path) return std::string();
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  // "C:" and "C:/..." name the system drive, which is the machine root.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    std::string rest = p.substr(2);
    if (!rest.empty() && rest[0] != '/') rest = "/" + rest;
    p = MachineRoot() + rest;
  }
  return p;
}

std::string ResolvePath(const char* path) {
  std::string p = NativePath(path);
  if (p.empty() || Exists(p)) return p;

  // Walk the components, keeping what exists and matching the rest without case.
  std::string out;
  size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    bool last = (j == p.size());
    if (!part.empty()) {
      std::string candidate = out + part;
      if (part != "." && part != ".." && !Exists(candidate)) {
        std::string found;
        std::string folder = out.empty() ? "." : out;
        FolderNames::Index* filling = FolderBeingFilled(out);
        if (filling ? filling->Find(part, &found) : FindNoCase(folder, part, &found)) {
          candidate = out + found;
        } else {
          // Nothing matches: the rest of the path stays as given.
          return out + p.substr(i);
        }
      }
      out = candidate;
      if (!last) out += "/";
    }
    i = j + 1;
  }
  return out;
}

bool WildcardMatch(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  std::string pat(pattern);
  if (pat == "*.*") pat = "*";
  // Iterative match with backtracking on the last '*'.
  const char* p = pat.c_str();
  const char* n = name;
  const char* star = nullptr;
  const char* starName = nullptr;
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  while (*n) {
    if (*p == '*') {
      star = p++;
      starName = n;
    } else if (*p == '?' || (*p && lower(*p) == lower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

bool PathWithin(const char* path, const char* folder) {
  if (!path || !folder || !*path || !*folder) return false;
  namespace fs = std::filesystem;
  fs::path p = fs::path(NativePath(path)).lexically_normal();
  fs::path f = fs::path(NativePath(folder)).lexically_normal();
  if (!p.is_absolute() || !f.is_absolute()) return false;
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the empty name after a final separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

}  // namespace platform
