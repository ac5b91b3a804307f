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

// The tokenizer reads decoded characters: markup is only what is markup in
// the page's own characters, whatever a character becomes in the document.
struct HtmlParserState {
  int state = 0;
  HtmlTagRecord tag;
  std::u32string text;  // the current text piece
  std::string entity;   // the name of the reference being read
  std::string word;     // the tag name, attribute name or value being read (UTF-8)
  char32_t previous[2] = {0, 0};
  char32_t quote = 0;
  bool inComment = false;
  // Inside a script or style element, whose text is no document text; rawEnd
  // is the end tag that closes it.
  bool inScript = false;
  std::string rawEnd;
  bool skipBlanks = false;
  bool lineBreak = false;  // a line break was read: white space, unless nothing follows
  bool numeric = false;    // after "&#"
  bool hex = false;        // after "&#x"
  unsigned long number = 0;
  int digits = 0;
  std::u32string literal;  // a reference as written so far, from its "&"
  // The longest whole name read so far in the reference, its length and its
  // characters (namedLength 0: none yet).
  size_t namedLength = 0;
  std::u32string named;
  // Clears the tag and the text; quote, script and comment stay as they are.
  void Reset() {
    tag = HtmlTagRecord();
    text.clear();
    entity.clear();
    namedLength = 0;
    named.clear();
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
  // A text piece longer than this is handed on in parts, so that a page without
  // tags is read in bounded memory.
  static constexpr size_t kPieceLimit = 64 * 1024;

  explicit CHTMLTextImport(std::unique_ptr<DATASTORE> store);

 protected:
  virtual int ParseHTML();
  virtual int InsertTags(HtmlParserState& state) = 0;
  virtual void InsertTextPiece(const std::u32string& text);
  // The tokenizer-level run: 0, or the parse's error code.
  int RunParser();
  // A paragraph began: a line break before it is no blank.
  void ParagraphBegan() { wordBefore_ = false; }

  bool insideHead_ = false;

 private:
  int ParserPut();
  int Dispatch(HtmlParserState& s, char32_t c, bool& consume);
  int EndTagName(HtmlParserState& s);
  void Entity(HtmlParserState& s, char32_t c, bool& consume);
  void CloseNumber(HtmlParserState& s);
  void CloseName(HtmlParserState& s);
  void KeepLiteral(HtmlParserState& s, const std::u32string& literal);
  void Insert(HtmlParserState& s, bool isTag);
  // A line break read before c stands for one blank between words.
  void PayLineBreak(HtmlParserState& s, char32_t c);
  void AppendWord(std::string& word, char32_t c);

  // The paragraph's text so far ends in a word (not a blank).
  bool wordBefore_ = false;
};
