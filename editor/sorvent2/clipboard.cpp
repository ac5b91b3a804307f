// Copy, cut and paste in the suite's clipboard formats, and the conversions
// between ACII and Unicode through the script engine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "filters/acii_format.h"
#include "filters/unicode_acii.h"
#include "halv_ocx_view.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/cp1252.h"
#include "platform/global_memory.h"
#include "resources.h"

namespace {

const char kClipboardSource[] = "common/halvocxview-cb";

// A new movable, shareable block holding bytes and a terminator of width
// unit; null when it cannot be made.
HGLOBAL NewBlock(const void* bytes, size_t size, size_t unit) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size + unit);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

// The bytes of a clipboard block up to its first terminator, never past the
// block's size: another program's data need not be terminated.
std::string BlockBytes(HANDLE data) {
  const size_t size = GlobalSize(data);
  const char* p = static_cast<const char*>(GlobalLock(data));
  if (!p) return {};
  std::string text(p, strnlen(p, size));
  GlobalUnlock(data);
  return text;
}

std::u16string BlockUnits(HANDLE data) {
  const size_t units = GlobalSize(data) / 2;
  const char16_t* p = static_cast<const char16_t*>(GlobalLock(data));
  if (!p) return {};
  size_t n = 0;
  while (n < units && p[n]) ++n;
  std::u16string text(p, n);
  GlobalUnlock(data);
  return text;
}

}  // namespace

// ---- Conversions ------------------------------------------------------------------

std::u16string CHalvOcxView::AciiToUnicode(const std::string& acii) {
  if (!manager_ || acii.empty()) return {};
  const int capacity = 4 * static_cast<int>(acii.size()) + 4;
  std::vector<unsigned short> out(2 * static_cast<size_t>(capacity), 0);
  int written = 0;
  manager_->SC2UC(acii.data(), 0, static_cast<int>(acii.size()) - 1, out.data(), capacity, &written, 0,
                  props_.language);
  written = std::clamp(written, 0, capacity);
  size_t n = 0;
  while (n < static_cast<size_t>(written) && out[n]) ++n;
  return std::u16string(reinterpret_cast<const char16_t*>(out.data()), n);
}

// Unicode as ACII, read by a reader that starts in its own Indian language:
// the one conversion every way text comes in shares (the paste, the Unicode
// property, a stored Unicode text, and the filters' pages).
std::string CHalvOcxView::UnicodeToAcii(const char16_t* text, size_t length) {
  if (!manager_ || !text || length == 0) return {};
  acii::UnicodeContext context;
  return acii::FromUnicode(manager_, props_.language, text, length, context);
}

