// The vendor interfaces: what the manager asks of a vendor library's script,
// language, keyboard and spell-checker objects. They cross library boundaries,
// so the order of the virtual operations is fixed and must not change.
#pragma once

#include "common/smart_string.h"

// Declares the abstract classes and function types through which the manager drives a vendor
// library it reaches only by pointer. Objects come from the Create exports, are worked through
// their virtual operations and go back through the matching Destroy exports. A script object turns
// ISCII text into display codes one unit at a time; a language answers for its keyboards by id or
// hands one out as an object; a spell checker takes and fills plain records. There is no shared
// state here: what both sides share is the binary layout, that is, the order of operations, the
// signatures and the record fields.
class ILogMessage;

// Called for each keyboard by EnumKeyboards; answering 0 stops the enumeration.
typedef int (*EnumKeyboardsProc)(const char* name, int id, void* context);

// A call finds its operation by place in the table, not by name. If IsILScript (6) and
// HasReverseConverter (14) changed places, a library built with the old order would still load and
// be called without an error, each answering the other's question, since their signatures are the
// same.
class CScript {
 public:
  // The folder crosses as a CSmartString object, not as characters, so both sides must also agree
  // on the layout of that class.
  virtual int Init(ILogMessage* log, const CSmartString& folder) = 0;                     // 0
  virtual int OwnsFont(const char* font, int* flag) = 0;                                  // 1
  virtual int GetScriptFontFlag() = 0;                                                    // 2
  // The answer must depend on the byte alone: BySyllable asks once for each byte value in a call
  // and reuses it for the whole text. Where char is signed, ISCII bytes arrive negative (0xE8 as
  // -24), so an implementation that indexes a table has to convert to unsigned char first, as
  // BySyllable does.
  virtual int IsBlankChar(char ch) = 0;                                                   // 3
  virtual char GetScriptMarkChar() = 0;                                                   // 4
  virtual char GetScriptSpaceChar() = 0;                                                  // 5
  virtual int IsILScript() = 0;                                                           // 6
  // No buffer size is passed, so the room is a matter of contract: the walk gives 256 bytes,
  // terminator included. It finds the length of the codes by their terminator, not by
  // outputLength, and passes in mode whether the unit starts a word. consumed moves the walk on;
  // at 0 or less it steps one byte, so a unit that reports nothing cannot hold it in place.
  virtual void SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag,
                             int mode, const char* font) = 0;                             // 7
  // Here the source length and the output size are both arguments, so the implementation can keep
  // within the buffer without relying on an agreed room.
  virtual void FC2SC(const char* source, int length, char* output, int outputSize, const char* font) = 0;  // 8
  virtual const char* GetDefaultFont() = 0;                                               // 9
  virtual const char* GetDefaultUIFont() = 0;                                             // 10
  virtual float GetDefaultFontSize() = 0;                                                 // 11
  virtual float GetDefaultUIFontSize() = 0;                                               // 12
  virtual char GetSampleChar(const char* font) = 0;                                       // 13
  virtual int HasReverseConverter() = 0;                                                  // 14
  virtual float GetFontSizeRatio() = 0;                                                   // 15
  virtual void MapFontName(const char* name, char* output) = 0;                           // 16
  virtual int GetVendor() = 0;                                                            // 17
  virtual void SetVendor(int value) = 0;                                                  // 18
  virtual void AddExtraFont(const char* font) = 0;                                        // 19
  virtual void Notify() = 0;                                                              // 20
  // With the destructor last, the numbers before it hold whether the compiler gives a virtual
  // destructor one table entry or two.
  virtual ~CScript() = default;                                                           // 21
};

// A keyboard is reached through its language (GetKeyboard, GetKeyboardByType); the exports below
// have no create or destroy function for one.
class CKeyboard {
 public:
  virtual int GetID() = 0;                                                                // 0
  virtual const char* GetName() = 0;                                                      // 1
  virtual int GetType() = 0;                                                              // 2
  virtual const char* GetDataFile() = 0;                                                  // 3
  virtual int Valid(ILogMessage* log) = 0;                                                // 4
  virtual void Load() = 0;                                                                // 5
  // As in the other conversions here, output comes without its size, so the caller must know
  // beforehand how much room to give.
  virtual void KC2LC(int keyCode, unsigned repeat, int scanCode, int shift, char* output, int* outputLength) = 0;  // 6
  virtual int KeyboardStep(int keyIndex, unsigned repeat, int shift, char* output, int* outputLength) = 0;  // 7
  virtual int LC2SC(const char* text, char* output) = 0;                                  // 8
  virtual int SC2LCRange(const char* text, int first, int last, char* output) = 0;        // 9
  virtual int SC2LC(const char* text, char* output) = 0;                                  // 10
  virtual int NeedsLC2SC() = 0;                                                           // 11
  virtual ~CKeyboard() = default;                                                         // 12
};

