// The editor control's properties and methods.
#include "halv_il_edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"
#include "filters/acii_format.h"
#include "filters/unicode_acii.h"
#include "platform/codepage.h"
#include "platform/global_memory.h"
#include "platform/utf8.h"
#include "resources.h"

namespace {

// The string is built from the converted length, not from the first zero byte, so whatever length
// to_narrow left in s is what callers get.
std::string Narrow(BSTR value) {
  CSmartString s;
  to_narrow(value, s);
  return std::string(s, static_cast<size_t>(s.GetLength()));
}

// Every character of the value as a byte of code page 1252 ("?" for one that
// is none), a zero among them too: a text is read through a zero byte (a
// damaged saved control's), never cut at it and saved back short.
void SetWhole(BSTR value, CSmartString& out) {
  // SysStringLen gives the stored length, so a zero unit inside the value does not end it. A null
  // or empty value gives 0 and skips the conversion, which would fail on a zero length.
  const int units = value ? static_cast<int>(SysStringLen(value)) : 0;
  // The first call has no buffer and only measures; the second fills a buffer of exactly that
  // size. A failed measurement gives 0 and leaves out empty.
  const int n = units ? WideCharToMultiByte(1252, 0, value, units, nullptr, 0, nullptr, nullptr) : 0;
  char* bytes = out.GetBuffer(n > 0 ? n : 0);
  if (n > 0) WideCharToMultiByte(1252, 0, value, units, bytes, n, nullptr, nullptr);
  // The length is given explicitly because the bytes may hold zeros and the conversion, being told
  // its input length, writes no terminator.
  out.ReleaseBuffer(n > 0 ? n : 0);
}

// Getters call this before any step that can fail, so an early return leaves null rather than the
// caller's uninitialised pointer. The old pointer is overwritten, not freed.
void NoValue(BSTR* out) {
  if (out) *out = nullptr;
}

// The charset a page declares in a meta tag ("charset=..." alone or inside
// "content"), in lower case; empty when it declares none.
std::string DeclaredCharset(const std::u16string& page) {
  // The copy has one byte for each UTF-16 unit. Units from 0x80 up become spaces, so tolower sees
  // only ASCII and no cut-off half of a unit can pass for a letter of a tag.
  std::string lower(page.size(), ' ');
  for (size_t i = 0; i < page.size(); ++i)
    lower[i] = page[i] < 0x80 ? static_cast<char>(std::tolower(page[i])) : ' ';
  for (size_t meta = lower.find("<meta"); meta != std::string::npos; meta = lower.find("<meta", meta + 5)) {
    // A tag without ">" makes find return npos, and min then lets the tag run to the end of the
    // page.
    const size_t end = std::min(lower.find('>', meta), lower.size());
    size_t at = lower.find("charset", meta);
    // This covers both a page with no further "charset" (npos) and one whose next "charset" lies
    // past this tag's end.
    if (at >= end) continue;
    // Steps over the 7 letters of "charset". For content="text/html; charset=UTF-8" the loop below
    // then skips "=", the name runs up to the closing quote, and "utf-8" is returned.
    at += 7;
    while (at < end && std::strchr(" \t\r\n=\"'", lower[at])) ++at;
    size_t stop = at;
    while (stop < end && (std::isalnum(static_cast<unsigned char>(lower[stop])) || std::strchr("-_:.", lower[stop])))
      ++stop;
    // A "charset" with no name after it is passed over, and the search goes on with the next meta
    // tag.
    if (stop > at) return lower.substr(at, stop - at);
  }
  return {};
}

bool IsUtf8(const std::string& bytes) { return platform::utf8::Valid(bytes); }

// UTF-16 as UTF-8 behind a byte-order mark; a lone surrogate is U+FFFD, a zero
// unit is left out (it would end the page).
std::string MarkedUtf8(const std::u16string& text) {
  std::u16string page = text;
  page.erase(std::remove(page.begin(), page.end(), u'\0'), page.end());
  return "\xEF\xBB\xBF" + platform::utf8::FromUtf16(page);
}

// The BSTR's characters as bytes of code page 1252, when every one is one.
bool Narrowed(const std::u16string& text, std::string* bytes) {
  // One byte a unit is enough room because code page 1252 is a single-byte code.
  bytes->assign(text.size(), '\0');
  // The system sets this flag when it has to put its default character in place of one the code
  // page lacks.
  BOOL lost = FALSE;
  const int n = text.empty() ? 0
                             : WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), bytes->data(),
                                                   static_cast<int>(bytes->size()), nullptr, &lost);
  // A failed conversion returns 0 and so counts as not narrowed. Empty text counts as narrowed,
  // with no bytes.
  return n == static_cast<int>(text.size()) && !lost;
}

