// Text entering through the import filters, and the import sink they feed.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/app_lsm.h"
#include "engine_stub.h"
#include "filters/import_sink.h"

namespace {

// One sink per import. Languages are all the document keeps: bold, italic,
// underline, colour, script changes and hyperlinks are accepted and dropped.
class TextImportSink : public ITextImportSink {
 public:
  TextImportSink(HalvText* text, CHalvView* view)
      : text_(text), view_(view), sel_(text->Selection()), manager_(text->Manager()) {
    current_ = applied_ = text_->GetInsertLanguage(sel_[1]);
  }

  int Inserted() const { return inserted_; }

  void Release() override {}
  int GetImportFlags() override { return 0; }
  int InsertChars(const char* data, int len) override {
    int count = 0;
    text_->InsertChars(view_, sel_, data, len, &count);
    inserted_ += count;
    return count;
  }
  int ChangeAttribute(int, int) override { return 1; }
  int GetInsertLanguage() override { return text_->GetInsertLanguage(sel_[1]); }
  int GetLanguage() override { return current_; }
  int GetScript() override { return manager_->GetLanguageScript(current_); }
  int InsertNewPara() override {
    // A single line takes a paragraph break as a space.
    if (view_->IsSingleLine()) return InsertChars(" ", 1);
    int count = 0;
    text_->InsertNewPara(view_, sel_, &count);
    inserted_ += count;
    return count;
  }
  int ResetAttributes() override { return 0; }
  int GetInsertPosition() override { return std::min(sel_[0], sel_[1]); }
  int ChangeLanguage(int language) override {
    current_ = language;
    return 1;
  }
  int ChangeScript(int) override { return 0; }
  int ChangeAttrBold() override { return 0; }
  int ChangeAttrUnderline() override { return 0; }
  int ChangeAttrItalic() override { return 0; }
  void SetColor(int) override {}
  int SetFont(const char* fontName, CAppLSM* manager) override {
    CAppLSM* m = manager ? manager : manager_;
    current_ = m->GetScriptLanguage(m->GetScriptOfFont(fontName));
    if (fontName) currentFont_ = fontName;
    return 1;
  }
  int GetScriptForFontName(const char* fontName, CAppLSM* manager) override {
    return (manager ? manager : manager_)->GetScriptOfFont(fontName);
  }
  int FC2SC(int script, const char* src, int length, char* dst, int dstSize, CAppLSM* manager,
            const char* fontName) override {
    (manager ? manager : manager_)->FC2SC(script, src, length, dst, dstSize, fontName);
    return 1;
  }
  int GetLanguageByName(const char* name, CAppLSM* manager) override {
    return (manager ? manager : manager_)->GetLanguageID(name);
  }
  void SetHyperlink(const char*, int, int) override {}
  int GetSelectionStart() override { return std::min(sel_[0], sel_[1]); }
  int GetSelectionEnd() override { return std::max(sel_[0], sel_[1]); }
  BOOL AttributesChanged() override {
    return current_ != applied_ || (current_ != 0 && strcasecmp(currentFont_.c_str(), appliedFont_.c_str()) != 0);
  }
  void ApplyAttributes() override {
    text_->SetLanguage(current_);  // the language of what is inserted next
    applied_ = current_;
    appliedFont_ = currentFont_;
  }
  void SetFileName(const char*) override {}
  void GetFontName(char* out) override {
    if (appliedFont_.empty() && text_->ViewVersion() >= 2) {
      if (const char* font = view_->GetFont(text_->GetSelectionLanguage(sel_))) appliedFont_ = font;
    }
    if (!out) return;
    const size_t n = std::min(appliedFont_.size(), static_cast<size_t>(kSinkFontNameSize - 1));
    std::memcpy(out, appliedFont_.data(), n);
    out[n] = 0;
  }
  int GetAppliedScript() override { return manager_->GetLanguageScript(applied_); }
  int SetACIIText(const char* text, int len, int) override {
    const int count = text_->ImportAtCaret(view_, FORMAT_ACII, text, len);
    inserted_ += count;
    return count;
  }

 private:
  HalvText* text_;
  CHalvView* view_;
  int* sel_;
  CAppLSM* manager_;
  int current_ = 0, applied_ = 0;
  std::string currentFont_, appliedFont_;
  int inserted_ = 0;
};

}  // namespace

