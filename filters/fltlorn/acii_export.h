// CACIIExport: writes the editor's text as ACII.
#pragma once

#include "text_export.h"

// Writes attributes and languages as two-byte escapes among the text, keeping their state so that
// WriteNewPara can assert it again.
class CACIIExport : public CTextExport {
 public:
  using CTextExport::CTextExport;

  BOOL InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) override;
  BOOL NeedsFC() override { return 0; }
  BOOL HandlesAttributes() override { return 1; }
  void WriteText(const char* text, int length) override;
  void WriteNewPara() override;
  void WriteLanguageID(int language) override;
  void WriteBold(BOOL on) override;
  void WriteItalic(BOOL on) override;
  void WriteUnderline(BOOL on) override;

 private:
  // Off while already off writes nothing; a repeated on writes its escape again, which
  // WriteNewPara relies on.
  void WriteToggle(BOOL on, BOOL& flag, unsigned char attribute);
  void Announce(int language, bool named);

  BOOL bold_ = 0;
  BOOL italic_ = 0;
  BOOL underline_ = 0;
  // -1 until the first Announce, which sets it even when no escape is written.
  int language_ = -1;
  int announced_ = -1;  // the language the last escape written announced
};
