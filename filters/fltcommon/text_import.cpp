#include "text_import.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "filter_log.h"
#include "filters/acii_format.h"
#include "platform/cp1252.h"
#include "platform/utf8.h"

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
  Append(text, strnlen(text, static_cast<size_t>(length)));
}

void CTextImport::Append(const char* text, size_t length) {
  pending_.append(text, length);
  if (pending_.size() >= kFlushAt) FlushSome();
}

// Hands over the pending text up to its last blank, so that no syllable and no
// escape is cut in two; without a blank only a very long text is cut. Only the
// text added since the last look is searched: a long stretch without blanks is
// not searched again for every piece added to it.
void CTextImport::FlushSome() {
  size_t cut = std::string::npos;
  for (size_t i = pending_.size(); i > searched_ && cut == std::string::npos; --i) {
    char c = pending_[i - 1];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') cut = i - 1;
  }
  searched_ = pending_.size();
  size_t n = pending_.size();
  if (cut != std::string::npos && cut > 0) n = cut + 1;
  else if (n < kForceFlushAt) return;
  else if (static_cast<unsigned char>(pending_[n - 1]) == acii::kEscape) --n;
  FlushText(pending_.data(), n);
  const std::string carried = CarriedLanguage(n);
  pending_.replace(0, n, carried);
  searched_ = pending_.size();
}

// Each piece of ACII is read from the reader's own language: the rest goes on
// in the language the piece handed over ended in.
std::string CTextImport::CarriedLanguage(size_t n) const {
  if (inputIsFC_ || (flushEncoding_ != FE_UNICODE && flushEncoding_ != FE_UTF8)) return {};
  for (size_t i = n; i >= 2; --i) {
    const auto attribute = static_cast<unsigned char>(pending_[i - 1]);
    if (static_cast<unsigned char>(pending_[i - 2]) == acii::kEscape && acii::IsLanguageAttribute(attribute))
      return pending_.substr(i - 2, 2);
  }
  return {};
}

