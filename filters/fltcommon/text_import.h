// CTextImport: the common base of every import object. It owns the data store,
// reads it (decoding byte-order marks and Unicode or UTF-8 text into ISCII on
// the way), keeps the text not yet handed over, and passes text, paragraphs,
// attributes, languages and fonts to the import sink.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "data_store.h"
#include "filters/filter_objects.h"
#include "filters/unicode_acii.h"

class CTextImport : public IImportBase {
 public:
  // Source encodings (m_eEncoding).
  enum eEncoding : int { EN_UNICODELE = 0, EN_UNICODEBE = 1, EN_UTF8 = 2, EN_OTHER = 3 };
  // Flush encodings: text with ACII escapes (from Unicode or UTF-8 sources) goes
  // to the sink's SetACIIText; anything else is inserted as it stands.
  enum : int { FE_UNICODE = 0, FE_UTF8 = 1, FE_DEFAULT = 2 };

  explicit CTextImport(std::unique_ptr<DATASTORE> store);
  ~CTextImport() override;

  int ChangeAttribute(int code, int value) override;
  void InsertText(const char* text, int length) override;
  BOOL InitImport(CAppLSM* manager, int defaultLanguage, BOOL resetAttributes, ITextImportSink* sink) override;
  BOOL UnInitImport(unsigned long* charsInserted) override;
  void SetLog(ILogMessage* log) override { log_ = log; }

  // The pending text is handed over once it holds this much at a blank, so that
  // a long source is imported in bounded memory.
  static constexpr size_t kFlushAt = 64 * 1024;
  // Without a blank it is handed over at this size whatever follows.
  static constexpr size_t kForceFlushAt = 1024 * 1024;

 protected:
  DATASTORE& Store() { return *store_; }
  ITextImportSink* Sink() const { return sink_; }
  CAppLSM* Manager() const { return manager_; }
  ILogMessage* Log() const { return log_; }
  int DefaultLanguage() const { return defaultLanguage_; }
  BOOL ResetOption() const { return reset_; }
  // Go on an object that was never initialised, or whose sink is gone.
  void RequireSink(const char* where) const;

  // The decoding byte reader: 1 and the next character in *out, 0 at the end.
  int ReadByte(char* out);
  // The decoding character reader: 1 and the next character in *out, 0 at the
  // end. A Unicode source gives code points (U+FFFD for bytes that are no
  // character); an 8-bit source gives its bytes, or, once a Latin charset is
  // declared, the windows-1252 characters they stand for.
  int ReadChar(char32_t* out);
  // The document's form of Unicode text (acii::FromUnicode, the editor's
  // own), each piece going on from where the piece before it ended.
  std::string UnicodeToACII(const std::u32string& text);
  // A piece of a page's Unicode text, into the document as the whole text
  // would go in at once: its blanks and marks wait for the text after them
  // to tell their language (until a line ends or the page does), what is
  // handed to the sink after a break begins in the language the text before
  // it ended in, and the page's fonts name no language for it.
  void InsertUnicode(const std::u32string& text);
  // The character a byte of code page 1252 stands for (0x80 to 0x9F: the
  // five bytes it leaves out stand for themselves; the rest for themselves).
  static char32_t Windows1252Character(unsigned char byte);
  // ACII text handed to the sink at once, after what is pending.
  void InsertACII(const std::string& acii);
  void FlushBuffer();
  // Text added to what is pending, handed over in part once it is long.
  void Append(const char* text, size_t length);
  void InsertNewPara();
  void ResetAttributes();
  void ChangeAttrBold();
  void ChangeAttrItalic();
  void ChangeAttrUnderline();
  void ChangeLanguage(int language);
  void ChangeScript(int script);
  int GetFilterCALanguage();
  int GetLanguage(const char* name, CAppLSM* manager);
  void SetFont(const char* name, CAppLSM* manager);
  int GetScriptForFontName(const char* name, CAppLSM* manager);
  void SetHyperlink(const char* target, int length, int endPosition);
  int SetACIIText(const char* text, int length, int ignored);
  unsigned long CharsInserted() const { return charsInserted_; }
  void ResetCharsInserted() { charsInserted_ = 0; }

  // ISCII for one UTF-16 unit through the manager (with a language escape for an
  // Indian letter); a unit it cannot convert becomes "?". Zero bytes are left
  // out.
  std::string ConvertUnit(unsigned short unit);
  int GetFlushEncoding() const { return flushEncoding_; }

  // Encoding state, set by the readers as they learn the source's encoding.
  void SetInputIsFontCode(BOOL on) { inputIsFC_ = on; }
  void SetFlushEncoding(int encoding) { flushEncoding_ = encoding; }
  void SetEncoding(int encoding) { encoding_ = encoding; }
  int GetEncoding() const { return encoding_; }
  BOOL InputIsFontCode() const { return inputIsFC_; }
  // The source began with a byte-order mark.
  bool MarkFound() const { return markFound_; }
  // 8-bit bytes are characters of a declared code from now on: windows-1252
  // (ISO-8859-1 pages included, as browsers read them), or, for a code
  // without a table here, ASCII and U+FFFD for every other byte.
  void SetLatinCharset(bool windows1252) {
    latin_ = true;
    unknownCode_ = !windows1252;
  }
  bool IsLatinCharset() const { return latin_; }

 private:
  int RawRead(char* out);
  // Converts units (n of them) to ISCII and queues the bytes; the first non-zero
  // byte is the result (0 when none).
  int UnicodeToISCII(const unsigned short* units, int n, char* out);
  std::string Convert(const unsigned short* units, int n);
  void FlushText(const char* text, size_t length);
  void FlushSome();
  // The language escape the first n pending bytes end in, for the rest to
  // begin with when they are handed over alone; empty when they name none or
  // are no ACII.
  std::string CarriedLanguage(size_t n) const;
  // The blanks and marks of the page's text still held, converted as
  // nothing tells them otherwise (a line or the page ends), into the pending
  // text.
  void EndPieces();
  // Unicode text about to be handed over after a break or a change of
  // language begins in the language the text before it ended in, unless it
  // names its own.
  void GoOnInLanguage(const std::string& acii);
  // A raw byte, from the bytes put back first.
  int RawNext(unsigned char* out);
  // Looks for a byte-order mark; the bytes read that are none are put back.
  void DetectMark();

  std::unique_ptr<DATASTORE> store_;
  ILogMessage* log_ = nullptr;
  CAppLSM* manager_ = nullptr;
  int defaultLanguage_ = 0;
  BOOL reset_ = 1;
  ITextImportSink* sink_ = nullptr;
  unsigned long charsInserted_ = 0;
  BOOL inputIsFC_ = 1;
  int flushEncoding_ = FE_DEFAULT;
  int encoding_ = EN_OTHER;
  bool firstTime_ = true;
  bool markFound_ = false;
  std::string pending_;
  // How much of the pending text is known to hold no blank.
  size_t searched_ = 0;
  std::deque<char> returned_;
  std::deque<unsigned char> rawBack_;
  bool latin_ = false;
  bool unknownCode_ = false;
  // Where the Unicode text made so far ends. At the start the sink reads in
  // the language at the caret, as it reads the editor's own Unicode text.
  acii::UnicodeContext unicodeContext_;
  // The language escape the Unicode text handed over last ended in.
  std::string carried_;
};
