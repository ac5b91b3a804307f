// CAppLSM: the language and script manager that vok hands its clients. Clients
// compiled against this header call it by slot, so the order of the virtual
// operations is fixed and must not change. Arguments are passed on to the
// vendor objects of engine/vendor.h unless a comment says otherwise.
#pragma once

#include "engine/vendor.h"

// Sets the binary contract between vok and its clients: an abstract class called through its
// virtual table, plus the function types of the exports that hand out and take back its instances.
// A client binds an export by name, receives a CAppLSM pointer, works through its slots and
// returns the pointer through a FreeAppLSMProc function. Languages, scripts, keyboards and vendors
// are all plain int ids, so the compiler does not notice when one kind is passed for another.
// Conversions write into buffers the caller supplies; some take the buffer's size, while others
// rely on the caller having sized it correctly.
class ILogMessage;
class CScriptEleEx;
class CLanguageEleEx;

// Called once per language or script by EnumLanguages and EnumScripts;
// answering 0 stops the enumeration.
typedef int (*EnumLanguagesProc)(int id, const char* name, void* context);
// Has the same signature as EnumLanguagesProc, so one function compiles for both enumerations;
// what id means depends on which of them is calling. To stop at a match, a callback can store the
// id through context and answer 0.
typedef int (*EnumScriptsProc)(int id, const char* name, void* context);

// The room a caller gives the syllable operations (slots 7 to 9), terminator
// included; longer glyph text is cut there.
constexpr int kAppLSMSyllableOutputSize = 64;
// SC2FC (slot 2) appends at most this many bytes per source byte.
constexpr int kAppLSMFontCodePerByte = 5;

