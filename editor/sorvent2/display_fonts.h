// The display-font set from which the editor engine's measurements come: two
// font records, the first for the script of the current language (the Indian
// language font), the second for English, built on a DC that carries the
// world mapping. A record holds the script, the ascent and descent and the
// advance of every byte in world units, and the font description it was made
// from.
#pragma once

#include "editor/nonmfc_dc.h"

class CLSMState;

struct CDisplayFontRecord {
  int script = 0;
  float ascent = 0;
  float descent = 0;
  float widths[256] = {};
  LOGFONTA font = {};
};

class CDisplayFontSet {
 public:
  enum { kIndian = 0, kEnglish = 1 };

  // Builds both records from the language state's font names and sizes. On
  // the screen the heights are scaled to 96 pixels an inch, so a font is as
  // many pixels high on any display; printer fonts are not scaled.
  void Init(CNonMFCDC& dc, CLSMState* state, int ilScript, BOOL printer);
  // The record of a language: 0 is English, every other id the Indian one.
  const CDisplayFontRecord& Record(int language) const { return records_[language ? kIndian : kEnglish]; }
  const CDisplayFontRecord& At(int index) const { return records_[index]; }
  BOOL IsPrinter() const { return printer_; }

 private:
  void Build(CNonMFCDC& dc, CDisplayFontRecord& record);

  CDisplayFontRecord records_[2];
  BOOL printer_ = 0;
  CLSMState* state_ = nullptr;
};
