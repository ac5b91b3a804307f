// CSmartString: the suite's 8-bit string (Windows ANSI or display-font glyph
// code). The buffer is never null after construction, always zero-terminated at
// the length, zero-filled on every allocation, and its capacity is a multiple of
// 32: a length n gets ((n + 1) / 32 + 1) * 32 bytes.
#pragma once

#include <cstdarg>

class CSmartString {
 public:
  CSmartString();
  CSmartString(const char* text);  // NOLINT: implicit, as the system uses it
  CSmartString(const CSmartString& other);
  CSmartString(char ch, int count);
  ~CSmartString();

  void Empty();
  void Empty(int pos);
  void Clear();
  void Copy(const char* text, int from, int to);
  void Insert(int pos, const char* text, int n);
  void Delete(int pos, int n);

  void operator=(const CSmartString& other);
  void operator=(const char* text);
  void operator=(char ch);
  CSmartString& operator+=(const CSmartString& other);
  CSmartString& operator+=(const char* text);
  CSmartString& operator+=(char ch);

  void SetAt(int pos, char ch) { buffer_[pos] = ch; }
  char GetChar(int pos) const { return buffer_[pos]; }
  char operator[](int pos) const { return buffer_[pos]; }
  int GetLength() const { return length_; }
  int IsEmpty() const { return length_ == 0; }
  operator const char*() const { return buffer_; }
  int GetCapacity() const { return capacity_; }

  char* GetBuffer(int n);
  void ReleaseBuffer(int n = -1);

  int Find(const char* text, int& pos, int caseSensitive) const;
  int FindFrom(const char* text, int from, int& pos, int caseSensitive) const;
  int ReverseFind(char ch, int& pos) const;
  int GetLine(int start, int& n) const;

  CSmartString Left(int n) const;
  CSmartString Right(int n) const;
  CSmartString Mid(int from) const;
  CSmartString Mid(int from, int n) const;

  void TrimLeft();
  void TrimRight();
  void RemoveExtraSpaces();
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  static int isspace(char ch);

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // printf-style: sizes the buffer with GuessFormatedLen and prints into it. An
  // empty format (estimate 0) leaves the string unchanged.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

 protected:
  void CommonConstructor();
  void FreeBuffer();
  void AllocBuffer(int n);
  void AllocCopy(CSmartString& dest, int n, int pos) const;

 private:
  static int CapacityFor(int n) { return ((n + 1) / 32 + 1) * 32; }

  char* buffer_;
  int length_;
  int capacity_;

  friend void Format(CSmartString& s, const char* format, va_list* args);
};

bool operator==(const CSmartString& a, const CSmartString& b);
bool operator==(const CSmartString& a, const char* b);
bool operator==(const char* a, const CSmartString& b);
bool operator!=(const CSmartString& a, const CSmartString& b);
bool operator!=(const CSmartString& a, const char* b);
bool operator!=(const char* a, const CSmartString& b);
bool operator<(const CSmartString& a, const CSmartString& b);
bool operator<(const CSmartString& a, const char* b);
bool operator<(const char* a, const CSmartString& b);
bool operator>(const CSmartString& a, const CSmartString& b);
bool operator>(const CSmartString& a, const char* b);
bool operator>(const char* a, const CSmartString& b);
bool operator<=(const CSmartString& a, const CSmartString& b);
bool operator<=(const CSmartString& a, const char* b);
bool operator<=(const char* a, const CSmartString& b);
bool operator>=(const CSmartString& a, const CSmartString& b);
bool operator>=(const CSmartString& a, const char* b);
bool operator>=(const char* a, const CSmartString& b);

// Estimate of the printed length of a printf-style format (generous for ordinary
// formats; not an upper bound for every input). The argument list is a copy that
// is advanced past every argument a directive takes.
int GuessFormatedLen(const char* format, va_list args);

// Prints format with its arguments into the buffer s already has. When the
// printed text is longer than that buffer, the buffer grows to the printed length
// and the text is printed again: it is never cut and nothing is written past the
// buffer. With a null argument list the format text itself is assigned.
void Format(CSmartString& s, const char* format, va_list* args);

int GetNthToken(const char* text, CSmartString& out, int n);
int GetNumber(const char* text, float& value);
int GetNumber(const char* text, unsigned& value);
int IsPunctuation(char ch);
int IsNumeral(char ch);
int IsValidString(const char* p, int maxLength);
