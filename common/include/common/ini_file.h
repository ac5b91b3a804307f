// Ini files that lie on disk plain or enciphered. A plain file begins with the
// ini marker line; an enciphered one is a one-byte XOR of a plain one, keyed from
// a key text. The enciphering hides the text from casual reading only: nothing
// relies on it for secrecy or integrity.
#pragma once

#include <vector>

#include "common/smart_string.h"

class ILogMessage;

// The suite's ini marker: the first line of every plain ini file (71 characters).
extern const char kIniMarker[];

// Result bits of the scrambler's conversions. The low byte holds one error code.
enum : int {
  kScrambleMissing = 0x1,
  kScrambleIoError = 0x2,
  kScrambleBadMarker = 0x6,
  kScrambleBadContent = 0x0A,
  kScrambleMarkerOk = 0x300,
  kScrambleContentOk = 0x500,
  kScrambleConverted = 0x4000,
};

class CFileScrambler {
 public:
  CFileScrambler(const char* keyText, const char* marker);
  virtual ~CFileScrambler();
  CFileScrambler(const CFileScrambler&) = delete;
  CFileScrambler& operator=(const CFileScrambler&) = delete;

  // out: the plain file to read (the source itself, or a new temporary file), or
  // empty on failure.
  virtual int DecryptToTemp(const char* source, CSmartString& out);
  virtual int DecryptInPlace(const char* path);
  virtual int EncryptToTemp(const char* source, CSmartString& out);
  virtual int EncryptInPlace(const char* path);
  virtual int Validate(const char* path);

 protected:
  unsigned char GetKeyByte() const;
  static void XorBuffer(char* buffer, unsigned char key, int length);
  int ScrambleFile(const char* source, const char* destination) const;
  int ReadHeader(char* buffer, const char* path) const;
  int MatchHeader(const char* text) const;
  static int MakeTempName(CSmartString& out);
  int Begin(const char* source, CSmartString* temp, std::vector<char>& header) const;
  int InPlace(const char* path, int (CFileScrambler::*toTemp)(const char*, CSmartString&));
  // Replaces path by the converted file without a moment in which neither exists.
  static int ReplaceWith(const char* converted, const char* path);

  char keyText_[260];
  int markerLength_;
  char* marker_;
};

class CIniScrambler : public CFileScrambler {
 public:
  explicit CIniScrambler(const char* keyText);

  int DecryptToTemp(const char* source, CSmartString& out) override;
  int DecryptInPlace(const char* path) override;
  int EncryptToTemp(const char* source, CSmartString& out) override;
  int EncryptInPlace(const char* path) override;
  // Every section must hold entries, each of them key=value.
  int Validate(const char* path) override;
};

class CINIFile {
 public:
  CINIFile();
  explicit CINIFile(ILogMessage* logger);
  virtual ~CINIFile();

  void Reset();
  int OpenFile(const char* folder, const char* fileName);
  void Close();
  CSmartString GetString(const char* section, const char* key);
  int GetInt(const char* section, const char* key);
  int HasSection(const char* section);
  void WriteString(const char* section, const char* key, const char* value);
  void WriteInt(const char* section, const char* key, int value);
  void SetModified() { modified_ = 1; }
  CSmartString GetFileName() const { return workFile_; }

 private:
  ILogMessage* logger_;
  CSmartString workFile_;
  CSmartString fullPath_;
  CSmartString key_;
  int tempCreated_;
  int modified_;
};
