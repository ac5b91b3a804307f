// ISCII rendered as an HTML or RTF document by a text object of the editor
// engine, which writes it through the document filter of the format.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "frame.h"
#include "halvik_wrapper.h"
#include "text_rules.h"
#include "platform/global_memory.h"

using namespace qex;

namespace {

// The largest font size a document takes, in points (as a Windows font).
constexpr int kLargestFontSize = 1638;

// What differs between the two formats: the wrapper, the text object's
// getter and the messages.
struct Format {
  const char* name;    // the plain export
  const char* exName;  // the "Ex" export
  CHalvikWrapper& (*wrapper)();
  void (CHalvText::*get)(const int sel[2], void** out, BOOL selectionOnly);
  const char* initFailed;
  const char* nothingBack;
};

const Format kHtml = {"QEXIscii2Html", "QEXIscii2HtmlEx", HtmlWrapper, &CHalvText::GetHTML,
                      " : oIsciiHtml.Init Failed", " : oIsciiHTML.GetHTML returned a null string"};
const Format kRtf = {"QEXIscii2RTF", "QEXIscii2RTFEx", RtfWrapper, &CHalvText::GetRTF,
                     " : oIsciiRTF.Init Failed", " : oIsciiRTF.GetRTF returned a null string"};

// The engine hands the document out in a locked block of global memory.
void FreeBlock(void* block) {
  if (!block) return;
  if (HGLOBAL handle = GlobalHandle(block)) {
    GlobalUnlock(handle);
    GlobalFree(handle);
  }
}

BOOL RenderEx(const Format& f, const char* language, const char* indianFont, const char* englishFont, int indianSize,
              int englishSize, const char* text, int count, char* output, unsigned* length, int* error) {
  return RunExport(f.exName, length, error, [&]() -> BOOL {
    // The text is the caller's: only its length is logged.
    Log("QEXCnvApi::%s language %s, text of %d bytes, Indian-language font %s, English font %s", f.exName,
        language ? language : "(null)", count, indianFont ? indianFont : "(null)", englishFont ? englishFont : "(null)");
    if (!CnvApiInit(language)) return Fail(error, QEX_ERROR_BINDING, f.exName, " : CnvApiInit failed");
    CAppLSM* m = Manager();
    const int id = m->GetLanguageID(language ? language : "");
    if (int code = ValidateInput(text, kInput8Bit, count, output, id, kNoFont)) return Fail(error, code, f.exName, "");
    // An EXT that extends nothing is no character, on this route as on every other.
    if (HoldsLoneExt(text, static_cast<size_t>(count), id))
      return Fail(error, QEX_ERROR_CONVERSION, f.exName, " : the text holds an EXT that extends nothing");
    // A size is written as the document's number of points: one the range
    // does not hold would be written as another number.
    if (indianSize > kLargestFontSize || englishSize > kLargestFontSize)
      return Fail(error, QEX_ERROR_INPUT, f.exName, " : a font size beyond the largest");
    if (!indianFont || !*indianFont) {
      // English text still needs an Indian-language font: Hindi's. A language
      // the manager has not loaded has no default here (the manager would
      // answer with another one's); the wrapper then takes its own.
      const int indian = id == kLangEnglish ? kLangHindi : id;
      const char* font = m->IsLanguageLoaded(indian) ? m->GetDefaultFont(m->GetLanguageScript(indian)) : nullptr;
      indianFont = font ? font : "";
    }
    if (!englishFont) englishFont = "";
    CHalvikWrapper& wrapper = f.wrapper();
    // The text object reads to a terminator: it gets the count bytes alone.
    // SUB, ISCII's stand-in for a character it has no code for, is a control
    // the document drops: it shows as "?", as the editor shows it.
    std::string counted(text, static_cast<size_t>(count));
    std::replace(counted.begin(), counted.end(), '\x1A', '?');
    // The languages whose letters the text holds are loaded first: whether
    // an earlier request loaded them changes nothing. Without its data a
    // language's letters cannot be shown: refused, as a request in that
    // language is. An escape with no letter after it is markup alone.
    for (const int named : LanguagesOfLetters(counted.data(), counted.size()))
      if (!LoadLanguage(named))
        return Fail(error, QEX_ERROR_BINDING, f.exName, " : the text holds letters of a language whose data is not installed");
    if (!wrapper.Init(id, counted.c_str(), indianFont, englishFont, indianSize, englishSize))
      return Fail(error, QEX_ERROR_BINDING, f.exName, f.initFailed);
    void* block = nullptr;
    (wrapper.Text()->*f.get)(wrapper.GetSelectionPair(), &block, 0);
    const char* document = static_cast<const char*>(block);
    const size_t n = document ? std::strlen(document) : 0;
    BOOL result;
    if (n == 0) {
      *length = 0;
      result = Fail(error, QEX_ERROR_CONVERSION, f.exName, f.nothingBack);
    } else {
      result = Deliver(document, n, output, length, error, f.exName);
    }
    FreeBlock(block);
    return result;
  });
}

BOOL Render(const Format& f, const char* language, const char* font, const char* text, int count, char* output,
            unsigned* length, int* error) {
  return RunExport(f.name, length, error, [&]() -> BOOL {
    if (!CnvApiInit(language)) return Fail(error, QEX_ERROR_BINDING, f.name, " : CnvApiInit failed");
    // The font goes in the slot of the language's kind; the other stays empty.
    const bool english = Manager()->GetLanguageID(language ? language : "") == kLangEnglish;
    return RenderEx(f, language, english ? "" : font, english ? font : "", 0, 0, text, count, output, length, error);
  });
}

}  // namespace

