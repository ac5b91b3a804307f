#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/paths.h"

namespace platform {
namespace {

struct Module {
  void* dl = nullptr;
  std::string path;  // real path of the object
  int refs = 0;      // LoadLibraryA references; 0 for a module found by address
  // Exports already looked up: a caller may ask for the same one on every
  // call it makes (a keystroke), and finding where a symbol lives costs a
  // walk of the loaded objects and of its file's path.
  std::map<std::string, void*, std::less<>> procs;
};

// Loading is serialised: DllMain runs under this lock, as under the loader lock
// of Windows.
std::recursive_mutex& ModuleLock() {
  static std::recursive_mutex m;
  return m;
}
std::map<std::string, Module*>& ByPath() {
  static auto* m = new std::map<std::string, Module*>;
  return *m;
}

Module* ProgramModule();

Module* FindModule(HMODULE h) {
  if (h && h == ProgramModule()) return ProgramModule();
  for (auto& [path, m] : ByPath())
    if (m == h) return m;
  return nullptr;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

std::string ProgramPath() { return RealPath("/proc/self/exe"); }

std::string FolderOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? std::string(".") : p.substr(0, k);
}

std::string BaseOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? p : p.substr(k + 1);
}

// "X.DLL" -> "X.so"; "X" -> "X.so"; other extensions stay. Only the file
// name's own dot counts, not one in a folder name.
std::string ObjectName(std::string name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return name + ".so";
  if (EqualNoCase(name.substr(dot), ".dll")) return name.substr(0, dot) + ".so";
  return name;
}

// The suite's own libraries: a bare name of one of them is never looked for in
// the current folder, which anyone who starts a program can fill.
bool IsSuiteLibrary(const std::string& object) {
  static const char* const kNames[] = {"vok",        "tarvo",     "ostel",    "hinplox",   "brenvol",
                                       "glimbar",    "dakrove",   "dakrovehk", "halvik",   "sorvent2",
                                       "pelbrand",   "kandrel",   "vellumix", "fltweave",  "fltlorn",
                                       "qexcnvapi", "rovamelcontrol", "arobrk32", "engspell"};
  std::string base = object.substr(0, object.rfind('.'));
  for (const char* n : kNames)
    if (EqualNoCase(base, n)) return true;
  // The syllable codecs of every script: HINPLOX, MARPLOX, ...
  return base.size() > 4 && EqualNoCase(base.substr(base.size() - 4), "plox");
}

// A bare name is looked for among the loaded modules, then in the caller's own
// folder, the program's folder, the system folder and the Windows folder, and in
// the current folder last, as the safe search order of Windows does.
std::string Locate(const char* name, const std::string& callerFolder) {
  std::string native = NativePath(name);
  std::string object = ObjectName(native);
  if (native.find('/') != std::string::npos) return RealPath(ResolvePath(object.c_str()));
  for (auto& [path, m] : ByPath())
    if (EqualNoCase(BaseOf(path), object)) return path;
  std::vector<std::string> folders;
  if (!callerFolder.empty()) folders.push_back(callerFolder);
  folders.push_back(FolderOf(ProgramPath()));
  folders.push_back(WindowsFolder() + "/system32");
  folders.push_back(WindowsFolder());
  char cwd[PATH_MAX];
  if (!IsSuiteLibrary(object) && getcwd(cwd, sizeof cwd)) folders.push_back(cwd);
  for (const std::string& f : folders) {
    std::string p = RealPath(ResolvePath((f + "/" + object).c_str()));
    if (!p.empty()) return p;
  }
  return std::string();
}

// Whether an address lies in the program's own image (the first object the
// loader lists), for which dladdr gives only argv[0] as the name.
bool InProgram(const void* address) {
  struct Query {
    uintptr_t address;
    bool found = false;
  } q{reinterpret_cast<uintptr_t>(address)};
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) {
        auto* q = static_cast<Query*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (ph.p_type == PT_LOAD && q->address >= start && q->address < start + ph.p_memsz) q->found = true;
        }
        return 1;  // the program is the first object: stop after it
      },
      &q);
  return q.found;
}

// The folder of the module whose code made the call.
std::string CallerFolder(const void* returnAddress) {
  if (!returnAddress) return std::string();
  if (InProgram(returnAddress)) return FolderOf(ProgramPath());
  Dl_info info{};
  if (!dladdr(returnAddress, &info) || !info.dli_fname) return std::string();
  std::string path = RealPath(info.dli_fname);
  return path.empty() ? std::string() : FolderOf(path);
}

