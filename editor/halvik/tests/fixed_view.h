// A host view with fixed metrics that records what the engine asks of it:
// every glyph byte is `width` world units wide, English and Indian fonts have
// their own ascent and descent, and the layout width is the client width.
#pragma once

#include <string>
#include <vector>

#include "editor/halv_view.h"

namespace halviktest {

// Stands in for the host window in layout, drawing and caret tests. A test sets the metric fields,
// runs the engine on the view, then reads the recorded calls and counters. The two sides meet in
// shared state: the font chosen by SelectLanguageFont decides the selected ascent and is stamped
// on each text-out, while the caret and scroll setters store what the getters later return, so the
// engine sees the effects of its own earlier calls.
struct TextOutCall {
  float x, y;
  std::string glyphs;
  int font;  // the language whose font was selected
};

class FixedView : public CHalvView {
 public:
  // Metrics.
  float width = 100;
  float engAscent = 200, engDescent = 50;
  float ilAscent = 300, ilDescent = 100;
  CWPRect client{0, 0, 1000, 2000};
  bool singleLine = false;
  int language = 1;
  int keyboard = 0;
  std::string engFont = "Arial", ilFont = "HINtarv0";
  int sel[2] = {0, 0};

  // What the engine did.
  int fontCalls = 0;
  int widthCalls = 0;
  std::vector<TextOutCall> textOuts;
  std::vector<CWPRect> bands, inverted;
  std::vector<CWPPoint> scrolls;
  CWPPoint caret{0, 0};
  CWPSize caretSize{0, 0};
  int caretEnabled = -1;
  int fills = 0;
  int scrollPos = -1, scrollMax = -1;

  // Language 0 alone gets the English metrics; every other id gets the Indian ones.
  bool English(int lang) const { return lang == 0; }
  // Clears the drawing and scrolling records but keeps the metrics, selection, caret, scroll bar
  // values, fontCalls and charWidthLanguages. A test that counts font questions must zero
  // fontCalls itself.
  void Reset() {
    textOuts.clear();
    bands.clear();
    inverted.clear();
    scrolls.clear();
    widthCalls = 0;
    fills = 0;
  }

  void SelectLanguageFont(int lang) override { selected_ = lang; }
  float GetFontAscent(int lang) override { return English(lang) ? engAscent : ilAscent; }
  float* GetSelectedFontAscent(float* out) override {
    *out = GetFontAscent(selected_);
    return out;
  }
  // Hands out the array itself, so a write through the pointer changes the selection the test
  // reads.
  int* GetSelection() override { return sel; }
  CWPPoint* GetCaretPos(CWPPoint* out) override {
    *out = caret;
    return out;
  }
  CWPSize* GetCaretSize(CWPSize* out) override {
    *out = caretSize;
    return out;
  }
  CWPRect* GetClientRect(CWPRect* out) override {
    *out = client;
    return out;
  }
  void BeginTextOut() override {}
  int TextOut(float x, float y, const char* glyphs) override {
    textOuts.push_back({x, y, glyphs, selected_});
    return 1;
  }
  void EndTextOut() override {}
  int BeginDrawBand(const CWPRect* rect) override {
    bands.push_back(*rect);
    return 1;
  }
  int EndDrawBand() override { return 1; }
  void FillBackground(const CWPRect* rect) override {
    ++fills;
    filled = *rect;
  }
  CWPRect filled{0, 0, 0, 0};
  // The layout width stays that of the window, wherever it is scrolled to.
  void GetFormatRect(const CWPPoint* origin, CWPRect* out) override {
    *out = CWPRect(origin->x, origin->y, layoutWidth > 0 ? layoutWidth : client.right, 1e9f);
  }
  // Zero means that the client's right edge is used; a positive value sets the layout's right edge
  // independently of the client rectangle.
  float layoutWidth = 0;
  int UpdateAll() override { return 1; }
  int SetCaretPos(const CWPPoint* pt, const CWPSize* size) override {
    caret = *pt;
    caretSize = *size;
    return 1;
  }
  int HideCaret() override { return 1; }
  int ShowCaret() override { return 1; }
  int EnableCaret(BOOL on) override { return caretEnabled = on; }
  int GetLanguageKeyboard(int) override { return keyboard; }
  float GetFontDescent(int lang) override { return English(lang) ? engDescent : ilDescent; }
  // Only the byte count matters: 3 bytes at the default width give 300. The counter rises once per
  // call, however long the text.
  float GetTextWidth(int, const CSmartString*, int count) override {
    ++widthCalls;
    return count * width;
  }
  std::vector<int> charWidthLanguages;
  const float* GetCharWidths(int lang) override {
    charWidthLanguages.push_back(lang);
    // Refilled on each call so that a changed width takes effect; all languages share this one
    // array.
    for (float& w : widths_) w = width;
    return widths_;
  }
  void InvertRect(const CWPRect* rect) override { inverted.push_back(*rect); }
  BOOL HasFocus() override { return 1; }
  BOOL IsStatic() override { return 0; }
  // The visible world moves with a horizontal scroll.
  int ScrollBy(const CWPPoint* delta, int) override {
    // The whole delta is recorded, but only its x moves the client: a delta of 300 turns 0..1000
    // into 300..1300.
    scrolls.push_back(*delta);
    client.left += delta->x;
    client.right += delta->x;
    return 1;
  }
  int SetVertScrollPos(int pos, BOOL) override { return scrollPos = pos; }
  int SetVertScrollRange(int, int max, BOOL) override { return scrollMax = max; }
  BOOL IsSingleLine() override { return singleLine; }
  int GetLanguage() override { return language; }
  const char* GetFont(int lang) override {
    ++fontCalls;
    return English(lang) ? engFont.c_str() : ilFont.c_str();
  }
  int GetFontSize(int lang) override {
    ++fontCalls;
    return English(lang) ? 10 : 16;
  }

 private:
  int selected_ = 0;
  float widths_[256] = {};
};

}  // namespace halviktest