// The number after each operation is its zero-based place in the virtual table. Each operation has
// a name of its own; an overload could be moved next to its namesake by some compilers, such as
// MSVC, and would shift the slots after it.
class CAppLSM {
 public:
  virtual int Init(int language) = 0;                                                            // 0
  // The script bytes are bounded here by dstSize, unlike in the opposite direction in slot 2,
  // which gets no size and depends on the caller's arithmetic.
  virtual void FC2SC(int script, const char* src, int length, char* dst, int dstSize, const char* font) = 0;  // 1
  // Appends to the zero-terminated text in dst; dst holds room for its text,
  // kAppLSMFontCodePerByte bytes per source byte and a terminator.
  virtual void SC2FC(int script, const char* src, int length, char* dst, const char* font) = 0;  // 2
  // Slots 3 and 4 cross between the two id spaces, for a caller that holds one kind of id and
  // needs an operation taking the other.
  virtual int GetScriptLanguage(int script) = 0;                                                 // 3
  virtual int GetLanguageScript(int language) = 0;                                               // 4
  virtual int IsILScript(int script, const char* font) = 0;                                      // 5
  virtual int IsILLanguage(int language, const char* font) = 0;                                  // 6
  virtual void SC2FCSyllable(int script, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                             const char* font, int wordStart) = 0;                               // 7
  // Takes a language where slot 7 takes a script, and wordStart comes before font here but after
  // it there, so a call cannot be moved from one to the other by changing the name alone.
  virtual void SC2FCSyllableOfLanguage(int language, const char* src, char* dst, int* consumed, int* dstLength,
                                       int* flag, int wordStart, const char* font) = 0;          // 8
  // Has neither flag nor font; the output limit is the same kAppLSMSyllableOutputSize, which
  // leaves 63 bytes of glyph text before the terminator.
  virtual void SC2FCSyllableDefault(int language, const char* src, char* dst, int* consumed, int* dstLength,
                                    int wordStart) = 0;                                          // 9
  virtual int IsBlankCharOfLanguage(int language, char ch, const char* font) = 0;                // 10
  virtual int IsBlankChar(int script, char ch, const char* font) = 0;                            // 11
  virtual int GetLanguageOption(int language) = 0;                                               // 12
  virtual int GetLanguageOptionFor(int language, char value) = 0;                                // 13
  virtual int IsLanguageLoaded(int language) = 0;                                                // 14
  virtual int IsScriptLoaded(int script) = 0;                                                    // 15
  virtual int HasILLanguages() = 0;                                                              // 16
  virtual const char* GetScriptName(int script) = 0;                                             // 17
  virtual const char* GetLanguageCode(int language) = 0;                                         // 18
  virtual char GetSampleChar(const char* font) = 0;                                              // 19
  virtual const char* GetLanguageName(int language) = 0;                                         // 20
  virtual int GetLanguageID(const char* name) = 0;                                               // 21
  virtual const char* GetDefaultUIFont(int script) = 0;                                          // 22
  virtual const char* GetDefaultFont(int script) = 0;                                            // 23
  virtual double GetDefaultFontSize(int script) = 0;                                             // 24
  virtual double GetDefaultUIFontSize(int script) = 0;                                           // 25
  virtual int GetScriptFontFlag(int script, const char* font) = 0;                               // 26
  virtual int GetScriptOfFont(const char* font) = 0;                                             // 27
  virtual char GetScriptMarkChar(int script, const char* font) = 0;                              // 28
  virtual const char* GetLanguageData(int language) = 0;                                         // 29
  virtual char GetScriptSpaceChar(int script, const char* font) = 0;                             // 30
  virtual int EnumLanguages(EnumLanguagesProc callback, void* context) = 0;                      // 31
  virtual int EnumScripts(EnumScriptsProc callback, void* context) = 0;                          // 32
  virtual int AreILLanguages(int language1, int language2) = 0;                                  // 33
  virtual int IsFontOfScript(int script, const char* font) = 0;                                  // 34
  virtual int IsLanguageOfScript(int language, int script) = 0;                                  // 35
  // Each character travels with its own language, because a byte has meaning only within the
  // coding of its language.
  virtual int IsSameChar(int language1, char ch1, int language2, char ch2, int flag) = 0;        // 36
  virtual void SpellInit(int language, const char* folder, const char* fileName) = 0;            // 37
  virtual int KeyboardStep(int language, int keyboard, int key, unsigned count, int shifted, char* dst,
                           int* dstLength) = 0;                                                  // 38
  virtual void KC2LC(int language, int keyboard, int key, unsigned repeat, int scanCode, int shift, char* dst,
                     int* dstLength) = 0;                                                        // 39
  virtual int LC2SC(int language, int keyboard, const char* src, char* dst) = 0;                 // 40
  virtual int NeedsLC2SC(int language, int keyboard) = 0;                                        // 41
  // Works on the part of text marked by first and last, where slot 43 takes the whole of src.
  // Neither is told the size of dst.
  virtual int SC2LCRange(int language, int keyboard, const char* text, int first, int last, char* dst) = 0;  // 42
  virtual int SC2LC(int language, int keyboard, const char* src, char* dst) = 0;                 // 43
  virtual const char* GetDefaultKeyboardName(int language) = 0;                                  // 44
  virtual int GetKeyboardType(int language, int keyboard) = 0;                                   // 45
  virtual char* CopyKeyboardName(int language, int keyboard, char* dst) = 0;                     // 46
  virtual const char* GetKeyboardName(int language, int keyboard) = 0;                           // 47
  virtual int GetKeyboardID(int language, const char* name) = 0;                                 // 48
  virtual int IsPhoneticKeyboard(int language, int keyboard) = 0;                                // 49
  virtual int IsInscriptKeyboard(int language, int keyboard) = 0;                                // 50
  virtual int IsKeyboardValid(int language, int keyboard) = 0;                                   // 51
  virtual int EnumKeyboards(int language, EnumKeyboardsProc callback, void* context) = 0;        // 52
  virtual int IsILLanguageID(int language) = 0;                                                  // 53
  virtual int GetFirstLanguage() = 0;                                                            // 54
  virtual double GetFontSizeRatio(int script, const char* font) = 0;                             // 55
  // No size is passed, so dst must hold the longest face name. CLSM::MapFontName wraps this and
  // also reports whether the device has the face, which this one cannot tell as it returns
  // nothing.
  virtual void MapFontName(int script, const char* font, char* dst) = 0;                         // 56
  // The language is the fourth argument here but the first in slots 58 to 60.
  virtual int SpellCheckWord(const char* text, int start, int end, int language, SpellCheckResult* result) = 0;  // 57
  virtual int SpellIgnoreWord(int language, const SpellIgnoreEntry* entry) = 0;                  // 58
  virtual int SpellReplaceWord(int language, const SpellWordEntry* entry) = 0;                   // 59
  virtual int SpellAddWord(int language, const SpellWordEntry* entry) = 0;                       // 60
  virtual void CloseSpellCheckers() = 0;                                                         // 61
  virtual void SetPreferredVendor(int vendorIndex) = 0;                                          // 62
  virtual int SC2UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                    int swapBytes, int language) = 0;                                            // 63
  // Two languages are passed because the Bengali and Devanagari blocks of Unicode each serve
  // several languages, so a code unit alone does not settle which one is meant.
  virtual int UC2SC(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength,
                    int swapBytes, int bengaliLanguage, int devanagariLanguage) = 0;             // 64
  virtual int UTF82UC(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstCount,
                      int* consumed) = 0;                                                        // 65
  // Standard UTF-8 needs at most three bytes for a 16-bit unit, so 10 units can need 30 bytes; a
  // surrogate pair takes four bytes for its two units.
  virtual int UC2UTF8(const unsigned short* src, int start, int end, char* dst, int dstSize, int* dstLength) = 0;  // 66
  virtual char* PCISCII2ISCII(const char* src, char* dst) = 0;                                   // 67
  virtual char* ISCII2PCISCII(const char* src, char* dst) = 0;                                   // 68
  // 69, 70: 1 when every word or run converted, 0 when one was kept or left out. dst holds four
  // bytes a source byte and one towards ISCII (a word's ISCII may outgrow its spelling); four
  // bytes a source byte, two a run and one towards 7-bit ISCII (callers size it six a byte and one).
  virtual int SEVENBITISCII2ISCII(const char* src, char* dst) = 0;                               // 69
  // For 10 source bytes in 3 runs dst needs 4*10 + 2*3 + 1 = 47 bytes. Callers can skip counting
  // runs: a run has at least one byte, so there are at most 10, and 6*10 + 1 = 61 covers the worst
  // case. A result of 0 does not mean that dst is empty.
  virtual int ISCII2SEVENBITISCII(const char* src, char* dst) = 0;                               // 70
  virtual int NotifyScripts(int language) = 0;                                                   // 71
  virtual void SetLogger(ILogMessage* logger) = 0;                                               // 72
  // Slot 63 with the extra pointer changed placed before swapBytes. It has a slot of its own, as a
  // new parameter in slot 63 would break clients already compiled against it.
  virtual int SC2UCEx(const char* src, int start, int end, unsigned short* dst, int dstSize, int* dstLength,
                      int* changed, int swapBytes, int language) = 0;                            // 73
  virtual int StripAttributes(const char* src, char* dst) = 0;                                   // 74
  virtual int LoadLanguages(int language) = 0;                                                   // 75
  // The element types are only declared in this header, which is enough for a reference; code that
  // looks inside an element needs their definitions.
  virtual int DestroyScriptElement(CScriptEleEx& element) = 0;                                   // 76
  virtual void DestroyLanguageElement(CLanguageEleEx& element) = 0;                              // 77
  // Being virtual, it lets a delete through a CAppLSM pointer run the derived destructor. Some
  // compilers give a virtual destructor two table entries and others one; in last place it shifts
  // no other slot either way.
  virtual ~CAppLSM() = default;                                                                  // 78
};