// UTF-8 that spells a character beyond Latin-1 (its lead byte is C4 or above).
bool SpellsBeyondLatin1(const std::string& utf8) {
  // The input must already be valid UTF-8. Lead bytes C2 and C3 cover U+0080 to U+00FF, and
  // continuation bytes end at BF, so every byte can be tested without finding the leads first. E0
  // A4 85 (U+0905) gives true; C3 A9 (U+00E9) gives false.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0xC4) return true;
  return false;
}

// A BSTR holds characters: a byte-order mark in front of them is none of them.
std::u16string WithoutMark(BSTR value) {
  // Built with the BSTR's own length, so zero units stay in; a null value gives empty text.
  std::u16string text(value ? value : u"", value ? SysStringLen(value) : 0);
  if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
  return text;
}

// The page a host puts, as the HTML filter is to read it. A BSTR is the page's
// characters: it goes as UTF-8 behind a byte-order mark, which the filter
// reads as Unicode whatever the page declares. Three kinds of page are bytes a
// host read through code page 1252 without decoding them, and go as those
// bytes, which the filter decodes as the page says: a file's UTF-8 byte-order
// mark read so ("\u00EF\u00BB\u00BF"); a page declaring a charset other than
// UTF-8 whose characters are all bytes of code page 1252 (the suite's own
// pages in the display font's code declare x-user-defined); a page declaring
// UTF-8 whose characters are bytes that spell UTF-8 of a character beyond
// Latin-1 (so Hindi read through code page 1252 comes back Hindi, while text
// such as "\u00C3\u00A9", which would spell only a Latin-1 letter, is taken as
// the characters it is).
std::string PageForFilter(BSTR value) {
  const std::u16string page = WithoutMark(value);
  std::string bytes;
  // This test comes before the declared charset because the mark settles the encoding whatever the
  // page says. If one character is not in code page 1252, the page falls through to the tests
  // below.
  if (page.rfind(u"\u00EF\u00BB\u00BF", 0) == 0 && Narrowed(page, &bytes)) return bytes;
  const std::string charset = DeclaredCharset(page);
  if (!charset.empty() && Narrowed(page, &bytes)) {
    const bool utf8 = charset == "utf-8" || charset == "utf8";
    // For a page declaring utf-8, the characters U+00E0 U+00A4 U+2026 narrow to E0 A4 85, which is
    // valid and beyond Latin-1, so the bytes are returned. A lone U+00E9 narrows to E9, which is
    // not valid UTF-8, and plain ASCII spells nothing beyond Latin-1; both go on to MarkedUtf8 as
    // characters.
    if (!utf8 || (IsUtf8(bytes) && SpellsBeyondLatin1(bytes))) {
      // put_HTML hands the result on as a zero-terminated string, so a zero byte left here would
      // cut the page short.
      bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
      return bytes;
    }
  }
  return MarkedUtf8(page);
}

// The characters of UTF-8 text (the editor's own pages: well-formed; were
// one not, each ill-formed part would be U+FFFD).
std::u16string DecodedUtf8(const std::string& bytes) { return platform::utf8::ToUtf16(bytes); }

}  // namespace

// The body is defined in this source file, so only members defined here can use it.
template <typename F>
HRESULT CHalvILEditBase::Guard(F&& body) {
  try {
    // The interface answers with result codes, so nothing may be thrown out of a member. Whatever
    // the body throws, a failed allocation for one, ends as a reported error and S_FALSE.
    return body();
  } catch (...) {
    ReportError(kLowResources);
    return S_FALSE;
  }
}