// Font code that reached the clipboard as Unicode: each character stands for
// the windows-1252 byte it came from; one that no byte gives is "?"; one that
// shows nothing is nothing, a line or paragraph separator a blank.
std::string CHalvOcxView::FontCodeOfUnicode(const std::u16string& text) {
  const std::u16string unicode = acii::AsShown(text.data(), text.size());
  std::string out;
  for (char16_t u : unicode) {
    if (u == 0) break;  // the text's terminator
    const int b = platform::cp1252::ToByte(u);
    out += b >= 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

std::string CHalvOcxView::SelectionAcii(BOOL selectionOnly) {
  void* block = nullptr;
  text_->GetACII(sel_, &block, selectionOnly);
  return TakeTextBlock(block);
}

// ---- Copy, cut, paste ---------------------------------------------------------------

BOOL CHalvOcxView::CanCut() { return initialised_ && sel_[0] != sel_[1] && !props_.isStatic; }
BOOL CHalvOcxView::CanCopy() { return initialised_ && sel_[0] != sel_[1]; }

BOOL CHalvOcxView::CanPaste() {
  if (!initialised_ || props_.isStatic) return 0;
  auto importable = [&](UINT f) { return IsClipboardFormatAvailable(f) && text_->CanImportClipboardFormat(f); };
  return importable(cfAcii_) || importable(cfIscii8_) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
         importable(CF_TEXT) || importable(cfHtml_) || importable(cfRtf_);
}

// The Unicode text is made from the ACII export, so it can be made whenever
// ACII can.
static BOOL Exportable(CHalvText* text, UINT format, UINT acii) {
  return text->CanExportClipboardFormat(format == CF_UNICODETEXT ? acii : format);
}

static HGLOBAL Render(CHalvOcxView& view, CHalvText* text, int* sel, UINT format, UINT acii, UINT iscii8, UINT html,
                      UINT rtf) {
  void* block = nullptr;
  if (format == CF_UNICODETEXT) {
    text->GetACII(sel, &block, 1);
    const std::u16string unicode = view.AciiToUnicode(TakeTextBlock(block));
    if (unicode.empty()) return nullptr;
    return NewBlock(unicode.data(), unicode.size() * 2, 2);
  }
  if (format == acii || format == iscii8)
    text->GetACII(sel, &block, 1);
  else if (format == CF_TEXT)
    text->GetPlainText(sel, &block, 1);
  else if (format == html)
    text->GetClipboardHTML(sel, &block, 1);
  else if (format == rtf)
    text->GetClipboardRTF(sel, &block, 1);
  const std::string bytes = TakeTextBlock(block);
  return bytes.empty() ? nullptr : NewBlock(bytes.data(), bytes.size(), 1);
}

void CHalvOcxView::Copy() {
  if (!CanCopy()) return;
  const UINT formats[] = {cfAcii_, cfIscii8_, CF_TEXT, CF_UNICODETEXT, cfHtml_, cfRtf_};
  // The clipboard is emptied once, before the first format that is placed,
  // so that no other program's formats stay beside these.
  bool emptied = false;
  for (UINT format : formats) {
    if (!Exportable(text_, format, cfAcii_)) continue;
    HGLOBAL block = Render(*this, text_, sel_, format, cfAcii_, cfIscii8_, cfHtml_, cfRtf_);
    if (!block) continue;
    if (!OpenClipboard(window_handle_)) {
      GlobalFree(block);
      continue;
    }
    if (!emptied && !EmptyClipboard()) {
      CloseClipboard();
      GlobalFree(block);
      continue;
    }
    emptied = true;
    if (!SetClipboardData(format, block)) GlobalFree(block);
    CloseClipboard();
  }
}

void CHalvOcxView::Cut() {
  if (!CanCut()) return;
  Copy();
  text_->OnDelete(this, 1);
}

UINT CHalvOcxView::GetPriorityCF() {
  ILogMessage* log = log_.get();
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF ");
  const int acii = IsClipboardFormatAvailable(cfAcii_) ? 1 : 0;
  const int iscii8 = IsClipboardFormatAvailable(cfIscii8_) ? 1 : 0;
  const int html = IsClipboardFormatAvailable(cfHtml_) ? 1 : 0;
  const int rtf = IsClipboardFormatAvailable(cfRtf_) ? 1 : 0;
  const int unicode = IsClipboardFormatAvailable(CF_UNICODETEXT) ? 1 : 0;
  const int text = IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0;
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : ACII availibilty = %d", acii);
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : TOVRA availibilty = %d", iscii8);
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : HTML availibilty = %d", html);
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : RTF availibilty = %d", rtf);
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : Unicode availibilty = %d", unicode);
  LOG_TRACE(log, kClipboardSource, __LINE__, "HalvOcxView::GetPriorityCF : Text availibilty = %d", text);
  if (acii && text_->CanImportClipboardFormat(cfAcii_)) {
    LOG_TRACE(log, kClipboardSource, 392, "HalvOcxView::GetPriorityCF : priority format is ACII");
    return cfAcii_;
  }
  if (iscii8 && text_->CanImportClipboardFormat(cfIscii8_)) {
    LOG_TRACE(log, kClipboardSource, 397, "HalvOcxView::GetPriorityCF : priority format is TOVRA");
    return cfIscii8_;
  }
  if (rtf && text_->CanImportClipboardFormat(cfRtf_)) {
    LOG_TRACE(log, kClipboardSource, 402, "HalvOcxView::GetPriorityCF : priority format is RTF");
    return cfRtf_;
  }
  if (html && text_->CanImportClipboardFormat(cfHtml_)) {
    LOG_TRACE(log, kClipboardSource, 407, "HalvOcxView::GetPriorityCF : priority format is HTML");
    return cfHtml_;
  }
  if (unicode) {
    LOG_TRACE(log, kClipboardSource, 412, "HalvOcxView::GetPriorityCF : priority format is Unicode");
    return CF_UNICODETEXT;
  }
  if (text && text_->CanImportClipboardFormat(CF_TEXT)) {
    LOG_TRACE(log, kClipboardSource, 417, "HalvOcxView::GetPriorityCF : priority format is CF_TEXT");
    return CF_TEXT;
  }
  LOG_TRACE(log, kClipboardSource, 421, "HalvOcxView::GetPriorityCF no valid Clipboard format");
  return 0;
}

void CHalvOcxView::DeleteSelectionForInsert() {
  if (sel_[0] != sel_[1]) text_->OnDelete(this, 1);
}

// The pasted text itself is not logged: it is the user's.
void CHalvOcxView::InsertClipboardData(UINT format, HANDLE data) {
  ILogMessage* log = log_.get();
  LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText started");
  DeleteSelectionForInsert();
  if (format == CF_UNICODETEXT) {
    LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText : pasting Unicode data");
    const std::u16string unicode = BlockUnits(data);
    const std::string acii = UnicodeToAcii(unicode.data(), unicode.size());
    LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText : text after unicode to Acii (%zu bytes)",
              acii.size());
    if (!acii.empty()) text_->InsertText(this, acii.c_str());
  } else {
    const std::string bytes = BlockBytes(data);
    if (format == cfRtf_) {
      LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText : pasting RTF data (%zu bytes)", bytes.size());
      text_->InsertRTF(this, bytes.c_str());
    } else if (format == cfHtml_) {
      LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText : pasting HTML data (%zu bytes)",
                bytes.size());
      if (text_->InsertHTML(this, bytes.c_str()) < 0) ReportError(kHtmlUnreadable);
    } else {
      LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText : pasting plain text data (%zu bytes)",
                bytes.size());
      if (!bytes.empty()) text_->InsertText(this, bytes.c_str());
    }
  }
  LOG_TRACE(log, kClipboardSource, __LINE__, "HALVOCXVIEW::InsertClipboardText finished");
}

