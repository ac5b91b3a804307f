// CHalvView: what the editor engine asks of its host. The engine never touches
// a window, a device context, a font or a scroll bar; it measures, draws,
// places the caret and scrolls only through this interface, in world
// coordinates (editor/geometry.h). Hosts: the editor control's view (screen and
// printer) and the conversion API's window-less view.
//
// The slot order is the contract: the engine calls by position, so the order of
// the 33 operations must never change.
//
// What a host must guarantee:
// - Measurements agree with drawing: GetTextWidth of glyphs is the advance
//   TextOut draws them with, GetCharWidths agrees with drawing English bytes,
//   ascent and descent are those of the fonts drawn with. The engine caches no
//   measurement across calls except its own line records.
// - A view holds two fonts: language 0 (English) uses the English font, every
//   other language id the Indian-language font.
// - GetFormatRect answers the same right edge for every paragraph of one
//   layout; a change (resized window, printer) needs CHalvText::Reformat.
// - The caret, highlight, scrolling and drawing operations may do nothing; the
//   engine relies on none of their results.
// - The selection pointer from GetSelection stays valid for the view's life;
//   the engine reads and writes {anchor, caret} in place.
// - A window-less host answers fixed metrics: one width for every character
//   (GetTextWidth = count x width), a fixed client rectangle, GetFormatRect =
//   that rectangle moved to the origin, caret at (0, 0).
#pragma once

#include "common/smart_string.h"
#include "editor/geometry.h"

class CHalvView {
 public:
  // 1: make the language's font current for the following TextOut calls.
  virtual void SelectLanguageFont(int lang) = 0;
  // 2: ascent of the language's font; a line's ascent is the largest on it.
  virtual float GetFontAscent(int lang) = 0;
  // 3: writes the current font's ascent into *out and returns out. Runs in
  // different fonts are drawn at line top + line ascent - this, on one baseline.
  virtual float* GetSelectedFontAscent(float* out) = 0;
  // 4: the view's selection {anchor, caret}.
  virtual int* GetSelection() = 0;
  // 5, 6: the caret position and size last set by SetCaretPos.
  virtual CWPPoint* GetCaretPos(CWPPoint* out) = 0;
  virtual CWPSize* GetCaretSize(CWPSize* out) = 0;
  // 7: the visible world rectangle.
  virtual CWPRect* GetClientRect(CWPRect* out) = 0;
  // 8-10: the runs of one line are drawn between BeginTextOut and EndTextOut;
  // TextOut draws zero-terminated font-code glyphs with their top-left at (x, y).
  virtual void BeginTextOut() = 0;
  virtual int TextOut(float x, float y, const char* glyphs) = 0;
  virtual void EndTextOut() = 0;
  // 11, 12: a horizontal band from rect's top to bottom across the client
  // width, cleared to the background, shown at EndDrawBand.
  virtual int BeginDrawBand(const CWPRect* rect) = 0;
  virtual int EndDrawBand() = 0;
  // 13: fill with the background colour (nothing when printing).
  virtual void FillBackground(const CWPRect* rect) = 0;
  // 14: the layout area of a paragraph starting at origin: left and top from
  // origin, right the layout width, bottom far enough never to limit.
  virtual void GetFormatRect(const CWPPoint* origin, CWPRect* out) = 0;
  // 15: invalidate and repaint everything.
  virtual int UpdateAll() = 0;
  // 16-19: the caret (the engine passes width 0 and the line height); it
  // exists only while nothing is selected (EnableCaret).
  virtual int SetCaretPos(const CWPPoint* pt, const CWPSize* size) = 0;
  virtual int HideCaret() = 0;
  virtual int ShowCaret() = 0;
  virtual int EnableCaret(BOOL on) = 0;
  // 20: id of the keyboard the user chose for the language, as the manager's
  // GetKeyboardID gives it.
  virtual int GetLanguageKeyboard(int lang) = 0;
  // 21: descent of the language's font; line height = ascent + descent.
  virtual float GetFontDescent(int lang) = 0;
  // 22: advance width of count font-code glyphs in the language's font.
  virtual float GetTextWidth(int lang, const CSmartString* glyphs, int count) = 0;
  // 23: 256 advance widths by byte, for English runs (each byte drawn as itself).
  virtual const float* GetCharWidths(int lang) = 0;
  // 24: invert a world rectangle (the selection highlight; inverting twice
  // must restore it).
  virtual void InvertRect(const CWPRect* rect) = 0;
  // 25, 26: the host's own focus and read-only settings; the engine does not
  // call them.
  virtual BOOL HasFocus() = 0;
  virtual BOOL IsStatic() = 0;
  // 27: scroll horizontally by delta->x (delta->y 0, flags 0).
  virtual int ScrollBy(const CWPPoint* delta, int flags) = 0;
  // 28, 29: the vertical scroll bar, by text position: the engine passes the
  // first visible position, and the range 0 to the text length. Positions go
  // past 32767 in long texts: a host whose bar holds 16-bit values scales the
  // position and the range by one factor, and scales a thumb position back
  // the same way before it hands it to CHalvText::Scroll (kind 4 or 5).
  virtual int SetVertScrollPos(int pos, BOOL redraw) = 0;
  virtual int SetVertScrollRange(int min, int max, BOOL redraw) = 0;
  // 30: nonzero: Enter is ignored and the text holds at most 256 bytes,
  // its final "\n" included.
  virtual BOOL IsSingleLine() = 0;
  // 31: the host's current language; imported and phonetic text take it
  // where the selection's language is English.
  virtual int GetLanguage() = 0;
  // 32, 33: face name and point size of the language's font; called only once
  // the host has raised the interface version to 2 (CHalvText::SetViewVersion).
  virtual const char* GetFont(int lang) = 0;
  virtual int GetFontSize(int lang) = 0;

 protected:
  ~CHalvView() = default;  // never deleted through this interface
};

// The engine's record of its host view and of the interface version it may
// use: 2 after construction, 1 after CHalvText::Init, 2 again when the host
// calls SetViewVersion(2). Below 2 the engine asks the view for no font name
// (none) or size (12).
class VORPEL_EXPORT CHalvViewInfo {
 public:
  CHalvViewInfo() = default;
  CHalvViewInfo& operator=(const CHalvViewInfo& other) = default;

  const char* GetFont(int lang) const;
  long GetFontSize(int lang) const;

  CHalvView* view = nullptr;
  int version = 2;
};
