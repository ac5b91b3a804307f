// Every word of every shipped Hindi lesson (Inscript and typewriter), typed
// through the keystroke engine exactly as the typing box calls it for each
// key, Backspace included: the key goes to the engine, and the box replaces
// the count of characters before the caret that the engine answers with the
// text it answers. The rule:
//
//   A slip taken back with Backspace leaves no trace. Whatever key is typed
//   wrong at whatever place of a word, once Backspace has brought the box
//   back to what it showed before that key, the word's remaining keys give
//   the box the word exactly as typing the word straight gives it, which is
//   the lesson text's word. The same holds for a key left out: the key after
//   it typed, taken back, then the keys from the one left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bytes.h"
#include "exercise_code.h"
#include "key_conversion.h"
#include "platform/keyboard.h"
#include "typing_fixture.h"

namespace vorpel {
namespace {

using testsupport::Hex;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Keys as the learner types them: '\b' is Backspace.
std::string Printable(const std::string& keys) {
  std::string out;
  for (char k : keys) out += k == '\b' ? std::string("<BS>") : std::string(1, k);
  return out;
}

// The typing box as the typing screen keeps it for the Hindi courses.
class Box {
 public:
  // A key through the engine, as the typing screen hands it over (the
  // character's key, Shift held as the character needs); a key the engine
  // refuses is the box's own (a blank is written as it is).
  void Key(char ch) {
    const SHORT scan = VkKeyScanA(ch);
    platform::SetAsyncKeyState(VK_SHIFT, scan != -1 && (scan & 0x100) != 0);
    int16_t key = static_cast<unsigned char>(ch);
    KeyConversion conv = ConvertKey(key);
    platform::SetAsyncKeyState(VK_SHIFT, false);
    if (conv.taken != 1) {
      if (ch == ' ') text += ' ';
      return;
    }
    ReadGlyphWord(conv);
    const size_t r = std::min(text.size(), static_cast<size_t>(std::max(0, conv.replace)));
    text.erase(text.size() - r);
    text += conv.word;
  }
  void Keys(const std::string& keys) {
    for (char k : keys) Key(k);
  }
  std::string text;
};

// Every key a learner can strike on the layout: the printable characters of
// the US keyboard, Shift included.
std::string LayoutKeys() {
  std::string keys;
  for (int c = 0x21; c < 0x7F; ++c) keys += static_cast<char>(c);
  return keys;
}

// The kinds of the lesson plan's texts, by file below Txt/.
std::map<std::string, std::string> PlannedKinds() {
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, course, file, code, kind;
    if (words >> tag >> course >> file >> code >> kind && tag == "text") out[file] = kind;
  }
  return out;
}

struct EngineCourse {
  const char* folder;  // below Txt/ and Txt-keys/
  const char* keyboard;
  int16_t layout;
};
const EngineCourse kEngineCourses[] = {{"Ta", "Inscript", kLayoutInscript}, {"Ty", "Typewriter", kLayoutTypewriter}};

class CorrectedSlips : public TypingTest {};

TEST_F(CorrectedSlips, LeaveTheWordAsTypedStraight) {
  std::mt19937 draw(70);
  const std::string pool = LayoutKeys();
  std::vector<size_t> order;
  size_t next = 0;
  // The wrong keys are drawn from the whole layout in turn, each round in a
  // new order, so that every key is struck at many places.
  auto WrongKey = [&](char due) {
    for (;;) {
      if (next == order.size()) {
        order.resize(pool.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), draw);
        next = 0;
      }
      const char k = pool[order[next++]];
      if (k != due) return k;
    }
  };
  // The box after some text of the lesson and a blank, so that a count
  // reaching past the word would show.
  const std::string before = "\x4B\x74 ";
  auto Fresh = [&] {
    Box box;
    box.text = before;
    box.Key(' ');  // the engine's word ends at the blank
    box.text = before;
    return box;
  };
  // Backspace, and again until the box shows what it showed before the slip
  // (a slip that changed nothing shown is taken back too); false when the
  // box never shows it again.
  auto TakeBack = [](Box& box, const std::string& shown, std::string& typed) {
    for (int n = 0; n < 16; ++n) {
      box.Key('\b');
      typed += '\b';
      if (box.text == shown) return true;
    }
    return false;
  };

