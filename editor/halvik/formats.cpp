// The text, or the selection, handed out through the export filters (ACII,
// HTML, RTF, plain text) and in the encodings converted from ACII.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/log_message.h"
#include "engine/app_lsm.h"
#include "engine_stub.h"
#include "text_blocks.h"

namespace {
const char kFormatsSource[] = "halvtext";

}  // namespace

int HalvText::FiltersReady(unsigned code) {
  return initialised_ && stub_ && stub_->IsFilterPresent(code) && stub_->CanImport(stub_->GetFilterID(code));
}

void HalvText::FilterExport(const int sel[2], void** out, BOOL selectionOnly, unsigned code, BOOL clipboard) {
  if (!out || !FiltersReady(code)) return;
  IExport* object = nullptr;
  try {
    object = stub_->CreateMemExport(log_, code, reinterpret_cast<char**>(out));
    if (!object) return;
    const bool utf8 = code == FORMAT_HTML && (clipboard || !GlyphsReadBack(sel, selectionOnly));
    StartMemExport(object, sel, selectionOnly, clipboard, utf8);
  } catch (...) {
    if (object) {
      try {
        object->UnInitExport(1);
        object->EndExport();
      } catch (...) {
      }
    }
  }
  if (object) stub_->DestroyExportFilter(object);
}

// Whether each stretch of one language in the range reads back from the
// glyphs the display font's code gives it: the font's code has no glyphs of
// its own for some text (a sign with no letter before it, a joiner, a digit
// the font draws as an ASCII one), and a page in that code would not give it
// back.
bool HalvText::GlyphsReadBack(const int sel[2], BOOL selectionOnly) {
  const int length = text_.GetLength();
  int start = 0, end = length;
  if (selectionOnly && sel) {
    start = std::clamp(std::min(sel[0], sel[1]), 0, length);
    end = std::clamp(std::max(sel[0], sel[1]), 0, length);
  }
  while (start < end) {
    int lang, runFirst, runLast;
    runs_.RunAt(start, lang, runFirst, runLast);
    int stop = std::min({paras_.ParaEnd(paras_.FindParagraph(start)), runLast, end - 1});
    const int last = text_[stop] == '\n' ? stop - 1 : stop;
    if (last >= start) {
      const std::string glyphs = GetFCText(start, last);
      std::vector<char> back(6 * glyphs.size() + 8, 0);
      manager_->FC2SC(manager_->GetLanguageScript(lang), glyphs.data(), static_cast<int>(glyphs.size()), back.data(),
                      static_cast<int>(back.size()) - 1, FontOf(lang));
      if (std::string(back.data()) != std::string(static_cast<const char*>(text_) + start, static_cast<size_t>(last - start + 1)))
        return false;
    }
    start = stop + 1;
  }
  return true;
}

// The clipboard's HTML is UTF-8, the text's own characters, which any browser
// and program reads (the display font's 8-bit code shows only where that font
// is); HTML asked for by name stays in the display font's code where that
// gives the text back, and is UTF-8 where it does not.
void HalvText::StartMemExport(IExport* object, const int sel[2], BOOL selectionOnly, BOOL clipboard, bool utf8) {
  _tagFILEOPEN_INFO info{!selectionOnly, EC_8BIT, utf8 ? 1 : 2, 0, clipboard};
  try {
    LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::StartMemExport - before InitExport");
    object->InitExport(&info, manager_);
    LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::StartMemExport - before Export");
    Export(sel, object, selectionOnly);
    LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::StartMemExport - before UnInitExport");
    object->UnInitExport(0);
  } catch (...) {
    LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::StartMemExport - exception");
  }
}

void HalvText::Export(const int sel[2], IExport* object, BOOL selectionOnly) {
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::Export - started");
  const int length = text_.GetLength();
  int start = 0, end = length;
  if (selectionOnly && sel) {
    start = std::clamp(std::min(sel[0], sel[1]), 0, length);
    end = std::clamp(std::max(sel[0], sel[1]), 0, length);
  }
  const BOOL needsFC = object->NeedsFC();
  LOG_TRACE(log_, kFormatsSource, __LINE__,
            "CHalvText::Export - go over the text for each language run, write the language and then the text");
  int written = -1;
  auto switchTo = [&](int lang) {
    if (lang == written) return;
    LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::Export - bLanguageChanged == true - idLanguage %d", lang);
    object->WriteFont(viewInfo_.GetFont(lang));
    object->WriteSize(static_cast<float>(viewInfo_.GetFontSize(lang)));
    object->WriteLanguage(manager_->GetLanguageName(lang));
    object->WriteLanguageID(lang);
    written = lang;
  };
  while (start < end) {
    int lang, runFirst, runLast;
    runs_.RunAt(start, lang, runFirst, runLast);
    int stop = std::min(paras_.ParaEnd(paras_.FindParagraph(start)), runLast);
    if (stop >= end) stop = end - 1;
    if (text_[stop] == '\n') {
      LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::Export - GetChar( tixEnd ) == '\\n' ");
      if (stop > start) {
        switchTo(lang);
        ExportText(object, needsFC, start, stop - 1);
      }
      if (stop + 1 < length) object->WriteNewPara();  // never for the text's final "\n"
    } else {
      LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::Export - GetChar( tixEnd ) != '\\n' ");
      switchTo(lang);
      ExportText(object, needsFC, start, stop);
    }
    start = stop + 1;
  }
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::Export - Over");
}

