// Texts a browser draws alike (Chromium, in a page's white space and in
// preformatted white space: the same width, on one line): each text beside
// the text it shows as. The filters' browser test measures every pair in
// Chromium; the editor's tests hold every way text comes in to read each text
// as the one beside it. Where blanks stand together or at an edge, a page
// writes the shown text's blanks as no-break spaces, which it would fold.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ShownAlike {
  std::u16string text, shown;
};

inline const std::vector<ShownAlike>& ShownAlikeTexts() {
  static const std::vector<ShownAlike> texts = {
      // The line and paragraph separators: a blank each, folded with no
      // blank beside them, kept at a line's edges.
      {u"\u0915\u2028\u0937", u"\u0915 \u0937"},
      {u"\u0915\u2029\u0937", u"\u0915 \u0937"},
      {u"abc\u2028def\u2029g", u"abc def g"},
      {u"\u0915 \u2028 \u0937", u"\u0915   \u0937"},
      {u"\u2028\u0915\u2029\u2029", u" \u0915  "},
      {u"\u0915\u2028x", u"\u0915 x"},
      // The next line control: nothing; after a halant the halant shows.
      {u"\u0915\u0085\u0937 a\u0085b", u"\u0915\u0937 ab"},
      {u"\u0915\u094D\u0085\u0937", u"\u0915\u094D\u200C\u0937"},
      // A soft hyphen (or another character that shows nothing) after a
      // blank or a mark: nothing.
      {u"\u0915 \u00AD! \u0916", u"\u0915 ! \u0916"},
      {u"\u0915 \u00AD\u0916", u"\u0915 \u0916"},
      {u"\u0915, \u00AD\u00AD- \u0916", u"\u0915, - \u0916"},
      {u"\u0915 \u00ADlotus", u"\u0915 lotus"},
      {u"\u0915 \u200B\u2060! \u0916", u"\u0915 ! \u0916"},
      // A joiner after a digit or a danda: nothing.
      {u"\u0967\u0968\u200D\u0969", u"\u0967\u0968\u0969"},
      {u"\u0915\u0964\u200D \u0967\u200D", u"\u0915\u0964 \u0967"},
  };
  return texts;
}

}  // namespace testsupport