void CHalvOcxView::Paste() {
  if (!CanPaste()) return;
  const UINT format = GetPriorityCF();
  if (!format || !OpenClipboard(window_handle_)) return;
  // What another program placed but could not all be read is said: nothing,
  // or text with parts that were no text.
  const char* failure = nullptr;
  if (HANDLE data = GetClipboardData(format)) {
    InsertClipboardData(format, data);
    if ((format == CF_UNICODETEXT || format == cfHtml_) && platform::ClipboardTextRepaired())
      failure = platform::kClipboardTextRepaired;
  } else {
    failure = platform::ClipboardReadFailure(GetLastError());
  }
  CloseClipboard();
  if (failure) ReportError(failure);
}

void CHalvOcxView::PasteAsIndianText() {
  if (!CanPaste()) return;
  const UINT format = GetPriorityCF();
  if (format != CF_TEXT && format != CF_UNICODETEXT) {
    Paste();
    return;
  }
  if (!OpenClipboard(window_handle_)) return;
  const char* failure = nullptr;
  if (HANDLE data = GetClipboardData(format)) {
    std::string bytes;
    if (format == CF_UNICODETEXT) {
      LOG_TRACE(log_.get(), kClipboardSource, __LINE__, "HALVOCXVIEW::DoPasteFoc : pasting Unicode data as IL font code");
      const std::u16string unicode = BlockUnits(data);
      bytes = FontCodeOfUnicode(unicode);
    } else {
      bytes = BlockBytes(data);
    }
    acii::ControlsAsMarks(bytes);
    // The bytes are glyph codes of the editor's Indian-language font.
    const int size = 4 * static_cast<int>(bytes.size()) + 1;
    std::vector<char> iscii(static_cast<size_t>(size) + 1, 0);
    if (!bytes.empty())
      manager_->FC2SC(manager_->GetLanguageScript(props_.language), bytes.data(), static_cast<int>(bytes.size()),
                      iscii.data(), size, GetFont(1));
    DeleteSelectionForInsert();
    if (iscii[0]) text_->InsertText(this, iscii.data());
    if (format == CF_UNICODETEXT && platform::ClipboardTextRepaired()) failure = platform::kClipboardTextRepaired;
  } else {
    failure = platform::ClipboardReadFailure(GetLastError());
  }
  CloseClipboard();
  if (failure) ReportError(failure);
}

// Asked for a format placed without data: the data goes onto the clipboard
// that the asking side holds open.
void CHalvOcxView::RenderFormat(UINT format) {
  if (!Exportable(text_, format, cfAcii_)) return;
  if (HGLOBAL block = Render(*this, text_, sel_, format, cfAcii_, cfIscii8_, cfHtml_, cfRtf_))
    if (!SetClipboardData(format, block)) GlobalFree(block);
}
