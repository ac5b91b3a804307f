// Fixtures of the installation tools' tests: a temporary machine root with an
// application object, a loopback server of files, cabinets made with gcab,
// signed manifests made with openssl, and programs run through the platform so
// that their 32-bit results come back.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cmd_tokenizer.h"
#include "info_signing.h"
#include "loopback_server.h"
#include "lsan_suppressions.h"  // the status windows measure text through fontconfig
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "rovamel_main.h"
#include "status_window.h"
#include "temp_root.h"
#include "updater_app.h"

namespace setuptest {

namespace fs = std::filesystem;
using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::LoopbackServer;

inline void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string Read(const std::string& path) { return testsupport::ReadText(path); }

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A server of files: path -> body; any other path answers 404.
class FileServer {
 public:
  explicit FileServer(const std::string& cert = "", const std::string& key = "")
      : server_([this](const HttpRequest& r) { return Answer(r); }, cert, key) {}
  void Put(const std::string& path, std::string body) { Put(path, std::make_shared<const std::string>(std::move(body))); }
  // A file shared with the caller, not copied (a large one served by several
  // servers).
  void Put(const std::string& path, std::shared_ptr<const std::string> body) {
    std::lock_guard<std::mutex> g(lock_);
    files_[path] = std::move(body);
  }
  void PutFile(const std::string& path, const std::string& file) { Put(path, Read(file)); }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    files_.erase(path);
  }
  std::string Get(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    auto& file = files_[path];
    if (!file) file = std::make_shared<const std::string>();
    return *file;
  }
  std::string Base() const { return server_.Base(); }
  int Count(const std::string& path) { return server_.Count(path); }
  LoopbackServer& server() { return server_; }

 private:
  HttpResponse Answer(const HttpRequest& r) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = files_.find(r.path);
    if (it == files_.end()) return HttpResponse::Status(404, "Not Found", "missing");
    // Sent from the store as it is: the large files are served several times.
    return HttpResponse::Shared(it->second);
  }
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<const std::string>> files_;
  LoopbackServer server_;
};

