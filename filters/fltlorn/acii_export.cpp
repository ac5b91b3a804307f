#include "acii_export.h"

#include "filters/acii_format.h"
#include "filter_log.h"

namespace {

// Logs an exception out of a writer operation and passes it on.
template <class F>
void Logged(ILogMessage* log, const char* failure, F&& body) {
  try {
    body();
  } catch (...) {
    FLT_LOG(log, "%s", failure);
    throw;
  }
}

}  // namespace

BOOL CACIIExport::InitExport(_tagFILEOPEN_INFO* info, CAppLSM* manager) {
  FLT_LOG(Log(), "CACIIExport::InitExport started");
  if (info) {
    FLT_LOG(Log(), "CACIIExport::InitExport pFileOpenInfo->bComplete - %d", info->bComplete);
    FLT_LOG(Log(), "CACIIExport::InitExport pFileOpenInfo->bExportWholeFile  - %d", info->bExportWholeFile);
    FLT_LOG(Log(), "CACIIExport::InitExport pFileOpenInfo->bUseDynamicFont - %d", info->bUseDynamicFont);
    FLT_LOG(Log(), "CACIIExport::InitExport pFileOpenInfo->bUseDynamicFont - %d", info->nCharsetVariant);
    FLT_LOG(Log(), "CACIIExport::InitExport pFileOpenInfo->bUseDynamicFont - %d", info->eCharset);
  }
  // A file that cannot be created is reported: the host must not take the
  // export for written.
  BOOL ok = CTextExport::InitExport(info, manager);
  if (!ok) return 0;
  Logged(Log(), "CACIIExport::InitExport Exception after write attr", [&] {
    const char lead[2] = {static_cast<char>(acii::kEscape), static_cast<char>(acii::kDefaultLanguage)};
    WriteBytes(lead, 2);
  });
  FLT_LOG(Log(), "CACIIExport::InitExport after CTextExport::InitExport");
  FLT_LOG(Log(), "CACIIExport::InitExport over");
  return 1;
}

void CACIIExport::WriteLanguageID(int language) { Announce(language, true); }

// Ids above 12 have no attribute byte: a reader stays in the language it had.
// English is announced as Roman wherever a reader is not in it already: at
// the start (after 0x40 a reader is in its own Indian language) and after
// Indian text. So the blanks, digits and marks that begin English text, and
// its letters of code page 1252, read back as English, from the first byte on.
// The English that text without a named language falls back to is announced
// only while no language has been named (a named one stays in force).
void CACIIExport::Announce(int language, bool named) {
  FLT_LOG(Log(), "CACIIExport::WriteLanguageID started language id %d", language);
  Logged(Log(), "CACIIExport::WriteLanguageID Exception", [&] {
    const bool english = language == 0 && announced_ != 0 && (named || language_ == -1);
    language_ = language;
    unsigned char attribute = acii::LanguageAttribute(language);
    if (!attribute && english) attribute = acii::kRoman;
    if (attribute) {
      const char escape[2] = {static_cast<char>(acii::kEscape), static_cast<char>(attribute)};
      WriteBytes(escape, 2);
      announced_ = language;
    }
  });
  FLT_LOG(Log(), "CACIIExport::WriteLanguageID over");
}

void CACIIExport::WriteText(const char* text, int length) {
  FLT_LOG(Log(), "CACIIExport::WriteText started");
  if (!text || length <= 0) return;
  Logged(Log(), "CACIIExport::WriteText Exception", [&] {
    if (PendingLanguage() != -1) {
      bool blank = true;
      for (int i = 0; i < length && blank; ++i)
        blank = text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == ' ';
      if (!blank) {
        Announce(PendingLanguage(), false);
        SetPendingLanguage(-1);
      }
    }
    WriteBytes(text, length);
  });
  FLT_LOG(Log(), "CACIIExport::WriteText over");
}

void CACIIExport::WriteToggle(BOOL on, BOOL& flag, unsigned char attribute) {
  if (!on && !flag) return;
  flag = on ? 1 : 0;
  const char escape[2] = {static_cast<char>(acii::kEscape), static_cast<char>(attribute)};
  WriteBytes(escape, 2);
}

void CACIIExport::WriteBold(BOOL on) {
  FLT_LOG(Log(), "CACIIExport::WriteBold started bOn %d", on);
  Logged(Log(), "CACIIExport::WriteBold Exception", [&] { WriteToggle(on, bold_, acii::kBold); });
  FLT_LOG(Log(), "CACIIExport::WriteBold over");
}

void CACIIExport::WriteItalic(BOOL on) {
  FLT_LOG(Log(), "CACIIExport::WriteItalic started bOn %d", on);
  Logged(Log(), "CACIIExport::WriteItalic Exception", [&] { WriteToggle(on, italic_, acii::kItalic); });
  FLT_LOG(Log(), "CACIIExport::WriteItalic over");
}

void CACIIExport::WriteUnderline(BOOL on) {
  FLT_LOG(Log(), "CACIIExport::WriteUnderline started bOn %d", on);
  Logged(Log(), "CACIIExport::WriteUnderline Exception", [&] { WriteToggle(on, underline_, acii::kUnderline); });
  FLT_LOG(Log(), "CACIIExport::WriteUnderline over");
}

void CACIIExport::WriteNewPara() {
  FLT_LOG(Log(), "CACIIExport::WriteNewPara started");
  Logged(Log(), "CACIIExport::WriteNewPara Exception", [&] {
    WriteBytes("\r\n", 2);
    // A paragraph starts by asserting the attributes and the language again.
    if (bold_) WriteBold(1);
    if (italic_) WriteItalic(1);
    if (underline_) WriteUnderline(1);
    if (language_ != -1) Announce(language_, false);
  });
  FLT_LOG(Log(), "CACIIExport::WriteNewPara over");
}
