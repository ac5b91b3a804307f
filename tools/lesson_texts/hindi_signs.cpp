/*
 * Holds the Hindi words that each sign may stand with, and reports the signs of a text that stand
 * elsewhere. The word lists are UTF-8 literals; the HindiSigns constructor turns them once into
 * ISCII members, because the texts it checks are in that code. Faults then splits each line at
 * blanks, reads each token with its neighbours, and looks the words up in those members by exact
 * match. GenderSlip serves word lists only and also needs the vocabulary given to the constructor.
 */
#include "hindi_signs.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace lessontexts {

namespace hindisigns {

const std::vector<const char*>& Calls() {
  static const std::vector<const char*> k = {"नमस्ते", "वाह", "शाबाश", "धन्यवाद", "सुनो", "आओ", "चलो", "रुको", "अरे", "बधाई"};
  return k;
}

const std::vector<const char*>& Asks() {
  static const std::vector<const char*> k = {"क्या", "कहाँ", "कब", "कौन", "कैसे", "क्यों", "कितना", "कितने", "कितनी", "कैसा"};
  return k;
}

const std::vector<std::vector<const char*>>& Groups() {
  static const std::vector<std::vector<const char*>> k = {
      {"फल", "आम", "केला", "सेब", "संतरा", "अंगूर"},
      {"सब्ज़ी", "आलू", "मटर", "गाजर", "टमाटर", "गोभी"},
      {"रंग", "लाल", "नीला", "हरा", "पीला"},
      {"पक्षी", "मोर", "तोता", "कौआ", "कोयल"},
      {"पशु", "गाय", "भालू", "ऊँट", "बंदर", "हाथी"},
      {"दिन", "सोमवार", "मंगलवार", "बुधवार", "रविवार"},
  };
  return k;
}

// Starts with the family and adds each group of Groups() without its label: the group फल, आम, केला
// ... gives the kind आम, केला ... . A new group therefore becomes a kind by itself.
const std::vector<std::vector<const char*>>& Kinds() {
  static const std::vector<std::vector<const char*>> k = [] {
    std::vector<std::vector<const char*>> kinds = {
        {"माँ", "पापा", "मामा", "मामी", "नाना", "नानी", "दादा", "दादी", "चाचा", "चाची", "भाई", "बहन"},
    };
    for (const auto& g : Groups()) kinds.emplace_back(g.begin() + 1, g.end());
    return kinds;
  }();
  return k;
}

// The constructor takes each word of a kind that is missing here as masculine, except the colours.
// A feminine word added to Groups() or Kinds() must be added here too, or GenderSlip would judge
// it by the wrong gender.
const std::vector<const char*>& Feminine() {
  static const std::vector<const char*> k = {"माँ", "मामी", "नानी", "दादी", "चाची", "बहन", "गाजर", "गोभी", "कोयल", "गाय"};
  return k;
}

const std::vector<const char*>& Labels() {
  static const std::vector<const char*> k = [] {
    std::vector<const char*> labels = {"समय", "कक्षा", "तिथि", "नाम", "पता", "विषय", "प्रश्न", "उत्तर"};
    // The groups' own labels join the fixed ones, so that "फल: आम" passes as "समय: 10:30" does.
    for (const auto& g : Groups()) labels.push_back(g[0]);
    return labels;
  }();
  return k;
}

// The order within a pair counts: पुस्तक (किताब) is accepted, किताब (पुस्तक) is not.
const std::vector<std::pair<const char*, const char*>>& Glosses() {
  static const std::vector<std::pair<const char*, const char*>> k = {
      {"पुस्तक", "किताब"}, {"जल", "पानी"},     {"वृक्ष", "पेड़"},   {"विद्यालय", "पाठशाला"}, {"पिता", "पापा"},
      {"दिवस", "दिन"},     {"सूर्य", "सूरज"},    {"चंद्रमा", "चाँद"}, {"नगर", "शहर"},          {"वर्षा", "बारिश"},
      {"पुष्प", "फूल"},    {"मित्र", "दोस्त"},   {"पवन", "हवा"},     {"भोजन", "खाना"},
  };
  return k;
}

const std::vector<const char*>& Directions() {
  static const std::vector<const char*> k = {"हँसकर", "मुस्कराकर", "रुककर", "सोचकर", "धीरे", "चौंककर", "उठकर", "बैठकर", "झुककर"};
  return k;
}

const std::vector<std::pair<const char*, const char*>>& Boards() {
  static const std::vector<std::pair<const char*, const char*>> k = {
      {"फल", "सब्ज़ी"}, {"चाय", "नाश्ता"}, {"कॉपी", "किताब"}, {"कॉपी", "पेंसिल"},
      {"खेल", "खिलौने"}, {"जूते", "चप्पल"}, {"दूध", "मिठाई"}, {"प्रश्न", "उत्तर"}, {"दाल", "चावल"},
      {"आटा", "दाल"},   {"कपड़े", "जूते"},  {"बर्तन", "कपड़े"},
  };
  return k;
}

const std::vector<std::pair<const char*, const char*>>& Paths() {
  static const std::vector<std::pair<const char*, const char*>> k = {
      {"पाठ", "गणित"}, {"चित्र", "मेला"}, {"पत्र", "दोस्त"}, {"कहानी", "बच्चे"}, {"चित्र", "यात्रा"}, {"खेल", "गेंद"},
  };
  return k;
}

// Words are matched as written, so each form needs its own entry, as केला and केले have.
const std::vector<const char*>& Goods() {
  static const std::vector<const char*> k = {"आम",  "केले", "सेब", "संतरा", "अंगूर", "टमाटर", "चावल",
                                             "दाल", "दूध",  "आलू", "पेंसिल", "कॉपी", "गेहूँ", "केला"};
  return k;
}

// These are the things of the फल group. A fruit added there takes no star in a word list until it
// is added here.
const std::vector<const char*>& Starred() {
  static const std::vector<const char*> k = {"आम", "केला", "सेब", "संतरा", "अंगूर"};
  return k;
}

const std::vector<const char*>& Notes() {
  static const std::vector<const char*> k = {"मौसम के फल", "ये मीठे हैं"};
  return k;
}

const std::vector<const char*>& Titled() {
  static const std::vector<const char*> k = {"कहानी", "कविता", "गीत", "पाठ", "किताब"};
  return k;
}

const std::vector<const char*>& Titles() {
  static const std::vector<const char*> k = {"पतंग", "बादल", "बरसात", "वसंत", "चिड़िया", "कोयल",
                                             "मेला", "झूला", "दोस्ती", "नदी", "तितली", "चाँद"};
  return k;
}

}  // namespace hindisigns