extern "C" {

QEXAPI int QEXIscii2Html(const char* language, const char* font, const char* text, int count, char* output,
                         unsigned* length, int* error) {
  return Render(kHtml, language, font, text, count, output, length, error);
}

QEXAPI int QEXIscii2HtmlEx(const char* language, const char* indianFont, const char* englishFont, int indianSize,
                           int englishSize, const char* text, int count, char* output, unsigned* length, int* error) {
  return RenderEx(kHtml, language, indianFont, englishFont, indianSize, englishSize, text, count, output, length,
                  error);
}

QEXAPI int QEXIscii2RTF(const char* language, const char* font, const char* text, int count, char* output,
                        unsigned* length, int* error) {
  return Render(kRtf, language, font, text, count, output, length, error);
}

QEXAPI int QEXIscii2RTFEx(const char* language, const char* indianFont, const char* englishFont, int indianSize,
                          int englishSize, const char* text, int count, char* output, unsigned* length, int* error) {
  return RenderEx(kRtf, language, indianFont, englishFont, indianSize, englishSize, text, count, output, length,
                  error);
}

}  // extern "C"

#define QEX_INVALID_PTRS " FAILED : invalid ptrs"
QEX_TWIN(QEXIscii2Html,
         (const char* language, const char* font, const char* text, int count, char* output, unsigned* length,
          int* error),
         (language, font, text, count, output, length, error), QEX_INVALID_PTRS)
QEX_TWIN(QEXIscii2HtmlEx,
         (const char* language, const char* indianFont, const char* englishFont, int indianSize, int englishSize,
          const char* text, int count, char* output, unsigned* length, int* error),
         (language, indianFont, englishFont, indianSize, englishSize, text, count, output, length, error),
         QEX_INVALID_PTRS)
QEX_TWIN(QEXIscii2RTF,
         (const char* language, const char* font, const char* text, int count, char* output, unsigned* length,
          int* error),
         (language, font, text, count, output, length, error), QEX_INVALID_PTRS)
QEX_TWIN(QEXIscii2RTFEx,
         (const char* language, const char* indianFont, const char* englishFont, int indianSize, int englishSize,
          const char* text, int count, char* output, unsigned* length, int* error),
         (language, indianFont, englishFont, indianSize, englishSize, text, count, output, length, error),
         QEX_INVALID_PTRS)