// A fresh machine root with a Windows folder and the plain status window; an
// application object on demand.
class SetupTest : public testsupport::TempRoot {
 protected:
  // The tools write each setting, list and registry value with an fsync: in
  // memory that costs nothing, on a busy disk most of a run's time.
  SetupTest() : TempRoot(testsupport::MemoryTempFolder()) {}
  void SetUp() override {
    TempRoot::SetUp();
    // The programs run here are unattended: they open no window on a
    // developer's desktop.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The programs' leaks are still found and still fail their runs; their
    // frames are given as module and offset. A suppressed leak (fontconfig's,
    // in every program that measures text) is otherwise matched by reading
    // the sanitizer's own compressed debug information, which costs each run
    // of a program more than a third of its time.
    setenv("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":symbolize=0", 1);
    platform::ClearMessageBoxes();
    WriteProfileStringA("tarvo", "statuswndtype", "PlainVanilla");
  }
  void TearDown() override {
    app_.reset();
    platform::ClearMessageBoxes();
    g_bCancelPressed = 0;
    TempRoot::TearDown();
  }
  CUpdaterApp& App(const char* commandLine = "") {
    app_.reset();
    app_ = std::make_unique<CUpdaterApp>(nullptr, commandLine);
    app_->m_szCaption = "Suite - Rovamel";
    app_->m_szProductName = "Suite";
    return *app_;
  }
  std::string Windows() const { return Root() + "/windows"; }
  std::string Log() const { return Read(Windows() + "/rovamel.log"); }

  std::unique_ptr<CUpdaterApp> app_;
};

// Makes a cabinet of files (name -> content) with gcab; answers its bytes.
inline std::string MakeCabinet(const std::string& folder, const std::map<std::string, std::string>& files) {
  static int counter = 0;
  std::string work = folder + "/cab" + std::to_string(counter++);
  fs::create_directories(work + "/in");
  std::string cmd = "cd '" + work + "/in' && gcab -c -z ../out.cab";
  for (auto& [name, content] : files) {
    Write(work + "/in/" + name, content);
    cmd += " '" + name + "'";
  }
  EXPECT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
  return Read(work + "/out.cab");
}

// An Ed25519 key pair, fresh for each caller: the private key file (PEM, as
// openssl genpkey writes it) and the public key's Base64 text (the setting's
// form). Made in this process: the openssl and shell processes cost each test
// more than its own checks.
struct SigningKeys {
  std::string privateKey, publicKey;
};

inline SigningKeys MakeSigningKeys(const std::string& folder) {
  SigningKeys k;
  k.privateKey = folder + "/signing.pem";
  InfoSigner signer = InfoSigner::Generate();
  EXPECT_TRUE(signer.WritePem(k.privateKey)) << k.privateKey;
  k.publicKey = signer.PublicKey();
  EXPECT_FALSE(k.publicKey.empty());
  return k;
}

// What a manifest says its cabinet is for.
struct SignedFor {
  std::string product = "Suite", component = "spell", version = "2,0,0,0";
};

// The manifest of files (name -> content) for a product, component and
// version, and its signature: the three lines of what it is for, then each
// file's line as sha256sum prints it, signed over the whole text as openssl
// pkeyutl -sign -rawin signs it.
inline std::pair<std::string, std::string> SignManifest(const SigningKeys& keys,
                                                        const std::map<std::string, std::string>& files,
                                                        const SignedFor& what = {}) {
  std::string manifest =
      "# product: " + what.product + "\n# component: " + what.component + "\n# version: " + what.version + "\n";
  for (auto& [name, content] : files) {
    // A name with a backslash, a line feed or a carriage return is written
    // escaped, the line marked by a backslash before its sum.
    std::string shown;
    for (char c : name) shown += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    manifest += (shown != name ? "\\" : "") + Sha256Hex(content) + "  " + shown + "\n";
  }
  std::string signature = InfoSigner::FromPem(keys.privateKey).Sign(manifest);
  EXPECT_EQ(signature.size(), 64u) << keys.privateKey;
  return {manifest, signature};
}

// A cabinet of files that carries their signed manifest.
inline std::string SignedCabinet(const std::string& folder, const SigningKeys& keys,
                                 std::map<std::string, std::string> files, const SignedFor& what = {}) {
  auto manifest = SignManifest(keys, files, what);
  files["MANIFEST.SHA256"] = manifest.first;
  files["MANIFEST.SIG"] = manifest.second;
  return MakeCabinet(folder, files);
}

// An information file with the signed manifest beside it (its name followed by
// ".SHA256" and ".SIG"), for a product, component (empty for a product's own
// files) and version: served at path, or written in a folder.
inline std::map<std::string, std::string> SignedInformation(const std::string& name, const std::string& body,
                                                            const SigningKeys& keys, const SignedFor& what) {
  std::string manifest = InfoManifest(what.product, what.component, what.version, name, body);
  return {{name, body}, {name + ".SHA256", manifest}, {name + ".SIG", InfoSigner::FromPem(keys.privateKey).Sign(manifest)}};
}

inline void PutSigned(FileServer& server, const std::string& path, const std::string& body, const SigningKeys& keys,
                      const SignedFor& what) {
  std::string folder = path.substr(0, path.rfind('/') + 1);
  for (auto& [name, bytes] : SignedInformation(path.substr(folder.size()), body, keys, what))
    server.Put(folder + name, bytes);
}

inline void WriteSigned(const std::string& folder, const std::string& name, const std::string& body,
                        const SigningKeys& keys, const SignedFor& what) {
  for (auto& [file, bytes] : SignedInformation(name, body, keys, what)) Write(folder + "/" + file, bytes);
}

// Runs a program through the platform with one generous deadline (ms), and
// puts its 32-bit result in *code: false when it did not end by then (it is
// then ended) or did not start.
inline bool RunProgramWithin(const std::string& program, const std::vector<std::string>& args, DWORD ms,
                             DWORD* code) {
  std::string line = platform::QuoteArgument(program);
  for (auto& a : args) line += " " + platform::QuoteArgument(a);
  PROCESS_INFORMATION info{};
  *code = 0;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, nullptr,
                      &info)) {
    ADD_FAILURE() << "cannot start " << line;
    return false;
  }
  bool ended = WaitForSingleObject(info.hProcess, ms) != WAIT_TIMEOUT;
  if (!ended) {
    kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    WaitForSingleObject(info.hProcess, INFINITE);
  }
  GetExitCodeProcess(info.hProcess, code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return ended;
}

// Runs a program through the platform and answers its 32-bit result.
inline DWORD RunProgram(const std::string& program, const std::vector<std::string>& args) {
  DWORD code = 0;
  RunProgramWithin(program, args, INFINITE, &code);
  return code;
}

inline std::string Program(const char* name) { return std::string(VORPEL_STAGE_DIR) + "/bin/" + name; }

// What a run of Rovamel from a shell tells: the result it prints and its exit
// status.
struct Outcome {
  DWORD result = 0;
  int status = -1;
  bool operator==(const Outcome& o) const { return result == o.result && status == o.status; }
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  char text[64];
  std::snprintf(text, sizeof text, "result 0x%08X, exit status %d", static_cast<unsigned>(o.result), o.status);
  return out << text;
}