HRESULT CHalvILEditBase::Out(const std::string& text, BSTR* out) {
  // A null out is the caller's mistake and is answered without an error report; only a string that
  // could not be made is reported.
  if (!out) return S_FALSE;
  to_wide(text.c_str(), out);
  if (*out) return S_OK;
  ReportError(kLowResources);
  return S_FALSE;
}

HRESULT CHalvILEditBase::OutWide(const std::u16string& text, BSTR* out) {
  if (!out) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // SysAllocStringLen returns an empty but non-null string for a length of 0, so empty text is a
  // value with S_OK and null means that allocation failed.
  if (*out) return S_OK;
  ReportError(kLowResources);
  return S_FALSE;
}

bool CHalvILEditBase::Export(Format format, BOOL selectionOnly, std::string* text) {
  // Stays null when the text object makes no block. The function then returns false and leaves
  // *text as it was, which is why callers start with an empty string.
  void* block = nullptr;
  // There is no default case: a Format added without a case here would always answer false.
  switch (format) {
    case Format::Acii: text_->GetACII(sel_, &block, selectionOnly); break;
    case Format::Html: text_->GetHTML(sel_, &block, selectionOnly); break;
    case Format::Rtf: text_->GetRTF(sel_, &block, selectionOnly); break;
    case Format::PcIscii: text_->GetPCISCII(sel_, &block, selectionOnly); break;
    case Format::SevenBit: text_->GetSevenBitISCII(sel_, &block, selectionOnly); break;
    case Format::PlainIscii: text_->GetPlainISCII(sel_, &block, selectionOnly); break;
    case Format::PlainPcIscii: text_->GetPlainPCISCII(sel_, &block, selectionOnly); break;
    case Format::PlainSevenBit: text_->GetPlainSevenBitISCII(sel_, &block, selectionOnly); break;
  }
  if (!block) return false;
  *text = TakeTextBlock(block);
  return true;
}

// ---- Text in and out -------------------------------------------------------------

HRESULT CHalvILEditBase::get_Text(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    // Before the start there is no text object to export from, so the cached bytes are answered,
    // copied by length to keep any zeros.
    if (!initialised_) return Out(std::string(props_.text, props_.text.GetLength()), out);
    std::string text;
    if (!Export(Format::Acii, 0, &text)) return S_FALSE;
    return Out(text, out);
  });
}

// With HTMLText set the value is a page, read as an HTML put reads it (its
// characters, not their code page 1252 bytes).
HRESULT CHalvILEditBase::put_Text(BSTR value) {
  return Guard([&] {
    // Null leaves the present text alone, while a non-null empty string replaces it with nothing.
    if (!value) return S_OK;
    SetWhole(value, props_.text);
    // Both forms are refreshed on each put so that they describe the same text. Even an empty
    // value leaves the three bytes of the byte-order mark in htmlPage.
    props_.htmlPage = PageForFilter(value);
    if (initialised_) SetInitialText(0);
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_GetSelectedText(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    // Nothing can be selected before the start, so the whole cached text is answered.
    if (!initialised_) return Out(std::string(props_.text, props_.text.GetLength()), out);
    std::string text;
    if (!Export(Format::Acii, 1, &text)) return S_FALSE;
    return Out(text, out);
  });
}

HRESULT CHalvILEditBase::get_Unicode(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    if (!initialised_) return OutWide(props_.hasUnicode ? props_.unicode : std::u16string(), out);
    std::string text;
    // The result is not needed: if there is no block, text stays empty and the getter answers an
    // empty string with S_OK, where get_Text answers S_FALSE.
    Export(Format::Acii, 0, &text);
    return OutWide(AciiToUnicode(text), out);
  });
}

HRESULT CHalvILEditBase::put_Unicode(BSTR value) {
  return Guard([&] {
    if (!value) return S_OK;
    const std::u16string unicode = WithoutMark(value);
    // A page kept by an earlier put_Text no longer matches the text, so it is dropped on both
    // paths.
    props_.htmlPage.clear();
    if (!initialised_) {
      // Before the start the characters are kept as they came, and hasUnicode marks that there are
      // some; get_Unicode reads them back without a round trip through ACII.
      props_.unicode = unicode;
      props_.hasUnicode = true;
      return S_OK;
    }
    props_.text = UnicodeToAcii(unicode.data(), unicode.size()).c_str();
    SetText(props_.text, props_.text.GetLength(), props_.htmlText);
    return S_OK;
  });
}

