// The text of one rule file and the small tag language it is written in:
// "<" opens a tag that runs to the next ">", "<!--" opens a comment that runs to
// the next "-->" (skipped wherever tags are sought), everything else is text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/smart_string.h"

namespace brenvol {

struct CRuleTag {
  size_t start = 0;  // the '<'
  size_t end = 0;    // just after the '>'
  std::string name;  // trimmed of blanks at both ends
};

class CRuleFile {
 public:
  // The text ends at its first zero byte, as in the NUL-terminated buffer it
  // was read into.
  explicit CRuleFile(const std::string& text);

  size_t GetLength() const { return text_.size(); }

  // The next tag at or after `from`, comments skipped. False at the end of the
  // text, and for a '<' that no '>' closes (the file is cut short).
  bool NextTag(size_t from, CRuleTag& tag, bool* unterminated = nullptr) const;
  // The first tag named `name` (any case) at or after `from` and starting before
  // `limit`.
  bool FindTag(const char* name, size_t from, size_t limit, CRuleTag& tag) const;
  // The raw text of the element opened by `open`: up to the first following tag
  // named "/" + its name, which must start before `limit`. `after` is the end of
  // that closing tag.
  bool ElementText(const CRuleTag& open, size_t limit, std::string& text, size_t& after) const;

  // Nesting check: HEAD first, every closing tag closes the innermost open one,
  // nothing left open at the end.
  bool IsValid() const;

  static bool SameName(const std::string& a, const char* b);

 private:
  std::string text_;
};

// Entity decoding of a key or value: "&name;" of the rule-file entity list
// stands for one byte. Decoding stops once more than limit bytes that are no
// blanks are out: an entry that long is refused whatever follows.
std::string DecodeEntities(const std::string& text, size_t limit = SIZE_MAX);

// Entity decoding, then RemoveExtraSpaces. Longer than limit when the whole
// entry would be.
CSmartString CleanEntry(const std::string& text, size_t limit = SIZE_MAX);

}  // namespace brenvol