DllMainProc EntryOf(Module* m) {
  void* sym = dlsym(m->dl, "DllMain");
  if (!sym) return nullptr;
  // dlsym also searches the libraries the module uses; only its own entry counts.
  Dl_info info{};
  if (!dladdr(sym, &info) || !info.dli_fname || RealPath(info.dli_fname) != m->path) return nullptr;
  return reinterpret_cast<DllMainProc>(sym);
}

// The program itself: the module of GetModuleHandleA (null). It is never freed.
Module* ProgramModule() {
  static Module* program = [] {
    auto* m = new Module;
    m->path = ProgramPath();
    m->dl = dlopen(nullptr, RTLD_NOW);
    m->refs = 1 << 30;
    return m;
  }();
  return program;
}

}  // namespace

std::string ModuleFilePath(const char* name) {
  if (!name || !*name) return std::string();
  const std::string file = ResolvePath(ObjectName(NativePath(name)).c_str());
  return access(file.c_str(), F_OK) == 0 ? file : std::string();
}

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
  std::string path = RealPath(info.dli_fname);
  if (path.empty()) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(ModuleLock());
  auto it = ByPath().find(path);
  if (it != ByPath().end()) return it->second;
  if (path == ProgramPath()) return ProgramModule();
  auto* m = new Module;
  m->path = path;
  m->dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ByPath()[path] = m;
  return m;
}

}  // namespace platform

using namespace platform;

extern "C" HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string caller = CallerFolder(__builtin_return_address(0));
  std::lock_guard<std::recursive_mutex> lock(ModuleLock());
  std::string path = Locate(name, caller);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  auto it = ByPath().find(path);
  if (it != ByPath().end() && it->second->refs > 0) {
    ++it->second->refs;
    return it->second;
  }
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The library's own start may have asked for its handle (ModuleFromAddress):
  // that handle stays its handle.
  it = ByPath().find(path);
  Module* m;
  if (it != ByPath().end()) {
    m = it->second;  // known by address before; now loaded for real
    if (m->dl) dlclose(m->dl);
  } else {
    m = new Module;
    m->path = path;
    ByPath()[path] = m;
  }
  m->dl = dl;
  m->refs = 1;
  if (DllMainProc entry = EntryOf(m)) {
    if (!entry(m, DLL_PROCESS_ATTACH, nullptr)) {
      ByPath().erase(path);
      dlclose(dl);
      delete m;
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return m;
}

extern "C" BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(ModuleLock());
  Module* m = FindModule(module);
  if (!m || m->refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (m == ProgramModule()) return TRUE;
  if (--m->refs > 0) return TRUE;
  if (DllMainProc entry = EntryOf(m)) entry(m, DLL_PROCESS_DETACH, nullptr);
  ByPath().erase(m->path);
  dlclose(m->dl);
  delete m;
  return TRUE;
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(ModuleLock());
  Module* m = FindModule(module);
  if (!m || !m->dl || !name) {
    SetLastError(m ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (auto it = m->procs.find(std::string_view(name)); it != m->procs.end())
    return reinterpret_cast<FARPROC>(it->second);
  // Only the module's own exports, not those of the objects it loaded.
  void* sym = dlsym(m->dl, name);
  Dl_info info{};
  if (!sym || !dladdr(sym, &info) || !info.dli_fname ||
      (info.dli_fname != m->path && RealPath(info.dli_fname) != m->path)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  m->procs.emplace(name, sym);
  return reinterpret_cast<FARPROC>(sym);
}

extern "C" DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path;
  if (!module) {
    path = ProgramModule()->path;
  } else {
    std::lock_guard<std::recursive_mutex> lock(ModuleLock());
    if (Module* m = FindModule(module)) path = m->path;
  }
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    // Cut and terminated, as Windows does, with the length written returned.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

extern "C" HMODULE GetModuleHandleA(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(ModuleLock());
  if (!name) return ProgramModule();
  std::string object = ObjectName(NativePath(name));
  bool hasFolder = object.find('/') != std::string::npos;
  std::string wanted = hasFolder ? RealPath(ResolvePath(object.c_str())) : object;
  for (auto& [path, m] : ByPath()) {
    if (m->refs <= 0) continue;
    if (hasFolder ? path == wanted : EqualNoCase(BaseOf(path), wanted)) return m;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}
