#include "text_import.h"

#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "filter_log.h"

CTextImport::CTextImport(std::unique_ptr<DATASTORE> store) : store_(std::move(store)) { pending_.reserve(1024); }

CTextImport::~CTextImport() = default;

void CTextImport::RequireSink(const char* where) const {
  if (!sink_) throw CFilterException(where);
}

BOOL CTextImport::InitImport(CAppLSM* manager, int defaultLanguage, BOOL resetAttributes, ITextImportSink* sink) {
  manager_ = manager;
  defaultLanguage_ = defaultLanguage;
  reset_ = resetAttributes;
  sink_ = sink;
  if (!sink_) return 0;
  if (store_->GetType() == DATASTORE::kFileStore)
    sink_->SetFileName(static_cast<CFileDataStore&>(*store_).GetFileName().c_str());
  FLT_LOG(log_, "CTextImport::InitImport before DATASTORE::InitDataStore");
  BOOL ok = store_->InitDataStore();
  if (ok && reset_) ResetAttributes();
  return ok;
}

BOOL CTextImport::UnInitImport(unsigned long* charsInserted) {
  FLT_LOG(log_, "CTextImport::UnInitImport started ulCharsPasted - %lu", charsInserted_);
  store_->UnInitDataStore();
  if (sink_) {
    FlushBuffer();
    if (sink_->AttributesChanged()) sink_->ApplyAttributes();
  }
  if (charsInserted) *charsInserted = charsInserted_;
  pending_.clear();
  return 1;
}

int CTextImport::ChangeAttribute(int code, int value) { return sink_ ? sink_->ChangeAttribute(code, value) : 0; }

void CTextImport::InsertText(const char* text, int length) {
  if (!sink_ || !text || length <= 0) return;
  if (sink_->AttributesChanged()) {
    FlushBuffer();
    sink_->ApplyAttributes();
  }
  pending_.append(text, strnlen(text, static_cast<size_t>(length)));
  if (pending_.size() >= kFlushAt) FlushSome();
}

// Hands over the pending text up to its last blank, so that no syllable and no
// escape is cut in two; without a blank only a very long text is cut.
void CTextImport::FlushSome() {
  size_t cut = pending_.find_last_of(" \t\r\n");
  if (cut != std::string::npos && cut > 0) {
    FlushText(pending_.data(), cut + 1);
    pending_.erase(0, cut + 1);
    return;
  }
  if (pending_.size() < kForceFlushAt) return;
  size_t n = pending_.size();
  if (static_cast<unsigned char>(pending_[n - 1]) == 0xEF) --n;
  FlushText(pending_.data(), n);
  pending_.erase(0, n);
}

void CTextImport::FlushBuffer() {
  if (pending_.empty() || !sink_) return;
  FlushText(pending_.data(), pending_.size());
  pending_.clear();
}

void CTextImport::FlushText(const char* text, size_t length) {
  int n = static_cast<int>(length);
  if (inputIsFC_) {
    FLT_LOG(log_, "CTextImport::FlushBuffer input is FC");
    char font[ITextImportSink::kSinkFontNameSize] = {};
    sink_->GetFontName(font);
    font[sizeof font - 1] = 0;
    std::vector<char> out(length * 6 + 1, 0);
    sink_->FC2SC(sink_->GetAppliedScript(), text, n, out.data(), static_cast<int>(out.size()), manager_, font);
    out.back() = 0;
    charsInserted_ += static_cast<unsigned long>(sink_->InsertChars(out.data(), static_cast<int>(std::strlen(out.data()))));
  } else if (flushEncoding_ == FE_UNICODE || flushEncoding_ == FE_UTF8) {
    FLT_LOG(log_, "CTextImport::FlushBuffer input is Unicode");
    charsInserted_ += static_cast<unsigned long>(sink_->SetACIIText(text, n, 0));
  } else {
    FLT_LOG(log_, "CTextImport::FlushBuffer input is default");
    charsInserted_ += static_cast<unsigned long>(sink_->InsertChars(text, n));
  }
}

