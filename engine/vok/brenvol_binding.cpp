#include "brenvol_binding.h"

#include <cstring>
#include <vector>

#include "iapp_lsm.h"
#include "platform/module.h"

namespace {

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// In 7-bit text every ASCII byte but a letter separates words.
inline bool IsSevenBitSeparatorByte(unsigned char c) { return c >= 0x01 && c <= 0x7F && !IsAsciiLetter(c); }

// Where two words touch in the text (an English letter right before or after
// an Indian-language word, an English word that begins with "x" and a letter),
// the 7-bit form needs a separator between them that the text has not: this
// one, right after the word's last byte, which the reading drops. The same
// byte anywhere else is the text's own; where the text has one right after a
// word, a joiner goes before it, so that it is kept too.
constexpr char kJoiner = 0x1E;

// In ISCII text the ASCII bytes separate the runs, except the byte after an
// 0xEF escape. A blank (or tab to CR) after it separates all the same: Brenvol
// cuts its words there, so an escape before one names nothing and ends its run;
// so does 0x01, the rule tables' own separator mark.
bool IsIsciiSeparator(const char* s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  const bool blank = c == ' ' || (c >= '\t' && c <= '\r') || c == 0x01;
  return c >= 0x01 && c <= 0x7F && (blank || !(i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xEF));
}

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

// Words are converted first and placed after: when their ISCII takes more
// than the source did, the words that grew keep their 7-bit form, the last one
// first, until the text fits (it does once none has grown).
int CBrenvolBinding::SEVENBITISCII2ISCII(const char* src, char* dst) {
  if (!src || !dst) return 0;
  if (!*src) return 1;
  std::string table = TablePath("pruv.fff");
  if (!Bind() || !HasTable(table)) {
    dst[0] = '\0';
    return 0;
  }
  const size_t length = std::strlen(src);
  struct Word {
    size_t begin, end;
    std::string iscii;
    bool converted;
  };
  std::vector<Word> words;
  std::vector<char> buffer;
  // The room: four bytes a source byte (no spelling gives more ISCII bytes
  // than it has letters, four times over).
  const size_t room = 4 * length;
  size_t total = length;
  int ok = 1;
  auto convert = [&](size_t begin, size_t end) {
    size_t n = end - begin;
    const char* word = src + begin;
    bool marked = (n == 2 && word[0] == 'x') || (n >= 3 && word[0] == 'x' && word[1] != 'x');
    if (!marked) return;
    // No letter spells more than four ISCII bytes.
    buffer.assign(4 * n + 1, '\0');
    bool converted =
        brenvol_(word + 1, static_cast<int>(n - 1), buffer.data(), static_cast<int>(buffer.size()), table.c_str()) &&
        buffer[0];
    // Letters no spelling takes pass through Brenvol as they are: an ASCII
    // byte in the result that no escape takes is a letter left unconverted.
    for (size_t k = 0; converted && buffer[k]; ++k)
      if (static_cast<unsigned char>(buffer[k]) < 0x80 && !(k > 0 && static_cast<unsigned char>(buffer[k - 1]) == 0xEF))
        converted = false;
    words.push_back({begin, end, converted ? buffer.data() : "", converted});
    if (converted) total = total - n + words.back().iscii.size();
    else ok = 0;  // kept as written: nothing is lost
  };
  // A word is marked when it has two letters and the first is 'x', or more
  // with a second that is not 'x'. Inside a marked word the byte after 'z'
  // belongs to the word (z-pairs spell what has no letter); in any other word
  // 'z' is a letter like the rest.
  for (size_t i = 0; i < length;) {
    if (IsSevenBitSeparatorByte(static_cast<unsigned char>(src[i]))) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < length && !IsSevenBitSeparatorByte(static_cast<unsigned char>(src[end]))) ++end;
    const size_t n = end - i;
    const bool marked = src[i] == 'x' && (n == 2 || (n >= 3 && src[i + 1] != 'x'));
    if (marked) {
      while (end < length && src[end - 1] == 'z') {
        ++end;
        while (end < length && !IsSevenBitSeparatorByte(static_cast<unsigned char>(src[end]))) ++end;
      }
      convert(i, end);
    }
    i = end;
  }
  for (size_t k = words.size(); total > room && k-- > 0;) {
    Word& w = words[k];
    size_t n = w.end - w.begin;
    if (!w.converted || w.iscii.size() <= n) continue;
    total = total - w.iscii.size() + n;
    w.converted = false;
    ok = 0;
  }
  size_t written = 0, from = 0, wordEnd = 0;
  // Copies the bytes between marked words, the joiners left out: a joiner is
  // the 0x1E right after a word's last byte (a letter of an English word, or
  // the end of a marked word).
  auto copy = [&](size_t to) {
    for (; from < to; ++from) {
      const auto before = from > 0 ? static_cast<unsigned char>(src[from - 1]) : 0;
      const bool afterWord = from > 0 && (from == wordEnd || IsAsciiLetter(before) || before >= 0x80);
      if (src[from] != kJoiner || !afterWord) dst[written++] = src[from];
    }
  };
  for (const Word& w : words) {
    copy(w.begin);
    const std::string& text = w.converted ? w.iscii : std::string(src + w.begin, w.end - w.begin);
    std::memcpy(dst + written, text.data(), text.size());
    written += text.size();
    from = wordEnd = w.end;
  }
  copy(length);
  dst[written] = '\0';
  return ok;
}

