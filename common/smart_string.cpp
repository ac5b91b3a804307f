/*
 * Implements a byte string that owns one heap buffer, along with printf-style formatting and small
 * text parsers built on it. From construction to destruction the buffer exists, its capacity
 * counts the terminator, and a zero byte stands at the length. Edits either shift bytes in place
 * or build a larger buffer and free the old one, so a pointer into the text lasts only until the
 * next change. Formatting first estimates the length by walking the directives, then prints, and
 * prints again if the estimate was short.
 */
#include "common/smart_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/memory.h"

namespace {

int Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
int Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Bytes are compared unsigned, so those from 0x80 up sort after ASCII. Folding to lower case puts
// '_' (95) before 'A' (folded to 97). Testing one side for zero is enough, because a zero
// difference means that both texts ended.
int CompareNoCaseRaw(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    int d = Lower(*x) - Lower(*y);
    if (d != 0 || *x == 0) return d;
  }
}

}  // namespace

// ---- construction ----------------------------------------------------------

CSmartString::CSmartString() { CommonConstructor(); }

// A null text gives an empty string.
CSmartString::CSmartString(const char* text) {
  CommonConstructor();
  if (text) Insert(0, text, static_cast<int>(std::strlen(text)));
}

// The buffer is set up first because the assignment frees whatever buffer_ holds.
CSmartString::CSmartString(const CSmartString& other) {
  CommonConstructor();
  *this = other;
}

CSmartString::CSmartString(char ch, int count) {
  CommonConstructor();
  if (count > 0) {
    AllocBuffer(count);
    std::memset(buffer_, ch, static_cast<size_t>(count));
  }
}

CSmartString::~CSmartString() { FreeBuffer(); }

// The members are cleared before Empty, which reaches FreeBuffer: that would otherwise delete an
// uninitialized pointer.
void CSmartString::CommonConstructor() {
  buffer_ = nullptr;
  length_ = 0;
  capacity_ = 0;
  Empty();
}

