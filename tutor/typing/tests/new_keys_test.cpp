// Every exercise of every course types each new key of its lesson (and each
// sign it practises) three times at least, in the shipped text as the lesson
// loader reads it from the staged program folder; where it types one fewer
// times, the table the lesson text tool writes beside the texts
// (Txt-unicode/new_keys.md) says why, and the reason is a true one: nothing
// the text may take holds the key more often.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "code_choice.h"
#include "exercise_code.h"
#include "plan.h"
#include "program_state.h"
#include "reader_rules.h"
#include "staged_texts_fixture.h"
#include "temp_root.h"

namespace vorpel {
namespace newkeys {

namespace forms = platform::forms;

constexpr size_t kSeveral = 3;

// Hindi key practices whose 15 words cannot type each of the keys their
// lesson brings three times: the typewriter's lesson 5 brings 17 keys, most
// of them half letters that few words of the vocabulary hold, one or two a
// word; even the 15 words picked for the fewest times short type several
// keys once or twice.
// The table says so ("the text's 15 words hold too few"), which is no want
// of words that hold them. (A practice of digits and signs is none: its
// numbers hold several digits each.)
const std::set<std::string> kCrowdedHindiPractices = {"Ty/w0503a.txt"};

class FrmTemplate : public forms::Form {
 public:
  FrmTemplate() : Form("frmTyping") {}
  forms::RichTextBox TxTemplate{this, "TxTemplate"};
};

class NewKeys : public StagedTexts<FrmTemplate> {
 protected:
  // A shipped text as the lesson loader puts it into a box: its lines joined.
  std::string Loaded(const std::string& file) {
    box_.TxTemplate.Text("");
    const int error = forms::Trap([&] { LoadLessonText(App().AppFolder + "/Txt/" + file, box_.TxTemplate); });
    forms::Err().Clear();
    EXPECT_EQ(error, 0) << file;
    return box_.TxTemplate.Text();
  }
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The lines of a list of the project's words or sentences, without comments.
std::vector<std::string> Entries(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(Read(path)))
    if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find('\t')));
  return out;
}

bool TypedWith(const std::string& text, const std::set<char>& allowed) {
  return std::all_of(text.begin(), text.end(), [&](char c) { return c == ' ' || allowed.count(c); });
}

// The table's cell of each text: key, count and reason, as the tool wrote
// them.
struct Count {
  char key;
  size_t n;
  std::string why;
};

std::map<std::string, std::vector<Count>> TableRows(const std::string& table) {
  std::map<std::string, std::vector<Count>> rows;
  for (const std::string& line : Lines(table)) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| text", 0) == 0 || line.rfind("| ---", 0) == 0) continue;
    const size_t fileEnd = line.find(" | ", 2), kindEnd = line.find(" | ", fileEnd + 3);
    if (kindEnd == std::string::npos || line.size() < kindEnd + 5) {
      ADD_FAILURE() << "a malformed row: " << line;
      continue;
    }
    const std::string cell = line.substr(kindEnd + 3, line.size() - kindEnd - 5);  // without " |"
    std::vector<Count>& counts = rows[line.substr(2, fileEnd - 2)];
    if (cell.rfind("(none", 0) == 0) continue;
    for (size_t at = 0; at < cell.size();) {
      Count c{};
      if (cell.compare(at, 2, "\\|") == 0) {
        c.key = '|';
        at += 2;
      } else {
        c.key = cell[at++];
      }
      const size_t digits = cell.find_first_not_of("0123456789", at + 1);
      c.n = std::stoul(cell.substr(at + 1, digits - at - 1));
      at = digits == std::string::npos ? cell.size() : digits;
      if (cell.compare(at, 2, " (") == 0) {
        // The reason ends on the bracket before the next key (it may name a
        // bracket itself).
        size_t close = cell.find("), ", at);
        if (close == std::string::npos) close = cell.size() - 1;
        c.why = cell.substr(at + 2, close - at - 2);
        at = close + 1;
      }
      if (cell.compare(at, 2, ", ") == 0) at += 2;
      counts.push_back(c);
    }
  }
  return rows;
}

