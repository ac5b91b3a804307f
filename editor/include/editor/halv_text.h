// CHalvText: the editor engine's text object, made by Halvik's GetHalvText and
// destroyed by its FreeHalvText. It holds a multi-language document (ISCII
// script code, one byte per character, every paragraph ending in "\n", the
// text always ending in one) with the language of every character, its
// paragraph and line layout, and the typed-input state; it measures and draws
// through the host's CHalvView and converts through the script engine's
// CAppLSM, both borrowed from the host.
//
// Hosts call the operations by position: the order of the 80 slots below,
// reserved ones included, must never change.
//
// Positions are byte indices from 0 to GetLength() - 1; the last is the final
// "\n", on which the caret may stand and which is never deleted. sel is the
// view's selection {anchor, caret}, read and written in place.
//
// Operations that return text store in *out a zero-terminated block of
// movable, zero-initialised global memory, already locked; the caller unlocks
// and frees it. When nothing is produced *out keeps the caller's value, except
// for GetCurrentWord, GetTypewriterText and GetCurrentSyllable, which always
// store a block (empty when there is nothing).
//
// How a host drives it:
// - Binds halvik.dll through the installation ini pair ([SORVENTENGINE]
//   "halvik.dll"), calls GetHalvText, SetLog, then Init with its language,
//   view, manager and the view's selection; on success SetViewVersion(2), so
//   that fonts come from the view. A failed Init leaves no document: the host
//   shows its own state and calls nothing else but FreeHalvText.
// - Paints with Draw (the update rectangle in world units), and calls
//   Reformat whenever the view's fonts or layout width change.
// - Hands WM_CHAR keys to OnChar with the repeat count and, as keyData1 and
//   keyData2, the key's scan code and Shift state (the language's keyboard
//   reads them); Backspace, Delete and Ctrl+Delete to OnBackspace, OnDelete and
//   OnCtrlDelete; arrow, Home/End, Page and Ctrl moves to the Move operations
//   with Shift as extend; mouse button, drag and double click to the On*
//   mouse operations (flags bit 4: the extend key); scroll-bar actions to
//   Scroll.
// - Prints with FormatAll (after switching its view to the printer), then
//   PrintPage per page while it answers 1, then switches back and FormatAll.
#pragma once

#include "editor/geometry.h"
#include "editor/halv_view.h"

class CAppLSM;
class ILogMessage;

