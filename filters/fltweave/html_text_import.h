// CHTMLTextImport: the HTML tokenizer. It pulls the source one character at a
// time through the import framework's decoding reader, runs the character state
// machine, and hands each finished text piece to InsertTextPiece and each tag to
// InsertTags.
#pragma once

#include <string>
#include <vector>

#include "html_tags.h"
#include "text_import.h"

struct HtmlTagRecord {
  std::string name;
  int id = P_UNKNOWN;
  std::vector<std::string> names;   // attribute names
  std::vector<std::string> values;  // parallel to names; empty for an attribute without a value
  bool end = false;
};

struct HtmlParserState {
  int state = 0;
  HtmlTagRecord tag;
  std::string text;  // the current text piece, or the entity name being read
  std::string word;  // the tag name, attribute name or value being read
  char previous[2] = {0, 0};
  char quote = 0;
  bool inComment = false;
  bool inScript = false;
  bool skipBlanks = false;
  bool numeric = false;  // after "&#"
  bool hex = false;      // after "&#x"
  unsigned long number = 0;
  int digits = 0;
  std::string literal;  // a reference as written so far, from its "&"
  // Clears the tag and the text; quote, script and comment stay as they are.
  void Reset() {
    tag = HtmlTagRecord();
    text.clear();
  }
};

// The memory source of an HTML import: a clipboard "HTML Format" block, whose
// header gives where the HTML lies, or plain HTML up to its first zero byte.
class CHTMLMemDataStore : public CMemDataStore {
 public:
  using CMemDataStore::CMemDataStore;
  BOOL InitMemStore() override;
  bool IsClipboardBlock() const { return clipboard_; }

 private:
  bool clipboard_ = false;
};

// The clipboard block's header: "Version:", then "StartHTML:" and "EndHTML:"
// with numbers other than 0, all before the first "<". start and end receive
// the two offsets.
bool IsCFBuffer(const char* text, size_t length, unsigned long* start, unsigned long* end);

class CHTMLTextImport : public CTextImport {
 public:
  enum : int { kParseOk = 0, kParseSyntax = 1001, kParseMemory = 1002 };
  // A text piece longer than this is handed on in parts, at a character below
  // 0x80, so that a page without tags is read in bounded memory.
  static constexpr size_t kPieceLimit = 64 * 1024;

  explicit CHTMLTextImport(std::unique_ptr<DATASTORE> store);

 protected:
  virtual int ParseHTML();
  virtual int InsertTags(HtmlParserState& state) = 0;
  // decoded: the bytes come from a character reference, not from the source.
  virtual void InsertTextPiece(const std::string& text, bool decoded);
  // The tokenizer-level run: 0, or the parse's error code.
  int RunParser();

  bool insideHead_ = false;
  // Set for a clipboard block, whose text is UTF-8.
  bool utf8Text_ = false;

 private:
  int ParserPut();
  int Dispatch(HtmlParserState& s, char c, bool& consume);
  int EndTagName(HtmlParserState& s);
  void Entity(HtmlParserState& s, char c, bool& consume);
  void CloseNumber(HtmlParserState& s);
  void KeepLiteral(HtmlParserState& s, const std::string& literal);
  void Insert(HtmlParserState& s, bool isTag, bool decoded = false);
  std::string UTF82ASCII(const std::string& text);
};