namespace hindisignsimpl {

// A plain char, so that it compares equal to token.back() whether char is signed or not.
constexpr char kSignDanda = '\xEA';

// ISCII puts its Devanagari signs at 0xA1 and above, and ASCII lies below 0x80, so the first byte
// decides. The cast matters: a signed char would be negative and never reach 0xA1.
bool HindiWord(const std::string& word) { return !word.empty() && static_cast<unsigned char>(word[0]) >= 0xA1; }

bool Has(const std::vector<std::string>& list, const std::string& w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// Finds the pair only in the given order, so a pair that may stand both ways needs two entries.
bool HasPair(const std::vector<std::pair<std::string, std::string>>& list, const std::string& a, const std::string& b) {
  return std::find(list.begin(), list.end(), std::make_pair(a, b)) != list.end();
}

// A word of a line: its openers, its mark, and its words' letters.
struct SignWord {
  std::string open;
  // Zero when the token ends in none of the known marks.
  char mark = 0;
  std::vector<std::string> words;
  // True when at least one of the words is Hindi, so a token mixing a number and a Hindi word
  // counts as Hindi.
  bool hindi = false;
};

// Openers are collected from the front, while the mark is the very last byte only. "(आम)," gives
// the opener "(" and the mark ",", but "आम,)" gives no mark, since it ends in the bracket.
SignWord ReadSignWord(const std::string& token) {
  SignWord w;
  size_t b = 0;
  while (b < token.size() && std::strchr("([{\"'", token[b])) w.open += token[b++];
  if (!token.empty() && (token.back() == kSignDanda || std::strchr(",;:.?!*", token.back()))) w.mark = token.back();
  w.words = WordsOf(token);
  for (const std::string& x : w.words) w.hindi = w.hindi || HindiWord(x);
  return w;
}

}  // namespace hindisignsimpl

using namespace hindisignsimpl;

HindiSigns::HindiSigns(const std::function<std::string(const std::string&)>& toIscii,
                       const std::vector<std::string>& compounds, const std::set<std::string>& words)
    : words_(words) {
  auto list = [&](const std::vector<const char*>& from, std::vector<std::string>* out) {
    for (const char* w : from) out->push_back(toIscii(w));
  };
  auto pairs = [&](const std::vector<std::pair<const char*, const char*>>& from,
                   std::vector<std::pair<std::string, std::string>>* out) {
    for (const auto& [a, b] : from) out->emplace_back(toIscii(a), toIscii(b));
  };
  list(hindisigns::Calls(), &calls_);
  list(hindisigns::Asks(), &asks_);
  list(hindisigns::Labels(), &labels_);
  list(hindisigns::Directions(), &directions_);
  list(hindisigns::Goods(), &goods_);
  list(hindisigns::Starred(), &starred_);
  list(hindisigns::Titled(), &titled_);
  list(hindisigns::Titles(), &titles_);
  for (const auto& kind : hindisigns::Kinds()) {
    kinds_.emplace_back();
    list(kind, &kinds_.back());
  }
  // Must be filled before the loop below, which sorts the remaining words of the kinds into
  // masculine_ by their absence from feminine_.
  list(hindisigns::Feminine(), &feminine_);
  // The kinds' other words but the colours (words of gender themselves).
  for (size_t k = 0; k < hindisigns::Kinds().size(); ++k) {
    // A kind does not carry its group's label, so the colours are recognised by comparing with the
    // group रंग: one entry longer for the label, and its second entry equal to the kind's first,
    // लाल. kinds_ was filled in the order of Kinds(), so k serves both.
    const auto& kind = hindisigns::Kinds()[k];
    if (std::find_if(hindisigns::Groups().begin(), hindisigns::Groups().end(), [&](const auto& g) {
          return std::string(g[0]) == "रंग" && g.size() == kind.size() + 1 && std::string(g[1]) == kind[0];
        }) != hindisigns::Groups().end())
      continue;
    for (const std::string& w : kinds_[k])
      if (!Has(feminine_, w)) masculine_.push_back(w);
  }
  // Each note is stored as "*" and its words, each after one blank. Faults rebuilds a text's note
  // in the same form, so the two can be compared whole.
  for (const char* n : hindisigns::Notes()) {
    std::istringstream note(n);
    notes_.push_back("*");
    for (std::string w; note >> w;) notes_.back() += " " + toIscii(w);
  }
  pairs(hindisigns::Glosses(), &glosses_);
  pairs(hindisigns::Boards(), &boards_);
  pairs(hindisigns::Paths(), &paths_);
  // Only entries that begin with a non-ASCII byte and hold exactly one hyphen become pairs:
  // माता-पिता gives माता and पिता. An entry with two hyphens is passed over.
  for (const std::string& c : compounds) {
    const size_t dash = c.find('-');
    if (!c.empty() && static_cast<unsigned char>(c[0]) >= 0x80 && dash != std::string::npos && c.find('-', dash + 1) == std::string::npos)
      compounds_.emplace_back(toIscii(c.substr(0, dash)), toIscii(c.substr(dash + 1)));
  }
}

bool HindiSigns::GenderSlip(const std::string& before, const std::string& word) const {
  // The inflected word before its noun (अच्छी चाचा), or a verb's participle
  // after it, as after its subject (मामा गाती; गाय के is no slip).
  auto slip = [this](const std::string& inflected, const std::string& noun, bool after) {
    // A noun of a kind beside another (चाचा चाची) is two nouns.
    if (inflected.empty() || !HindiWord(inflected) || Has(masculine_, inflected) || Has(feminine_, inflected))
      return false;
    const unsigned char end = static_cast<unsigned char>(inflected.back());
    constexpr unsigned char kAa = 0xDA, kIi = 0xDC, kE = 0xE1, kTa = 0xC2;
    // An ISCII vowel sign is one byte, so dropping the last byte leaves the stem: अच्छी without ी
    // is अच्छ, to which holds adds another ending and looks the result up in the vocabulary. With
    // an empty vocabulary no form is found and no pair is a slip.
    const std::string stem = inflected.substr(0, inflected.size() - 1);
    auto holds = [&](unsigned char ending) { return words_.count(stem + static_cast<char>(ending)) > 0; };
    // A verb's participle in ती inflects where its form in ते is known.
    const bool participle = stem.size() > 1 && static_cast<unsigned char>(stem.back()) == kTa;
    if (after && !participle) return false;
    // अच्छी before चाचा is a slip when both अच्छे and अच्छा are in the vocabulary. गाती needs only
    // गाते, being a participle. पानी, with पाना but no form in े, is left alone.
    return (end == kIi && Has(masculine_, noun) && holds(kE) && (holds(kAa) || participle)) ||
           ((end == kAa || end == kE) && Has(feminine_, noun) && holds(kIi));
  };
  // The pair is tried both ways: first with the earlier word inflected for the later noun, then
  // with the later word as a participle after its subject. An empty word on either side gives no
  // slip.
  return slip(before, word, false) || slip(word, before, true);
}

// Word lists first get a pass over their note lines, then each text gets the pass over its tokens,
// so note faults come first in the result. One token can add several faults, as its neighbour, its
// joining sign, its opener and its end mark are judged separately.
std::vector<ReaderFault> HindiSigns::Faults(const std::vector<std::string>& lines, bool sentences) const {
  std::vector<ReaderFault> faults;
  // A line opening with "*" is the note, which in a word list says what the
  // stars mark; in sentences it is a sentence of its own about the one it
  // follows, and a star may follow any word there.
  for (const std::string& line : sentences ? std::vector<std::string>{} : lines) {
    std::istringstream in(line);
    std::string first, rest;
    in >> first;
    std::getline(in, rest);
    // Takes only a star standing alone at the start of the line with text after it. Joining the
    // words again with single blanks makes the spacing of the text irrelevant.
    if (first == "*" && rest.find_first_not_of(' ') != std::string::npos) {
      std::string words = "*";
      std::istringstream r(rest);
      for (std::string w; r >> w;) words += " " + w;
      bool hindi = false;
      for (char c : words) hindi = hindi || static_cast<unsigned char>(c) >= 0xA1;
      // A note without Hindi letters is not compared with the known ones.
      if (hindi && !Has(notes_, words)) faults.push_back({words, "a note that says nothing of what its stars mark (* मौसम के फल)"});
    }
  }
  for (const std::string& line : lines) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string t; in >> t;) tokens.push_back(t);
    // Set anew for each line, so a question word and its "?" have to stand on the same line.
    bool asked = false;  // a question word since the sentence began
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      const SignWord prev = i > 0 ? ReadSignWord(tokens[i - 1]) : SignWord{};
      const SignWord next = i + 1 < tokens.size() ? ReadSignWord(tokens[i + 1]) : SignWord{};
      // Gives an empty string unless the token holds exactly one word, so a compound or a path is
      // not looked up as a single word.
      auto one = [](const SignWord& w) { return w.words.size() == 1 ? w.words[0] : std::string(); };
      if (token == "&") {
        if ((prev.hindi || next.hindi) && !HasPair(boards_, one(prev), one(next)))
          faults.push_back({tokens[i - 1] + " & " + (i + 1 < tokens.size() ? tokens[i + 1] : ""),
                            "an \"&\" that joins no shop's board or heading (फल & सब्ज़ी)"});
        continue;
      }
      if (token == "@") {
        // At the start of a line prev.hindi is false, so tokens[i - 1] is not read there. What
        // follows the "@" is not examined.
        if (prev.hindi && !Has(goods_, one(prev)))
          faults.push_back({tokens[i - 1] + " @", "a rate of what is no goods (आलू @ 40)"});
        continue;
      }
      const SignWord w = ReadSignWord(token);
      // Numbers and other tokens without a Hindi word end here, which is why (5) or {2,4,6} meets
      // none of the tests below.
      if (!w.hindi) continue;
      const std::string core = one(w);
      // A mark on the earlier word or an opener on either one separates the two, so only bare
      // neighbours are read as a phrase.
      if (!sentences && w.open.empty() && prev.mark == 0 && prev.open.empty() && GenderSlip(one(prev), core))
        faults.push_back({tokens[i - 1] + " " + token, "words side by side that read as a phrase with a slip of gender (अच्छी चाचा, मामा गाती)"});
      // Done before the mark is judged, so that कहाँ? is justified by its own word.
      asked = asked || Has(asks_, core);
      // The token has to split into exactly two words that form a known pair, in that order. The
      // hyphen is looked at only when no path fault was found.
      if (token.find('\\') != std::string::npos &&
          (w.words.size() != 2 || !HasPair(paths_, w.words[0], w.words[1])))
        faults.push_back({token, "a path of no folder and what it holds (\\पाठ\\गणित)"});
      else if (token.find('-') != std::string::npos &&
               (w.words.size() != 2 || !HasPair(compounds_, w.words[0], w.words[1])))
        faults.push_back({token, "a hyphen between words that are no compound of the vocabulary (माता-पिता)"});
      // Only the outermost opener is judged; a quote inside a bracket is not looked at.
      const char open = w.open.empty() ? 0 : w.open[0];
      // The gloss is looked up together with the word before it, so a bracketed Hindi word that
      // opens a line is a fault.
      if (open == '(' && !HasPair(glosses_, one(prev), core))
        faults.push_back({token, "round brackets round a word that glosses none before it (पुस्तक (किताब))"});
      else if (open == '[' && !Has(directions_, core))
        faults.push_back({token, "square brackets round a word that is no direction of a play ([हँसकर])"});
      else if ((open == '"' || open == '\'') && (!Has(titles_, core) || !Has(titled_, one(prev))))
        faults.push_back({token, "quotes round a word that is no title after what it names (कहानी \"पतंग\")"});
      else if (open == '{')
        faults.push_back({token, "braces round a word (they hold a set of numbers: {2,4,6})"});
      switch (w.mark) {
        case '!':
          if (!Has(calls_, core)) faults.push_back({token, "a \"!\" after a word that calls or exclaims nothing (वाह!)"});
          break;
        case '?':
          // In sentences an earlier question word is enough, as in "तुम कहाँ हो?"; in a word list
          // the marked word itself must be one.
          if (!(sentences ? asked : Has(asks_, core)))
            faults.push_back({token, "a \"?\" after no question word (कहाँ?)"});
          break;
        case ':':
          // A label at the end of its line is a fault too, since what it introduces must follow on
          // the same line.
          if (!Has(labels_, core) || i + 1 == tokens.size())
            faults.push_back({token, "a \":\" that introduces nothing (समय: 10:30, फल: आम)"});
          break;
        case '*':
          if (!sentences && !Has(starred_, core))
            faults.push_back({token, "a \"*\" after a word its note does not name (आम*)"});
          break;
        case ',':
          if (!sentences && !LikeThings(core, one(next), kinds_)) faults.push_back({token, kCommaReason});
          break;
        case ';':
          // In sentences it is enough that something follows on the line. In a word list the next
          // token must be a label with its colon, as रंग: in "आम; रंग: लाल".
          if (i + 1 == tokens.size() || (!sentences && (next.mark != ':' || !Has(labels_, one(next)))))
            faults.push_back({token, "a \";\" before no next group of a list (फल: आम; रंग: लाल)"});
          break;
        default: break;
      }
      // Comes after the switch, so that a "?" can still see the question word of the sentence it
      // closes.
      if (w.mark == kSignDanda || w.mark == '.' || w.mark == '?' || w.mark == '!') asked = false;
    }
  }
  return faults;
}

}  // namespace lessontexts
