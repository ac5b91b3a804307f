// CLSM: a client's view of the language and script manager over the fonts of
// its device. Clients call it by slot, so the order of the 45 operations is
// fixed and must not change. It borrows the manager; FreeCLSM frees the view
// only, and the client frees the view before the manager.
#pragma once

#include "engine/app_lsm.h"
#include "platform/fonts.h"

// Called by EnumFonts once per font: usable is 1 when the device has the face
// itself (no substitute); answering 0 stops the enumeration.
typedef int (*EnumFontsProc)(const char* name, int usable, int fontType, void* context);

// The script id that asks EnumFonts for the fonts of every loaded script.
constexpr int kCLSMAllScripts = 0x7FFFFFFF;

class CLSM {
 public:
  virtual int Init(CAppLSM* manager, HDC dc, int value) = 0;                                    // 0
  virtual int LoadFontMap(HDC dc) = 0;                                                           // 1
  virtual CAppLSM* GetAppLSM() = 0;                                                              // 2
  virtual int GetValue() = 0;                                                                    // 3
  virtual const char* GetLanguageName(int language) = 0;                                         // 4
  virtual const char* GetScriptName(int script) = 0;                                             // 5
  virtual int GetLanguageID(const char* name) = 0;                                               // 6
  virtual int GetLanguageScript(int language) = 0;                                               // 7
  virtual const char* GetDefaultUIFont(int script) = 0;                                          // 8
  virtual const char* GetDefaultFont(int script) = 0;                                            // 9
  virtual double GetDefaultFontSize(int script) = 0;                                             // 10
  virtual double GetDefaultUIFontSize(int script) = 0;                                           // 11
  virtual int GetScriptFontFlag(int script, const char* font) = 0;                               // 12
  virtual int GetScriptOfFont(const char* font) = 0;                                             // 13
  virtual int GetScriptLanguage(int script) = 0;                                                 // 14
  virtual const char* GetDefaultKeyboardName(int language) = 0;                                  // 15
  virtual int IsPhoneticKeyboard(int language, int keyboard) = 0;                                // 16
  virtual int IsInscriptKeyboard(int language, int keyboard) = 0;                                // 17
  virtual void FC2SC(int script, const char* src, int length, char* dst, int dstSize, const char* font) = 0;  // 18
  virtual void SC2FC(int script, const char* src, int length, char* dst, const char* font) = 0;  // 19
  virtual void SC2FCSyllable(int script, const char* src, char* dst, int* consumed, int* dstLength, int* flag,
                             const char* font, int wordStart) = 0;                               // 20
  virtual int IsBlankChar(int script, char ch, const char* font) = 0;                            // 21
  virtual char GetScriptMarkChar(int script, const char* font) = 0;                              // 22
  virtual const char* GetLanguageData(int language) = 0;                                         // 23
  virtual char GetScriptSpaceChar(int script, const char* font) = 0;                             // 24
  virtual int IsILScript(int script, const char* font) = 0;                                      // 25
  virtual int AddFont(int script, const char* font) = 0;                                         // 26
  virtual int EnumLanguages(EnumLanguagesProc callback, void* context) = 0;                      // 27
  virtual int EnumFonts(int script, EnumFontsProc callback, void* context) = 0;                  // 28
  virtual int EnumKeyboards(int language, EnumKeyboardsProc callback, void* context) = 0;        // 29
  virtual int AreILLanguages(int language1, int language2) = 0;                                  // 30
  virtual int IsFontOfScript(int script, const char* font) = 0;                                  // 31
  virtual int IsLanguageOfScript(int language, int script) = 0;                                  // 32
  virtual int IsSameChar(int language1, char ch1, int language2, char ch2, int flag) = 0;        // 33
  virtual int IsScriptLoaded(int script) = 0;                                                    // 34
  virtual int IsLanguageLoaded(int language) = 0;                                                // 35
  virtual char GetSampleChar(const char* font) = 0;                                              // 36
  virtual const char* GetLanguageUIFont(int language) = 0;                                       // 37
  virtual int GetLanguageOption(int language) = 0;                                               // 38
  virtual int GetLanguageOptionFor(int language, char value) = 0;                                // 39
  // The manager's mapped name in dst (room for a face name), emptied when the
  // device lacks that face; returns whether it has it.
  virtual int MapFontName(int script, const char* font, char* dst) = 0;                          // 40
  virtual const char* GetKeyboardFile(int keyboard, int language) = 0;                           // 41
  virtual void FillLogFont(HDC dc, LOGFONTA* font) = 0;                                          // 42
  virtual int IsFontInstalled(const char* font) = 0;                                             // 43
  virtual const char* GetFontEntry(const char* font) = 0;                                        // 44

 protected:
  ~CLSM() = default;  // freed by FreeCLSM only
};

// The exports of vok for the view, bound by name.
typedef CLSM* (*GetCLSMProc)(CAppLSM* manager, HDC dc, int value);
typedef void (*FreeCLSMProc)(CLSM* view);
