// Where signs and digits stand in a lesson text: where a reader meets them.
// Shared by the tool (every text it makes), its --check and its test (every
// committed text).
//
// A text is read in the script code: Hindi as ISCII (letters A1..E9, the
// danda EA, digits F1..FA), English and signs as ASCII. Each blank-separated
// word of a line must be one of:
//   - a word (a run of letters), a number (digits, grouped by commas or with
//     a decimal point, "$" or "#" before it, "%" after it), or words or
//     numbers joined as prose joins them: by "-" (a compound of two
//     different words), "/" (a date, or a pair of SlashPairs: "and/or"),
//     "@" (an address: name@example.com, of a domain kept for examples),
//     "\" (a path from its root, one of EnglishPaths: \photos\beach), by
//     "^" between numbers (a power); never a word joined to itself;
//   - that, inside brackets or quotes that close on it, and followed by one
//     mark of punctuation (, ; : . ? ! * or the danda);
//   - an operator between two words or numbers of the line ("12 + 7 = 19",
//     "salt & pepper": + - * / = ^ &), or "@" before a number (a rate: "@ 40");
//   - a key-drill group in a word list: three or more keys of one row of the
//     keyboard, each beside the one before, one of them a sign's key (jkl;
//     ;lkj jkl;lkj): a sign key no word takes alone, typed with its
//     neighbours;
//   - "*" opening a line: a note, which an asterisk after a word of an
//     earlier line marks (a word with "*" after it and no note on a line
//     after it, or a note that no word before it marks, is a fault); a text
//     with notes does not multiply with "*" as well. So too a number in
//     square brackets after a word of a sentence ("... a long way [1].") and
//     the note a later line gives, opening with it ("[1] A book on birds
//     tells us so."): a number with no note, a note no number marks, and
//     numbers out of their order ([1] first, each next one more) are faults.
// So a digit is never glued to a word, a sign never stands inside a word,
// before it or alone. A word list (a text that is no sentences) holds no
// danda and no full stop, ends no line with a comma, and repeats no word
// more than its length needs.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lessontexts {

struct ReaderFault {
  std::string word;    // as the text holds it (in the script code)
  std::string reason;
};

// The faults of a text's lines (without their line ends). sentences: the
// text is sentences, whose marks end them; otherwise it is a word list.
std::vector<ReaderFault> ReaderFaults(const std::vector<std::string>& lines, bool sentences);

// The words of a word list that stand more often than its length needs:
// more than ceil(words / different words) times. Numbers and operators are
// not counted.
std::vector<ReaderFault> RepeatFaults(const std::vector<std::string>& lines);

// The sentences of a text of sentences (its lines in the script code), each
// as its words: a run of words up to a sentence's mark (the danda, . ? !,
// taken off) or its line's end; a number opening a line as a list's item
// ("1.", "(1)"), and a note's asterisk and a note's number ("[1]") opening
// a sentence, are no part of one.
std::vector<std::vector<std::string>> SentencesOf(const std::vector<std::string>& lines);

// The sentences a text of sentences gives more than once, and those that
// nearly repeat one said before them (NearRepeat): a text never says the
// same thing twice.
std::vector<ReaderFault> SentenceRepeats(const std::vector<std::string>& lines);

// Whether two sentences (their words, in the script code), English or
// Hindi, nearly repeat one another, so that a reader takes the second for a
// slip of the writer. Their words are compared in lower case without the
// marks, brackets and quotes round them, numbers left out; they nearly
// repeat one another where
//   - they have the same words, in any order ("there are 38 children",
//     "there are 20 children");
//   - the words of one stand whole, in their order, inside the other's
//     ("Agra is far", "Ask Dad if Agra is far");
//   - they open or close with the same three words ("Ride a sled, as I
//     did", "Ride a sled, as Dad did"; "Mum sat on the bus", "We sat on the
//     bus");
//   - they share three words or more, two in three or more of the shorter
//     one's words ("हमारी बिल्ली सो रही है", "बिल्ली पलंग पर सो रही है"; "She
//     asked Dad if Fiji is far", "He asked Dad if Agra is far").
// Two sentences of numbers alone nearly repeat one another where they are
// the same. A text that takes one keeps the other out.
bool NearRepeat(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The English paths from their root that texts write (a folder and what it
// holds), each as its two words: a backslash joins English words in these
// alone, where any two words joined so (\cake\sad) would read as no path at
// all. The Hindi ones are hindisigns::Paths.
const std::vector<std::pair<std::string, std::string>>& EnglishPaths();

// The word pairs writers join with "/" (and/or): the texts write these, and
// the check takes no other.
const std::vector<std::pair<std::string, std::string>>& SlashPairs();

// Kinds of like things an English word list may give as a list with
// commas ("rice, eggs, cheese"): a comma stands in a word list only between
// two words of one kind, English or Hindi (hindisigns::Kinds).
const std::vector<std::vector<std::string>>& EnglishKinds();

// Whether a word with a comma after it (its mark taken off: its letters)
// and the word after it are like things of one of the kinds given (in the
// script code): the one rule of a word list's commas, in both languages.
bool LikeThings(const std::string& word, const std::string& next, const std::vector<std::vector<std::string>>& kinds);

// The reason a word list's comma between no like things is given.
extern const char* const kCommaReason;

// Before the full stop is taught (lesson 10) no key ends an English
// sentence, and the screen joins a text's lines into one run: a text of
// sentences is then one sentence, each of the project's sentences after its
// first joined on by a semicolon. A sentence (without its full stop) as it
// stands after the semicolon: its first word in lower case, unless words
// holds it as written (the vocabulary writes I, Mum, the names of places
// and the days with their capital).
std::string AfterSemicolon(const std::string& sentence, const std::set<std::string>& words);

// What a reader compares for repeats in a sentence (its text): its
// sentences (SentencesOf), and with clauses each of their parts that a
// semicolon ends, as in a text joined by semicolons ("Agra is far; Delhi
// is large" says "Agra is far" again after "Dad said Agra is far").
std::vector<std::vector<std::string>> SaidIn(const std::string& sentence, bool clauses);

// Of sentences (each its text), those that hold the key c, in their order,
// leaving out each that nearly repeats one kept (NearRepeat over SaidIn):
// as many of them as one text, which says nothing twice, may give.
std::vector<std::string> HoldersApart(char c, const std::vector<std::string>& sentences, bool clauses);

// The letters of a word of the text (brackets, quotes and marks taken off),
// "" for a number or an operator: what the word check looks at. A joined
// word gives each of its words.
std::vector<std::string> WordsOf(const std::string& word);

}  // namespace lessontexts
