/*
 * Converts numbers to and from text, and finds words, prefixes and ordinal suffixes by index.
 * Number parsing goes through WhatType, which judges the shape of the text before strtol or strtof
 * reads it; the percent readers first cut the sign off with StripPercent. The word functions take
 * an inclusive end, which Last holds inside the text, so a result of end + 1 means that the range
 * is used up. Compare and CompareExtra skip separators around the text themselves and leave the
 * matching to Walk. Nothing is remembered between calls.
 */
#include "string_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/smart_string.h"
#include "platform/dialog.h"
#include "platform/module.h"

namespace {

// Numbers are printed into a 256-byte buffer first, then copied.
constexpr size_t kWork = 256;

// The + 1 carries the terminating zero over. A null output is ignored here, so the number printers
// need no check of their own.
void CopyOut(const char* work, char* out) {
  if (out) std::memcpy(out, work, std::strlen(work) + 1);
}

// With no predicate given, IsPunctuation decides what separates words; for Ignored a null
// predicate means that no character is ignored.
bool Holds(CHARPREDICATE p, char c) { return (p ? p(c) : IsPunctuation(c)) != 0; }
bool Ignored(CHARPREDICATE p, char c) { return p && p(c) != 0; }
// tolower is undefined for negative values other than EOF, so bytes above 0x7F must be made
// unsigned first.
bool SameNoCase(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
// A null text has length 0, which makes Last answer -1, so the p <= end loops stop before they
// read the text.
int Length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
bool White(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The end index a range may look at: never past the text's last character.
int Last(const char* text, int end) { return std::min(end, Length(text) - 1); }

// Compare step 2 from position p over text[p..end]: *matched string characters
// matched; answers 1 for a match (the whole string, or the text ran out), 0 for
// a mismatch. *next receives the first text position not used.
int Walk(const char* text, int p, int end, const char* string, CHARPREDICATE blank, CHARPREDICATE ignore,
         int* matched, int* next) {
  int n = 0;
  int length = Length(string);
  while (n < length) {
    // Text that runs out is a match even with string characters to spare: "hel" against "hello"
    // leaves here with n = 3. Callers tell a whole match from a partial one by *matched.
    if (p > end) {
      *matched = n;
      *next = p;
      return 1;
    }
    char c = text[p];
    // Callers have already skipped ignored characters in front, so one met here lies inside the
    // words and ends the match.
    if (Ignored(ignore, c)) break;
    // One space in the string takes a whole run of separators in the text, so text and string
    // advance by different amounts: "Hello   World" uses 13 text characters for the 11 of "hello
    // world".
    if (Holds(blank, c) && string[n] == ' ') {
      while (p <= end && Holds(blank, text[p])) ++p;
      ++n;
      continue;
    }
    if (!SameNoCase(c, string[n])) break;
    ++p;
    ++n;
  }
  *matched = n;
  *next = p;
  return n == length ? 1 : 0;
}

}  // namespace

extern "C" {

void Int2Str(int value, char* out) {
  char work[kWork];
  std::snprintf(work, sizeof work, "%d", value);
  CopyOut(work, out);
}

void Float2Str(float value, char* out) {
  char work[kWork];
  // The largest float has 39 digits before the point, so point, decimals and zero fit easily into
  // the work buffer.
  std::snprintf(work, sizeof work, "%.3f", static_cast<double>(value));
  CopyOut(work, out);
}

void Percentage2Str(float value, char* out) {
  char work[kWork];
  // The value is printed as given, not multiplied by 100: 2.0 becomes "2.000%".
  std::snprintf(work, sizeof work, "%.3f%%", static_cast<double>(value));
  CopyOut(work, out);
}

void IntPercentage2Str(int value, char* out) {
  char work[kWork];
  std::snprintf(work, sizeof work, "%d%%", value);
  CopyOut(work, out);
}

BOOL Chr2Int(char ch, int* value) {
  if (ch < '0' || ch > '9') return 0;
  if (value) *value = ch - '0';
  return 1;
}

// Counts kinds of characters between the outer spaces and decides from the counts. "-1.5" has two
// digits, one dot and a leading minus, so it is a decimal; "1-2" fails because its minus is not
// first. A plus sign, a tab or an exponent letter counts as other and is refused.
WHATDATATYPE WhatType(const char* text) {
  if (!text || !*text) return WDT_NOT_A_NUMBER;
  int first = 0, last = Length(text) - 1;
  while (first <= last && text[first] == ' ') ++first;
  while (last >= first && text[last] == ' ') --last;
  if (first > last) {  // spaces only: examined whole
    first = 0;
    last = Length(text) - 1;
  }
  int digits = 0, dots = 0, spaces = 0, minus = 0, other = 0;
  for (int i = first; i <= last; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else if (c == ' ') ++spaces;
    else if (c == '-') ++minus;
    else ++other;
  }
  if (other || spaces || !digits || dots > 1) return WDT_NOT_A_NUMBER;
  bool signOk = minus == 0 || (minus == 1 && text[first] == '-');
  if (!signOk) return WDT_NOT_A_NUMBER;
  return dots == 1 ? WDT_DECIMAL : WDT_INTEGER;
}

BOOL ISINT(const char* text) {
  if (WhatType(text) != WDT_INTEGER) return 0;
  long value = std::strtol(text, nullptr, 10);
  // The strict upper bound also catches overflow: where long has 32 bits, strtol answers
  // 2147483647 for anything larger. Accepted values are 0 to 2147483646.
  return value >= 0 && value < 2147483647L;
}

BOOL Str2Int(const char* text, int* value) {
  if (!ISINT(text)) return 0;
  // ISINT has shown that the value fits an int, so the cast loses nothing.
  if (value) *value = static_cast<int>(std::strtol(text, nullptr, 10));
  return 1;
}

BOOL Str2Float(const char* text, float* value) {
  WHATDATATYPE t = WhatType(text);
  if (t != WDT_DECIMAL && t != WDT_INTEGER) return 0;
  if (value) *value = std::strtof(text, nullptr);
  return 1;
}

void StripPercent(const char* text, char* out) {
  if (!out) return;
  std::string s = text ? text : "";
  size_t k = s.find('%');
  if (k != std::string::npos) {
    // Only spaces may follow the first percent sign. "12.5 %" becomes "12.5 ", whose blank
    // WhatType trims; "12%x" becomes "", which the percent readers then refuse. A text without the
    // sign passes unchanged, so "40" reads as 40.
    bool onlySpaces = s.find_first_not_of(' ', k + 1) == std::string::npos;
    s = onlySpaces ? s.substr(0, k) : std::string();
  }
  // Room for the zero is kept: 255 characters and the terminator just fill the work buffers of the
  // two percent readers.
  if (s.size() >= kWork) s.resize(kWork - 1);
  std::memcpy(out, s.c_str(), s.size() + 1);
}

BOOL Str2Percentage(const char* text, float* value) {
  char work[kWork];
  StripPercent(text, work);
  return Str2Float(work, value);
}

BOOL Str2IntPercentage(const char* text, int* value) {
  char work[kWork];
  StripPercent(text, work);
  return Str2Int(work, value);
}

void fsscanf(const char* text, const char* format, void* out) {
  if (!text || !format || !out) return;
  char t[kWork], f[kWork];
  std::snprintf(t, sizeof t, "%s", text);
  std::snprintf(f, sizeof f, "%s", format);
  if (std::strlen(f) < 2) return;
  // The format only selects a branch by its second and third characters and is not itself handed
  // to sscanf. The caller's pointer must match that choice: "%d" writes an int, "%ld" a long. An
  // unlisted format leaves *out alone.
  switch (f[1]) {
    case 'd': std::sscanf(t, "%d", static_cast<int*>(out)); break;
    case 'f': std::sscanf(t, "%f", static_cast<float*>(out)); break;
    case 'l':
      if (f[2] == 'd') std::sscanf(t, "%ld", static_cast<long*>(out));
      else if (f[2] == 'f') std::sscanf(t, "%lf", static_cast<double*>(out));
      break;
    default: break;
  }
}

// Stops at the first character that is no separator, at end + 1 going forward or at -1 going
// backward. A position outside the range comes back unchanged.
int SkipPunctuations(const char* text, int position, int end, CHARPREDICATE blank, BOOL forward) {
  end = Last(text, end);
  int p = position;
  while (p >= 0 && p <= end && Holds(blank, text[p])) p += forward ? 1 : -1;
  return p;
}

int SkipNonPunctuationChars(const char* text, int position, int end, CHARPREDICATE blank, BOOL forward) {
  end = Last(text, end);
  int p = position;
  while (p >= 0 && p <= end && !Holds(blank, text[p])) p += forward ? 1 : -1;
  return p;
}

int GetStartIndexOfNextWord(const char* text, int position, int end, CHARPREDICATE blank) {
  end = Last(text, end);
  if (position == end + 1) return position;
  int p = position;
  // Inside a word, the rest of it is passed first; on a separator only the separators are. In "ab
  // cd ef" index 0 goes to 2 and then 4, index 2 straight to 4, and index 7 to 9, which is end +
  // 1.
  if (p >= 0 && p <= end && !Holds(blank, text[p])) p = SkipNonPunctuationChars(text, p, end, blank, 1);
  if (p <= end) p = SkipPunctuations(text, p, end, blank, 1);
  return p;
}

// Counts moves, not words: from the start of a word, n = 1 finds the word after it. The -1 for n
// below 1 is what GetMaxNWords takes as failure.
int GetStartIndexOfNthWord(const char* text, int position, int end, int n, CHARPREDICATE blank) {
  if (n <= 0) return -1;
  end = Last(text, end);
  int p = position;
  for (int i = 0; i < n; ++i) {
    p = GetStartIndexOfNextWord(text, p, end, blank);
    if (p > end) return end + 1;
  }
  return p;
}

BOOL GetMaxNWords(const char* text, int start, int end, int n, int* startOut, int* endOut, CHARPREDICATE blank) {
  if (end < start || !startOut || !endOut) return 0;
  end = Last(text, end);
  int s = SkipPunctuations(text, start, end, blank, 1);
  if (s > end) s = 0;
  *startOut = s;
  // The range ends just before the word after the n-th, so trailing separators belong to it: "  ab
  // cd ef" with n = 2 starts at 2, finds "ef" at 8 and ends at 7.
  int next = GetStartIndexOfNthWord(text, s, end, n, blank);
  if (next == -1) return 0;
  *endOut = next - 1;
  return 1;
}

BOOL Compare(const char* text, int* position, int end, const char* string, CHARPREDICATE blank,
             CHARPREDICATE ignore, int* count) {
  if (!text || !position || !string) return 0;
  end = Last(text, end);
  int p = *position;
  if (p < 0) return 0;
  while (p <= end && (Holds(blank, text[p]) || Ignored(ignore, text[p]))) ++p;
  if (p > end) return 0;
  int matched = 0, next = p;
  int ok = Walk(text, p, end, string, blank, ignore, &matched, &next);
  // The count is reported for a mismatch too, but the position moves only on a match: "Help"
  // against "hello" gives count 3 and leaves *position as it was.
  if (count) *count = matched;
  if (ok) *position = next;
  return ok;
}

BOOL ComparePrefix(COMPAREPREFIXINFO* info) {
  if (!info || !info->position) return 0;
  int p = *info->position;
  int matched = 0;
  // Works on a local position and count, because a match may still be rejected below and the
  // caller's values must then be unchanged.
  if (!Compare(info->text, &p, info->end, info->string, info->blank, info->ignore, &matched)) return 0;
  // The whole string matched with text left over is no prefix match.
  if (matched == Length(info->string) && p <= Last(info->text, info->end)) return 0;
  *info->position = p;
  if (info->count) *info->count = matched;
  return 1;
}

BOOL CompareExtra(const char* text, int* start, int* end, const char* string, CHARPREDICATE blank,
                  CHARPREDICATE ignore, BOOL allowTextAfter, BOOL allowStringAfter) {
  if (!text || !start || !end || !string) return 0;
  int s = std::max(*start, 0), e = Last(text, *end);
  while (s <= e && (Holds(blank, text[s]) || Ignored(ignore, text[s]))) ++s;
  while (e >= s && (Holds(blank, text[e]) || Ignored(ignore, text[e]))) --e;
  if (s > e) return 0;
  int matched = 0, next = s;
  // Walk's answer is not needed, as the leftovers say more: "ALIGNX" against "align" stops at 5
  // with text left, "ALI" matches 3 of 5 and leaves string.
  Walk(text, s, e, string, blank, ignore, &matched, &next);
  bool textLeft = next <= e;
  bool stringLeft = matched < Length(string);
  // A mismatch inside the range leaves text over as well.
  if ((textLeft && !allowTextAfter) || (stringLeft && !allowStringAfter)) return 0;
  *start = s;
  *end = next - 1;
  return 1;
}

BOOL GetIndexToNumberSuffix(const char* text, int, int length, int* start, int* end, CHARPREDICATE after) {
  if (!text || !start || !end) return 0;
  int n = std::min(length, Length(text));
  static const char* const kSuffixes[] = {"st", "nd", "rd", "th"};
  int p = 0;
  while (p < n && White(text[p])) ++p;
  while (p < n) {
    if (!(text[p] >= '0' && text[p] <= '9')) {
      ++p;
      continue;
    }
    while (p < n && text[p] >= '0' && text[p] <= '9') ++p;
    int q = p;
    while (q < n && White(text[q])) ++q;
    for (const char* suffix : kSuffixes) {
      if (q + 1 < n && SameNoCase(text[q], suffix[0]) && SameNoCase(text[q + 1], suffix[1])) {
        int behind = q + 2;
        // The end of the examined range counts as a boundary. In "21stx 3rd" the "st" is followed
        // by x, so the search goes on and finds "rd" at 7.
        if (behind >= n || text[behind] == 0 || Holds(after, text[behind])) {
          *start = q;
          *end = q + 1;
          return 1;
        }
      }
    }
    p = q;
  }
  return 0;
}

BOOL IsStringInQuotes(const char* text) {
  if (!text) return 0;
  std::string s = text;
  size_t a = 0, b = s.size();
  while (a < b && White(s[a])) ++a;
  while (b > a && White(s[b - 1])) --b;
  // The length test keeps a single quote from serving as both the opening and the closing one.
  return b - a >= 2 && s[a] == '"' && s[b - 1] == '"';
}

// A text too wide keeps the share of its characters that the rectangle's width
// is of 1.2 times the text's width (the room "..." takes is allowed for).
void FitStrInRect(const RECT* rect, CSmartString& text, HDC dc) {
  if (!rect) return;
  SIZE size{};
  int length = text.GetLength();
  long width = rect->right - rect->left;
  if (length > 0 && GetTextExtentPoint32A(dc, text, length, &size) && size.cx >= width) {
    // A zero extent can get here when the width is zero or negative, and must not be divided by.
    double keep = size.cx > 0 ? static_cast<double>(width) / (1.2 * size.cx) : 0;
    // Ten characters exactly as wide as the rectangle keep 10 / 1.2 = 8.33, so 8. A negative width
    // gives a negative share, which is held at 0.
    text.Empty(std::min(length, static_cast<int>(length * std::max(0.0, keep))));
  }
  text += "...";
}

int AskYesNo(const char* text) {
  char caption[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, caption, sizeof caption);
  return MessageBoxA(nullptr, text ? text : "", caption, MB_YESNO | MB_ICONERROR | MB_TASKMODAL);
}
}