// A page in the display font's code is its bytes, each the character of code
// page 1252 that a host reads it as; a UTF-8 page (the editor writes one when
// the font's code cannot hold its text) is its characters.
HRESULT CHalvILEditBase::get_HTML(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (!initialised_ || !Export(Format::Html, 0, &text)) return S_FALSE;
    // The test is for these exact bytes at the very front, so it depends on the HTML export
    // writing the tag in just this form. If the two differed, a UTF-8 page would go out as single
    // code page 1252 characters.
    if (text.rfind("<meta charset=\"utf-8\">", 0) == 0) return OutWide(DecodedUtf8(text), out);
    return Out(text, out);
  });
}

// A put answers S_OK only when something went in.
HRESULT CHalvILEditBase::put_HTML(BSTR value) {
  return Guard([&] {
    // Tested without the mark, because PageForFilter puts a mark in front even of an empty page
    // and its result would not look empty.
    if (!initialised_ || WithoutMark(value).empty()) return S_FALSE;
    const std::string html = PageForFilter(value);
    return text_->InsertHTML(this, html.c_str()) > 0 ? S_OK : S_FALSE;
  });
}

HRESULT CHalvILEditBase::get_RTF(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (!initialised_ || !Export(Format::Rtf, 0, &text)) return S_FALSE;
    return Out(text, out);
  });
}

HRESULT CHalvILEditBase::put_RTF(BSTR value) {
  return Guard([&] {
    const std::string rtf = Narrow(value);
    if (!initialised_ || rtf.empty()) return S_FALSE;
    return text_->InsertRTF(this, rtf.c_str()) > 0 ? S_OK : S_FALSE;
  });
}

HRESULT CHalvILEditBase::get_PCISCII(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    // Before the start, or with no block, text stays empty and is answered as an empty string,
    // unlike get_HTML and get_RTF, which answer S_FALSE.
    if (initialised_) Export(Format::PcIscii, 0, &text);
    return Out(text, out);
  });
}

