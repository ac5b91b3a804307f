#include "brenvol_binding.h"

#include <cstring>
#include <vector>

#include "iapp_lsm.h"
#include "platform/module.h"

namespace {

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// In 7-bit text every ASCII byte but a letter separates words, except the byte
// right after 'z', which belongs to its word.
bool IsSevenBitSeparator(const char* s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  return c >= 0x01 && c <= 0x7F && !IsAsciiLetter(c) && !(i > 0 && s[i - 1] == 'z');
}

// In ISCII text the ASCII bytes separate the runs, except the byte after an
// 0xEF escape.
bool IsIsciiSeparator(const char* s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  return c >= 0x01 && c <= 0x7F && !(i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xEF);
}

// The caller's buffer, filled with whole units while they fit with a terminator.
class Output {
 public:
  Output(char* dst, int size) : dst_(dst), size_(size) {}
  bool Put(const char* text, size_t n) {
    if (full_) return false;
    if (static_cast<long long>(length_) + static_cast<long long>(n) + 1 > size_) {
      full_ = true;
      return false;
    }
    std::memcpy(dst_ + length_, text, n);
    length_ += n;
    return true;
  }
  void Finish() {
    if (size_ >= 1) dst_[length_] = '\0';
  }
  bool Full() const { return full_; }
  size_t Length() const { return length_; }
  const char* Text() const { return dst_; }

 private:
  char* dst_;
  long long size_;
  size_t length_ = 0;
  bool full_ = false;
};

std::string TablePath(const char* name) {
  std::string path(static_cast<const char*>(GetModuleFolder()));
  return path + name;
}

}  // namespace

bool CBrenvolBinding::Bind() {
  if (brenvol_) return true;
  if (!module_) {
    std::string path(static_cast<const char*>(GetModuleFolder()));
    path += "qel/BRENVOL.DLL";
    module_ = LoadLibraryA(path.c_str());
    if (!module_) return false;
  }
  brenvol_ = platform::GetProc<BrenvolProc>(module_, "Brenvol");
  if (!brenvol_) Free();  // a library without the export is of no use
  return brenvol_ != nullptr;
}

bool CBrenvolBinding::HasTable(const std::string& table) {
  // An empty text gives 1 exactly when the rule file makes an engine.
  char probe[1] = {};
  return brenvol_("", 0, probe, sizeof probe, table.c_str()) != 0;
}

void CBrenvolBinding::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  brenvol_ = nullptr;
}

int CBrenvolBinding::SevenBitToIscii(const char* src, char* dst, int dstSize) {
  if (!src || !*src || !dst || dstSize < 1) return 0;
  std::string table = TablePath("pruv.fff");
  if (!Bind() || !HasTable(table)) {
    dst[0] = '\0';
    return 0;
  }
  Output out(dst, dstSize);
  std::vector<char> buffer;
  auto emit = [&](size_t begin, size_t end) {
    size_t n = end - begin;
    if (n == 0) return;
    const char* word = src + begin;
    bool marked = (n == 2 && word[0] == 'x') || (n >= 3 && word[0] == 'x' && word[1] != 'x');
    if (!marked) {
      out.Put(word, n);
      return;
    }
    // A consonant letter becomes two bytes (the consonant and its halant):
    // two bytes per letter, and the terminator.
    int letters = static_cast<int>(n - 1);
    int size = 2 * letters + 1;
    buffer.assign(static_cast<size_t>(size), '\0');
    brenvol_(word + 1, letters, buffer.data(), size, table.c_str());
    out.Put(buffer.data(), std::strlen(buffer.data()));
  };
  size_t length = std::strlen(src);
  size_t begin = 0;
  for (size_t i = 0; i < length && !out.Full(); ++i) {
    if (!IsSevenBitSeparator(src, i)) continue;
    emit(begin, i);
    out.Put(src + i, 1);
    begin = i + 1;
  }
  if (!out.Full()) emit(begin, length);
  out.Finish();
  return !out.Full();
}

int CBrenvolBinding::IsciiToSevenBit(const char* src, char* dst, int dstSize) {
  if (!src || !*src || !dst || dstSize < 1) return 0;
  std::string table = TablePath("pruv.ffr");
  if (!Bind() || !HasTable(table)) {
    dst[0] = '\0';
    return 0;
  }
  Output out(dst, dstSize);
  std::vector<char> buffer;
  std::string unit;
  size_t length = std::strlen(src);
  // next: the byte that follows the run (0 at the end of the text).
  auto emit = [&](size_t begin, size_t end, unsigned char next) {
    size_t n = end - begin;
    if (n == 0) return;
    int size = 4 * static_cast<int>(n) + 1;
    buffer.assign(static_cast<size_t>(size), '\0');
    brenvol_(src + begin, static_cast<int>(n), buffer.data(), size, table.c_str());
    if (!buffer[0]) return;  // a failed run leaves nothing, not a lone mark
    unit.clear();
    if (out.Length() > 0 && !IsSevenBitSeparator(out.Text(), out.Length() - 1)) unit += ' ';
    unit += 'x';
    unit += buffer.data();
    // A letter right after the run would join the marked word and be read
    // back as part of it: a blank keeps them apart, as one does before it.
    if (IsAsciiLetter(next)) unit += ' ';
    out.Put(unit.data(), unit.size());
  };
  size_t begin = 0;
  for (size_t i = 0; i < length && !out.Full(); ++i) {
    if (!IsIsciiSeparator(src, i)) continue;
    emit(begin, i, static_cast<unsigned char>(src[i]));
    out.Put(src + i, 1);
    begin = i + 1;
  }
  if (!out.Full()) emit(begin, length, 0);
  out.Finish();
  return !out.Full();
}

void CBrenvolBinding::SEVENBITISCII2ISCII(const char* src, char* dst) {
  if (!src || !*src || !dst) return;
  size_t n = std::strlen(src);
  SevenBitToIscii(src, dst, static_cast<int>(n + 1));
}

void CBrenvolBinding::ISCII2SEVENBITISCII(const char* src, char* dst) {
  if (!src || !*src || !dst) return;
  size_t n = std::strlen(src);
  IsciiToSevenBit(src, dst, static_cast<int>(4 * n + 1));
}
