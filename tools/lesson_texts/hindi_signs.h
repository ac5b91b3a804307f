// Where a Hindi writer puts a sign, as a short list of forms: the tool
// writes the Hindi texts' signs only in them, and their check refuses a sign
// anywhere else. Over the reader rules (reader_rules.h), which take any word
// before "!" or ":" and any words round "&", in brackets or in a path:
//   "!"  after a call or an exclamation: नमस्ते! वाह!
//   "?"  after a question word (in a sentence, one with a question word): कहाँ?
//   ":"  after a label, before what it introduces, on its line: समय: 10:30,
//        फल: आम
//   ";"  between the groups of a list, before the next label: फल: आम; रंग: लाल
//   "( )" round a plain word after the word it glosses (पुस्तक (किताब)), or
//        round a number
//   ","  in a word list, between like things of one kind: मामा, मामी, नाना
//        (the rule of English lists too: reader_rules.h LikeThings); no word
//        of a list stands after one that reads as a phrase with it with a
//        slip of gender (अच्छी चाचा)
//   "[ ]" round a play's direction ([हँसकर]) or a number
//   "{ }" round a set of numbers ({2,4,6}), never round a word
//   "&"  between the goods of a shop's board or the halves of a heading
//        (फल & सब्ज़ी, प्रश्न & उत्तर). In running Hindi a writer joins two
//        words with और or एवं, or writes a compound with a hyphen; "&" is met
//        on boards and headings only, so a text writes it only there.
//   "@"  after goods, before their rate: आलू @ 40
//   "\"  in a path of a folder and what it holds: \पाठ\गणित
//   "-"  in a compound of the vocabulary: माता-पिता
//   quotes round a title, after what it names: कहानी "पतंग", कविता 'बादल'
//   "*"  in a word list after a fruit, which the text's last line, its note,
//        tells of: आम* ... "* मौसम के फल" (or "* ये मीठे हैं"); in sentences
//        after the word a note tells more of, the note a sentence on a line
//        after it: "पिकनिक* पर जाएँगे।" ... "* मौसम ठीक रहा तो।"
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reader_rules.h"

namespace lessontexts {

namespace hindisigns {

// The forms' words (UTF-8).
const std::vector<const char*>& Calls();
const std::vector<const char*>& Asks();
const std::vector<const char*>& Labels();  // every label ":" may follow
// The groups of a list: a label, then things it names.
const std::vector<std::vector<const char*>>& Groups();
// Kinds of like things a word list may give as a list with commas: the
// groups' things and the family.
const std::vector<std::vector<const char*>>& Kinds();
// The feminine words of the kinds (the colours aside, each other word of a
// kind is masculine): a word list never puts a word whose ending says the
// other gender right before one ("अच्छी चाचा" reads as a phrase with a slip
// of gender).
const std::vector<const char*>& Feminine();
const std::vector<std::pair<const char*, const char*>>& Glosses();  // a word, then its plain word
const std::vector<const char*>& Directions();
const std::vector<std::pair<const char*, const char*>>& Boards();  // joined by "&"
const std::vector<std::pair<const char*, const char*>>& Paths();
const std::vector<const char*>& Goods();
const std::vector<const char*>& Starred();  // the words "*" may follow
const std::vector<const char*>& Notes();  // what a note may say after its "*"
const std::vector<const char*>& Titled();  // what a title follows
const std::vector<const char*>& Titles();

}  // namespace hindisigns

class HindiSigns {
 public:
  // toIscii: a UTF-8 word in ISCII; compounds: the vocabulary's compounds
  // (UTF-8, "माता-पिता").
  // words: the vocabulary (ISCII), by which a word that inflects for gender
  // (अच्छा, अच्छी, अच्छे; करता, करती) is told from a noun (पानी).
  HindiSigns(const std::function<std::string(const std::string&)>& toIscii, const std::vector<std::string>& compounds,
             const std::set<std::string>& words = {});

  // The faults of a Hindi text's lines (in the script code, without their
  // line ends): each sign after, round or between Hindi words where no form
  // above puts it. sentences: the text is sentences.
  std::vector<ReaderFault> Faults(const std::vector<std::string>& lines, bool sentences) const;

  // Whether two words of a word list side by side (ISCII, their marks taken
  // off) read as a phrase with a slip of gender: one a word of a kind whose
  // gender is known, the other, before it or after it, ending as a word of
  // the other gender does (ी feminine; ा, े masculine) where the vocabulary
  // holds its forms of the other gender (both ा and े for ी: पानी, with पाना
  // alone, is a noun; े for a verb's ती): अच्छी चाचा, अच्छा चाची, मामा गाती.
  bool GenderSlip(const std::string& before, const std::string& word) const;

 private:
  std::vector<std::string> calls_, asks_, labels_, directions_, goods_, starred_, titled_, titles_;
  std::vector<std::string> notes_;  // the notes' lines
  std::vector<std::pair<std::string, std::string>> glosses_, boards_, paths_, compounds_;
  std::vector<std::vector<std::string>> kinds_;
  std::vector<std::string> feminine_, masculine_;
  std::set<std::string> words_;
};

}  // namespace lessontexts