class CHalvText {
 public:
  virtual BOOL IsEmpty() = 0;                                                          // 1: true only before Init
  virtual int GetLength() = 0;                                                         // 2: final "\n" included
  // 3: keeps the manager and the view, binds the import and export manager,
  // requires an ACII filter that imports and exports, makes the document "\n"
  // in idLanguage and puts the caret at 0. 0 on failure (logged).
  virtual BOOL Init(int idLanguage, const char* ignored, CHalvView* view, CAppLSM* manager, int sel[2]) = 0;
  virtual void Draw(CHalvView* view, int ignored, const CWPRect* update) = 0;          // 4
  // 5: kind 0 line up, 1 line down, 2 page up, 3 page down, 4 and 5 to pos,
  // 6 top, 7 bottom.
  virtual void Scroll(CHalvView* view, int sel[2], int kind, int pos) = 0;
  // 6: a character message; 0 when the key was not the engine's.
  virtual int OnChar(CHalvView* view, int key, int repeat, int keyData1, int keyData2) = 0;
  virtual int OnBackspace(CHalvView* view, int count) = 0;                             // 7: byte by byte
  virtual void OnDelete(CHalvView* view, int count) = 0;                               // 8: syllable by syllable
  virtual int OnCtrlDelete(CHalvView* view, int count) = 0;                            // 9: words
  virtual void OnLButtonDown(CHalvView* view, int flags, const CWPPoint* pt) = 0;      // 10: flags 4 extends
  virtual void OnLButtonUp(CHalvView* view, int flags, const CWPPoint* pt) = 0;        // 11
  virtual void OnMouseDrag(CHalvView* view, int ignored, const CWPPoint* pt, BOOL buttonDown) = 0;  // 12
  virtual int OnLButtonDblClk(CHalvView* view, int flags, const CWPPoint* pt) = 0;     // 13
  virtual int PlaceCaret(CHalvView* view, int pos) = 0;                                // 14
  // 15-26: caret moves by syllable, line, page, line end, text end and word;
  // extend keeps the anchor (Shift).
  virtual void MoveCharLeft(CHalvView* view, BOOL extend) = 0;
  virtual int MoveCharRight(CHalvView* view, BOOL extend) = 0;
  virtual int MoveLineUp(CHalvView* view, BOOL extend) = 0;
  virtual int MoveLineDown(CHalvView* view, BOOL extend) = 0;
  virtual int MovePageUp(CHalvView* view, BOOL extend) = 0;
  virtual int MovePageDown(CHalvView* view, BOOL extend) = 0;
  virtual int MoveLineStart(CHalvView* view, BOOL extend) = 0;
  virtual int MoveLineEnd(CHalvView* view, BOOL extend) = 0;
  virtual int MoveTextStart(CHalvView* view, BOOL extend) = 0;
  virtual int MoveTextEnd(CHalvView* view, BOOL extend) = 0;
  virtual void MoveWordLeft(CHalvView* view, BOOL extend) = 0;
  virtual int MoveWordRight(CHalvView* view, BOOL extend) = 0;
  virtual int SelectAll(CHalvView* view) = 0;                                          // 27
  // 28-30: the text (or the selection) through the HTML, ACII and plain-text
  // export filters.
  virtual void GetHTML(const int sel[2], void** out, BOOL selectionOnly) = 0;
  virtual void GetACII(const int sel[2], void** out, BOOL selectionOnly) = 0;
  virtual void GetPlainText(const int sel[2], void** out, BOOL selectionOnly) = 0;
  virtual int InsertText(CHalvView* view, const char* acii) = 0;                       // 31: caret after it
  virtual void InsertPhoneticText(CHalvView* view, const char* roman) = 0;             // 32
  virtual void ChangeLanguage(int idLanguage) = 0;                                     // 33: typing language
  virtual void UpdateLanguageRuns(int idLanguage) = 0;                                 // 34: Indian runs take it
  virtual void KeyboardChanged() = 0;                                                  // 35
  virtual int GetLanguageAt(int pos) = 0;                                              // 36
  virtual int GetLanguageBeforeCaret(const int sel[2]) = 0;                            // 37
  virtual int GetInsertLanguage(int pos) = 0;                                          // 38
  virtual int GetSelectionLanguage(const int sel[2]) = 0;                              // 39
  virtual BOOL HasILText() = 0;                                                        // 40
  virtual void Reformat(CHalvView* view) = 0;                                          // 41
  virtual void Reformat2(CHalvView* view) = 0;                                         // 42: the same as 41
  virtual void GetCurrentWord(CHalvView* view, char** out) = 0;                        // 43
  virtual void GetTypewriterText(int ignored, char** out) = 0;                         // 44
  virtual void GetCurrentSyllable(CHalvView* view, char** out) = 0;                    // 45
  virtual int InsertHTML(CHalvView* view, const char* html) = 0;                       // 46: caret at its start
  virtual int InsertACIIText(CHalvView* view, const char* data, int len, int* inserted) = 0;  // 47: caret at its start
  // 48: one page from *pos at origin; 1 when the page is full and text remains
  // (*pos then moves to the next page's first position), else 0.
  virtual BOOL PrintPage(CHalvView* printerView, int* pos, const CWPPoint* origin) = 0;
  virtual int FormatAll(int ignored) = 0;                                              // 49: returns the length
  virtual BOOL SetLanguage(int idLanguage) = 0;                                        // 50: always 1
  virtual int Reserved51(int) = 0;                                                     // 51: 0
  virtual int Reserved52() = 0;                                                        // 52-55: 0
  virtual int Reserved53() = 0;
  virtual int Reserved54() = 0;
  virtual int Reserved55() = 0;
  virtual int Reserved56(int a) = 0;                                                   // 56: a
  // 57, 58: the import sink's insertion and paragraph break at sel[1]; sel[1]
  // and *count grow by what went in.
  virtual void InsertChars(CHalvView* view, int sel[2], const char* data, int len, int* count) = 0;
  virtual void InsertNewPara(CHalvView* view, int sel[2], int* count) = 0;
  virtual void SetViewVersion(int version) = 0;                                        // 59
  virtual int InsertRTF(CHalvView* view, const char* rtf) = 0;                         // 60
  virtual void GetPCISCII(const int sel[2], void** out, BOOL selectionOnly) = 0;       // 61
  virtual void InsertPCISCII(CHalvView* view, const char* text, int len, int* inserted) = 0;        // 62
  virtual void GetSevenBitISCII(const int sel[2], void** out, BOOL selectionOnly) = 0; // 63
  virtual void InsertSevenBitISCII(CHalvView* view, const char* text, int len, int* inserted) = 0;  // 64
  virtual void GetRTF(const int sel[2], void** out, BOOL selectionOnly) = 0;           // 65
  virtual BOOL CanImportClipboardFormat(UINT clipboardFormat) = 0;                     // 66
  virtual BOOL CanExportClipboardFormat(UINT clipboardFormat) = 0;                     // 67
  virtual void GetClipboardHTML(const int sel[2], void** out, BOOL selectionOnly) = 0; // 68
  virtual void GetClipboardRTF(const int sel[2], void** out, BOOL selectionOnly) = 0;  // 69
  virtual void SetLog(ILogMessage* log) = 0;                                           // 70
  virtual void InvertRange(CHalvView* view, int from, int to) = 0;                     // 71
  virtual void GetPlainSevenBitISCII(const int sel[2], void** out, BOOL selectionOnly) = 0;  // 72
  virtual void GetPlainISCII(const int sel[2], void** out, BOOL selectionOnly) = 0;    // 73
  virtual void GetPlainPCISCII(const int sel[2], void** out, BOOL selectionOnly) = 0;  // 74
  virtual int FinishClick(CHalvView* view, const CWPPoint* pt, int kind) = 0;          // 75
  virtual void BeginExtendClick(CHalvView* view, const CWPPoint* pt, int kind) = 0;    // 76: nothing
  virtual int ExtendSelectionToPoint(CHalvView* view, const CWPPoint* pt) = 0;         // 77
  virtual int FollowPoint(CHalvView* view, const CWPPoint* pt, int kind) = 0;          // 78
  virtual void BeginClick(CHalvView* view, const CWPPoint* pt, int kind) = 0;          // 79: nothing
  virtual int CollapseSelectionAtPoint(CHalvView* view, const CWPPoint* pt) = 0;       // 80

 protected:
  ~CHalvText() = default;  // destroyed only by FreeHalvText
};

// Halvik's exports, bound by name.
typedef CHalvText* (*GetHalvTextProc)();
typedef void (*FreeHalvTextProc)(CHalvText* text);