void HalvText::ExportText(IExport* object, BOOL needsFC, int from, int to) {
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::ExportText start");
  if (needsFC) {
    const std::string glyphs = GetFCText(from, to);
    object->WriteText(glyphs.c_str(), static_cast<int>(glyphs.size()));
  } else {
    object->WriteText(static_cast<const char*>(text_) + from, to - from + 1);
  }
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::ExportText done");
}

std::string HalvText::GetFCText(int from, int to) {
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::GetFCText start");
  std::string glyphs;
  // The codec sees the text only up to `to`.
  const char saved = text_[to + 1];
  text_.SetAt(to + 1, 0);
  char out[kAppLSMSyllableOutputSize + 1];
  for (int p = from; p <= to;) {
    const int lang = runs_.LanguageAt(p);
    int consumed = 0, length = 0, flags = 0;
    std::memset(out, 0, sizeof out);
    manager_->SC2FCSyllableOfLanguage(lang, static_cast<const char*>(text_) + p, out, &consumed, &length, &flags,
                                      IsWordStartAt(p), FontOf(lang));
    glyphs.append(out, static_cast<size_t>(std::clamp(length, 0, kAppLSMSyllableOutputSize)));
    p += std::max(consumed, 1);
  }
  text_.SetAt(to + 1, saved);
  LOG_TRACE(log_, kFormatsSource, __LINE__, "CHalvText::GetFCText done");
  return glyphs;
}

void HalvText::GetHTML(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_HTML, 0);
}
void HalvText::GetACII(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_ACII, 0);
}
void HalvText::GetPlainText(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_TEXT, 0);
}
void HalvText::GetRTF(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_RTF, 0);
}
void HalvText::GetClipboardHTML(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_HTML, 1);
}
void HalvText::GetClipboardRTF(const int sel[2], void** out, BOOL selectionOnly) {
  FilterExport(sel, out, selectionOnly, FORMAT_RTF, 1);
}

// The ACII text converted by the manager: strip the escapes first when asked,
// then the encoding, into a block of perByte bytes a byte and a terminator.
void HalvText::DerivedExport(const int sel[2], void** out, BOOL selectionOnly, bool strip, Encoding encoding) {
  if (!out) return;
  char* acii = nullptr;
  GetACII(sel, reinterpret_cast<void**>(&acii), selectionOnly);
  if (acii && *acii) {
    const size_t n = std::strlen(acii);
    std::vector<char> plain;
    const char* source = acii;
    if (strip) {
      plain.assign(n + 1, 0);
      manager_->StripAttributes(acii, plain.data());
      source = plain.data();
    }
    // The 7-bit form takes four bytes a byte and two a run (a run is a byte
    // at least): six a byte.
    const size_t size = encoding == Encoding::kSevenBit ? 6 * n + 1 : n + 1;
    if (char* result = NewTextBlock(size)) {
      if (encoding == Encoding::kSevenBit)
        manager_->ISCII2SEVENBITISCII(source, result);
      else if (encoding == Encoding::kPCISCII)
        manager_->ISCII2PCISCII(source, result);
      else
        std::memcpy(result, source, std::strlen(source));
      *out = result;
    }
  }
  FreeTextBlock(acii);
}

void HalvText::GetPCISCII(const int sel[2], void** out, BOOL selectionOnly) {
  DerivedExport(sel, out, selectionOnly, false, Encoding::kPCISCII);
}
void HalvText::GetSevenBitISCII(const int sel[2], void** out, BOOL selectionOnly) {
  DerivedExport(sel, out, selectionOnly, false, Encoding::kSevenBit);
}
void HalvText::GetPlainISCII(const int sel[2], void** out, BOOL selectionOnly) {
  DerivedExport(sel, out, selectionOnly, true, Encoding::kISCII);
}
void HalvText::GetPlainPCISCII(const int sel[2], void** out, BOOL selectionOnly) {
  DerivedExport(sel, out, selectionOnly, true, Encoding::kPCISCII);
}
void HalvText::GetPlainSevenBitISCII(const int sel[2], void** out, BOOL selectionOnly) {
  DerivedExport(sel, out, selectionOnly, true, Encoding::kSevenBit);
}

BOOL HalvText::CanImportClipboardFormat(UINT clipboardFormat) {
  if (!initialised_ || !stub_) return 0;
  const unsigned code = stub_->GetClipboardFormatCode(clipboardFormat);
  return code != FORMAT_NONE && stub_->IsFilterPresent(code) && stub_->CanImport(stub_->GetFilterID(code));
}

BOOL HalvText::CanExportClipboardFormat(UINT clipboardFormat) {
  if (!initialised_ || !stub_) return 0;
  const unsigned code = stub_->GetClipboardFormatCode(clipboardFormat);
  return code != FORMAT_NONE && stub_->CanExport(stub_->GetFilterID(code));
}