  std::map<std::string, std::string> kinds = PlannedKinds();
  int words = 0, places = 0, texts = 0;
  for (const EngineCourse& c : kEngineCourses) {
    SCOPED_TRACE(c.folder);
    // As the typing screen starts the engine.
    ASSERT_EQ(dakrove::InitDakrove(), 1);
    ASSERT_EQ(dakrove::SetLanguage("Hindi"), 1);
    ASSERT_EQ(dakrove::SetKeyboardType(c.keyboard), 1);
    int wrongFailures = 0, leftOutFailures = 0, straightFailures = 0, coursePlaces = 0;
    std::vector<std::string> shown;
    auto Report = [&](const char* kind, const std::string& keys, const std::string& expected, const std::string& got) {
      if (shown.size() < 12)
        shown.push_back(std::string(kind) + " " + Printable(keys) + ": " + Hex(got) + " for " + Hex(expected));
    };
    const std::filesystem::path folder = std::filesystem::path(TUTOR_DATA) / "Txt-keys" / c.folder;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    // The sweep reaches every text the plan ships for the course.
    size_t planned = 0;
    for (const auto& [name, kind] : kinds) planned += name.rfind(std::string(c.folder) + "/", 0) == 0;
    EXPECT_EQ(files.size(), planned);
    texts += static_cast<int>(files.size());
    int courseKeys = 0;  // the keys of the course's words, counted from the files
    for (const auto& file : files) {
      const std::string name = std::string(c.folder) + "/" + file.filename().string();
      for (char k : ReadShippedText("Txt-keys/" + name)) courseKeys += k != ' ' && k != '\r' && k != '\n' && k != '\t';
      const std::vector<std::string> keyWords = Words(ReadShippedText("Txt-keys/" + name));
      const std::vector<std::string> textWords = Words(ReadShippedText("Txt/" + name));
      ASSERT_EQ(keyWords.size(), textWords.size()) << name;
      ASSERT_FALSE(keyWords.empty()) << name;
      ASSERT_EQ(kinds.count(name), 1u) << name;
      // The key practice screen shows the typewriter's practice texts in the
      // typewriter's own font, not through the engine: there the word is
      // the one its keys type straight.
      const bool ownFont = c.layout == kLayoutTypewriter && kinds[name] == "practice";
      for (size_t w = 0; w < keyWords.size(); ++w) {
        const std::string& keys = keyWords[w];
        ++words;
        Box straight = Fresh();
        straight.Keys(keys);
        const std::string expected = ownFont ? straight.text : before + textWords[w];
        if (straight.text != expected) {
          ++straightFailures;
          Report("straight", keys, expected, straight.text);
        }
        for (size_t at = 0; at <= keys.size(); ++at) {
          // The slip struck before the key at this place, taken back, then
          // the word's keys from this place on.
          auto Slip = [&](const char* kind, char slip, int& failures) {
            Box box = Fresh();
            std::string typed = keys.substr(0, at);
            box.Keys(typed);
            const std::string shownBefore = box.text;
            box.Key(slip);
            typed += slip;
            const bool back = TakeBack(box, shownBefore, typed);
            box.Keys(keys.substr(at));
            typed += keys.substr(at);
            ++coursePlaces;
            if (!back || box.text != expected) {
              ++failures;
              Report(back ? kind : "never taken back:", typed, expected, box.text);
            }
          };
          // A wrong key (after the word's last key at the end).
          Slip("wrong key", WrongKey(at < keys.size() ? keys[at] : '\0'), wrongFailures);
          // The key at this place left out: the key after it is struck first.
          if (at + 1 < keys.size()) Slip("left out", keys[at + 1], leftOutFailures);
        }
      }
    }
    // Every place of every word was struck at: a wrong key before each of
    // a word's keys and after its last, each key but the last left out, so
    // twice the word's keys.
    EXPECT_EQ(coursePlaces, 2 * courseKeys);
    places += coursePlaces;
    std::string examples;
    for (const std::string& s : shown) examples += "\n  " + s;
    EXPECT_EQ(straightFailures, 0) << "words typed straight that are not the text's" << examples;
    EXPECT_EQ(wrongFailures, 0) << "wrong keys taken back that change the word, of " << coursePlaces << " places"
                                << examples;
    EXPECT_EQ(leftOutFailures, 0) << "keys left out and corrected that change the word" << examples;
  }
  EXPECT_GT(words, 3000);
  // The sweep reached the shipped texts: every planned text of both courses
  // and every place of their words (above). The count follows the texts'
  // length (some 28,000 places); each text holds at least a line of typing,
  // some 40 keys, so the places are at least twice that for every text.
  EXPECT_GE(places, 2 * 40 * texts);
}

}  // namespace
}  // namespace vorpel