// The promise gives every byte four places and every run two more; a unit may
// use what is left once the units after it have theirs.
int CBrenvolBinding::ISCII2SEVENBITISCII(const char* src, char* dst) {
  if (!src || !dst) return 0;
  if (!*src) return 1;
  std::string table = TablePath("pruv.ffr");
  if (!Bind() || !HasTable(table)) {
    dst[0] = '\0';
    return 0;
  }
  const size_t length = std::strlen(src);
  size_t runsLeft = 0;
  for (size_t i = 0; i < length; ++i)
    if (!IsIsciiSeparator(src, i) && (i == 0 || IsIsciiSeparator(src, i - 1))) ++runsLeft;
  const size_t budget = 4 * length + 2 * runsLeft;
  size_t written = 0;
  int ok = 1;
  // A unit's room is never more than the budget: the buffer is made once. Made
  // again for each unit at the size of its room (which grows with the text
  // before it), it cost time in the square of the text's length.
  std::vector<char> buffer(budget + 1);
  std::string unit;
  // next: the byte that follows the run (0 at the end of the text).
  auto emit = [&](size_t begin, size_t end, unsigned char next) {
    size_t n = end - begin;
    if (n == 0) return;
    --runsLeft;
    size_t room = budget - written - 4 * (length - end) - 2 * runsLeft;
    buffer[0] = '\0';
    brenvol_(src + begin, static_cast<int>(n), buffer.data(), static_cast<int>(room + 1), table.c_str());
    unit.clear();
    // A letter right before or after the run would join the marked word: the
    // joiner keeps them apart, where a blank would add one to the text.
    if (written > 0 && IsAsciiLetter(static_cast<unsigned char>(dst[written - 1]))) unit += kJoiner;
    unit += 'x';
    unit += buffer.data();
    if (IsAsciiLetter(next)) unit += kJoiner;
    if (!buffer[0] || unit.size() > room) {
      ok = 0;  // no 7-bit form in its room: left out
      return;
    }
    std::memcpy(dst + written, unit.data(), unit.size());
    written += unit.size();
  };
  size_t begin = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!IsIsciiSeparator(src, i)) continue;
    const size_t before = written;
    emit(begin, i, static_cast<unsigned char>(src[i]));
    // The text's own 0x1E right after a word would read as a joiner: one goes
    // before it (a separator byte has places to spare).
    const bool afterWord = written > before || (written > 0 && IsAsciiLetter(static_cast<unsigned char>(dst[written - 1])));
    if (src[i] == kJoiner && afterWord) dst[written++] = kJoiner;
    dst[written++] = src[i];
    begin = i + 1;
    // An English word that begins with 'x' and another letter would read as
    // a marked word: the joiner after its 'x' keeps it English (the byte has
    // three places of its four to spare).
    const bool wordStart = written == 1 || !IsAsciiLetter(static_cast<unsigned char>(dst[written - 2]));
    if (src[i] == 'x' && wordStart) {
      // Marked are two letters with 'x' first, or more with a second that is not 'x'.
      size_t letters = 1;
      while (letters < 3 && i + letters < length && IsAsciiLetter(static_cast<unsigned char>(src[i + letters])))
        ++letters;
      if (letters == 2 || (letters == 3 && src[i + 1] != 'x'))
        dst[written++] = kJoiner;
    }
  }
  emit(begin, length, 0);
  dst[written] = '\0';
  return ok;
}