void CTextImport::InsertNewPara() {
  FLT_LOG(log_, "CTextImport::InsertNewPara started");
  FlushBuffer();
  if (sink_) charsInserted_ += static_cast<unsigned long>(sink_->InsertNewPara());
}

void CTextImport::ResetAttributes() {
  FLT_LOG(log_, "CTextImport::ResetAttributes started");
  if (sink_) sink_->ResetAttributes();
}

void CTextImport::ChangeAttrBold() {
  FLT_LOG(log_, "CTextImport::ChangeAttrBold started");
  if (sink_) sink_->ChangeAttrBold();
}

void CTextImport::ChangeAttrItalic() {
  FLT_LOG(log_, "CTextImport::ChangeAttrItalic started");
  if (sink_) sink_->ChangeAttrItalic();
}

void CTextImport::ChangeAttrUnderline() {
  FLT_LOG(log_, "CTextImport::ChangeAttrUnderline started");
  if (sink_) sink_->ChangeAttrUnderline();
}

void CTextImport::ChangeLanguage(int language) {
  FLT_LOG(log_, "CTextImport::ChangeLanguage started %d", language);
  if (sink_) sink_->ChangeLanguage(language);
}

void CTextImport::ChangeScript(int script) {
  FLT_LOG(log_, "CTextImport::ChangeScript started %d", script);
  if (sink_) sink_->ChangeScript(script);
}

int CTextImport::GetFilterCALanguage() { return sink_ ? sink_->GetLanguage() : 0; }

int CTextImport::GetLanguage(const char* name, CAppLSM* manager) {
  FLT_LOG(log_, "CTextImport::GetLanguage started");
  return sink_ ? sink_->GetLanguageByName(name, manager) : -1;
}

void CTextImport::SetFont(const char* name, CAppLSM* manager) {
  FLT_LOG(log_, "CTextImport::SetFont started");
  if (sink_) sink_->SetFont(name, manager);
}

int CTextImport::GetScriptForFontName(const char* name, CAppLSM* manager) {
  FLT_LOG(log_, "CTextImport::GetScriptForFontName started");
  return sink_ ? sink_->GetScriptForFontName(name, manager) : -1;
}

void CTextImport::SetHyperlink(const char* target, int length, int endPosition) {
  FLT_LOG(log_, "CTextImport::SetHyperlink started");
  FlushBuffer();
  if (sink_) sink_->SetHyperlink(target, length, endPosition);
}

int CTextImport::SetACIIText(const char* text, int length, int ignored) {
  FLT_LOG(log_, "CTextImport::SetACIIText started");
  return sink_ ? sink_->SetACIIText(text, length, ignored) : 0;
}

// ---- the decoding byte reader ---------------------------------------------------

int CTextImport::RawRead(char* out) { return store_->ReadByte(out) > 0 ? 1 : 0; }

std::string CTextImport::ConvertUnit(unsigned short unit) {
  return Convert(&unit, 1);
}

std::string CTextImport::Convert(const unsigned short* units, int n) {
  char iscii[32] = {};
  int written = 0;
  int ok = manager_ ? manager_->UC2SC(units, 0, n - 1, iscii, static_cast<int>(sizeof iscii), &written, 0, 3, 1) : 0;
  if (!ok || written <= 0 || written >= static_cast<int>(sizeof iscii)) {
    // Not convertible: each unit stands for its low byte.
    written = 0;
    for (int i = 0; i < n; ++i) iscii[written++] = static_cast<char>(units[i] & 0xFF);
  }
  // A zero byte would end the text piece it lands in and lose what follows, so
  // it is left out.
  std::string out;
  for (int i = 0; i < written; ++i)
    if (iscii[i] != 0) out += iscii[i];
  return out;
}