inline std::string ShellQuoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline Outcome RunFromShell(const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
  std::string printed = folder + "/printed.txt";
  std::string cmd = ShellQuoted(program);
  for (const std::string& a : args) cmd += " " + ShellQuoted(a);
  cmd += " > " + ShellQuoted(printed) + " 2>/dev/null";
  Outcome o;
  int rc = std::system(cmd.c_str());
  o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::string text = Read(printed);
  unsigned result = 0;
  if (std::sscanf(text.c_str(), "Rovamel: result 0x%X", &result) == 1) o.result = result;
  return o;
}

// Rovamel run in this process as its program runs it (the arguments joined
// as its main joins them), with the exit status its program gives the
// result: where a process would show nothing more, at a fraction of its
// cost. The waiting copies such a run leaves are this process's own.
inline Outcome RunHere(const std::vector<std::string>& args) {
  DWORD result = RovamelMain(CCmdTokenizer::Join(args).c_str());
  return Outcome{result, RovamelExitStatus(result)};
}

// A run of a program with a limit on the size of any file it writes (a
// process that passes it is ended by SIGXFSZ), measured by a small program
// of its own: its outcome as a shell shows it (status -1 when a signal ended
// it) and the most memory it held, in kilobytes.
struct MeasuredRun {
  Outcome outcome;
  long maxRssKb = 0;
};

inline MeasuredRun RunMeasured(const std::string& program, const std::vector<std::string>& args,
                               const std::string& folder, unsigned long long fileSizeLimit = 0) {
  std::string report = folder + "/measured.txt";
  std::vector<std::string> line = {report, fileSizeLimit ? std::to_string(fileSizeLimit) : "-", program};
  line.insert(line.end(), args.begin(), args.end());
  fs::remove(report);
  Outcome shown = RunFromShell(MEASURE, line, folder);
  MeasuredRun run;
  int status = -2;
  if (shown.status != 0 || std::sscanf(Read(report).c_str(), "status %d maxrss %ld", &status, &run.maxRssKb) != 2)
    ADD_FAILURE() << "cannot measure " << program;
  run.outcome = {shown.result, status};
  return run;
}

// A cabinet made by hand, whose files are given by their declared sizes:
// each named file of zeros (its data compressed block by block, as a real
// cabinet's is, so a gigabyte takes two megabytes) and each named file of
// given bytes, stored. For what a cabinet can make an extraction write.
inline std::string ZerosCabinet(const std::vector<std::pair<std::string, std::uint64_t>>& zeros,
                                const std::map<std::string, std::string>& stored) {
  auto u16 = [](std::string& o, unsigned v) { o += char(v & 0xFF), o += char((v >> 8) & 0xFF); };
  auto u32 = [&](std::string& o, std::uint64_t v) { u16(o, v & 0xFFFF), u16(o, (v >> 16) & 0xFFFF); };
  // One block of 32768 zeros as MSZIP has it: "CK" and a raw deflate stream.
  std::string block = "CK";
  {
    std::string in(32768, '\0');
    std::vector<unsigned char> out(1024);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    block.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    deflateEnd(&z);
  }
  std::uint64_t zeroBytes = 0;
  for (auto& z : zeros) zeroBytes += z.second;
  std::uint64_t blocks = (zeroBytes + 32767) / 32768;
  std::string storedData;
  for (auto& [name, bytes] : stored) storedData += bytes;
  size_t fileCount = zeros.size() + stored.size();
  std::string files;
  std::uint64_t offset = 0;
  for (auto& [name, size] : zeros) {
    u32(files, size), u32(files, offset), u16(files, 0), u16(files, 0x5821), u16(files, 0), u16(files, 0x20);
    files += name + '\0';
    offset += size;
  }
  offset = 0;
  for (auto& [name, bytes] : stored) {
    u32(files, bytes.size()), u32(files, offset), u16(files, 1), u16(files, 0x5821), u16(files, 0), u16(files, 0x20);
    files += name + '\0';
    offset += bytes.size();
  }
  const size_t header = 36, folders = 2 * 8;
  size_t dataStart = header + folders + files.size();
  size_t zipData = static_cast<size_t>(blocks) * (8 + block.size());
  size_t total = dataStart + zipData + (storedData.empty() ? 0 : 8 + storedData.size());
  std::string cab = "MSCF";
  u32(cab, 0), u32(cab, total), u32(cab, 0), u32(cab, header + folders), u32(cab, 0);
  cab += char(3), cab += char(1);
  u16(cab, 2), u16(cab, static_cast<unsigned>(fileCount)), u16(cab, 0), u16(cab, 0), u16(cab, 0);
  u32(cab, dataStart), u16(cab, static_cast<unsigned>(blocks)), u16(cab, 1);  // MSZIP
  u32(cab, dataStart + zipData), u16(cab, storedData.empty() ? 0 : 1), u16(cab, 0);  // stored
  cab += files;
  std::uint64_t left = zeroBytes;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    unsigned n = static_cast<unsigned>(std::min<std::uint64_t>(left, 32768));
    // A last, shorter block of zeros is the start of a full one.
    u32(cab, 0), u16(cab, static_cast<unsigned>(block.size())), u16(cab, n);
    cab += block;
    left -= n;
  }
  if (!storedData.empty()) {
    u32(cab, 0), u16(cab, static_cast<unsigned>(storedData.size())), u16(cab, static_cast<unsigned>(storedData.size()));
    cab += storedData;
  }
  return cab;
}