void CTextImport::FlushBuffer() {
  EndPieces();
  searched_ = 0;
  if (pending_.empty() || !sink_) return;
  FlushText(pending_.data(), pending_.size());
  if (const std::string last = CarriedLanguage(pending_.size()); !last.empty()) carried_ = last;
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
  unicodeContext_.EndLine();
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
  // A control character is one the document cannot hold, as on every way in.
  if (n == 1 && units[0] < 0x80 && acii::IsControlNotHeld(units[0])) return "?";
  char iscii[32] = {};
  int written = 0;
  int ok = manager_ ? manager_->UC2SC(units, 0, n - 1, iscii, static_cast<int>(sizeof iscii), &written, 0, 3, 1) : 0;
  // The converter stands SUB for a character ISCII cannot hold; here that
  // character is not convertible either. One that shows nothing converts to
  // nothing.
  const bool substituted = n == 1 && written == 1 && iscii[0] == '\x1A' && units[0] != 0x1A;
  if (!ok || substituted || written < 0 || written >= static_cast<int>(sizeof iscii)) {
    // Not convertible: ASCII stands for itself, anything else for "?" (its low
    // byte would be another letter, or markup).
    written = 0;
    for (int i = 0; i < n; ++i) iscii[written++] = units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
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
        if (u < 0x80) {  // ASCII, CR and LF stand for themselves; another control for "?"
          *out = acii::IsControlNotHeld(u) ? '?' : lead;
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

// ---- the decoding character reader ------------------------------------------------

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

int CTextImport::RawNext(unsigned char* out) {
  if (!rawBack_.empty()) {
    *out = rawBack_.front();
    rawBack_.pop_front();
    return 1;
  }
  char c;
  if (!RawRead(&c)) return 0;
  *out = static_cast<unsigned char>(c);
  return 1;
}

void CTextImport::DetectMark() {
  firstTime_ = false;
  unsigned char b[3] = {};
  int n = 0;
  auto found = [this](int encoding) {
    markFound_ = true;
    encoding_ = encoding;
    inputIsFC_ = 0;
    flushEncoding_ = encoding == EN_UTF8 ? FE_UTF8 : FE_UNICODE;
  };
  if (RawNext(&b[0])) ++n;
  if (n == 1 && (b[0] == 0xFF || b[0] == 0xFE) && RawNext(&b[1])) {
    ++n;
    if (b[0] == 0xFF && b[1] == 0xFE) return found(EN_UNICODELE);
    if (b[0] == 0xFE && b[1] == 0xFF) return found(EN_UNICODEBE);
  } else if (n == 1 && b[0] == 0xEF && RawNext(&b[1])) {
    ++n;
    if (b[1] == 0xBB && RawNext(&b[2])) {
      ++n;
      if (b[2] == 0xBF) return found(EN_UTF8);
    }
  }
  // No mark: the source keeps the encoding it was given.
  for (int i = 0; i < n; ++i) rawBack_.push_back(b[i]);
}

int CTextImport::ReadChar(char32_t* out) {
  if (firstTime_) DetectMark();
  unsigned char b;
  if (encoding_ == EN_UTF8) {
    if (!RawNext(&b)) return 0;
    if (b < 0x80) {
      *out = b;
      return 1;
    }
    // The product's one decoder reads the sequence; bytes it did not take
    // (the one that broke a sequence starts the next character) go back.
    unsigned char seq[4] = {b};
    int have = 1;
    const int extra = platform::utf8::ContinuationsOf(b);
    while (have <= extra && RawNext(&seq[have])) ++have;
    const platform::utf8::Step st = platform::utf8::Decode(seq, seq + have);
    for (int k = have - 1; k >= st.length; --k) rawBack_.push_front(seq[k]);
    *out = st.cp;
    return 1;
  }
  if (encoding_ == EN_UNICODELE || encoding_ == EN_UNICODEBE) {
    const bool le = encoding_ == EN_UNICODELE;
    unsigned char x, y;
    if (!RawNext(&x)) return 0;
    if (!RawNext(&y)) {
      *out = kReplacement;  // half a unit at the end
      return 1;
    }
    char32_t unit = le ? (x | (y << 8)) : ((x << 8) | y);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      unsigned char p, q;
      if (RawNext(&p)) {
        if (!RawNext(&q)) {
          *out = kReplacement;
          return 1;
        }
        char32_t low = le ? (p | (q << 8)) : ((p << 8) | q);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          *out = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          return 1;
        }
        rawBack_.push_front(q);
        rawBack_.push_front(p);
      }
      unit = kReplacement;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    *out = unit;
    return 1;
  }
  if (!RawNext(&b)) return 0;
  if (latin_ && unknownCode_ && b >= 0x80) *out = kReplacement;
  else *out = latin_ ? static_cast<char32_t>(platform::cp1252::ToUnit(b)) : b;
  return 1;
}

char32_t CTextImport::Windows1252Character(unsigned char byte) {
  return platform::cp1252::ToUnit(byte);
}

namespace {

std::u16string Units(const std::u32string& text) {
  std::u16string units;
  units.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0xFFFF && c <= 0x10FFFF) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c);
    }
  }
  return units;
}

}  // namespace

// The one conversion every way into the editor shares, carried on from the
// piece before.
std::string CTextImport::UnicodeToACII(const std::u32string& text) {
  const std::u16string units = Units(text);
  return acii::FromUnicode(manager_, defaultLanguage_, units.data(), units.size(), unicodeContext_);
}

// The languages of a page's Unicode text are its own reading's (the escapes
// FromUnicode writes, as for the editor's own Unicode text): a font or
// language the page names changes none of them, and is not applied here.
void CTextImport::InsertUnicode(const std::u32string& text) {
  if (!sink_) return;
  const std::u16string units = Units(text);
  const std::string acii =
      acii::FromUnicode(manager_, defaultLanguage_, units.data(), units.size(), unicodeContext_, true);
  if (acii.empty()) return;
  GoOnInLanguage(acii);
  Append(acii.data(), acii.size());
}

void CTextImport::EndPieces() {
  if (unicodeContext_.held.empty()) return;
  const std::string acii = acii::FromUnicode(manager_, defaultLanguage_, nullptr, 0, unicodeContext_, false);
  if (acii.empty() || !sink_) return;
  GoOnInLanguage(acii);
  pending_ += acii;
}

void CTextImport::GoOnInLanguage(const std::string& acii) {
  const bool named = acii.size() >= 2 && static_cast<unsigned char>(acii[0]) == acii::kEscape &&
                     acii::IsLanguageAttribute(static_cast<unsigned char>(acii[1]));
  if (pending_.empty() && !named) pending_ = carried_;
}

void CTextImport::InsertACII(const std::string& acii) {
  if (!sink_ || acii.empty()) return;
  FlushBuffer();
  charsInserted_ += static_cast<unsigned long>(sink_->SetACIIText(acii.data(), static_cast<int>(acii.size()), 0));
}