// Leaves buffer_ null, a state the other methods do not expect, so a new buffer must follow unless
// the object is being destroyed.
void CSmartString::FreeBuffer() {
  delete[] buffer_;
  buffer_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

// Discards the old text and sets the length to n at once; the caller then fills exactly n bytes.
// The new buffer is all zeros, so the terminator is already in place, provided CapacityFor returns
// more than n.
void CSmartString::AllocBuffer(int n) {
  FreeBuffer();
  if (n < 0) n = 0;
  capacity_ = CapacityFor(n);
  buffer_ = new char[static_cast<size_t>(capacity_)]();
  length_ = n;
}

// dest must be another string: its buffer is freed before the bytes are read from this one. The
// callers clamp n and pos to the length beforehand.
void CSmartString::AllocCopy(CSmartString& dest, int n, int pos) const {
  if (n <= 0) {
    dest.Empty();
    return;
  }
  dest.AllocBuffer(n);
  std::memcpy(dest.buffer_, buffer_ + pos, static_cast<size_t>(n));
}

// ---- content ---------------------------------------------------------------

void CSmartString::Empty() { AllocBuffer(0); }

// Cuts the text at pos and keeps the buffer; pos must not exceed the length. At zero or below a
// fresh empty buffer is made instead.
void CSmartString::Empty(int pos) {
  if (pos <= 0) {
    Empty();
    return;
  }
  buffer_[pos] = '\0';
  length_ = pos;
}

// Unlike Empty, this keeps the buffer and its capacity and wipes every byte of it.
void CSmartString::Clear() {
  std::memset(buffer_, 0, static_cast<size_t>(capacity_));
  length_ = 0;
}

// Both ends are inclusive: from 1 to 3 of "abcdef" is 3 - 1 + 1 = 3 bytes, "bcd". An empty range
// or a null text empties the string.
void CSmartString::Copy(const char* text, int from, int to) {
  if (text == buffer_) return;  // copying the string onto itself
  if (!text || !*text) {
    Empty();
    return;
  }
  int len = static_cast<int>(std::strlen(text));
  if (to >= len) to = len - 1;  // "to the end"
  if (from < 0) from = 0;
  int n = to - from + 1;
  if (n <= 0) {
    Empty();
    return;
  }
  // The text may lie inside our own buffer, which AllocBuffer frees.
  std::string keep(text + from, static_cast<size_t>(n));
  AllocBuffer(n);
  std::memcpy(buffer_, keep.data(), static_cast<size_t>(n));
}

// Takes n bytes as they are, zero bytes included, and clamps pos into the text, so a position past
// the end appends. Every += operator comes through here.
void CSmartString::Insert(int pos, const char* text, int n) {
  if (n <= 0 || !text) return;
  if (pos < 0) pos = 0;
  if (pos > length_) pos = length_;
  // Appending a string to itself: keep the bytes before the buffer moves.
  std::string alias;
  // The in-place branch needs this as well: its memmove may shift the source bytes before they are
  // copied.
  if (text >= buffer_ && text < buffer_ + capacity_) {
    alias.assign(text, static_cast<size_t>(n));
    text = alias.data();
  }
  // One byte stays reserved for the terminator: with capacity 16 and length 10, five more bytes
  // fit and a sixth reallocates.
  if (capacity_ - length_ - 1 < n) {
    int capacity = CapacityFor(length_ + n);
    char* fresh = new char[static_cast<size_t>(capacity)]();
    std::memcpy(fresh, buffer_, static_cast<size_t>(pos));
    std::memcpy(fresh + pos, text, static_cast<size_t>(n));
    // The extra byte carries the terminator along with the tail.
    std::memcpy(fresh + pos + n, buffer_ + pos, static_cast<size_t>(length_ - pos + 1));
    delete[] buffer_;
    buffer_ = fresh;
    capacity_ = capacity;
  } else {
    std::memmove(buffer_ + pos + n, buffer_ + pos, static_cast<size_t>(length_ - pos + 1));
    std::memcpy(buffer_ + pos, text, static_cast<size_t>(n));
  }
  length_ += n;
}

// Closes the gap by moving the tail and its terminator down. The range from pos to pos + n must
// lie within the text, since nothing is clamped here.
void CSmartString::Delete(int pos, int n) {
  if (n <= 0) return;
  std::memmove(buffer_ + pos, buffer_ + pos + n, static_cast<size_t>(length_ - pos - n + 1));
  length_ -= n;
}

// A copy takes every byte up to the length, zero bytes inside the text included,
// so that a copy always equals its source.
void CSmartString::operator=(const CSmartString& other) {
  if (this == &other) return;
  if (other.length_ == 0) {
    Empty();
    return;
  }
  AllocBuffer(other.length_);
  std::memcpy(buffer_, other.buffer_, static_cast<size_t>(other.length_));
}

// A null pointer leaves the string as it was, whereas Copy would empty it.
void CSmartString::operator=(const char* text) {
  if (!text) return;
  Copy(text, 0, static_cast<int>(std::strlen(text)));
}

void CSmartString::operator=(char ch) {
  if (ch == '\0') {
    Empty();
    return;
  }
  AllocBuffer(1);
  buffer_[0] = ch;
}

CSmartString& CSmartString::operator+=(const CSmartString& other) {
  Insert(length_, other.buffer_, other.length_);
  return *this;
}

CSmartString& CSmartString::operator+=(const char* text) {
  if (text) Insert(length_, text, static_cast<int>(std::strlen(text)));
  return *this;
}

CSmartString& CSmartString::operator+=(char ch) {
  Insert(length_, &ch, 1);
  return *this;
}

// Gives direct write access to a buffer with room for n bytes and a terminator, keeping the
// present text. The length is not updated by what the caller writes, so ReleaseBuffer must follow
// before the string is used again.
char* CSmartString::GetBuffer(int n) {
  if (n < capacity_) return buffer_;
  int capacity = CapacityFor(n + length_);
  char* fresh = new char[static_cast<size_t>(capacity)]();
  std::memcpy(fresh, buffer_, static_cast<size_t>(length_ + 1));
  delete[] buffer_;
  buffer_ = fresh;
  capacity_ = capacity;
  return buffer_;
}

// With -1 the length is measured up to the first zero byte; any other n is taken as the new
// length.
void CSmartString::ReleaseBuffer(int n) {
  // The length stays inside the buffer whatever the caller wrote or asked.
  if (n == -1)
    n = static_cast<int>(strnlen(buffer_, static_cast<size_t>(capacity_ - 1)));
  n = std::clamp(n, 0, capacity_ - 1);
  length_ = n;
  buffer_[n] = '\0';
}

// ---- searching -------------------------------------------------------------

int CSmartString::Find(const char* text, int& pos, int caseSensitive) const {
  return FindFrom(text, 0, pos, caseSensitive);
}

// pos is 0 after a failure too, so only the return value tells a miss from a match at the start.
// An empty text matches at once at from, if that is within the string.
int CSmartString::FindFrom(const char* text, int from, int& pos, int caseSensitive) const {
  pos = 0;
  if (!text) return 0;
  int n = static_cast<int>(std::strlen(text));
  if (n > length_) return 0;
  if (from < 0) from = 0;
  // The last start that leaves room for the whole text: length 5 and n 2 stop at index 3.
  for (int i = from; i <= length_ - n; ++i) {
    bool match = true;
    for (int k = 0; k < n && match; ++k) {
      auto a = static_cast<unsigned char>(buffer_[i + k]);
      auto b = static_cast<unsigned char>(text[k]);
      match = caseSensitive ? a == b : Lower(a) == Lower(b);
    }
    if (match) {
      pos = i;
      return 1;
    }
  }
  return 0;
}

// The scan starts on the terminator, so searching for a zero byte succeeds. On a miss pos is left
// untouched, unlike in FindFrom.
int CSmartString::ReverseFind(char ch, int& pos) const {
  for (int i = length_; i >= 0; --i) {
    if (buffer_[i] == ch) {
      pos = i;
      return 1;
    }
  }
  return 0;
}

// Callers can step through the lines by adding n to start. For "ab\ncd", start 0 gives n 3, start
// 3 gives n 2, and start 5 returns 0.
int CSmartString::GetLine(int start, int& n) const {
  n = 0;
  if (start < 0 || start >= length_) return 0;
  int i = start;
  while (i < length_ && buffer_[i] != '\n') ++i;
  if (i < length_) ++i;  // the line feed belongs to the line
  n = i - start;
  return n > 0;
}

// ---- pieces ----------------------------------------------------------------

CSmartString CSmartString::Left(int n) const {
  n = std::clamp(n, 0, length_);
  CSmartString out;
  AllocCopy(out, n, 0);
  return out;
}

CSmartString CSmartString::Right(int n) const {
  n = std::clamp(n, 0, length_);
  CSmartString out;
  AllocCopy(out, n, length_ - n);
  return out;
}

CSmartString CSmartString::Mid(int from) const { return Mid(from, length_ - from); }

// A negative from counts as 0 and n is cut to what remains. This also covers the one-argument
// form, where a negative from makes n larger than the text.
CSmartString CSmartString::Mid(int from, int n) const {
  if (from < 0) from = 0;
  if (n < 0) n = 0;
  CSmartString out;
  if (from > length_) return out;
  if (n > length_ - from) n = length_ - from;
  AllocCopy(out, n, from);
  return out;
}

// ---- editing in place ------------------------------------------------------

int CSmartString::isspace(char ch) {
  // Only the six ASCII white-space characters; 0x80 to 0xFF are glyph codes.
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

void CSmartString::TrimLeft() {
  int i = 0;
  while (i < length_ && isspace(buffer_[i])) ++i;
  if (i > 0) Delete(0, i);
}

void CSmartString::TrimRight() {
  int i = length_;
  while (i > 0 && isspace(buffer_[i - 1])) --i;
  if (i < length_) {
    buffer_[i] = '\0';
    length_ = i;
  }
}

// Each run of white space becomes one blank: " a \t b " ends as "a b". Trimming first means that
// no run is left at either end.
void CSmartString::RemoveExtraSpaces() {
  TrimLeft();
  TrimRight();
  int out = 0;
  bool inRun = false;
  for (int i = 0; i < length_; ++i) {
    if (isspace(buffer_[i])) {
      // out never passes i, so writing into the same buffer cannot overwrite a byte that is still
      // to be read.
      if (!inRun) buffer_[out++] = ' ';
      inRun = true;
    } else {
      buffer_[out++] = buffer_[i];
      inRun = false;
    }
  }
  // Clears the leftover tail, which also terminates the shortened text.
  std::memset(buffer_ + out, 0, static_cast<size_t>(length_ - out));
  length_ = out;
}

// Case mapping touches ASCII letters only: the program runs in the C locale, and
// bytes from 0x80 up are glyph codes of the display fonts.
void CSmartString::MakeUpper() {
  for (int i = 0; i < length_; ++i) buffer_[i] = static_cast<char>(Upper(static_cast<unsigned char>(buffer_[i])));
}

void CSmartString::MakeLower() {
  for (int i = 0; i < length_; ++i) buffer_[i] = static_cast<char>(Lower(static_cast<unsigned char>(buffer_[i])));
}

void CSmartString::MakeReverse() { std::reverse(buffer_, buffer_ + length_); }

// ---- comparing -------------------------------------------------------------

int CSmartString::Compare(const char* text) const { return std::strcmp(buffer_, text ? text : ""); }

int CSmartString::CompareNoCase(const char* text) const { return CompareNoCaseRaw(buffer_, text ? text : ""); }

// The comparisons go through strcmp and so stop at the first zero byte; strings that differ only
// after one count as equal.
bool operator==(const CSmartString& a, const CSmartString& b) { return a.Compare(b) == 0; }
bool operator==(const CSmartString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CSmartString& b) { return b.Compare(a) == 0; }
bool operator!=(const CSmartString& a, const CSmartString& b) { return a.Compare(b) != 0; }
bool operator!=(const CSmartString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CSmartString& b) { return b.Compare(a) != 0; }
bool operator<(const CSmartString& a, const CSmartString& b) { return a.Compare(b) < 0; }
bool operator<(const CSmartString& a, const char* b) { return a.Compare(b) < 0; }
// With the C string on the left the operands are swapped, so the sign test is mirrored: a < b
// holds when b compares greater than a.
bool operator<(const char* a, const CSmartString& b) { return b.Compare(a) > 0; }
bool operator>(const CSmartString& a, const CSmartString& b) { return a.Compare(b) > 0; }
bool operator>(const CSmartString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CSmartString& b) { return b.Compare(a) < 0; }
bool operator<=(const CSmartString& a, const CSmartString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CSmartString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CSmartString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CSmartString& a, const CSmartString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CSmartString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CSmartString& b) { return b.Compare(a) <= 0; }

// ---- formatting ------------------------------------------------------------

// The walk reads directives exactly as the C library's printf that Format
// prints with: every length modifier (hh, h, l, ll, L, q, j, z, t) is read, so
// that each directive takes the argument printf will take and a text directive
// never reads a number as a pointer. 'F' is the C conversion, not a size prefix.
// A positional directive ("%1$s") cannot be walked in order: the estimate is
// then the length that vsnprintf itself gives.
int GuessFormatedLen(const char* format, va_list args) {
  if (!format) return 0;
  constexpr int64_t kCap = INT_MAX / 2;  // keeps the capacity rule from overflowing
  // Copied before the walk reads any argument, so that printing can still start from the first
  // one. Every way out has to end this copy; the lambda does it for its own path.
  va_list whole;
  va_copy(whole, args);
  auto byPrinting = [&]() {
    int n = std::vsnprintf(nullptr, 0, format, whole);
    va_end(whole);
    return n < 0 ? 0 : static_cast<int>(std::min<int64_t>(n, kCap));
  };
  int64_t total = 0;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      // Each literal character adds the length of the whole rest of the format, so "ab" counts 2 +
      // 1 = 3. A high estimate only costs space.
      total += static_cast<int64_t>(std::strlen(p));
      ++p;
      continue;
    }
    ++p;  // past the '%'
    if (*p == '\0') break;
    if (*p == '%') {
      total += static_cast<int64_t>(std::strlen(p));
      ++p;
      continue;
    }
    {
      // Looks ahead with q so that p stays on the digits, which may be a plain width as in "%10d".
      const char* q = p;
      while (*q >= '0' && *q <= '9') ++q;
      if (*q == '$') return byPrinting();
    }
    int64_t width = 0, precision = 0;
    bool starWidth = false;
    // Flags and '*' share one loop. In "%08d" the zero is taken here as a flag and the 8 is left
    // to be read as the width.
    for (; *p; ++p) {
      if (*p == '#') {
        total += 2;
      } else if (*p == '*') {
        // The argument has to be consumed here, because printf takes the width before the value.
        width = va_arg(args, int);
        starWidth = true;
      } else if (*p != '-' && *p != '+' && *p != '0' && *p != ' ' && *p != '\'' && *p != 'I') {
        break;
      }
    }
    if (!starWidth || width == 0) {
      width = std::atoi(p);
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        precision = va_arg(args, int);
        ++p;
      } else {
        precision = std::atoi(p);
        while (*p >= '0' && *p <= '9') ++p;
      }
    }
    // Length modifiers.
    bool wide = false, wideInt = false, longDouble = false;
    // h and hh set no flag: char and short arguments are promoted to int when passed.
    if (p[0] == 'h') {
      p += p[1] == 'h' ? 2 : 1;
    } else if (p[0] == 'l') {
      // Both flags are set because the conversion letter is still unread: wide serves text,
      // wideInt serves integers.
      wide = wideInt = true;
      p += p[1] == 'l' ? 2 : 1;
    } else if (*p == 'L') {
      longDouble = wideInt = true;
      ++p;
    } else if (*p == 'q' || *p == 'j' || *p == 'z' || *p == 't') {
      wideInt = true;
      ++p;
    }
    int64_t item = 0;
    switch (*p) {
      case 'c':
      case 'C':
        item = 2;
        (void)va_arg(args, int);
        break;
      case 's':
      case 'S':
        if (wide) {
          const auto* w = va_arg(args, const uint16_t*);
          int64_t n = 0;
          if (w)
            while (w[n]) ++n;
          item = std::max<int64_t>(n, 1);
        } else {
          const char* s = va_arg(args, const char*);
          item = std::max<int64_t>(s ? static_cast<int64_t>(std::strlen(s)) : 0, 1);
        }
        break;
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        if (wideInt)
          (void)va_arg(args, long long);
        else
          (void)va_arg(args, int);
        // 32 is a floor, not a limit; a large width plus precision raises it.
        item = std::max<int64_t>(32, width + precision);
        break;
      case 'p':
        (void)va_arg(args, void*);
        item = std::max<int64_t>(32, width + precision);
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (longDouble)
          (void)va_arg(args, long double);
        else
          (void)va_arg(args, double);
        // "%f" of 1e300 prints over 300 characters and may outgrow this, which leaves it to the
        // second print in Format.
        item = std::max<int64_t>(32, width + precision);
        break;
      // Prints nothing but still takes a pointer, which must be skipped to keep later arguments in
      // step.
      case 'n':
        (void)va_arg(args, void*);
        item = 0;
        break;
      default:
        item = 0;
        break;
    }
    // Width pads and precision cuts: "%10s" with "abc" goes from 3 to 10, "%.2s" with "hello" from
    // 5 to 2.
    if (*p == 'c' || *p == 'C' || *p == 's' || *p == 'S') {
      item = std::max(item, width);
      if (precision != 0) item = std::min(item, precision);
    }
    total += std::max<int64_t>(item, 0);
    if (total > kCap) {
      va_end(whole);
      return static_cast<int>(kCap);
    }
    // The format ended inside a directive; stepping on would pass its terminator.
    if (*p == '\0') break;
    ++p;
  }
  va_end(whole);
  return static_cast<int>(total);
}