HRESULT CHalvILEditBase::put_PCISCII(BSTR value) {
  return Guard([&] {
    const std::string text = Narrow(value);
    if (initialised_ && !text.empty()) {
      // The call needs somewhere to store its count, but the put answers S_OK whatever the count
      // is.
      int inserted = 0;
      text_->InsertPCISCII(this, text.c_str(), static_cast<int>(text.size()), &inserted);
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_SevenBitISCII(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (initialised_) Export(Format::SevenBit, 0, &text);
    return Out(text, out);
  });
}

HRESULT CHalvILEditBase::put_SevenBitISCII(BSTR value) {
  return Guard([&] {
    const std::string text = Narrow(value);
    if (initialised_ && !text.empty()) {
      int inserted = 0;
      text_->InsertSevenBitISCII(this, text.c_str(), static_cast<int>(text.size()), &inserted);
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_PlainISCII(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (initialised_) Export(Format::PlainIscii, 0, &text);
    Out(text, out);
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_PlainPCISCII(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (initialised_) Export(Format::PlainPcIscii, 0, &text);
    Out(text, out);
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_PlainSevenBitIscii(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    std::string text;
    if (initialised_) Export(Format::PlainSevenBit, 0, &text);
    Out(text, out);
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_PhoneticText(BSTR* out) {
  // Phonetic text only goes in: put_PhoneticText hands it to the text object and keeps no copy to
  // read back.
  NoValue(out);
  return S_OK;
}

HRESULT CHalvILEditBase::put_PhoneticText(BSTR value) {
  return Guard([&] {
    // Each character as it shows, as everywhere else.
    std::u16string shown = acii::AsShown(value, value ? SysStringLen(value) : 0);
    std::string roman = Narrow(shown.data());
    acii::ControlsAsMarks(roman);  // as on every way text comes in
    if (initialised_ && !roman.empty()) text_->InsertPhoneticText(this, roman.c_str());
    return S_OK;
  });
}

HRESULT CHalvILEditBase::put_InsertText(BSTR value) {
  return Guard([&] {
    const std::string acii = Narrow(value);
    if (initialised_ && !acii.empty()) {
      text_->InsertText(this, acii.c_str());
      // Called after the insertion, and not at all when the value was empty or the editor has not
      // started.
      OnCharEvent();
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::ClearText() {
  return Guard([&] {
    Clear();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_ASCII2VARNIP(BSTR, BSTR* out) {
  NoValue(out);
  return S_OK;
}

// ---- The current word ----------------------------------------------------------------

HRESULT CHalvILEditBase::CurrentWord(int kind, BSTR* out) {
  // kind picks the source: 0 is the word, 1 the syllable, and any other number the typewriter
  // text, for which get_CurrWordPhonetic passes 2.
  return Guard([&] {
    NoValue(out);
    if (!initialised_) return S_OK;
    // Language 0 is English. With English before the caret the answer is an empty string, not the
    // null that is given before the start.
    if (text_->GetLanguageBeforeCaret(sel_) == 0) return Out("", out);
    char* block = nullptr;
    if (kind == 0)
      text_->GetCurrentWord(this, &block);
    else if (kind == 1)
      text_->GetCurrentSyllable(this, &block);
    else
      text_->GetTypewriterText(0, &block);
    return Out(TakeTextBlock(block), out);
  });
}

HRESULT CHalvILEditBase::get_CurrWord(BSTR* out) { return CurrentWord(0, out); }
HRESULT CHalvILEditBase::put_CurrWord(BSTR) { return S_OK; }
HRESULT CHalvILEditBase::get_CurrSyllable(BSTR* out) { return CurrentWord(1, out); }
HRESULT CHalvILEditBase::get_CurrWordPhonetic(BSTR* out) { return CurrentWord(2, out); }

// ---- Language and keyboard -------------------------------------------------------------

HRESULT CHalvILEditBase::get_ILanguage(long* out) {
  if (!out) return S_FALSE;
  *out = props_.language;
  return S_OK;
}

HRESULT CHalvILEditBase::put_ILanguage(long value) {
  return Guard([&] {
    // Before the start the number is stored without a range check, since no language manager is
    // there yet to load it.
    if (!initialised_) {
      props_.language = value;
      return S_OK;
    }
    // After the start 0, 14 or a negative number is ignored with S_OK, and the present language
    // stays.
    if (value < 1 || value > 13) return S_OK;
    return SetLanguage(value);
  });
}

HRESULT CHalvILEditBase::SetLanguage(long id) {
  const int language = static_cast<int>(id);
  manager_->Init(language);
  // Tested before the language state, the text or props_ are touched, so a language that will not
  // load leaves those three as they were.
  if (!manager_->IsLanguageLoaded(language)) {
    ReportError(kLowResources);
    return S_FALSE;
  }
  state_->Init();
  text_->UpdateLanguageRuns(language);
  // The keyboard is kept by name and its number looked up for the new language, as GetKeyboardID
  // takes both. With no name stored, the state's own choice stands.
  if (!props_.ilKeyboard.IsEmpty())
    state_->SetLanguageKeyboard(language, manager_->GetKeyboardID(language, props_.ilKeyboard));
  // Taken from the id passed in, not from ILScript(), which would still answer for the old
  // language because props_.language changes only at the end.
  const int script = manager_->GetLanguageScript(language);
  {
    // The inner block ends the DC's life before the text is laid out. PrepareDC comes before Init
    // because the font records are measured in world units through the DC's mapping.
    CNonMFCClientDC dc(&window_handle_);
    PrepareDC(&dc);
    screenFonts_.Init(dc, state_.get(), script, 0);
  }
  // A font name that does not belong to the new script is replaced by that script's default; if
  // there is no default, the old name stays.
  if (!manager_->IsFontOfScript(script, props_.ilFont))
    if (const char* font = manager_->GetDefaultFont(script)) props_.ilFont = font;
  // Has to follow the font set's Init, since the layout takes its measurements from those records.
  text_->Reformat(this);
  props_.language = language;
  return S_OK;
}

HRESULT CHalvILEditBase::get_Language(long* out) {
  if (!out) return S_FALSE;
  if (initialised_) *out = text_->GetSelectionLanguage(sel_);
  return S_OK;
}

HRESULT CHalvILEditBase::put_Language(long value) {
  return Guard([&] {
    if (initialised_) text_->ChangeLanguage(static_cast<int>(value));
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_DefLanguage(long* out) {
  if (!out) return S_FALSE;
  *out = props_.defLanguage;
  return S_OK;
}

HRESULT CHalvILEditBase::put_DefLanguage(long value) {
  props_.defLanguage = value;
  return S_OK;
}

// 1 needs both a started editor and a loaded language. The started test comes first, so manager_
// is not used before the start.
HRESULT CHalvILEditBase::get_IsOK(long* out) {
  if (!out) return S_FALSE;
  *out = initialised_ && manager_->IsLanguageLoaded(props_.language) ? 1 : 0;
  return S_OK;
}

HRESULT CHalvILEditBase::put_IsOK(long) { return S_OK; }

HRESULT CHalvILEditBase::get_HasIL(long* out) {
  if (!out) return S_FALSE;
  *out = initialised_ ? text_->HasILText() : 0;
  return S_OK;
}

HRESULT CHalvILEditBase::put_HasIL(long) { return S_OK; }

HRESULT CHalvILEditBase::get_ILKeyboard(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    return Out(static_cast<const char*>(props_.ilKeyboard), out);
  });
}

HRESULT CHalvILEditBase::put_ILKeyboard(BSTR value) {
  return Guard([&] {
    if (!value || !*value) return S_OK;
    const std::string name = Narrow(value);
    if (name.empty()) return S_FALSE;
    // Stored in either case, so the name is also there for a later SetLanguage, which looks it up
    // again for the new language.
    props_.ilKeyboard = name.c_str();
    if (initialised_) {
      state_->SetLanguageKeyboard(props_.language, manager_->GetKeyboardID(props_.language, props_.ilKeyboard));
      text_->KeyboardChanged();
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_Keyboards(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    if (!initialised_) return S_OK;
    std::string names;
    // The lambda captures nothing, so it can serve as a plain callback, and the string it fills
    // comes in through context. The separator goes in only when there is text already: A and B
    // give "A::B", with none at either end.
    auto add = [](const char* name, int, void* context) {
      std::string& all = *static_cast<std::string*>(context);
      if (!all.empty()) all += "::";
      all += name ? name : "";
      return 1;
    };
    manager_->EnumKeyboards(props_.language, add, &names);
    return Out(names, out);
  });
}

// ---- Fonts -------------------------------------------------------------------------------

int CHalvILEditBase::ILScript() { return manager_->GetLanguageScript(props_.language); }

// Callers put the new name or size into state_ first, because Init reads both from there. The
// script is that of props_.language, so that must be current too.
void CHalvILEditBase::RefreshFonts() {
  {
    CNonMFCClientDC dc(&window_handle_);
    PrepareDC(&dc);
    screenFonts_.Init(dc, state_.get(), ILScript(), 0);
  }
  text_->Reformat2(this);
}

HRESULT CHalvILEditBase::FontName(int script, const CSmartString& cached, BSTR* out) {
  return Guard([&] {
    NoValue(out);
    // The cached name counts only before the start; afterwards the language state is asked and
    // cached is ignored.
    if (!initialised_) return Out(static_cast<const char*>(cached), out);
    const char* name = state_->GetScriptFont(script);
    if (!name || !*name) {
      ReportError(kLowResources);
      return S_FALSE;
    }
    return Out(name, out);
  });
}

HRESULT CHalvILEditBase::get_ILFont(BSTR* out) {
  // ILScript() needs manager_, so it is not called before the start. The 0 passed instead has no
  // effect, as FontName then returns the cached name.
  return FontName(initialised_ ? ILScript() : 0, props_.ilFont, out);
}

HRESULT CHalvILEditBase::get_EngFont(BSTR* out) { return FontName(0, props_.engFont, out); }

HRESULT CHalvILEditBase::PutFont(BSTR value, bool english) {
  return Guard([&] {
    // An empty name changes neither font, but the answers differ: S_OK for the English font,
    // S_FALSE for the Indian one.
    if (!value || !*value) return english ? S_OK : S_FALSE;
    const std::string name = Narrow(value);
    if (name.empty()) return S_FALSE;
    (english ? props_.engFont : props_.ilFont) = name.c_str();
    if (initialised_) {
      // Script 0 is the English font's slot in the language state. The state must hold the new
      // name before RefreshFonts rebuilds from it.
      state_->SetScriptFont(english ? 0 : ILScript(), name.c_str());
      RefreshFonts();
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::put_ILFont(BSTR value) { return PutFont(value, false); }
HRESULT CHalvILEditBase::put_EngFont(BSTR value) { return PutFont(value, true); }

HRESULT CHalvILEditBase::get_ILFontSize(long* out) {
  if (!out) return S_FALSE;
  *out = initialised_ ? static_cast<long>(state_->GetScriptFontSize(ILScript())) : props_.ilFontSize;
  return S_OK;
}

HRESULT CHalvILEditBase::put_ILFontSize(long value) {
  return Guard([&] {
    props_.ilFontSize = value;
    if (initialised_) {
      state_->SetScriptFontSize(ILScript(), static_cast<float>(value));
      RefreshFonts();
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_EngFontSize(long* out) {
  if (!out) return S_FALSE;
  *out = initialised_ ? static_cast<long>(state_->GetScriptFontSize(0)) : props_.engFontSize;
  return S_OK;
}

HRESULT CHalvILEditBase::put_EngFontSize(long value) {
  return Guard([&] {
    props_.engFontSize = value;
    if (initialised_) {
      state_->SetScriptFontSize(0, static_cast<float>(value));
      RefreshFonts();
    }
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_ILFontFilename(BSTR* out) {
  NoValue(out);
  return S_OK;
}

HRESULT CHalvILEditBase::put_ILFontFilename(BSTR) { return S_OK; }

// ---- Appearance and behaviour ----------------------------------------------------------

HRESULT CHalvILEditBase::get_Static(long* out) {
  if (!out) return S_FALSE;
  *out = props_.isStatic;
  return S_OK;
}

HRESULT CHalvILEditBase::put_Static(long value) {
  return Guard([&] {
    props_.isStatic = value;
    if (initialised_) UpdateAll();
    return S_OK;
  });
}

// Defines getters that read the stored property and nothing else, so they answer the same way
// before and after the start. The cast turns the stored field into the type of the automation
// interface.
#define SORVENT_STORED(Name, Type, field)           \
  HRESULT CHalvILEditBase::get_##Name(Type* out) {  \
    if (!out) return S_FALSE;                       \
    *out = static_cast<Type>(props_.field);         \
    return S_OK;                                    \
  }
SORVENT_STORED(SingleLine, long, singleLine)
SORVENT_STORED(Border, long, border)
SORVENT_STORED(Appearance, short, appearance)
SORVENT_STORED(ScrollBars, short, scrollBars)
SORVENT_STORED(Numeric, long, numeric)
SORVENT_STORED(MaxLength, long, maxLength)
SORVENT_STORED(Enabled, long, enabled)
SORVENT_STORED(HTMLText, long, htmlText)
SORVENT_STORED(BGColor, OLE_COLOR, bgColor)
SORVENT_STORED(TextColor, OLE_COLOR, textColor)
#undef SORVENT_STORED

HRESULT CHalvILEditBase::put_SingleLine(long value) {
  // Only stored: an editor already running is not redrawn or laid out again here, unlike in
  // put_Appearance and the colour puts.
  props_.singleLine = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_Border(long value) {
  props_.border = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_Appearance(short value) {
  return Guard([&] {
    props_.appearance = value;
    if (initialised_) UpdateAll();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::put_ScrollBars(short value) {
  props_.scrollBars = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_Numeric(long value) {
  props_.numeric = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_MaxLength(long value) {
  props_.maxLength = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_Enabled(long value) {
  props_.enabled = value;
  // Before the start, or without a window, the value is only kept. Any nonzero value enables the
  // window.
  if (initialised_ && window_handle_) EnableWindow(window_handle_, value != 0);
  return S_OK;
}

HRESULT CHalvILEditBase::put_HTMLText(long value) {
  // Text already in the editor is not read again. The flag takes effect when text next goes in, as
  // in put_Unicode, which passes it to SetText.
  props_.htmlText = value;
  return S_OK;
}

HRESULT CHalvILEditBase::put_BGColor(OLE_COLOR value) {
  return Guard([&] {
    props_.bgColor = value;
    if (initialised_) UpdateAll();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::put_TextColor(OLE_COLOR value) {
  return Guard([&] {
    props_.textColor = value;
    if (initialised_) UpdateAll();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_HRef(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    if (!initialised_) return S_FALSE;
    return Out(static_cast<const char*>(props_.href), out);
  });
}

// The link cursor is the system's hand pointer.
HRESULT CHalvILEditBase::put_HRef(BSTR value) {
  return Guard([&] {
    const std::string href = Narrow(value);
    // An empty value leaves the present link in place, so a link cannot be removed this way.
    if (href.empty()) return S_OK;
    props_.href = href.c_str();
    // Loaded once, at the first link. A cursor loaded from the system with a null instance is
    // shared and must not be destroyed.
    if (!linkCursor_) linkCursor_ = LoadCursorA(nullptr, IDC_HAND);
    return S_OK;
  });
}

HRESULT CHalvILEditBase::PutString(BSTR value, CSmartString& target) {
  return Guard([&] {
    // Null or empty leaves target unchanged with S_OK, so a stored string can be replaced but not
    // cleared through here.
    if (!value || !*value) return S_OK;
    const std::string text = Narrow(value);
    if (text.empty()) return S_FALSE;
    target = text.c_str();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::get_PersistFilename(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    return Out(static_cast<const char*>(props_.persistFilename), out);
  });
}

HRESULT CHalvILEditBase::put_PersistFilename(BSTR value) {
  // The check runs on the narrowed name, the form that PutString stores, so a separator brought in
  // by the conversion is caught as well. An empty name skips the check and changes nothing.
  if (value && *value && !IsPlainFileName(Narrow(value).c_str())) return S_FALSE;
  return PutString(value, props_.persistFilename);
}

HRESULT CHalvILEditBase::get_LeftPrintHeader(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    return Out(static_cast<const char*>(props_.leftPrintHeader), out);
  });
}

HRESULT CHalvILEditBase::put_LeftPrintHeader(BSTR value) { return PutString(value, props_.leftPrintHeader); }

HRESULT CHalvILEditBase::get_RightPrintHeader(BSTR* out) {
  return Guard([&] {
    NoValue(out);
    return Out(static_cast<const char*>(props_.rightPrintHeader), out);
  });
}

HRESULT CHalvILEditBase::put_RightPrintHeader(BSTR value) { return PutString(value, props_.rightPrintHeader); }

// SwitchKey and ToggleLanguage hold nothing: the puts ignore their value, and the getters answer
// S_OK without writing to the caller's variable.
HRESULT CHalvILEditBase::get_SwitchKey(short*) { return S_OK; }
HRESULT CHalvILEditBase::put_SwitchKey(short) { return S_OK; }
HRESULT CHalvILEditBase::get_ToggleLanguage(long*) { return S_OK; }
HRESULT CHalvILEditBase::put_ToggleLanguage(long) { return S_OK; }

// ---- Methods ---------------------------------------------------------------------------

HRESULT CHalvILEditBase::Print() {
  return Guard([&] {
    PrintAll();
    return S_OK;
  });
}

HRESULT CHalvILEditBase::SetSize(long cx, long cy) {
  if (!window_handle_) return S_OK;
  RECT r{0, 0, 0, 0};
  GetWindowRect(window_handle_, &r);
  POINT topLeft{r.left, r.top};
  // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its parent's
  // client area. With the control at 300,200 on the screen and the parent's client area starting
  // at 280,150, the corner becomes 20,50. Without this step the control would jump on each resize.
  if (HWND parent = GetParent(window_handle_)) ScreenToClient(parent, &topLeft);
  MoveWindow(window_handle_, topLeft.x, topLeft.y, static_cast<int>(cx), static_cast<int>(cy), TRUE);
  return S_OK;
}

HRESULT CHalvILEditBase::TestErrorEvent() {
  // Nothing has failed here: a sample error is reported so that a host can try out its error
  // handling.
  ReportError(kCannotLoadResources);
  return S_OK;
}