// Many operations repeat those of CKeyboard with a keyboardId in front, so a caller can work by id
// without holding a keyboard object. A signature changed in one class usually has its counterpart
// in the other.
class CLanguage {
 public:
  virtual const char* GetLanguageData() = 0;                                              // 0
  virtual int Init(ILogMessage* log, const CSmartString& folder) = 0;                     // 1
  virtual int KeyboardStep(int keyboardId, int keyIndex, unsigned repeat, int shift, char* output,
                           int* outputLength) = 0;                                        // 2
  virtual void KC2LC(int keyboardId, int keyCode, unsigned repeat, int scanCode, int shift, char* output,
                     int* outputLength) = 0;                                              // 3
  virtual int IsSameChar(char a, char b, int flag) = 0;                                   // 4
  virtual int SC2LCRange(int keyboardId, const char* text, int first, int last, char* output) = 0;  // 5
  virtual int SC2LC(int keyboardId, const char* text, char* output) = 0;                  // 6
  virtual int GetLanguageOption() = 0;                                                    // 7
  virtual int GetLanguageOptionFor(char ch) = 0;                                          // 8
  virtual const char* GetDefaultKeyboardName() = 0;                                       // 9
  virtual int GetKeyboardID(const char* name) = 0;                                        // 10
  virtual const char* GetKeyboardName(int keyboardId) = 0;                                // 11
  virtual int NeedsLC2SC(int keyboardId) = 0;                                             // 12
  virtual int LC2SC(int keyboardId, const char* text, char* output) = 0;                  // 13
  virtual int GetKeyboardType(int keyboardId) = 0;                                        // 14
  virtual CKeyboard* GetKeyboardByType(int type) = 0;                                     // 15
  virtual CKeyboard* GetKeyboard(int keyboardId) = 0;                                     // 16
  virtual const char* GetLanguageName() = 0;                                              // 17
  virtual int GetLanguageScript() = 0;                                                    // 18
  virtual int GetLanguageID() = 0;                                                        // 19
  virtual int IsKeyboardValid(int keyboardId) = 0;                                        // 20
  // The callback is a plain function pointer and can carry no state of its own; what it needs goes
  // through context.
  virtual int EnumKeyboards(EnumKeyboardsProc callback, void* context) = 0;               // 21
  virtual ~CLanguage() = default;                                                         // 22
};

// Word entry of AddWord and ReplaceWord.
struct SpellWordEntry {
  // Where pointers take 8 bytes and int 4, word lies at offset 8, after padding. Both sides must
  // be built for the same pointer size and packing.
  int code;
  const char* word;
  const char* replacement;
};

// The record IgnoreWord reads: the word is its first member.
struct SpellIgnoreEntry {
  // A SpellWordEntry cannot be passed in its place: it begins with code, which would be read as
  // part of the pointer.
  const char* word;
};

// The result of CheckWords for the first word reported.
struct SpellCheckResult {
  // One position and one length: a single result describes one word, however many the checked
  // range holds.
  int position;
  int length;
  int status;  // 0 nothing reported, 1 suggestions, 2 one replacement
  int count;
  int textLength;
  // Holds its place in the layout: with 4-byte ints text begins at byte 24, and without this field
  // it would begin at 20 for one side only.
  int reserved;
  // 313 bytes held in the record itself, so the caller's storage covers them and there is no
  // separate text to free.
  char text[12 * 26 + 1];
};

class CSpellCheck {
 public:
  virtual int SetUserDictionary(const char* folder, const char* fileName) = 0;            // 0
  virtual int IsLoaded() = 0;                                                             // 1
  virtual int Load() = 0;                                                                 // 2
  virtual int Close() = 0;                                                                // 3
  virtual int AddWord(const SpellWordEntry* entry) = 0;                                   // 4
  virtual int ReplaceWord(const SpellWordEntry* entry) = 0;                               // 5
  virtual int IgnoreWord(const SpellIgnoreEntry* entry) = 0;                                // 6
  virtual int CheckWords(const char* text, int start, int end, SpellCheckResult* result) = 0;  // 7
  virtual ~CSpellCheck() = default;                                                       // 8
};

// The exports of a vendor library.
typedef CScript* (*CreateScriptProc)(ILogMessage* log, int scriptId);
// Must be the export of the library that created the script, called while that library is still
// loaded, since the object's table and destructor code lie in it. The same holds for languages and
// spell checkers.
typedef void (*DestroyScriptProc)(CScript* script);
typedef CLanguage* (*CreateLanguageProc)(ILogMessage* log, int languageId);
typedef void (*DestroyLanguageProc)(CLanguage* language);
typedef CSpellCheck* (*CreateSpellCheckProc)(int languageId);
typedef void (*DestroySpellCheckProc)(CSpellCheck* checker);
// Optional, a vendor's own: converts a whole text as the manager's SC2FC would
// with one SC2FCSyllable a unit (engine/syllable_text.h), for a script object
// of that vendor, without a call across the interface per syllable. `text` is
// NUL-terminated at text[length]; `dst` is SC2FC's. Answers 1 when converted,
// 0 (nothing written) when the vendor leaves the text to the manager.
typedef int (*SC2FCTextProc)(CScript* script, const char* text, int length, char* dst, const char* font);