int CTextImport::UnicodeToISCII(const unsigned short* units, int n, char* out) {
  for (char c : Convert(units, n)) returned_.push_back(c);
  if (returned_.empty()) return 0;
  *out = returned_.front();
  returned_.pop_front();
  return 1;
}

int CTextImport::ReadByte(char* out) {
  if (firstTime_) {
    firstTime_ = false;
    char b[3] = {};
    if (!RawRead(&b[0])) return 0;
    auto u0 = static_cast<unsigned char>(b[0]);
    if (u0 == 0xFF || u0 == 0xFE) {
      if (RawRead(&b[1])) {
        auto u1 = static_cast<unsigned char>(b[1]);
        if (u0 == 0xFF && u1 == 0xFE) {
          FLT_LOG(log_, "CTextImport::ReadByte is Unicode");
          encoding_ = EN_UNICODELE;
        } else if (u0 == 0xFE && u1 == 0xFF) {
          FLT_LOG(log_, "CTextImport::ReadByte is Unicode big endian");
          encoding_ = EN_UNICODEBE;
        } else {
          returned_.push_back(b[0]);
          returned_.push_back(b[1]);
        }
      } else {
        returned_.push_back(b[0]);  // a lone byte at the end is still text
      }
    } else if (u0 == 0xEF) {
      returned_.push_back(b[0]);
      if (RawRead(&b[1])) {
        returned_.push_back(b[1]);
        if (static_cast<unsigned char>(b[1]) == 0xBB && RawRead(&b[2])) {
          returned_.push_back(b[2]);
          if (static_cast<unsigned char>(b[2]) == 0xBF) {
            FLT_LOG(log_, "CTextImport::ReadByte is UTF8");
            returned_.clear();
            encoding_ = EN_UTF8;
          }
        }
      }
    } else {
      FLT_LOG(log_, "CTextImport::ReadByte is not Unicode");
      encoding_ = EN_OTHER;
      *out = b[0];
      return 1;
    }
    if (encoding_ != EN_OTHER) {
      // Unicode text becomes ISCII with language escapes: it is no font code,
      // and it reaches the sink through SetACIIText, which reads the escapes.
      inputIsFC_ = 0;
      flushEncoding_ = encoding_ == EN_UTF8 ? FE_UTF8 : FE_UNICODE;
    }
  }

  if (!returned_.empty()) {
    *out = returned_.front();
    returned_.pop_front();
    return 1;
  }

  for (;;) {
    switch (encoding_) {
      case EN_UTF8: {
        char lead;
        if (!RawRead(&lead)) return 0;
        auto u = static_cast<unsigned char>(lead);
        if (u < 0x80) {  // ASCII, CR and LF stand for themselves
          *out = lead;
          return 1;
        }
        // Sequence lengths from the lead byte; a stray continuation byte is one
        // byte on its own.
        int length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        char seq[4] = {lead};
        for (int i = 1; i < length; ++i)
          if (!RawRead(&seq[i])) return 0;
        unsigned short units[3] = {};
        int count = 0, consumed = 0;
        if (manager_) manager_->UTF82UC(seq, 0, length - 1, units, 3, &count, &consumed);
        if (count <= 0) {
          units[0] = u;
          count = 1;
        }
        if (UnicodeToISCII(units, count, out)) return 1;
        break;  // nothing came of it: read on
      }
      case EN_UNICODELE:
      case EN_UNICODEBE: {
        char a, b;
        if (!RawRead(&a) || !RawRead(&b)) return 0;
        auto lo = static_cast<unsigned char>(encoding_ == EN_UNICODELE ? a : b);
        auto hi = static_cast<unsigned char>(encoding_ == EN_UNICODELE ? b : a);
        auto unit = static_cast<unsigned short>(hi * 256 + lo);
        if (unit == 0x000A || unit == 0x000D) {
          *out = static_cast<char>(lo);
          return 1;
        }
        if (UnicodeToISCII(&unit, 1, out)) return 1;
        break;
      }
      default:
        return RawRead(out);
    }
  }
}