// The exports of vok, bound by name.
typedef CAppLSM* (*GetAppLSMExLogProc)(ILogMessage* log, int language, int preferredVendor);
// Binding by name checks no types, so the pointer must be cast to the typedef that matches the
// export. The typedefs with the same parameters, such as this one and GetAppLSMOMProc, are one
// type to the compiler, which will not notice a mix-up. Where present, the log comes first and the
// preferred vendor last.
typedef CAppLSM* (*GetAppLSMExProc)(int language, int preferredVendor);
typedef CAppLSM* (*GetAppLSMLogProc)(ILogMessage* log, int language);
typedef CAppLSM* (*GetAppLSMProc)(int language);
typedef CAppLSM* (*GetAppLSMLogOnlyQelProc)(ILogMessage* log, int language);
typedef CAppLSM* (*GetAppLSMOnlyQelProc)(int language);
typedef CAppLSM* (*GetAppLSMOMLogProc)(ILogMessage* log, int language, int preferredVendor);
typedef CAppLSM* (*GetAppLSMOMProc)(int language, int preferredVendor);
typedef void (*FreeAppLSMProc)(CAppLSM* manager);
// This and GetLanguageNameProc have the parameters of slots 21 and 20 but need no manager, so a
// client can call them before creating one.
typedef int (*GetLanguageIDProc)(const char* name);
typedef const char* (*GetLanguageNameProc)(int language);