int HalvText::ImportFromMemory(CHalvView* view, unsigned code, const char* data, int len, int& inserted) {
  inserted = 0;
  importFailed_ = false;
  UseView(view);
  if (!data || len <= 0 || !view_ || !FiltersReady(code)) return 0;
  IImportBase* object = stub_->CreateMemImport(nullptr, code, data, static_cast<unsigned long>(len));
  if (!object) return 0;
  int* sel = Selection();
  BeginVisible(kOpTyped, std::min(sel[0], sel[1]));
  // A selection is not deleted: the text goes in at its caret end.
  TextImportSink sink(this, view_);
  int lang = GetSelectionLanguage(sel);
  if (lang == 0) lang = view_->GetLanguage();
  unsigned long count = 0;
  int result = 0;
  bool failed = false;
  try {
    if (object->InitImport(manager_, lang, 0, &sink)) object->Go();
    object->UnInitImport(&count);
    result = static_cast<int>(count);
  } catch (...) {
    failed = true;
    // What went in before the failure stays; the count is not reported.
    try {
      object->UnInitImport(&count);
    } catch (...) {
    }
    result = 0;
  }
  stub_->DestroyImportFilter(object);
  inserted = sink.Inserted();
  importFailed_ = failed;
  return result;
}

int HalvText::ImportAtCaret(CHalvView* view, unsigned code, const char* data, int len) {
  int inserted = 0;
  return ImportFromMemory(view, code, data, CapInsert(len), inserted);
}

int HalvText::ImportAndEnd(CHalvView* view, unsigned code, const char* data, int len, bool caretAfter) {
  UseView(view);
  if (!initialised_ || !view_ || !data) return 0;
  len = CapInsert(len);
  if (len == 0) return 0;
  int inserted = 0;
  const int count = ImportFromMemory(view, code, data, len, inserted);
  int* sel = Selection();
  if (!caretAfter) sel[1] = sel[0];  // back to the start of what went in
  // The repaint covers what really went in, even when the filter failed.
  EndEdit(caretAfter ? kOpInsertText : kOpTyped, sel, 2, inserted);
  return count;
}

int HalvText::InsertText(CHalvView* view, const char* acii) {
  return acii ? ImportAndEnd(view, FORMAT_ACII, acii, static_cast<int>(std::strlen(acii)), true) : 0;
}
// A page the filter could not read answers -1, so that the host can say so:
// what was read before the failure stays in the document.
int HalvText::InsertHTML(CHalvView* view, const char* html) {
  if (!html) return 0;
  const int count = ImportAndEnd(view, FORMAT_HTML, html, static_cast<int>(std::strlen(html)), false);
  return importFailed_ ? -1 : count;
}
int HalvText::InsertRTF(CHalvView* view, const char* rtf) {
  return rtf ? ImportAndEnd(view, FORMAT_RTF, rtf, static_cast<int>(std::strlen(rtf)), false) : 0;
}

int HalvText::InsertACIIText(CHalvView* view, const char* data, int len, int* inserted) {
  const int count = ImportAndEnd(view, FORMAT_ACII, data, len, false);
  if (inserted) *inserted = count;
  return count;
}

void HalvText::InsertPCISCII(CHalvView* view, const char* text, int len, int* inserted) {
  if (!initialised_ || !text || !*text) return;
  const size_t n = std::strlen(text);
  std::vector<char> converted(n + 1, 0);
  manager_->PCISCII2ISCII(text, converted.data());
  if (converted[0])
    InsertACIIText(view, converted.data(), std::clamp(len, 0, static_cast<int>(std::strlen(converted.data()))),
                   inserted);
}

void HalvText::InsertSevenBitISCII(CHalvView* view, const char* text, int len, int* inserted) {
  if (!initialised_ || !text || !*text || len <= 0) return;
  // Only the first len bytes are converted (a copy: the caller's text stays as it is).
  const std::string part(text, strnlen(text, static_cast<size_t>(len)));
  // A word's ISCII may be longer than its 7-bit spelling: the manager's
  // room is four bytes a byte.
  std::vector<char> converted(4 * part.size() + 1, 0);
  manager_->SEVENBITISCII2ISCII(part.c_str(), converted.data());
  if (converted[0]) InsertACIIText(view, converted.data(), static_cast<int>(std::strlen(converted.data())), inserted);
}