// Passwords of every class of character a user may type into one, as it
// stands in an address: each printable ASCII character that is not a letter
// or digit (the sub-delimiters, those that end a user information or an
// address: '/', '?', '#', '@', '"', '\' ...), a blank and a tab, a slash
// doubled and a slash before an '@', an '@' percent-encoded and a lone '%',
// and letters beyond ASCII (UTF-8, and a Windows-1252 byte). Each is made of
// two halves long enough that neither is met by chance in a file.
inline std::vector<std::string> PasswordsOfEveryCharacter() {
  std::vector<std::string> passwords;
  auto spell = [&](const std::string& middle) { passwords.push_back("Pre7ecret" + middle + "Post9ecret"); };
  for (int c = 0x21; c < 0x7F; ++c)
    if (!std::isalnum(c)) spell(std::string(1, static_cast<char>(c)));
  for (const char* middle : {" ", "\t", "//", "/@", "%40", "\xC3\xA9", "\xE9"}) spell(middle);
  return passwords;
}

// Whether a password may stand as it is in the user information of an
// address (RFC 3986): letters, digits, "-._~", the sub-delimiters "!$&'()*+,;="
// and ':', and '%' only as the start of an encoded byte.
inline bool FitsAnAddress(const std::string& password) {
  for (size_t i = 0; i < password.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(password[i]);
    if (c == '%') {
      if (i + 2 >= password.size() || !std::isxdigit(static_cast<unsigned char>(password[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(password[i + 2])))
        return false;
      continue;
    }
    if (c >= 0x80 || !(std::isalnum(c) || std::strchr("-._~!$&'()*+,;=:", c))) return false;
  }
  return true;
}

// Something other than a regular file under a file's name, as a careless or
// hostile hand leaves it: a FIFO (with nobody reading it, or with a reader that
// would take whatever is written), a folder, a listening socket and a device
// node. Made at construction, kept (its reader, its socket) for the object's life.
class NotAFile {
 public:
  enum Kind { kFifo, kReadFifo, kFolder, kSocket, kDevice };
  static constexpr Kind kKinds[] = {kFifo, kReadFifo, kFolder, kSocket, kDevice};
  static const char* Name(Kind kind) {
    const char* names[] = {"a FIFO", "a FIFO with a reader", "a folder", "a socket", "a device node"};
    return names[kind];
  }

  NotAFile(const std::string& path, Kind kind) : path_(path), kind_(kind) {
    fs::create_directories(fs::path(path).parent_path());
    bool made = false;
    switch (kind) {
      case kFifo: made = mkfifo(path.c_str(), 0644) == 0; break;
      case kReadFifo:
        made = mkfifo(path.c_str(), 0644) == 0 && (fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK)) >= 0;
        break;
      case kFolder: made = fs::create_directory(path); break;
      case kSocket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        made = path.size() < sizeof address.sun_path && (fd_ = socket(AF_UNIX, SOCK_STREAM, 0)) >= 0;
        if (made) {
          std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
          made = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 4) == 0;
        }
        break;
      }
      case kDevice: made = mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; break;  // as /dev/null
    }
    EXPECT_TRUE(made) << "cannot make " << Name(kind) << " at " << path;
  }
  ~NotAFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  NotAFile(const NotAFile&) = delete;
  NotAFile& operator=(const NotAFile&) = delete;

  // Whether it is still what it was, and nothing was put in it (a FIFO's
  // reader finds nothing; the folder stays empty).
  bool Untouched() const {
    struct stat st;
    if (lstat(path_.c_str(), &st) != 0) return false;
    switch (kind_) {
      case kFifo: return S_ISFIFO(st.st_mode);
      case kReadFifo: {
        char byte;
        return S_ISFIFO(st.st_mode) && ::read(fd_, &byte, 1) <= 0;
      }
      case kFolder: return S_ISDIR(st.st_mode) && fs::is_empty(path_);
      case kSocket: return S_ISSOCK(st.st_mode);
      case kDevice: return S_ISCHR(st.st_mode);
    }
    return false;
  }

 private:
  std::string path_;
  Kind kind_;
  int fd_ = -1;
};

}  // namespace setuptest