// Without arguments the format is copied as plain text, and percent signs in it mean nothing.
void Format(CSmartString& s, const char* format, va_list* args) {
  if (!args) {
    s = format;
    return;
  }
  if (!format) return;
  // vsnprintf uses up the list it is given, so each print gets a copy of its own.
  va_list copy;
  va_copy(copy, *args);
  int n = std::vsnprintf(s.buffer_, static_cast<size_t>(s.capacity_), format, copy);
  va_end(copy);
  if (n < 0) {
    s.Empty();
    return;
  }
  // n leaves out the terminator, so a result equal to the capacity has already lost its last
  // character.
  if (n >= s.capacity_) {
    // The estimate was short: grow to the printed length and print again.
    s.AllocBuffer(n);
    va_copy(copy, *args);
    std::vsnprintf(s.buffer_, static_cast<size_t>(s.capacity_), format, copy);
    va_end(copy);
  }
  // The length still holds the allocated size; this sets it to the printed text, which ends at the
  // first zero byte.
  s.ReleaseBuffer(-1);
}

void CSmartString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// An estimate of zero, as for a null or empty format, leaves the string unchanged. Otherwise
// AllocBuffer frees the old text before printing, so no argument may point into this string.
void CSmartString::FormatV(const char* format, va_list args) {
  va_list guess;
  va_copy(guess, args);
  int estimate = GuessFormatedLen(format, guess);
  va_end(guess);
  if (estimate == 0) return;
  AllocBuffer(estimate);
  va_list print;
  va_copy(print, args);
  ::Format(*this, format, &print);
  va_end(print);
}

