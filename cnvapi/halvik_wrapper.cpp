#include "halvik_wrapper.h"

#include <cstring>

#include "common/reg_ini.h"
#include "frame.h"
#include "platform/module.h"

namespace qex {

namespace {
const int kWrapperSelf = 0;  // an address inside this library, to find its folder
}  // namespace

CHalvikWrapper::~CHalvikWrapper() { Release(); }

float* CHalvikWrapper::GetSelectedFontAscent(float* out) {
  *out = kMetric;
  return out;
}

CWPPoint* CHalvikWrapper::GetCaretPos(CWPPoint* out) {
  *out = CWPPoint(0, 0);
  return out;
}

CWPSize* CHalvikWrapper::GetCaretSize(CWPSize* out) {
  *out = CWPSize(kMetric, kMetric);
  return out;
}

CWPRect* CHalvikWrapper::GetClientRect(CWPRect* out) {
  *out = CWPRect(0, 0, kClientSize, kClientSize);
  return out;
}

void CHalvikWrapper::GetFormatRect(const CWPPoint* origin, CWPRect* out) {
  *out = CWPRect(origin->x, origin->y, kClientSize, kClientSize);
}

BOOL CHalvikWrapper::Init(int language, const char* text, const char* indianFont, const char* englishFont,
                          int indianSize, int englishSize) {
  // Every request starts afresh: a text object of its own, in the request's
  // language, fonts and sizes. A text object kept from the request before
  // would carry its language and its runs into this one, and the document
  // would depend on what was asked earlier.
  language_ = language;
  indianFont_ = indianFont && *indianFont ? indianFont : "HINtarv0";
  englishFont_ = englishFont && *englishFont ? englishFont : "Arial";
  indianSize_ = indianSize > 0 ? indianSize : kIndianSize;
  englishSize_ = englishSize > 0 ? englishSize : kEnglishSize;
  FreeText();
  CAppLSM* manager = Manager();
  if (!manager) return FALSE;
  if (!halvik_) {
    const CSmartString path = GetComponentPath("SORVENTENGINE", "halvik.dll", platform::ModuleFromAddress(&kWrapperSelf));
    halvik_ = path.IsEmpty() ? nullptr : LoadLibraryA(path);
    if (!halvik_) {
      Log("QEXCnvAPI::CHalvikWrapper::Init : FAILED to load halvik.dll");
      return FALSE;
    }
  }
  auto make = platform::GetProc<GetHalvTextProc>(halvik_, "GetHalvText");
  text_ = make ? make() : nullptr;
  if (!text_) {
    Log("QEXCnvAPI::CHalvikWrapper::Init : FAILED to get a text object");
    Release();
    return FALSE;
  }
  sel_[0] = sel_[1] = 0;
  if (!text_->Init(language_, "phonetic", this, manager, sel_)) {
    Log("QEXCnvAPI::CHalvikWrapper::Init : Init of halvtext FAILED ");
    Release();
    return FALSE;
  }
  text_->SetViewVersion(2);
  SetText(text);
  return TRUE;
}

void CHalvikWrapper::SetText(const char* text) {
  text_->SelectAll(this);
  text_->OnDelete(this, 1);
  text_->InsertACIIText(this, text, static_cast<int>(std::strlen(text)), nullptr);
}

void CHalvikWrapper::FreeText() {
  if (halvik_ && text_) {
    if (auto release = platform::GetProc<FreeHalvTextProc>(halvik_, "FreeHalvText")) release(text_);
  }
  text_ = nullptr;
}

void CHalvikWrapper::Release() {
  FreeText();
  if (halvik_) FreeLibrary(halvik_);
  halvik_ = nullptr;
}

// Made when the library loads and destroyed when it unloads.
CHalvikWrapper& HtmlWrapper() {
  static CHalvikWrapper wrapper;
  return wrapper;
}

CHalvikWrapper& RtfWrapper() {
  static CHalvikWrapper wrapper;
  return wrapper;
}

void ReleaseWrappers() {
  HtmlWrapper().Release();
  RtfWrapper().Release();
}

}  // namespace qex