// The true reasons the tool gives for a key typed fewer than three times:
// what the text may take holds the key fewer than three times (in no word,
// in one or two; in none of the sentences its keys type, in one or two
// places of them), or the key types the mark that ends a sentence and the
// text is a word list. A Hindi reason names the letter the key types.
bool TrueHindiReason(const std::string& why) {
  static const std::regex kinds(
      ".+ (in no word it may take|in [12] words? it may take|"
      "in (none|[12] places?) of (the sentences its keys type|the paragraph written for its lesson)|"
      "ends a sentence: this text is a word list)");
  return std::regex_match(why, kinds);
}

TEST_F(NewKeys, EveryExerciseTypesEachNewKeyThreeTimesOrSaysTrulyWhyNot) {
  const std::string data = TUTOR_DATA;
  lessontexts::Plan plan;
  std::string error;
  ASSERT_TRUE(lessontexts::ReadPlan(data + "/lesson_plan.txt", &plan, &error)) << error;
  const auto rows = TableRows(Read(data + "/Txt-unicode/new_keys.md"));
  const std::vector<std::string> common = Entries(data + "/vocabulary/en-common.txt");
  const std::vector<std::string> sentences = Entries(data + "/sentences/en.txt");
  // The words the vocabulary writes with their capital, which keep it
  // anywhere in a sentence.
  std::set<std::string> capitalised;
  for (const char* list : {"/vocabulary/en.txt", "/vocabulary/en-added.txt"})
    for (const std::string& w : Entries(data + list))
      if (std::isupper(static_cast<unsigned char>(w[0]))) capitalised.insert(w);
  std::set<std::string> prose;
  for (const std::string& file : Lines(Read(data + "/Txt-keys/prose.txt"))) prose.insert(file);
  typewritercode::Codes typewriterCodes;
  ASSERT_TRUE(typewritercode::Read(data + "/../fonts/typewriter_codes.src", &typewriterCodes, &error)) << error;

  std::set<std::string> courses, crowded;
  int pairs = 0, fewer = 0;
  for (const lessontexts::TextSpec& t : plan.texts) {
    courses.insert(t.course);
    std::string wanted = plan.Newest(t.course, t.code);
    for (char c : plan.SignsOf(t.course, t.code))
      if (wanted.find(c) == std::string::npos) wanted += c;
    const std::string text = Loaded(t.file);
    ASSERT_FALSE(text.empty()) << t.file;
    ASSERT_TRUE(rows.count(t.file)) << t.file << " has no row in new_keys.md";
    const std::vector<Count>& row = rows.at(t.file);
    ASSERT_EQ(row.size(), wanted.size()) << t.file << ": the row does not name the keys " << wanted;
    // The Hindi keyboards' keys are counted in the keys that type the text
    // (kept beside it; the typing screen's tests type them); the English,
    // keypad and Inscript special-character keys in the text itself.
    const std::string keyboard = lessontexts::KeyboardOf(t.course);
    const bool byKeys = !keyboard.empty() && t.course != "InscriptSpecial";
    const std::string typed = byKeys ? Read(data + "/Txt-keys/" + t.file) : text;
    const std::set<char> allowed = plan.Allowed(t.course, t.code);
    for (size_t i = 0; i < wanted.size(); ++i) {
      const char k = wanted[i];
      const Count& c = row[i];
      ++pairs;
      ASSERT_EQ(c.key, k) << t.file << ": the row's keys are not its lesson's " << wanted;
      const size_t n = static_cast<size_t>(std::count(typed.begin(), typed.end(), k));
      EXPECT_EQ(c.n, n) << t.file << ": the table's count of " << k;
      if (n >= kSeveral) {
        EXPECT_TRUE(c.why.empty()) << t.file << ": " << k << " is typed " << n << " times and has a reason: " << c.why;
        continue;
      }
      ++fewer;
      const std::string where = t.file + ": " + std::string(1, k) + " typed " + std::to_string(n) + " times (" + c.why + ")";
      if (!keyboard.empty()) {
        if (kCrowdedHindiPractices.count(t.file) && c.why.find("hold too few for several of each new key") != std::string::npos) {
          crowded.insert(t.file);
          continue;
        }
        // A typewriter key practice is kept in the typewriter code: a key
        // that code has no code for is one its file cannot hold.
        static const std::string kNoCode = ": the typewriter code this practice's file is kept in has no code for its key";
        if (c.why.size() > kNoCode.size() && c.why.ends_with(kNoCode)) {
          std::string coded;
          EXPECT_TRUE(lessontexts::HoldsTypewriterCode(t.course, t.kind)) << where << ": not kept in the typewriter code";
          EXPECT_FALSE(lessontexts::TypewriterKeysText(typewriterCodes, std::string(1, k), &coded))
              << where << ": the code has a code for it";
          continue;
        }
        EXPECT_TRUE(TrueHindiReason(c.why)) << where << ": no true reason";
        // A paragraph drill is its paragraph whole: the places the reason
        // counts are the key's in the text.
        static const std::regex kParagraph(".+ in (none|([12]) places?) of the paragraph written for its lesson");
        if (std::smatch m; std::regex_match(c.why, m, kParagraph)) {
          EXPECT_EQ(n, m[2].matched ? std::stoul(m[2].str()) : 0) << where << ": the paragraph holds it otherwise";
        }
        continue;
      }
      // An English text: only a letter may come fewer times, where fewer
      // than three of what the text may take hold it: the project's
      // sentences its keys type (before the full stop is taught, each as it
      // stands after the semicolon that joins it on: AfterSemicolon), or the
      // common words its keys type, each also with a capital of its lesson
      // put on in a word list. Before the full stop a paragraph drill is
      // the one sentence written for its lesson: a capital comes as often as
      // it holds one.
      const bool letter = t.course == "English" && std::isalpha(static_cast<unsigned char>(k));
      ASSERT_TRUE(letter) << where << ": digits and signs always come in numbers and sums";
      const bool joined = !allowed.count('.');
      auto of = [](size_t count, const std::string& what) {
        return (count == 0 ? "none" : std::to_string(count)) + " of " + what + (count == 2 ? " hold it" : " holds it");
      };
      std::set<std::string> holders;
      if (t.kind == "paragraph" && c.why.find("of the paragraph written for its lesson") != std::string::npos) {
        EXPECT_TRUE(joined && std::isupper(static_cast<unsigned char>(k))) << where << ": only a capital before the full stop";
        EXPECT_EQ(c.why, std::string(n == 0 ? "no place" : n == 1 ? "1 place" : "2 places") +
                             " of the paragraph written for its lesson" + (n == 2 ? " hold it" : " holds it"))
            << where << ": the paragraph holds it otherwise";
        continue;
      }
      if (prose.count(t.file)) {
        // (Two that nearly repeat one another count once: a text gives one.)
        std::vector<std::string> typed;
        for (std::string s : sentences) {
          if (joined && !s.empty() && s.back() == '.') s.pop_back();
          if (joined) s = lessontexts::AfterSemicolon(s, capitalised);
          if (TypedWith(s, allowed)) typed.push_back(s);
        }
        for (const std::string& s : lessontexts::HoldersApart(k, typed, joined)) holders.insert(s);
        EXPECT_EQ(c.why, of(holders.size(), "the sentences its keys type") + (joined ? " after a semicolon" : "")) << where;
      } else {
        for (const std::string& w : common) {
          std::string capital = w;
          capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
          if (TypedWith(w, allowed) && std::islower(static_cast<unsigned char>(w[0])) && w.find(k) != std::string::npos)
            holders.insert(w);
          if (TypedWith(capital, allowed) && wanted.find(capital[0]) != std::string::npos && capital.find(k) != std::string::npos)
            holders.insert(capital);
        }
        EXPECT_EQ(c.why, of(holders.size(), "the common words its keys type")) << where;
      }
      EXPECT_LT(holders.size(), kSeveral) << where;
    }
  }
  // Every course of the plan, and the known exceptions still exceptions.
  EXPECT_EQ(courses, (std::set<std::string>{"English", "EnglishSpecial", "Inscript", "InscriptSpecial", "NumPad", "Typewriter",
                                            "TypewriterSpecial"}));
  EXPECT_EQ(crowded, kCrowdedHindiPractices) << "a known exception that no longer is one leaves the list";
  EXPECT_GT(pairs, 600);
  EXPECT_LT(fewer * 4, pairs) << "most keys are typed several times";
}

}  // namespace newkeys
}  // namespace vorpel