// ---- numbers and characters ------------------------------------------------

int GetNthToken(const char* text, CSmartString& out, int n) {
  out.Empty();
  if (!text || n < 1) return 0;
  const char* p = text;
  for (int k = 1;; ++k) {
    while (*p && CSmartString::isspace(*p)) ++p;
    if (!*p) return 0;
    const char* start = p;
    while (*p && !CSmartString::isspace(*p)) ++p;
    if (k == n) {
      out.Insert(0, start, static_cast<int>(p - start));
      return 1;
    }
  }
}

// value is set in every case. The result is 0 for anything closer to zero than 0.001, so "0",
// "abc" and "0.0005" all return 0, though the last still stores its value.
int GetNumber(const char* text, float& value) {
  CSmartString token;
  GetNthToken(text, token, 1);
  value = static_cast<float>(std::atof(token));
  const float limit = 0.001f;
  return (value > -limit && value < limit) ? 0 : 1;
}

// A result of 0 means either a real zero or no number at all. Negative text wraps: "-1" stores the
// largest unsigned value and returns 1.
int GetNumber(const char* text, unsigned& value) {
  CSmartString token;
  GetNthToken(text, token, 1);
  value = static_cast<unsigned>(std::atoi(token));
  return value != 0;
}

// Accepts tab, blank and every printable ASCII character that is neither a letter nor a digit.
// Other control characters and bytes from 0x80 up are refused.
int IsPunctuation(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return c == '\t' || (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

int IsNumeral(char ch) { return ch >= '0' && ch <= '9'; }

int IsValidString(const char* p, int maxLength) {
  if (!p) return 0;
  // A negative maxLength means no limit. The platform call reports unreadable memory, so its
  // answer is inverted.
  return IsBadStringPtrA(p, maxLength < 0 ? UINT_MAX : static_cast<UINT>(maxLength)) ? 0 : 1;
}
