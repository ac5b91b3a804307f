// Slips of every kind put at every word of shipped lessons of each course,
// typed through the lesson loader and the screen's own key path. The rule the
// figures follow:
//
//   Each slip costs exactly one error wherever it falls: a wrong key (any key
//   of the keyboard, Space and Enter among them), a key left out, a key too
//   many, a blank too many, a Space inside a word. A key taken back with
//   Backspace costs one where it was a slip (a wrong key, a key typed early,
//   a key or blank too many: three wrong keys taken back cost three) and
//   nothing where it was the right key: a right key taken back and the word
//   finished without it is one key left out, and with a wrong key typed in
//   its place one wrong key. So a run with a slip in each of n words counts
//   n errors, and a word with two slips side by side counts the keys that
//   slipped (the fewest keys typed wrong, left out or too many that turn the
//   word's keys into the keys typed).
//
//   Every slip counted shows where it was made and nothing shows anywhere
//   else: a unit typed wrong or too many is red, a blank among them on a red
//   ground, a wedge under the line for each key left out marks where units
//   were left out, a line under a unit marks where a slip was taken back
//   (as many dashes as slips
//   taken back there). What shows is what the box paints: red ink at the
//   slip's place in the box painted in the course's display font. Where
//   units are single characters (English, the keypad) each slip is one such
//   mark. The run ends on the key that types the template's last unit, not
//   before.
//
//   The count is of what the box shows: a slip whose word the engine draws
//   exactly as the right keys draw it (a virama typed twice, the rakaar key
//   in the place of the virama and RA) is no error, nor is a key taken back
//   that drew the box as the word's right keys drew it, there or at a key
//   before (the typewriter's halant after KHA typed with its half letter's
//   key and the stem draws the half KHA alone, as that key did); each sweep
//   prints how many of those it made. An English text's last key left out
//   is due, not an error, while the run waits for it.
//
// The wrong keys are drawn in turn from every key of the keyboard, shuffled
// with a fixed seed, and the place in each word from the same generator; a
// lesson is typed over as often as it takes for every key to be drawn. Slips
// taken back are typed in a timed test on each course's last lesson. Two
// slips in a word are put together in every ordered pair of kinds. Each
// course is an entry of its own, so that they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "exercise_code.h"
#include "inscript_signs.h"
#include "frm_test_option.h"
#include "platform/gdi.h"
#include "platform/paint/paint.h"
#include "script_reader.h"
#include "suite_engine.h"
#include "typing_alignment.h"
#include "typing_fixture.h"

namespace vorpel {
namespace {

// A text of a course's lesson plan: its kind (words, sentences, ...) and its
// place among the course's texts of that kind, in the order of their codes.
enum class Place { kFirst, kMiddle, kLast };
struct Planned {
  const char* kind;
  Place place;
};
struct Course {
  const char* name;
  int16_t layout;
  bool help, numpad;
  const char* plan;  // the course's name in the lesson plan
  // The lessons swept (slips taken back are typed in a timed test on the
  // last).
  std::vector<Planned> lessons;
  // Lessons swept for two slips side by side besides those (each slip
  // sweep types a lesson in full, the others only its words with slips).
  std::vector<Planned> pairLessons = {};
};
// Between them the two lists hold every kind of text the course types on
// the typing screen (SweepsEveryKindOfTextTheCourseTypes); the keypad's key
// practice texts, typed on the key practice screen, are swept as well.
const Course kInscript{"Inscript", kLayoutInscript, false, false, "Inscript",
                       {{"words", Place::kFirst}, {"words", Place::kMiddle}, {"test", Place::kLast}},
                       {{"words", Place::kLast}, {"sentences", Place::kMiddle}, {"paragraph", Place::kLast}}};
const Course kTypewriter{"typewriter", kLayoutTypewriter, false, false, "Typewriter",
                         {{"words", Place::kFirst}, {"words", Place::kMiddle}, {"test", Place::kLast}},
                         {{"paragraph", Place::kFirst}, {"paragraph", Place::kMiddle}, {"sentences", Place::kMiddle},
                          {"joined", Place::kMiddle}}};
const Course kEnglish{"English", kLayoutEnglish, false, false, "English", {{"words", Place::kFirst}, {"test", Place::kLast}},
                      {{"sentences", Place::kMiddle}, {"paragraph", Place::kMiddle}, {"paragraph", Place::kLast}}};
const Course kKeypad{"keypad", kLayoutEnglish, false, true, "NumPad", {{"practice", Place::kFirst}, {"test", Place::kLast}},
                     {{"paragraph", Place::kMiddle}, {"practice", Place::kMiddle}}};
const Course kHelpDrill{"Inscript help drill", kLayoutInscript, true, false, "Inscript",
                        {{"joined", Place::kFirst}, {"words", Place::kLast}, {"joined", Place::kLast}},
                        {{"joined", Place::kMiddle}}};

// The texts of a course's lesson plan picked, as "folder/file" below Txt/:
// of each kind, the first, the middle (the earlier of two) or the last by
// their codes.
std::vector<std::string> TextsOf(const Course& c, const std::vector<Planned>& picks) {
  std::vector<std::string> files;
  for (const Planned& p : picks) {
    std::vector<std::pair<std::string, std::string>> coded;  // code, file
    for (const auto& [file, code] : PlannedTextCodes(c.plan, p.kind)) coded.emplace_back(code, file);
    std::sort(coded.begin(), coded.end());
    if (coded.empty()) {
      ADD_FAILURE() << "the lesson plan writes no " << p.kind << " text of " << c.plan;
      continue;
    }
    const size_t n = coded.size();
    files.push_back(coded[p.place == Place::kFirst ? 0 : p.place == Place::kMiddle ? (n - 1) / 2 : n - 1].second);
  }
  return files;
}

enum class Slip {
  kWrongKey,
  kLeftOut,
  kTooMany,
  kDoubleSpace,
  kSpaceInWord,
  kRightTakenBack,          // a right key taken back, the word finished without it
  kRightTakenBackForWrong,  // a right key taken back, a wrong key typed in its place
  kThreeTakenBack,          // three wrong keys, and three Backspaces
};
bool rightTakenBack(Slip s) { return s == Slip::kRightTakenBack || s == Slip::kRightTakenBackForWrong; }
const char* Name(Slip s) {
  switch (s) {
    case Slip::kWrongKey: return "wrong key";
    case Slip::kLeftOut: return "key left out";
    case Slip::kTooMany: return "key too many";
    case Slip::kDoubleSpace: return "double space";
    case Slip::kSpaceInWord: return "Space inside a word";
    case Slip::kRightTakenBack: return "right key taken back";
    case Slip::kRightTakenBackForWrong: return "right key taken back for a wrong one";
    case Slip::kThreeTakenBack: return "three wrong keys taken back";
  }
  return "";
}

// Whether a letter begins at a place of a text: a unit of its own, not a sign
// drawn with the letters before it (English: any character).
bool BeginsLetter(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] == ' ') return false;
  const auto c = static_cast<unsigned char>(text[at]);
  return c < 0x80 ? c != 't' && c != 'u' : c < 0xE0;
}

// In a run's keys: Backspace as often as it takes to take the key before back.
constexpr char kTakeBack = '\b';

// Every key of the keyboard: the printable characters of the US keyboard
// (the signs typed alone among them), Space and Enter.
std::string KeyboardKeys() {
  std::string keys;
  for (int c = 33; c < 127; ++c) keys += static_cast<char>(c);
  return keys + " \r";
}

// The keys of a lesson, word by word (a word's keys without its blank).
std::vector<std::string> WordsOf(const std::string& keys) {
  std::vector<std::string> words;
  size_t from = 0;
  while (from < keys.size()) {
    const size_t blank = std::min(keys.find(' ', from), keys.size());
    words.push_back(keys.substr(from, blank - from));
    from = blank + 1;
  }
  return words;
}

// A shipped lesson and the keys that type it, word by word.
struct ShippedLesson {
  std::string data, file, text, keys;  // data: the folder holding Txt and Txt-keys
  std::vector<std::string> words;  // the keys of each word
  int blanks = 0;                  // of the text
  // The blank after each word but a last one that the text ends with.
  const char* After(size_t w) const { return w + 1 < words.size() || keys.back() == ' ' ? " " : ""; }
};
// The lesson's text and keys, below the data folder given (the shipped
// lessons' by default).
ShippedLesson ReadLesson(const Course& c, const char* file, const std::string& data = TUTOR_DATA) {
  auto read = [&](const std::string& relative) {
    std::ifstream in(data + "/" + relative, std::ios::binary);
    std::string lines;
    for (char ch; in.get(ch);)
      if (ch != '\r' && ch != '\n') lines += ch;
    return lines;
  };
  ShippedLesson l;
  l.data = data;
  l.file = file;
  l.text = read(std::string("Txt/") + file);
  l.keys = c.layout == kLayoutEnglish ? l.text : read(std::string("Txt-keys/") + file);
  l.words = WordsOf(l.keys);
  l.blanks = static_cast<int>(std::count(l.text.begin(), l.text.end(), ' '));
  return l;
}

// The folder of a course's texts.
std::string FolderOf(const Course& c) {
  return c.numpad ? "Nu" : c.layout == kLayoutEnglish ? "En" : c.layout == kLayoutTypewriter ? "Ty" : "Ta";
}

// The shipped texts of a course's folder, in name order: the Hindi courses'
// found by their keys, below Txt-keys (the typewriter's key-practice texts
// hold another code and are left out), English's and the keypad's below Txt.
std::vector<std::string> ShippedTexts(const Course& c, const std::string& folder) {
  const char* below = c.layout == kLayoutEnglish ? "/Txt/" : "/Txt-keys/";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(TUTOR_DATA) + below + folder)) {
    const std::string name = e.path().filename().string();
    const bool practice = name.size() > 5 && std::isalpha(static_cast<unsigned char>(name[name.size() - 5]));
    if (!(c.layout == kLayoutTypewriter && practice)) files.push_back(folder + "/" + name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The first place of a word's keys, from the place given on, where they run
// through the sets of keys given, a key of each in turn (npos: none).
size_t FindRun(const std::string& keys, const std::vector<std::string>& sets, size_t from = 0) {
  for (size_t at = from; at + sets.size() <= keys.size(); ++at) {
    size_t s = 0;
    while (s < sets.size() && sets[s].find(keys[at + s]) != std::string::npos) ++s;
    if (s == sets.size()) return at;
  }
  return std::string::npos;
}

// Wrong keys drawn in turn from every key of a course's keyboard, shuffled.
struct KeyDraws {
  std::string pool;
  size_t drawn = 0;
  KeyDraws(const Course& c, std::mt19937& random, bool blanks, const std::string& notDrawn = "")
      : pool(c.numpad ? "0123456789+-*/." : KeyboardKeys()) {
    if (!blanks) std::erase_if(pool, [](char k) { return k == ' ' || k == '\r'; });
    std::erase_if(pool, [&](char k) { return notDrawn.find(k) != std::string::npos; });
    std::shuffle(pool.begin(), pool.end(), random);
  }
  // The next key drawn that is none of the keys given.
  char Unlike(const std::string& keys) {
    char k = pool[drawn++ % pool.size()];
    while (keys.find(k) != std::string::npos) k = pool[drawn++ % pool.size()];
    return k;
  }
  char Unlike(char key) { return Unlike(std::string(1, key)); }
};

// A text's words, blank by blank.
std::vector<std::string> Blanked(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();  // the blank that closes a run
  std::vector<std::string> words(1);
  for (char ch : text) {
    if (ch == ' ') words.emplace_back();
    else words.back() += ch;
  }
  return words;
}

// The slipped words (by their number in the text) that the box shows as the
// text has them: keys the engine draws as the right ones (a virama typed
// twice, the rakaar key typed for the virama and RA), a slip no one can see.
// Those words count no error. None where the slips moved a blank.
std::vector<bool> Unseeable(const std::string& box, const std::string& text, const std::vector<size_t>& slipped) {
  const std::vector<std::string> shown = Blanked(box), want = Blanked(text);
  std::vector<bool> out(slipped.size(), false);
  if (shown.size() != want.size()) return out;
  for (size_t s = 0; s < slipped.size(); ++s) out[s] = shown[slipped[s]] == want[slipped[s]];
  return out;
}
// The same by where each slipped word's keys wrote in the box (the blank
// after it among them), wherever the other slips moved the blanks.
std::vector<bool> Unseeable(const std::string& box, const std::string& text, const std::vector<size_t>& slipped,
                            const std::vector<std::pair<int, int>>& spans) {
  const std::vector<std::string> want = Blanked(text);
  std::vector<bool> out(slipped.size(), false);
  for (size_t s = 0; s < slipped.size() && s < spans.size(); ++s) {
    const int from = std::clamp(spans[s].first, 0, static_cast<int>(box.size()));
    const int to = std::clamp(spans[s].second, from, static_cast<int>(box.size()));
    std::string shown = box.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    if (!shown.empty() && shown.back() == ' ') shown.pop_back();
    out[s] = slipped[s] < want.size() && shown == want[slipped[s]];
  }
  return out;
}

// The fewest keys typed wrong, left out or too many between two runs of keys.
int KeyEdits(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t v = 0; v <= b.size(); ++v) row[v] = static_cast<int>(v);
  for (size_t u = 1; u <= a.size(); ++u) {
    int diagonal = row[0];
    row[0] = static_cast<int>(u);
    for (size_t v = 1; v <= b.size(); ++v) {
      const int here = std::min({row[v] + 1, row[v - 1] + 1, diagonal + (a[u - 1] == b[v - 1] ? 0 : 1)});
      diagonal = row[v];
      row[v] = here;
    }
  }
  return row[b.size()];
}

// The ways of typing a word that the box shows the same: the box shows what
// the keys drew, not the keys, so a slip is counted by the fewest keys that
// could have slipped. Found by typing through the keystroke engine the
// keys with two neighbours swapped, a key left out, a sign's key typed for
// another key (the engine draws the candrabindu as the bindu over a sign
// above the line; a virama drawn where a letter was due), or two keys typed as one that draws what both draw (Inscript:
// the virama and RA, the rakaar key; the typewriter's half letter and stem,
// its full letter), or a letter, the virama and a letter typed as the one key
// of their conjunct (Inscript's KSSA key), or the other way round, up to two
// such changes.
class Spellings {
 public:
  // The keyboard's runs and keys, what keys draw and the ways of typing
  // keys are read once a run of the tests; the engine is loaded only where
  // keys not typed yet are to be typed.
  explicit Spellings(const char* keyboard) : keyboard_(keyboard) {
    static std::map<std::string, Known> known;
    auto [at, added] = known.try_emplace(keyboard);
    known_ = &at->second;
    if (added) ReadKeyboard();
  }
  void ReadKeyboard() {
    std::string keys;
    for (int c = 33; c < 127; ++c) keys += static_cast<char>(c);
    std::map<std::string, char> single;  // what a key draws alone, and the key
    for (char k : keys) {
      const std::string shown = Type(std::string(1, k));
      if (!shown.empty()) single.emplace(shown, k);
    }
    for (char a : keys)
      for (char b : keys) {
        const auto k = single.find(Type(std::string{a, b}));
        if (k != single.end() && k->second != a && k->second != b) known_->runs.push_back({std::string{a, b}, std::string(1, k->second)});
      }
    // The keys of the signs (drawn alone on a placeholder): the engine may
    // draw one as another beside a letter (the candrabindu as the bindu).
    std::string viramas;  // the keys that draw the virama alone, on its placeholder
    for (const auto& [shown, key] : single) {
      if (static_cast<unsigned char>(shown[0]) == 0x88) known_->signs += key;
      if (shown.find('\xE1') != std::string::npos) known_->halves += key;
      if (static_cast<unsigned char>(shown[0]) == 0x88 && shown.find('\xE1') != std::string::npos) viramas += key;
    }
    // A conjunct's key (Inscript's KSSA key) draws what a letter, the
    // virama and a letter draw: three keys typed as one.
    for (char v : viramas)
      for (char a : keys)
        for (char b : keys) {
          const std::string run{a, v, b};
          const auto k = single.find(Type(run));
          if (k != single.end() && run.find(k->second) == std::string::npos) known_->runs.push_back({run, std::string(1, k->second)});
        }
  }
  // The keys that draw the virama's mark alone: half letters, and a virama
  // drawn apart.
  const std::string& HalfLetterKeys() const { return known_->halves; }
  std::vector<std::string> Of(const std::string& keys) {
    auto [at, added] = known_->ways.try_emplace(keys);
    if (added) at->second = WaysOf(keys);
    return at->second;
  }

 private:
  std::vector<std::string> WaysOf(const std::string& keys) {
    const std::string shown = Type(keys);
    std::vector<std::string> out{keys};
    if (shown.empty()) return out;
    std::vector<std::string> next{keys};
    for (int depth = 0; depth < 2; ++depth) {
      std::vector<std::string> found;
      auto consider = [&](const std::string& k) {
        if (std::find(out.begin(), out.end(), k) != out.end() || Type(k) != shown) return;
        out.push_back(k);
        found.push_back(k);
      };
      for (const std::string& k : next) {
        for (size_t p = 0; p + 1 < k.size(); ++p) {
          std::string swapped = k;
          std::swap(swapped[p], swapped[p + 1]);
          consider(swapped);
        }
        for (size_t p = 0; p < k.size() && k.size() > 1; ++p) consider(k.substr(0, p) + k.substr(p + 1));
        for (size_t p = 0; p < k.size(); ++p)
          for (char other : known_->signs) {
            std::string changed = k;
            changed[p] = other;
            consider(changed);
          }
        for (const auto& [pair, one] : known_->runs)
          for (const auto& [from, to] : {std::pair{pair, one}, std::pair{one, pair}})
            for (size_t at = k.find(from); at != std::string::npos; at = k.find(from, at + 1)) {
              std::string other = k;
              other.replace(at, from.size(), to);
              consider(other);
            }
      }
      next = found;
    }
    return out;
  }

  std::string Type(const std::string& keys) {
    auto [at, added] = known_->typed.try_emplace(keys);
    if (added) {
      if (!engine_) engine_.emplace(std::string(VORPEL_STAGE_DIR) + "/suite");
      at->second = engine_->Type(keyboard_, keys);
    }
    return at->second;
  }
  struct Known {
    std::vector<std::pair<std::string, std::string>> runs;
    std::string signs, halves;
    std::map<std::string, std::string> typed;              // what keys draw
    std::map<std::string, std::vector<std::string>> ways;  // Of
  };
  std::optional<suiteengine::Engine> engine_;
  const char* keyboard_;
  Known* known_;
};

// The fewest keys slipped between keys typed and a word's keys, over the
// ways of typing each that the box shows the same.
int FewestSlips(const std::vector<std::string>& typed, const std::vector<std::string>& word) {
  int fewest = INT_MAX;
  for (const std::string& a : typed)
    for (const std::string& b : word) fewest = std::min(fewest, KeyEdits(a, b));
  return fewest;
}

// What the box shows of a run: its colours and its marks, and the box
// painted, every line of it.
struct Shown {
  std::vector<forms::OLE_COLOR> colours;
  std::vector<uint16_t> marks;
  platform::paint::WholeText painted;
  std::string text;  // the box's
  // The red pixels painted at the places [from, to) of the box: in the
  // cells of their characters, from the top of each line to the foot of the
  // marks below it (a wedge at a cell's edge has half of it inside), but
  // for a blank at either end only rows red from edge to edge (its red
  // ground, a line under it: a wedge of the place beside reaches over its
  // edge, never across it), unless the blank is all there is (a word left
  // out: its wedge is at the blank's edge); and at the box's end the room
  // after its last
  // character, where a line marks a slip taken back after it.
  int RedInk(int from, int to) const {
    const platform::paint::Image& im = painted.image;
    const std::vector<platform::paint::Rect>& cells = painted.cells;
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(cells.size()));
    int red = 0;
    for (int p = from; p < to; ++p) {
      const platform::paint::Rect& c = cells[static_cast<size_t>(p)];
      int right = c.x + c.w;
      const bool edgeBlank = (p == from || p + 1 == to) && to - from > 1 && static_cast<size_t>(p) < text.size() &&
                             text[static_cast<size_t>(p)] == ' ';
      if (p + 1 == static_cast<int>(cells.size())) right += c.h;
      for (int y = std::max(0, c.y); y < std::min(im.height, c.y + c.h); ++y) {
        int row = 0;
        for (int x = std::max(0, c.x); x < std::min(im.width, right); ++x) {
          const uint32_t px = im.At(x, y);
          row += ((px >> 16) & 0xFF) >= 0xB0 && ((px >> 8) & 0xFF) < 0x70 && (px & 0xFF) < 0x70;
        }
        red += edgeBlank && row < std::min(im.width, right) - std::max(0, c.x) ? 0 : row;
      }
    }
    return red;
  }
  bool MarkedAt(size_t p) const { return colours[p] == 255 || marks[p] != 0; }
  // The places a slip shows at within [from, to): each red character, each
  // wedge, each character underlined, the line after the last.
  int Places(int from, int to) const {
    int n = 0;
    for (int p = std::max(from, 0); p < to && p < static_cast<int>(colours.size()); ++p) {
      const auto at = static_cast<size_t>(p);
      const uint16_t m = marks[at];
      n += colours[at] == 255 || (m & forms::RichTextBox::kMarkUnder);
      // (A wedge for each key left out there.)
      if (m & forms::RichTextBox::kMarkGapBefore)
        n += ((m & forms::RichTextBox::kMarkGapBeforeCount) >> forms::RichTextBox::kGapBeforeCountShift) + 1;
      if (m & forms::RichTextBox::kMarkGapAfter)
        n += ((m & forms::RichTextBox::kMarkGapAfterCount) >> forms::RichTextBox::kGapAfterCountShift) + 1;
      n += (m & forms::RichTextBox::kMarkUnderAfter) != 0;
    }
    return n;
  }
};

// The places of the box that the keys of each slipped word wrote (from the
// caret before its first key to the caret after its last, the blank after
// it among them).
using SlipKeys = std::vector<std::pair<size_t, size_t>>;
std::vector<std::pair<int, int>> BoxSpans(const std::vector<int>& caret, const SlipKeys& slipKeys) {
  std::vector<std::pair<int, int>> spans;
  for (const auto& [from, to] : slipKeys) spans.push_back({from == 0 ? 0 : caret[from - 1], caret[to]});
  return spans;
}
// A course's lesson texts (not the help drills' texts, named with a letter
// after the number), as "folder/file", in an order the generator shuffles
// (the Hindi courses' found by their keys, below Txt-keys; English's below
// Txt).
std::vector<std::string> ShuffledLessons(const std::string& folder, std::mt19937& random, const char* below = "Txt-keys") {
  std::vector<std::string> lessons;
  for (const auto& e : std::filesystem::directory_iterator(std::string(TUTOR_DATA) + "/" + below + "/" + folder))
    if (e.path().stem().string().find_first_not_of("0123456789", 1) == std::string::npos)
      lessons.push_back(folder + "/" + e.path().filename().string());
  std::sort(lessons.begin(), lessons.end());
  std::shuffle(lessons.begin(), lessons.end(), random);
  return lessons;
}
// Marked characters outside every span.
int MarkedOutside(const Shown& shown, const std::vector<std::pair<int, int>>& spans) {
  int marked = 0;
  for (size_t p = 0; p < shown.colours.size(); ++p) {
    const int at = static_cast<int>(p);
    marked += shown.MarkedAt(p) && std::none_of(spans.begin(), spans.end(), [&](auto s) { return at >= s.first && at < s.second; });
  }
  return marked;
}

class SlipSweep : public TypingTest, public ::testing::WithParamInterface<const Course*> {
 protected:
  // The display fonts the tutor registers at its start (the Hindi courses'
  // boxes are painted in them: a sign the font draws with no width of its
  // own is marked where its ink shows).
  static constexpr const char* kFonts[] = {"/root/windows/Fonts/ZR3.ttf", "/root/windows/Fonts/ZR34.ttf"};
  void SetUp() override {
    TypingTest::SetUp();
    for (const char* font : kFonts) ASSERT_GT(AddFontResourceA((std::string(VORPEL_STAGE_DIR) + font).c_str()), 0) << font;
  }
  void TearDown() override {
    for (const char* font : kFonts) RemoveFontResourceA((std::string(VORPEL_STAGE_DIR) + font).c_str());
    TypingTest::TearDown();
  }
  struct Figures {
    int errors = -1, words = -1, endedAt = -1;
    int completedAt = -1;  // the key the completion notice came up on
    int closedAt = -1;  // the caret after the blank that closed a Hindi run waiting for its last unit
    std::string typed;
    Shown shown;
    std::vector<int> errorsAfter;  // after each key
    std::vector<int> caret;           // the typing box's caret after each key
    std::vector<std::string> boxes;   // what the box shows after each key
    std::vector<Shown> shownAfter;    // what it shows after each of the keys painted (paintKeys_)
  };
  // A word typed alone costs its slips, shows red ink in its span where it
  // has any (and no mark where it has none), and marks nothing outside it.
  static void ExpectCountedInItsWord(const Figures& f, std::pair<int, int> span, int slips) {
    EXPECT_EQ(f.errors, slips);
    if (slips > 0) {
      EXPECT_GT(f.shown.RedInk(span.first, span.second), 0);
    } else {
      EXPECT_EQ(f.shown.Places(span.first, span.second), 0);
    }
    EXPECT_EQ(MarkedOutside(f.shown, {span}), 0);
  }
  Figures Run(const Course& c, const ShippedLesson& lesson, const std::string& keys) {
    App().LayoutKind = c.layout;
    App().SecondCheckPath = c.help || c.layout == kLayoutTypewriter ? kTrue : kFalse;
    App().ShowKeyboardHelp = c.help ? kTrue : kFalse;
    App().NumPadRun = c.numpad ? kTrue : kFalse;
    App().MainLessonRun = kFalse;
    App().SplCharRun = special_ ? kTrue : kFalse;
    Figures f;
    forms::Script run;
    forms::App().SetInput(&run);
    run.Do([&] {
      if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
    });
    std::vector<std::string> before;  // the box before each key still in it
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kTakeBack) {
        // Backspace once, and again until the box shows what it showed
        // before the key taken back (a Hindi key may write more than one
        // letter, or change none that shows: a virama).
        run.Do([&] {
          const std::string shown = before.empty() ? std::string() : before.back();
          if (!before.empty()) before.pop_back();
          int n = 0;
          do forms::SendKeys("{BS}", true);
          while (++n < 4 && typing.TxEditor.Text() != shown);
        });
      } else {
        run.Do([&] { before.push_back(typing.TxEditor.Text()); });
        // A run that ended early has the completion notice up: the key
        // answers it and is lost (endedAt tells).
        run.Type(std::string(1, keys[i]));
      }
      run.Do([&, i] {
        f.caret.push_back(typing.TxEditor.SelStart());
        f.errorsAfter.push_back(App().ErrorUnits);
        f.boxes.push_back(typing.TxEditor.Text());
        if (i >= paintKeys_.first && i < paintKeys_.second)
          f.shownAfter.push_back({typing.TxEditor.Colors(), typing.TxEditor.Marks(),
                                  platform::paint::PaintWholeText(typing.TxEditor), typing.TxEditor.Text()});
        if (f.endedAt < 0 && typing.TxTemplate.SelStart() >= static_cast<int>(typing.TxTemplate.Text().size()))
          f.endedAt = static_cast<int>(i);
        if (f.completedAt < 0 && TheMsgBox().Visible()) f.completedAt = static_cast<int>(i);
      });
    }
    // A Hindi text's last unit typed wrong may still be changing: the blank
    // after it closes it.
    run.Do([&] {
      if (f.endedAt < 0 && c.layout != kLayoutEnglish) {
        forms::SendKeys(" ", true);
        f.closedAt = typing.TxEditor.SelStart();
        if (typing.TxTemplate.SelStart() >= static_cast<int>(typing.TxTemplate.Text().size()))
          f.endedAt = static_cast<int>(keys.size());
      }
    });
    run.Do([&] {
      if (atEnd_) atEnd_();
      f.errors = App().ErrorUnits;
      f.words = App().WordCount;
      f.typed = typing.TxEditor.Text();
      f.shown = {typing.TxEditor.Colors(), typing.TxEditor.Marks(), platform::paint::PaintWholeText(typing.TxEditor),
                 typing.TxEditor.Text()};
      if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
    });
    run.Do([&] {
      if (TheReport().Visible()) TheReport().cmdOk.Press();
    });
    run.Do([&] {
      if (typing.IsLoaded()) typing.Unload();
    });
    // (A timed test's minutes are set before its text, as its options
    // screen sets them.)
    App().TestMinutes = timed_ ? 30 : 0;
    LoadLessonText(lesson.data + "/Txt/" + lesson.file, typing.TxTemplate);
    typing.TxEditor.Text("");
    typing.Show(forms::vbModal);
    forms::App().SetInput(&script);
    return f;
  }
  // The figures of the lesson typed with one word's keys in place of its own.
  Figures TypeWord(const Course& c, const ShippedLesson& lesson, size_t word, const std::string& keys,
                   std::pair<int, int>* span = nullptr) {
    std::string all;
    SlipKeys slipKeys;
    for (size_t w = 0; w < lesson.words.size(); ++w) {
      const std::string& k = w == word ? keys : lesson.words[w];
      // The word's keys and the blank after it (a letter left out at the
      // word's end is marked before that blank).
      if (w == word) slipKeys.push_back({all.size(), all.size() + k.size() - (*lesson.After(w) ? 0 : 1)});
      all += k + lesson.After(w);
    }
    Figures f = Run(c, lesson, all);
    if (span) *span = BoxSpans(f.caret, slipKeys)[0];
    return f;
  }
  // The slipped words of a run whose figures are off the rule, each typed
  // alone in the lesson: its errors and its keys. Answers those whose
  // errors alone are off the rule.
  std::vector<size_t> ShowEachAlone(const Course& c, const ShippedLesson& lesson, const std::vector<size_t>& slipped,
                                    const std::vector<std::string>& keys, const std::vector<int>& slips) {
    std::vector<size_t> offAlone;
    for (size_t s = 0; s < slipped.size(); ++s) {
      const Figures alone = TypeWord(c, lesson, slipped[s], keys[s]);
      if (alone.errors == slips[s]) continue;
      offAlone.push_back(s);
      std::string shown;
      for (char k : keys[s]) shown += k == kTakeBack ? std::string("<BS>") : std::string(1, k);
      std::printf("  word %zu (%s) typed %s: %d errors alone, %d slips\n", slipped[s], lesson.words[slipped[s]].c_str(),
                  shown.c_str(), alone.errors, slips[s]);
    }
    return offAlone;
  }
  bool timed_ = false;  // runs are timed tests
  bool special_ = false;  // runs are special-character exercises
  std::pair<size_t, size_t> paintKeys_{0, 0};  // the keys after which the box is painted
  std::function<void()> atEnd_;  // called after the run's last key, on the screen
};

// One slip of a kind at a word of a lesson, at the place drawn: the keys
// typed for the word (empty where the kind fits no place of it), the errors
// the rule expects of it, and whether the box ends as the text.
struct Slipped {
  std::string keys;
  int slips = 1;
  bool corrects = false;  // the word ends typed right
};
Slipped SlipAt(Slip slip, bool corrected, const std::string& word, const std::string& next, size_t at,
               KeyDraws& keyDraws, const std::vector<std::string>& boxes, size_t wordStart, const std::string& text,
               const std::string& alike = "") {
  Slipped s;
  s.corrects = corrected || slip == Slip::kThreeTakenBack;
  switch (slip) {
    case Slip::kWrongKey: {
      const char wrong = keyDraws.Unlike(word[at]);
      s.keys = word.substr(0, at) + wrong + (corrected ? "\b" + word.substr(at) : word.substr(at + 1));
      break;
    }
    case Slip::kLeftOut: {
      if (!corrected) {
        s.keys = word.substr(0, at) + word.substr(at + 1);
        break;
      }
      // The key after it (the blank after the word's last) typed in its
      // place, taken back, then both typed: it must be another key than the
      // one left out.
      auto next = [&](size_t p) { return p + 1 < word.size() ? word[p + 1] : ' '; };
      while (next(at) == word[at]) at = (at + 1) % word.size();
      s.keys = word.substr(0, at) + next(at) + "\b" + word.substr(at);
      break;
    }
    case Slip::kTooMany: {
      // Taken back, it must be another key than the one typed after it: a
      // right key taken back and typed again is no slip.
      const char extra = corrected ? keyDraws.Unlike(word[at]) : keyDraws.Unlike(std::string());
      s.keys = word.substr(0, at) + extra + (corrected ? "\b" : "") + word.substr(at);
      break;
    }
    case Slip::kDoubleSpace:
      s.keys = std::string(" ") + (corrected ? "\b" : "") + word;
      break;
    case Slip::kSpaceInWord: {
      // Between two letters: where the word typed so far shows as the text
      // does (a Hindi key after the blank starts a word of the engine's own,
      // so it must not be one that changes the letters before it).
      std::vector<size_t> cuts;
      for (size_t cut = 1; cut < word.size(); ++cut) {
        const std::string& shown = boxes[wordStart + cut - 1];
        if (text.compare(0, shown.size(), shown) == 0 && BeginsLetter(text, shown.size())) cuts.push_back(cut);
      }
      if (cuts.empty()) break;
      const size_t cut = cuts[at % cuts.size()];
      s.keys = word.substr(0, cut) + " " + (corrected ? "\b" : "") + word.substr(cut);
      break;
    }
    case Slip::kRightTakenBack:
      s.keys = word.substr(0, at + 1) + "\b" + word.substr(at + 1);
      break;
    case Slip::kRightTakenBackForWrong: {
      const char wrong = keyDraws.Unlike(word[at]);
      s.keys = word.substr(0, at + 1) + "\b" + wrong + word.substr(at + 1);
      break;
    }
    case Slip::kThreeTakenBack: {
      // Keys none of the word's nor of the next word's, nor drawing what
      // they draw, so that each is a slip whatever came before.
      std::string three;
      for (int k = 0; k < 3; ++k) three += keyDraws.Unlike(word + next + three + " \r" + alike);
      s.keys = word.substr(0, at) + three + "\b\b\b" + word.substr(at);
      s.slips = 3;
      break;
    }
  }
  return s;
}

TEST_P(SlipSweep, EverySlipAtEveryWordCostsItsKeysAndShowsWhereItIs) {
  const Course& c = *GetParam();
  std::mt19937 random(20261215);
  const std::vector<std::string> lessons = TextsOf(c, c.lessons);
  ASSERT_EQ(lessons.size(), c.lessons.size());
  for (const std::string& name : lessons) {
    const char* file = name.c_str();
    SCOPED_TRACE(file);
    const ShippedLesson lesson = ReadLesson(c, file);
    const std::string &text = lesson.text, &keys = lesson.keys;
    ASSERT_FALSE(text.empty() || keys.empty());
    const std::vector<std::string>& words = lesson.words;
    ASSERT_EQ(words.size(), WordsOf(text).size());
    const bool characters = c.layout == kLayoutEnglish;  // a unit a character

    // Typed right: nothing red, no mark, no error, the end on the last key.
    const Figures right = Run(c, lesson, keys);
    EXPECT_EQ(right.errors, 0);
    EXPECT_EQ(right.typed, text);
    EXPECT_EQ(right.endedAt, static_cast<int>(keys.size()) - 1);
    EXPECT_EQ(MarkedOutside(right.shown, {}), 0);

    std::vector<size_t> wordStart;  // the key each word begins with
    for (size_t i = 0, w = 0; w < words.size(); i += words[w].size() + 1, ++w) wordStart.push_back(i);
    // The typewriter's I sign and reph keys are typed apart from the
    // letters they are drawn with, and the engine draws them on whichever
    // letter it finds: a slip in their word may move them too, which the box
    // shows as a slip of its own; and its keys that draw the virama's mark
    // (half letters, the rakaar) typed as slips read as a virama of their
    // own, which no key types alone. Those words are typed right, those keys
    // not drawn.
    const std::string moving = c.layout == kLayoutTypewriter ? "fZ" : "";
    std::string notDrawn = moving;
    if (c.layout == kLayoutTypewriter) notDrawn += Spellings("Typewriter").HalfLetterKeys();
    KeyDraws keyDraws(c, random, true, notDrawn);
    // For each word, the keys that draw a letter or sign of it or of the
    // next word (by what each draws alone), and the keys of every other way
    // of typing either that the box shows the same: the rakaar key where
    // the virama and RA are due, the typewriter's AA stem after a key typed
    // for a half letter (with it, the full letter). Such a key may be the
    // right one where it is typed, whatever came before.
    std::vector<std::string> alike(words.size());
    // The ways of typing each word that the box shows the same (found before
    // the runs: the typing screen loads its own engine).
    std::map<std::string, std::vector<std::string>> wordWays;
    if (c.layout != kLayoutEnglish) {
      suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
      const char* keyboard = c.layout == kLayoutTypewriter ? "Typewriter" : "Inscript";
      Spellings spellings(keyboard);
      const std::vector<std::string> shownWords = Blanked(text);
      for (size_t w = 0; w < words.size() && w < shownWords.size(); ++w) {
        const std::string codes = shownWords[w] + (w + 1 < shownWords.size() ? shownWords[w + 1] : "");
        for (char k : keyDraws.pool) {
          std::string drawn = engine.Type(keyboard, std::string(1, k));
          std::erase_if(drawn, [](char d) { return d == '\x88' || d == '\xE1' || d == '\x74' || d == '\xF2'; });
          if (drawn.find_first_of(codes) != std::string::npos) alike[w] += k;
        }
        for (size_t v = w; v < std::min(w + 2, words.size()); ++v)
          for (const std::string& other : spellings.Of(words[v])) alike[w] += other;
        wordWays.try_emplace(words[w], spellings.Of(words[w]));
      }
    }
    int places = 0, off = 0;  // slips made, and figures off the rule
    int unseeableSlips = 0;
    const std::pair<Slip, bool> kinds[] = {
        {Slip::kWrongKey, false},       {Slip::kWrongKey, true},      {Slip::kLeftOut, false},
        {Slip::kLeftOut, true},         {Slip::kTooMany, false},      {Slip::kTooMany, true},
        {Slip::kDoubleSpace, false},    {Slip::kDoubleSpace, true},   {Slip::kSpaceInWord, false},
        {Slip::kSpaceInWord, true},     {Slip::kRightTakenBack, false}, {Slip::kRightTakenBackForWrong, false},
        {Slip::kThreeTakenBack, false}};
    for (const auto& [slip, corrected] : kinds) {
      // Slips taken back are typed in timed tests too: a lesson's and a
      // timed test's Backspace differ.
      timed_ = (corrected || slip == Slip::kThreeTakenBack) && name == lessons.back();
      // Passes over the lesson until every key has been drawn (one pass for
      // the slips that draw none; a short lesson is typed over until the
      // kind has 30 places).
      const bool draws = slip == Slip::kWrongKey || slip == Slip::kTooMany || slip == Slip::kRightTakenBackForWrong;
      const size_t drawnBefore = keyDraws.drawn;
      int kindPlaces = 0;
      for (size_t pass = 0;
           pass == 0 || (draws && keyDraws.drawn - drawnBefore < keyDraws.pool.size()) || kindPlaces < 30; ++pass) {
        SCOPED_TRACE(std::string(Name(slip)) + (corrected ? ", corrected" : "") + ", pass " + std::to_string(pass));
        // The keys of the run: each word with its slip where one fits, typed
        // right where none does (a Space inside a word of one key).
        std::string all;
        SlipKeys slipKeys;
        std::vector<size_t> slipped;  // the words slipped
        std::vector<std::string> slippedKeys;
        std::vector<int> slips;  // the slips of each by the rule
        std::vector<size_t> rightAt;  // the first key of each slipped word in the right run
        bool corrects = true;
        // An English text's last key left out: the run waits for it, and a
        // key not typed yet is no error yet.
        bool lastKeyWaits = false;
        for (size_t w = 0; w < words.size(); ++w) {
          const std::string& word = words[w];
          size_t at = std::uniform_int_distribution<size_t>(0, word.size() - 1)(random);
          if (!moving.empty() && word.find_first_of(moving) != std::string::npos) {
            all += word + lesson.After(w);
            continue;
          }
          // Three wrong keys in the text's last word would end the run on
          // the first of them, which stands for its last unit; so would the
          // text's last key, typed before it is taken back.
          const bool lastOfText = w + 1 == words.size() && !*lesson.After(w);
          const bool takenBackRight = rightTakenBack(slip);
          if (lastOfText && (slip == Slip::kThreeTakenBack || (takenBackRight && word.size() == 1))) {
            all += word;
            continue;
          }
          if (lastOfText && takenBackRight && at + 1 == word.size()) at = word.size() - 2;
          const Slipped s = SlipAt(slip, corrected, word, w + 1 < words.size() ? words[w + 1] : "", at, keyDraws,
                                   right.boxes, wordStart[w], text, slip == Slip::kThreeTakenBack ? alike[w] : "");
          if (s.keys.empty()) {
            all += word + lesson.After(w);
            continue;
          }
          corrects = corrects && s.corrects;
          slipKeys.push_back({all.size(), all.size() + s.keys.size() - (*lesson.After(w) ? 0 : 1)});
          slipped.push_back(w);
          slippedKeys.push_back(s.keys);
          slips.push_back(s.slips);
          rightAt.push_back(wordStart[w]);
          const bool leftOut = (slip == Slip::kLeftOut && !corrected) || slip == Slip::kRightTakenBack;
          lastKeyWaits = leftOut && characters && w + 1 == words.size() && at + 1 == word.size() && !*lesson.After(w);
          all += s.keys + lesson.After(w);
        }
        const Figures f = Run(c, lesson, all);
        const int n = static_cast<int>(slipKeys.size());
        places += n;
        kindPlaces += n;
        ASSERT_EQ(f.caret.size(), all.size());
        // The rule's count: each word's slips, but for a word the box shows
        // as the text has it (none of a slip taken back is seen there), and
        // for a key taken back that changed nothing the box showed (a virama
        // typed twice) or that it drew as the right key.
        std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
        // (The blank that closed a run waiting for its last unit ends the
        // last word.)
        if (!spans.empty() && slipKeys.back().second + 1 == all.size() && f.closedAt >= 0)
          spans.back().second = std::max(spans.back().second, f.closedAt);
        const std::vector<bool> unseeable = corrects ? std::vector<bool>(slipped.size()) : Unseeable(f.typed, text, slipped, spans);
        if (lastKeyWaits) slips.back() = 0;
        if (!rightTakenBack(slip))
          for (size_t s = 0; s < slipped.size(); ++s) {
            std::vector<size_t> typedKeys;
            for (size_t q = 0; q < slippedKeys[s].size(); ++q) {
              if (slippedKeys[s][q] != kTakeBack) {
                typedKeys.push_back(q);
                continue;
              }
              const size_t g = slipKeys[s].first + typedKeys.back();
              // The word's keys typed so far, the one taken back with them,
              // begin another way of typing it that the box shows the same
              // (the virama where the rakaar key is due, a letter where its
              // half letter's key is, the halant to follow): no key slipped.
              std::string soFar;
              for (size_t q : typedKeys) soFar += slippedKeys[s][q];
              bool anotherWay = false;
              if (auto ways = wordWays.find(words[slipped[s]]); ways != wordWays.end() && slip != Slip::kThreeTakenBack)
                for (const std::string& way : ways->second) anotherWay = anotherWay || way.rfind(soFar, 0) == 0;
              typedKeys.pop_back();
              if (g >= f.boxes.size()) continue;
              const std::string& before = g == 0 ? std::string() : f.boxes[g - 1];
              const bool unchanged = f.boxes[g] == before;
              // Drawn as the right keys drew the box: the right key there, or
              // the right key and the next (the rakaar key for the virama and
              // RA), or the word's keys up to one before it (the typewriter's
              // halant after a letter whose half letter has a key of its own
              // draws that half letter alone, as the word's first key did: the
              // box went back a key, as a right key taken back takes it).
              const size_t r = rightAt[s] + typedKeys.size();
              bool drawnRight = false;
              for (size_t q = rightAt[s]; slip != Slip::kThreeTakenBack && q <= r + 1 && q < right.boxes.size(); ++q)
                drawnRight = drawnRight || f.boxes[g] == right.boxes[q];
              if (unchanged || drawnRight || anotherWay) {
                --slips[s];
                ++unseeableSlips;
              }
            }
          }
        int expected = 0;
        for (size_t s = 0; s < slips.size(); ++s) {
          if (unseeable[s]) {
            unseeableSlips += slips[s];
            slips[s] = 0;
          }
          expected += slips[s];
        }
        // Every slip counted shows in its word's keys, painted red there
        // (one mark a slip where a unit is a character), nothing outside
        // them.
        // (Slips taken back one after the other show where the first was
        // typed, where the typing went on.)
        const bool oneMarkEach = characters && slip != Slip::kThreeTakenBack;
        int unseen = 0;
        for (size_t s = 0; s < spans.size(); ++s) {
          const int marks = f.shown.Places(spans[s].first, spans[s].second);
          const int red = f.shown.RedInk(spans[s].first, spans[s].second);
          // (Red beside a place may be a neighbour's: a place with no slip
          // is judged by what the box marks there.)
          const bool otherwise = (oneMarkEach && marks != slips[s]) || (slips[s] > 0 ? red == 0 : marks > 0);
          unseen += otherwise;
          if (otherwise) {
            std::string k;
            for (char ch : slippedKeys[s]) k += ch == kTakeBack ? std::string("<BS>") : std::string(1, ch);
            std::printf("  word %zu (%s) typed %s%s: %d slips shown at %d places, %d red pixels\n", slipped[s],
                        words[slipped[s]].c_str(), k.c_str(), timed_ ? " (timed)" : "", slips[s], marks, red);
          }
        }
        const int stray = MarkedOutside(f.shown, spans);
        // The end comes on the last key, or (a Hindi text) on the blank that
        // closes its last word; a slip in the last word may stand in the
        // place of the text's last unit (a key too many or wrong there, the
        // last key typed early), and the run ends on it; a key left out of
        // the last word may be the one of the text's last unit, and the run
        // then waits for it.
        const bool lastSlipped = !slipKeys.empty() && slipKeys.back().second + 1 >= all.size() - 1;
        const bool leftOut = (slip == Slip::kLeftOut && !corrected) || slip == Slip::kRightTakenBack;
        const bool endRight = f.endedAt == static_cast<int>(all.size()) - 1 ||
                              (lastSlipped && leftOut && f.endedAt < 0) ||
                              (!characters && !corrects && f.endedAt == static_cast<int>(all.size())) ||
                              (lastSlipped && f.endedAt >= static_cast<int>(slipKeys.back().first) &&
                               f.endedAt < static_cast<int>(all.size()));
        const int wrong = std::abs(f.errors - expected) + (stray > 0) + unseen + (corrects && f.typed != text) +
                          !endRight + (f.words != lesson.blanks);
        off += wrong;
        if (wrong) {
          std::printf("%s %s, %s%s, pass %zu: %d slips, %d errors, %d marked outside the slips, %d slips shown "
                      "otherwise, ended at key %d of %zu\n",
                      c.name, file, Name(slip), corrected ? " corrected" : "", pass, expected, f.errors, stray, unseen,
                      f.endedAt, all.size());
          if (f.errors != expected) {
            ShowEachAlone(c, lesson, slipped, slippedKeys, slips);
            for (size_t s = 0; s < slipKeys.size(); ++s)
              std::printf("  in the run, word %zu: %d errors after it\n", slipped[s],
                          f.errorsAfter[std::min(slipKeys[s].second, f.errorsAfter.size() - 1)]);
          }
        }
      }
    }
    timed_ = false;
    std::printf("%s %s%s: %d slips (%d the box shows as typed right), %d figures off the rule\n", c.name, file,
                name == lessons.back() ? " (slips taken back in a timed test)" : "",
                places, unseeableSlips, off);
    EXPECT_GE(places, 300);
    EXPECT_EQ(off, 0);
    EXPECT_GE(keyDraws.drawn, keyDraws.pool.size());
  }
}

// The kinds of slip a sweep of two slips puts together: a wrong key (drawn
// from every key of the keyboard but the blanks), a key left out, a key too
// many; and every ordered pair of them, the same kind twice among them, in
// turn (two keys left out side by side on Inscript: a half letter).
constexpr int kPairKinds = 3, kKindPairs = kPairKinds * kPairKinds;
const char* const kPairKindNames[kPairKinds] = {"wrong", "left out", "too many"};
// Puts a slip of a kind at a place of a word's keys; extra: the key drawn
// for a wrong key or a key too many.
void PutSlip(std::string& keys, size_t at, int kind, char extra) {
  switch (kind) {
    case 0: keys[at] = extra; break;
    case 1: keys.erase(at, 1); break;
    case 2: keys.insert(at, 1, extra); break;
  }
}
// The places and the figures off the rule of each ordered pair of kinds.
struct PairTable {
  int places[kKindPairs] = {}, off[kKindPairs] = {};
  void Print(const char* course, const char* sweep) const {
    std::printf("%s, %s: first slip | second slip | words | off the rule\n", course, sweep);
    for (int p = 0; p < kKindPairs; ++p)
      std::printf("  %-8s | %-8s | %5d | %d\n", kPairKindNames[p / kPairKinds], kPairKindNames[p % kPairKinds],
                  places[p], off[p]);
  }
};

// Two slips in one word, side by side: at two neighbouring keys of a word,
// each ordered pair of kinds in turn, at places drawn with a fixed seed, in
// every word of two keys or more but the text's last, over the course's
// lessons and some more until each course has 300 such words. The word costs the
// keys that slipped: the fewest keys typed wrong, left out or too many that
// turn the word's keys into those typed (a key typed wrong and the next left
// out may be one slip, a key typed early), over the ways of typing either
// that give the same letters (the box shows letters, not keys: RA and the
// virama typed as two keys or as the reph key are the same to it); none where
// the box shows the word as the text has it.
TEST_P(SlipSweep, TwoSlipsSideBySideCostTheKeysThatSlipped) {
  const Course& c = *GetParam();
  std::mt19937 random(20261217);
  // The engine types the spellings before each run: the typing screen
  // loads its own.
  std::map<std::string, std::vector<std::string>> wordSpellings;
  const bool characters = c.layout == kLayoutEnglish;
  std::vector<std::string> files = TextsOf(c, c.lessons);
  for (const std::string& f : TextsOf(c, c.pairLessons)) files.push_back(f);
  ASSERT_EQ(files.size(), c.lessons.size() + c.pairLessons.size());
  PairTable table;
  int places = 0, off = 0, pairs = 0, unseeableSlips = 0;
  for (size_t pass = 0; places < 300; ++pass) {
    const char* file = files[pass % files.size()].c_str();
    SCOPED_TRACE(file);
    const ShippedLesson lesson = ReadLesson(c, file);
    KeyDraws keyDraws(c, random, false);
    std::optional<Spellings> spellings;
    if (c.layout != kLayoutEnglish) spellings.emplace(c.layout == kLayoutTypewriter ? "Typewriter" : "Inscript");
    const std::string halfKeys = spellings ? spellings->HalfLetterKeys() : "";
    auto spelled = [&](const std::string& keys) {
      if (!spellings) return std::vector<std::string>{keys};
      auto [at, added] = wordSpellings.try_emplace(keys);
      if (added) at->second = spellings->Of(keys);
      return at->second;
    };
    std::string all;
    SlipKeys slipKeys;
    std::vector<size_t> slipped;
    std::vector<std::string> slippedKeys;
    std::vector<int> slips, pairOf;
    for (size_t w = 0; w < lesson.words.size(); ++w) {
      const std::string& right = lesson.words[w];
      const size_t p = right.size() < 2 ? 0 : std::uniform_int_distribution<size_t>(0, right.size() - 2)(random);
      // The typewriter's I sign and reph keys are typed before and after
      // the letters they are drawn with, and the engine draws them on
      // whichever letter it finds there: a slip in their word may move them
      // too, which the box shows as a slip of its own. Such words are left
      // out,
      // and so are the keys that draw the virama's mark as slips (its half
      // letters, its rakaar key): typed before a sign they read as a virama
      // of its own, which no key types alone.
      const std::string moving = c.layout == kLayoutTypewriter ? "fZ" : "";
      const std::string notDrawn = c.layout == kLayoutTypewriter ? moving + halfKeys : "";
      const bool besideMoving = !moving.empty() && right.find_first_of(moving) != std::string::npos;
      if (right.size() < 2 || w + 1 == lesson.words.size() || besideMoving) {
        all += right + lesson.After(w);
        continue;
      }
      std::string word = right;
      const int pair = pairs++ % kKindPairs;
      for (size_t at : {p + 1, p}) {
        const int kind = at == p ? pair / kPairKinds : pair % kPairKinds;
        PutSlip(word, at, kind, kind == 1 ? '\0' : keyDraws.Unlike(kind == 0 ? right[at] + notDrawn : notDrawn));
      }
      pairOf.push_back(pair);
      slipKeys.push_back({all.size(), all.size() + word.size()});
      slipped.push_back(w);
      slippedKeys.push_back(word);
      slips.push_back(FewestSlips(spelled(word), spelled(right)));
      all += word + lesson.After(w);
    }
    spellings.reset();
    const Figures f = Run(c, lesson, all);
    const std::vector<bool> unseeable = Unseeable(f.typed, lesson.text, slipped);
    int expected = 0;
    for (size_t s = 0; s < slips.size(); ++s) {
      if (unseeable[s]) {
        unseeableSlips += slips[s];
        slips[s] = 0;
      }
      expected += slips[s];
    }
    places += static_cast<int>(slipped.size());
    const std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
    int unseen = 0;
    for (size_t s = 0; s < spans.size(); ++s) {
      const int marks = f.shown.Places(spans[s].first, spans[s].second);
      // Where a unit is a character, two slips side by side may show as one
      // wedge (two keys left out) or one red character and a wedge.
      const bool otherwise =
          (slips[s] > 0 ? f.shown.RedInk(spans[s].first, spans[s].second) == 0 : marks > 0) || (characters && marks > slips[s]);
      unseen += otherwise;
      ++table.places[pairOf[s]];
      table.off[pairOf[s]] += otherwise;
      if (otherwise)
        std::printf("  word %zu (%s) typed %s: %d slips shown at %d places, %d red pixels\n", slipped[s],
                    lesson.words[slipped[s]].c_str(), slippedKeys[s].c_str(), slips[s], marks,
                    f.shown.RedInk(spans[s].first, spans[s].second));
    }
    const int stray = MarkedOutside(f.shown, spans);
    const int wrong = std::abs(f.errors - expected) + (stray > 0) + unseen + (f.words != lesson.blanks);
    off += wrong;
    if (wrong) {
      std::printf("%s %s: %zu words with two slips side by side, %d slips, %d errors, %d marked outside them, %d shown "
                  "otherwise\n",
                  c.name, file, slipped.size(), expected, f.errors, stray, unseen);
      if (f.errors != expected)
        for (size_t s : ShowEachAlone(c, lesson, slipped, slippedKeys, slips)) ++table.off[pairOf[s]];
    }
  }
  std::printf("%s: %d words with two slips side by side (%d slips the box shows as typed right), %d figures off the "
              "rule\n",
              c.name, places, unseeableSlips, off);
  table.Print(c.name, "two slips side by side");
  EXPECT_EQ(off, 0);
  for (int p = 0; p < kKindPairs; ++p) EXPECT_GT(table.places[p], 0) << kPairKindNames[p / kPairKinds] << ", " << kPairKindNames[p % kPairKinds];
}

// Two slips in one word, with a syllable typed right between them, cost two:
// the syllable keeps them apart, wherever the two fall and whatever they
// reshape on either side. The keys of that syllable are a run that stands on
// its own: the box after the key before it shows the text up to the
// syllable, and no later key of the word changes that. Both slips are of a
// kind drawn in turn (a wrong key drawn from every key of the keyboard but
// the blanks, a key left out, a key too many), at places drawn with a fixed
// seed, in every word that has such a run, over the course's first lesson
// until it has 300 words with two slips. Two slips that one would make (a key
// typed wrong and then left out) are not counted as two; nor is the text's
// last word slipped, since a key left out at its end leaves the run waiting.
TEST_P(SlipSweep, TwoSlipsApartInAWordCostTwo) {
  const Course& c = *GetParam();
  std::mt19937 random(20261216);
  const std::vector<std::string> lessons = TextsOf(c, c.lessons);
  ASSERT_FALSE(lessons.empty());
  const ShippedLesson lesson = ReadLesson(c, lessons.front().c_str());
  const std::string& text = lesson.text;
  const std::vector<std::string>& words = lesson.words;
  const Figures right = Run(c, lesson, lesson.keys);
  ASSERT_EQ(right.typed, text);
  // On the typewriter, the keys the sweep of two slips side by side does not
  // draw either (see there): the I sign and the reph, which move, and the
  // keys that draw the virama's mark.
  const std::string notDrawn =
      c.layout == kLayoutTypewriter ? std::string("fZ") + Spellings("Typewriter").HalfLetterKeys() : std::string();
  KeyDraws keyDraws(c, random, false, notDrawn);
  // The places where a syllable of the text begins (English: a letter).
  std::vector<char> syllableAt(text.size() + 1, 0);
  const std::vector<TextUnit> units = SplitUnits(text, c.layout == kLayoutEnglish);
  for (size_t u = 0; u < units.size(); ++u)
    syllableAt[static_cast<size_t>(units[u].start)] =
        units[u].codes != " " && StartsSyllable(u > 0 ? &units[u - 1].codes : nullptr, units[u].codes);
  // The places where a word's keys part into runs that stand on their own,
  // each ending before a syllable.
  std::vector<std::vector<size_t>> cuts(words.size());
  for (size_t w = 0, from = 0; w < words.size(); from += words[w].size() + 1, ++w)
    for (size_t cut = 1; cut < words[w].size(); ++cut) {
      const std::string& shown = right.boxes[from + cut - 1];
      bool stands = text.compare(0, shown.size(), shown) == 0 && syllableAt[shown.size()];
      for (size_t k = cut; stands && k < words[w].size(); ++k)
        stands = right.boxes[from + k].compare(0, shown.size(), shown) == 0;
      if (stands) cuts[w].push_back(cut);
    }
  PairTable table;
  int places = 0, off = 0, pairs = 0, unseeableSlips = 0;
  while (places < 300) {
    // The run, and the same with only the first slip of each word, and with
    // only the second: which slips the box can show.
    std::string all, firstOnly, secondOnly;
    int n = 0;
    SlipKeys slipKeys;
    std::vector<size_t> slipped;
    std::vector<std::string> slippedKeys;
    std::vector<int> pairOf;
    for (size_t w = 0; w < words.size(); ++w) {
      const std::string& rightKeys = words[w];
      if (cuts[w].size() < 2 || w + 1 == words.size()) {
        for (std::string* run : {&all, &firstOnly, &secondOnly}) *run += rightKeys + lesson.After(w);
        continue;
      }
      // The run between two cuts stays right; a slip before it, one after.
      const size_t first = std::uniform_int_distribution<size_t>(0, cuts[w].size() - 2)(random);
      const size_t second = std::uniform_int_distribution<size_t>(first + 1, cuts[w].size() - 1)(random);
      const size_t at[2] = {std::uniform_int_distribution<size_t>(0, cuts[w][first] - 1)(random),
                            std::uniform_int_distribution<size_t>(cuts[w][second], rightKeys.size() - 1)(random)};
      // (On the typewriter, not beside the I sign or the reph: see the
      // sweep of two slips side by side.)
      bool besideMoving = false;
      for (size_t s : at)
        for (size_t k = s == 0 ? 0 : s - 1; k <= s + 1 && k < rightKeys.size(); ++k)
          besideMoving = besideMoving || (c.layout == kLayoutTypewriter && (rightKeys[k] == 'f' || rightKeys[k] == 'Z'));
      if (besideMoving) {
        for (std::string* run : {&all, &firstOnly, &secondOnly}) *run += rightKeys + lesson.After(w);
        continue;
      }
      std::string word = rightKeys, alone[2] = {rightKeys, rightKeys};
      const int pair = pairs++ % kKindPairs;
      for (int s = 1; s >= 0; --s) {
        const int kind = s == 0 ? pair / kPairKinds : pair % kPairKinds;
        const char extra = kind == 1 ? '\0' : keyDraws.Unlike(kind == 0 ? std::string(1, rightKeys[at[s]]) : std::string());
        PutSlip(word, at[s], kind, extra);
        PutSlip(alone[s], at[s], kind, extra);
      }
      if (KeyEdits(word, rightKeys) < 2) {
        for (std::string* run : {&all, &firstOnly, &secondOnly}) *run += rightKeys + lesson.After(w);
        continue;
      }
      slipKeys.push_back({all.size(), all.size() + word.size()});  // its blank among them
      slipped.push_back(w);
      slippedKeys.push_back(word);
      pairOf.push_back(pair);
      all += word + lesson.After(w);
      firstOnly += alone[0] + lesson.After(w);
      secondOnly += alone[1] + lesson.After(w);
      ++n;
    }
    ASSERT_GT(n, 0) << "no word parts into runs";
    const Figures f = Run(c, lesson, all);
    int shown = 2 * n;
    for (const std::string* run : {&firstOnly, &secondOnly}) {
      const std::vector<bool> unseeable = Unseeable(Run(c, lesson, *run).typed, text, slipped);
      shown -= static_cast<int>(std::count(unseeable.begin(), unseeable.end(), true));
    }
    unseeableSlips += 2 * n - shown;
    places += n;
    const int stray = MarkedOutside(f.shown, BoxSpans(f.caret, slipKeys));
    const int wrong = std::abs(f.errors - shown) + (stray > 0) + (f.words != lesson.blanks);
    off += wrong;
    for (int pair : pairOf) ++table.places[pair];
    if (wrong) {
      std::printf("%s: %d words with two slips, %d the box can show, %d errors, %d marked outside them, %d words\n",
                  c.name, n, shown, f.errors, stray, f.words);
      if (f.errors != shown)
        for (size_t s : ShowEachAlone(c, lesson, slipped, slippedKeys, std::vector<int>(slipped.size(), 2)))
          ++table.off[pairOf[s]];
    }
  }
  std::printf("%s: %d words with two slips (%d slips the box shows as typed right), %d figures off the rule\n", c.name,
              places, unseeableSlips, off);
  table.Print(c.name, "two slips apart");
  EXPECT_EQ(off, 0);
  for (int p = 0; p < kKindPairs; ++p) EXPECT_GT(table.places[p], 0) << kPairKindNames[p / kPairKinds] << ", " << kPairKindNames[p % kPairKinds];
}

// The lessons swept hold every kind of text the course types on the typing
// screen, as the lesson plan writes them: a help drill the joined words, the
// others every kind of the course's texts but the key practices' (typed on
// the key practice screen) and the joined words (typed as help drills).
TEST_P(SlipSweep, SweepsEveryKindOfTextTheCourseTypes) {
  const Course& c = *GetParam();
  std::set<std::string> kinds, swept;
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, name, file, code, kind;
    if (fields >> tag >> name >> file >> code >> kind && tag == "text" && name == c.plan && (c.help ? kind == "joined" : kind != "practice" && kind != "joined"))
      kinds.insert(kind);
  }
  ASSERT_FALSE(kinds.empty()) << "the lesson plan writes no text of " << c.plan;
  for (const std::vector<Planned>* picks : {&c.lessons, &c.pairLessons})
    for (const Planned& p : *picks) swept.insert(p.kind);
  for (const std::string& kind : kinds) EXPECT_TRUE(swept.count(kind)) << c.name << ": no " << kind << " text swept";
}

INSTANTIATE_TEST_SUITE_P(Inscript, SlipSweep, ::testing::Values(&kInscript));
INSTANTIATE_TEST_SUITE_P(Typewriter, SlipSweep, ::testing::Values(&kTypewriter));
INSTANTIATE_TEST_SUITE_P(English, SlipSweep, ::testing::Values(&kEnglish));
INSTANTIATE_TEST_SUITE_P(Keypad, SlipSweep, ::testing::Values(&kKeypad));
INSTANTIATE_TEST_SUITE_P(HelpDrill, SlipSweep, ::testing::Values(&kHelpDrill));

// A help drill of the test's own: words the sweeps of earlier shipped
// lessons met slips in (कहाँ, राष्ट्र, उड़ाने, ..., सकारात्मक, पन्ना, दक्षिण,
// बनाए, निश्चित, समुद्र), which the lessons no longer hold, between two others. WriteOwnHelpDrill writes it below the
// test's tree, its display code what its keys type through the staged
// engine.
constexpr const char* kOwnHelpDrillKeys = "Memd^r kueX je<d'# G[]evs cgkdl hufS mkejeldck hvdve okd<fC yveS vfMd;fl mcgodj pemtm";

class SlipCases : public SlipSweep {
 protected:
  ShippedLesson WriteOwnHelpDrill() { return WriteOwnText(kHelpDrill, "own.txt", kOwnHelpDrillKeys); }
  // An Inscript (or typewriter) text of the test's own below its tree, its
  // display code what its keys type through the staged engine.
  ShippedLesson WriteOwnText(const Course& c, const std::string& name, const std::string& keys,
                             bool typewriter = false) {
    const std::string keyboard = typewriter ? "Typewriter" : "Inscript", course = typewriter ? "Ty" : "Ta";
    std::string text;
    {
      suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
      EXPECT_TRUE(engine.Ready());
      std::istringstream words(keys);
      for (std::string w; words >> w;) text += (text.empty() ? "" : " ") + engine.Type(keyboard, w);
    }
    for (const auto& [folder, bytes] : std::vector<std::pair<std::string, std::string>>{{"Txt", text}, {"Txt-keys", keys}}) {
      std::filesystem::create_directories(Path("own") + "/" + folder + "/" + course);
      std::ofstream(Path("own") + "/" + folder + "/" + course + "/" + name, std::ios::binary) << bytes << "\r\n";
    }
    return ReadLesson(c, (course + "/" + name).c_str(), Path("own"));
  }

  // The words of a lesson whose blank ends their line in the typing box (the
  // word after begins the next line): the lesson typed through, the box
  // painted at its end. Each lesson is typed once a run of the tests.
  std::vector<bool> EndingTheirLines(const Course& c, const ShippedLesson& lesson) {
    static std::map<std::string, std::vector<bool>> typed;
    const std::string key = std::string(c.name) + " " + lesson.data + "/" + lesson.file;
    if (const auto known = typed.find(key); known != typed.end()) return known->second;
    std::vector<bool> ends(lesson.words.size(), false);
    atEnd_ = [&] {
      const std::string text = typing.TxEditor.Text();
      const std::vector<platform::paint::Rect> cells = platform::paint::PaintWholeText(typing.TxEditor).cells;
      size_t w = 0;
      for (size_t p = 0; p + 1 < text.size() && p + 1 < cells.size() && w < ends.size(); ++p)
        if (text[p] == ' ') ends[w++] = cells[p + 1].y > cells[p].y;
    };
    Run(c, lesson, lesson.keys);
    atEnd_ = nullptr;
    return typed[key] = ends;
  }

  // The first word of the course's shipped texts (those of the folder, in
  // the order of their names) whose keys have a property, and, where asked,
  // whose blank ends its line in the typing box; never a text's last word.
  // Where no shipped text has one, the text of the test's own given (the
  // shipped texts are rewritten, the slip stays worth typing). A failure
  // names the property where neither has such a word.
  std::optional<std::pair<ShippedLesson, size_t>> FirstWord(const Course& c, const std::string& folder,
                                                            const std::string& property,
                                                            const std::function<bool(const std::string&)>& keysFit,
                                                            bool endsItsLine, const ShippedLesson* own = nullptr) {
    std::vector<ShippedLesson> texts;
    for (const std::string& f : ShippedTexts(c, folder)) texts.emplace_back(ReadLesson(c, f.c_str()));
    if (own) texts.emplace_back(*own);
    for (const ShippedLesson& l : texts) {
      std::vector<size_t> fit;
      for (size_t w = 0; w + 1 < l.words.size(); ++w)
        if (keysFit(l.words[w])) fit.push_back(w);
      if (fit.empty()) continue;
      const std::vector<bool> ends = endsItsLine ? EndingTheirLines(c, l) : std::vector<bool>();
      for (size_t w : fit)
        if (!endsItsLine || ends[w]) {
          return std::pair{l, w};
        }
    }
    ADD_FAILURE() << "no shipped text of " << folder << (own ? " nor the test's own" : "") << " has " << property;
    return std::nullopt;
  }

  // The Inscript keys of the consonants and of the vowel letters.
  static const std::string& InscriptKeys(bool vowels) { return LetterKeys("Inscript", vowels); }
  // A keyboard's keys that type a consonant alone, or a vowel letter alone.
  static const std::string& LetterKeys(const std::string& keyboard, bool vowels) {
    return vowels ? KeyKinds(keyboard).vowels : KeyKinds(keyboard).consonants;
  }
  // A keyboard's keys that type a vowel sign alone.
  static const std::string& SignKeys(const std::string& keyboard) { return KeyKinds(keyboard).signs; }
  struct Kinds {
    std::string consonants, vowels, signs;
  };
  static const Kinds& KeyKinds(const std::string& keyboard) {
    static std::map<std::string, Kinds> known;
    auto [at, added] = known.try_emplace(keyboard);
    if (added) {
      ScriptReader reader;
      for (const auto& [letters, key] : reader.Keys(keyboard.c_str())) {
        const auto b = letters.size() == 1 ? static_cast<unsigned char>(letters[0]) : 0;
        if (b >= 0xB3 && b <= 0xD8) at->second.consonants += key;
        if (b >= 0xA4 && b <= 0xB2) at->second.vowels += key;
        if (b >= 0xDA && b <= 0xE7) at->second.signs += key;
      }
    }
    return at->second;
  }
  // Whether keys at a place are a half letter before a consonant: a
  // consonant's key, the virama's (d) and a consonant's.
  static bool HalfLetterAt(const std::string& keys, size_t at) {
    const std::string& consonants = InscriptKeys(false);
    return at + 2 < keys.size() && consonants.find(keys[at]) != std::string::npos && keys[at + 1] == 'd' &&
           consonants.find(keys[at + 2]) != std::string::npos;
  }
};

// Slips that other draws of the sweeps met, each typed alone in its lesson:
// the errors are the keys slipped, everything counted shows in the word, and
// nothing outside it. Each is typed in the first word of its course's shipped
// texts that has what the slip is about, or in a word of the help drill of
// the test's own.
TEST_F(SlipCases, SlipsMetInOtherDraws) {
  // Slips in the help drill of the test's own: its word at the place given,
  // typed with the keys given.
  struct OwnCase {
    size_t word;
    const char* keys;
  };
  const OwnCase ownCases[] = {
      {2, "je<d#"},   // TTA left out between the virama and the rakaar key: the box draws the virama apart, twice
      {1, "kueQX"},   // AU too many: the candrabindu after it is drawn as the bindu
      {3, "G$]evs"},  // the reph key for DDA: the nukta after its virama vanishes
      // Two slips side by side in one word, each two keys slipped:
      {4, "cgd$l"},  // KA left out, the reph key too many
      {5, "hfrS"},   // the I sign for the U sign, II for DDA
  };
  // Slips in the first word of the course's shipped texts that has the
  // property named: the keys typed for it are made from the word's keys by
  // the case's rule (none: the word lacks the property).
  struct Case {
    const Course* course;
    const char* property;
    std::function<std::string(std::string)> typed;
    bool timed = false;  // typed in a timed test
  };
  const std::string& inscript = InscriptKeys(false);
  const std::string& typewriter = LetterKeys("Typewriter", false);
  const std::string& inscriptSigns = SignKeys("Inscript");
  const std::string typewriterButKa = std::string(typewriter).erase(typewriter.find('d'), 1);
  // (The half letters' keys, not the halant's.)
  std::string halfLetters = Spellings("Typewriter").HalfLetterKeys();
  std::erase(halfLetters, '`');
  auto halantAfterStem = [&](std::string k) {
    const size_t at = FindRun(k, {halfLetters, "k", typewriter});
    return at == std::string::npos ? std::string() : k.insert(at + 2, "`\b");
  };
  const Case cases[] = {
      // The key before the last typed wrong (a digit unlike both keys at the
      // end) and the last left out: the blank after stays black.
      {&kKeypad, "a number of four keys or more",
       [](std::string k) {
         if (k.size() < 4) return std::string();
         const size_t n = k.size();
         char wrong = '0';
         while (wrong == k[n - 2] || wrong == k[n - 1]) ++wrong;
         return k.substr(0, n - 2) + wrong;
       }},
      // The candrabindu's key X for TA after the I sign: drawn with the I
      // sign (as the bindu), before its letter.
      {&kInscript, "the I sign's key, then TA's",
       [](std::string k) {
         const size_t at = FindRun(k, {"f", "l"});
         return at == std::string::npos ? std::string() : k.replace(at + 1, 1, "X");
       }},
      // The first I sign left out, and the candrabindu's key for the TA after
      // the last.
      {&kInscript, "the I sign's key twice, TA's after the second",
       [](std::string k) {
         const size_t first = k.find('f');
         const size_t second = first == std::string::npos ? first : k.find("fl", first + 1);
         if (second == std::string::npos) return std::string();
         return k.replace(second + 1, 1, "X").erase(first, 1);
       }},
      // Half KA's key D for a letter before the AA stem: with the stem it
      // types KA, which has a key of its own.
      {&kTypewriter, "a consonant's key other than KA's, then the AA sign's",
       [&](std::string k) {
         const size_t at = FindRun(k, {typewriterButKa, "k"});
         return at == std::string::npos ? std::string() : k.replace(at, 1, "D");
       }},
      // The I sign's key typed again for the consonant it goes with, RA's
      // key after that: RA takes the first I sign, and the engine draws the
      // second alone after RI.
      {&kTypewriter, "the I sign's key, a consonant's, then RA's",
       [&](std::string k) {
         const size_t at = FindRun(k, {"f", typewriter, "j"});
         return at == std::string::npos ? std::string() : k.replace(at + 1, 1, "f");
       }},
      // The I sign's key for the consonant that opens a word: it waits past
      // the AA sign drawn alone, for RA.
      {&kTypewriter, "a word that opens with a consonant's key, the AA sign's and RA's",
       [&](std::string k) { return FindRun(k, {typewriter, "k", "j"}) != 0 ? std::string() : k.replace(0, 1, "f"); }},
      // The rakaar key for RA after the virama: the letter with the virama,
      // the rakaar apart.
      {&kInscript, "a consonant's key, the virama's and RA's",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscript, "d", "j"});
         return at == std::string::npos ? std::string() : k.replace(at + 2, 1, "#");
       }},
      // The same with the word's first letter left out too, so that the
      // next letter opens it, apart from the conjunct: the box draws the
      // virama apart, the virama twice.
      {&kInscript, "a word that opens with two consonants' keys, later a consonant's, the virama's and RA's",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscript, "d", "j"}, 2);
         if (at == std::string::npos || FindRun(k, {inscript, inscript}) != 0) return std::string();
         return k.replace(at + 2, 1, "#").erase(0, 1);
       }},
      // Two slips side by side in one word, each two keys slipped:
      // the I sign typed early, in the place of the consonant before it,
      // and LLA's key where the I sign was due: the consonant before takes
      // the sign.
      {&kInscript, "two consonants' keys, then the I sign's",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscript, inscript, "f"});
         return at == std::string::npos ? std::string() : k.replace(at + 1, 2, "fN");
       }},
      // The consonant before the virama left out, the reph key too many
      // before RA.
      {&kHelpDrill, "a vowel sign's key, then a consonant's, the virama's and RA's",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscriptSigns, inscript, "d", "j"});
         return at == std::string::npos ? std::string() : k.replace(at + 1, 2, "d$");
       }},
      // The candra O sign's key for AA, the vowel letter E left out: drawn as
      // AA and candra.
      {&kHelpDrill, "the AA sign's key, then the vowel letter E's",
       [](std::string k) {
         const size_t at = k.find("eS");
         return at == std::string::npos ? std::string() : k.replace(at, 2, "\\");
       }},
      // Keys taken back, each a slip where it raised the keys slipped so
      // far: LA's key for KA's at a word's end, a digit too many, then the
      // AA sign's key, taken back: typed as half KA and stem, the AA key is
      // its stem.
      {&kTypewriter, "a word that ends in KA's key and the AA sign's, a key before them",
       [](std::string k) {
         const size_t n = k.size();
         if (n < 3 || k.compare(n - 2, 2, "dk") != 0) return std::string();
         return k.insert(n - 2, "y5k\b\b\b");
       }},
      // The same at the start of a word that opens with KA, after two keys
      // too many (the AI sign's and the visarga's).
      {&kTypewriter, "a word that opens with KA's key",
       [](std::string k) { return k[0] != 'd' ? std::string() : "S\\k\b\b\b" + k; }},
      // The rakaar key for the virama and RA, and two wrong keys (BA's and
      // GHA's), all three taken back: the rakaar key taken back is no slip.
      {&kInscript, "a consonant's key, the virama's and RA's, in a word without BA's or GHA's key",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscript, "d", "j"});
         if (at == std::string::npos || k.find_first_of("yI") != std::string::npos) return std::string();
         return k.insert(at + 1, "#yI\b\b\b");
       }},
      // A wrong key (the anusvara's, where a vowel sign is due) taken back.
      {&kInscript, "a word that opens with a consonant's key, then a vowel sign's",
       [&](std::string k) { return FindRun(k, {inscript, inscriptSigns}) != 0 ? std::string() : k.insert(1, "x\b"); }},
      // The halant's key typed after a half letter's key and the AA sign's,
      // where a consonant's is due, taken back: the engine draws the half
      // letter alone, as its key drew it, so the box went back a key and
      // forth again, as a right key taken back takes it (in a lesson and in
      // a timed test).
      {&kTypewriter, "a half letter's key, then the AA sign's and a consonant's", halantAfterStem},
      {&kTypewriter, "a half letter's key, then the AA sign's and a consonant's", halantAfterStem, true},
      // A wrong key taken back before the E sign that ends the word.
      {&kTypewriter, "a word that ends in a consonant's key and the E sign's",
       [&](std::string k) {
         const size_t n = k.size();
         return n < 2 || FindRun(k, {typewriter, "s"}, n - 2) == std::string::npos ? std::string() : k.insert(n - 1, "@\b");
       }},
      // A right key taken back costs nothing.
      {&kInscript, "a word that opens with a consonant's key, then a vowel sign's",
       [&](std::string k) {
         return FindRun(k, {inscript, inscriptSigns}) != 0 ? std::string() : k.insert(2, std::string("\b") + k[1]);
       }},
      // Three wrong keys taken back at one place, before the word's last
      // key, which draws DA before it again as DRA and the word no longer
      // (the typewriter's rakaar key after DA's, Inscript's RA after DA and
      // the virama): the three slips are made between DRA's keys, and show
      // there, not after the word.
      {&kTypewriter, "a word of three keys or more that ends in DA's key and the rakaar key, no I sign or reph",
       [&](std::string k) {
         const size_t n = k.size();
         if (n < 3 || k.find_first_of("fZ") != std::string::npos || k.compare(n - 2, 2, "nz") != 0) return std::string();
         return k.insert(n - 1, "N->\b\b\b");
       }},
      {&kHelpDrill, "a word of four keys or more that ends in DA's key, the virama's and RA's",
       [&](std::string k) {
         const size_t n = k.size();
         if (n < 4 || k.compare(n - 3, 3, "odj") != 0) return std::string();
         return k.insert(n - 1, "Yb1\b\b\b");
       }},
      // The E sign's key after the rakaar key taken back, and the virama's
      // typed in its place before the consonant after it (TRAIN typed
      // TRA, the virama, NA): the engine draws TA and RA apart, each with the
      // virama on it; one wrong key, in a timed test.
      {&kInscript, "a consonant's key, the rakaar key, the E sign's and a consonant's",
       [&](std::string k) {
         const size_t at = FindRun(k, {inscript, "#", "s", inscript});
         return at == std::string::npos ? std::string() : k.replace(at + 2, 1, "s\bd");
       },
       true},
  };
  const ShippedLesson own = WriteOwnHelpDrill();
  const ShippedLesson ownInscript = WriteOwnText(kInscript, "own-inscript.txt", kOwnHelpDrillKeys);
  // The typewriter's words the shipped texts may no longer hold: समुद्र and
  // केंद्र (DA and the rakaar key at their ends), before पानी.
  const ShippedLesson ownTypewriter = WriteOwnText(kTypewriter, "own-typewriter.txt", "lenqnz dsanz ikuh", true);
  // Each slip typed alone at its place of its lesson.
  auto check = [&](const Course& course, const ShippedLesson& lesson, size_t place, const std::string& typedKeys,
                   bool timed) {
    SCOPED_TRACE(std::string(course.name) + " " + lesson.file + " " + typedKeys);
    const char* keys = typedKeys.c_str();
    ASSERT_LT(place + 1, lesson.words.size());
    // A key taken back is a slip where it raised the fewest keys slipped
    // between the keys typed so far and the first keys of the word (over
    // the ways of typing either that the box shows the same); what the box
    // then holds is judged as any word.
    const std::string& word = lesson.words[place];
    std::optional<Spellings> spellings;
    if (course.layout != kLayoutEnglish) spellings.emplace(course.layout == kLayoutTypewriter ? "Typewriter" : "Inscript");
    auto ways = [&](const std::string& keys) { return spellings ? spellings->Of(keys) : std::vector<std::string>{keys}; };
    const std::vector<std::string> wordWays = ways(word);
    auto soFar = [&](const std::string& keys) {
      int fewest = INT_MAX;
      for (const std::string& a : ways(keys))
        for (const std::string& b : wordWays)
          for (size_t p = 0; p <= b.size(); ++p) fewest = std::min(fewest, KeyEdits(a, b.substr(0, p)));
      return fewest;
    };
    std::string kept;
    int slips = 0;
    for (const char* k = keys; *k; ++k) {
      if (*k != kTakeBack) {
        kept += *k;
        continue;
      }
      const std::string before = kept.substr(0, kept.size() - 1);
      slips += soFar(kept) > soFar(before);
      kept = before;
    }
    slips += FewestSlips(ways(kept), wordWays);
    spellings.reset();
    std::pair<int, int> span;
    timed_ = timed;
    const Figures f = TypeWord(course, lesson, place, keys, &span);
    timed_ = false;
    ExpectCountedInItsWord(f, span, slips);
  };
  for (const OwnCase& t : ownCases) check(kHelpDrill, own, t.word, t.keys, false);
  for (const Case& t : cases)
    if (const auto found = FirstWord(*t.course, FolderOf(*t.course), t.property,
                                     [&](const std::string& k) { return !t.typed(k).empty(); }, false,
                                     t.course == &kHelpDrill   ? &own
                                     : t.course == &kInscript  ? &ownInscript
                                     : t.course == &kTypewriter ? &ownTypewriter
                                                                : nullptr))
      check(*t.course, found->first, found->second, t.typed(found->first.words[found->second]), t.timed);
  // The reph too many before a word, and its last letter left out, where
  // the word ends in the I sign before two consonants (as व्यापारिक): no
  // key's letters across the I sign. The first such word of the
  // typewriter's shipped texts.
  if (const auto found = FirstWord(kTypewriter, "Ty", "a word that ends in the I sign's key and two consonants' keys",
                                   [](const std::string& k) {
                                     const std::string& consonants = LetterKeys("Typewriter", false);
                                     return k.size() >= 4 && k[k.size() - 3] == 'f' &&
                                            consonants.find(k[k.size() - 2]) != std::string::npos &&
                                            consonants.find(k.back()) != std::string::npos;
                                   },
                                   false)) {
    const std::string& right = found->first.words[found->second];
    check(kTypewriter, found->first, found->second, "Z" + right.substr(0, right.size() - 1), false);
  }
  // A digit after the virama taken back, the word then finished: the engine
  // draws the word no longer than before the slip, and the slip is marked
  // in the conjunct the last key drew, where it was made, not on the blank
  // after the word, which hangs past the line's end (in a timed test and in
  // a lesson). The first word of the help drill's shipped texts that ends
  // in a conjunct (a consonant's key, the virama's and a consonant's) and
  // ends its line; the digit typed after its virama.
  if (const auto found = FirstWord(kHelpDrill, "Ta", "a word that ends in a conjunct and ends its line",
                                   [](const std::string& k) { return k.size() >= 3 && HalfLetterAt(k, k.size() - 3); }, true)) {
    const std::string& right = found->first.words[found->second];
    const std::string keys = right.substr(0, right.size() - 1) + "5" + kTakeBack + right.back();
    for (const bool timed : {true, false}) check(kHelpDrill, found->first, found->second, keys, timed);
  }
}

// Slips in words side by side that the fewest edits may read as well with the
// words out of step, at the same cost: a blank typed for a letter of the word
// before, a word typed as the word before it a place early. The keypad's
// 711 53 333 62 20 23 typed *1, nothing, 3-3, 86/, 62, 42.3 (a draw of the
// sweep of two slips side by side): read out of step, the slips of 62 for 20
// showed in 86/ and nothing in 62. Each word's slips count and show in it,
// and nothing outside them.
TEST_F(SlipCases, SlipsInWordsSideBySideShowInTheWordsTypedWrong) {
  struct Case {
    const Course* course;
    const char* file;
    std::vector<std::string> words, typed;  // the text's words, side by side, and the keys typed for them
  };
  const Case cases[] = {
      {&kKeypad, "Nu/Num0105.txt", {"711", "53", "333", "62", "20", "23"}, {"*1", "", "3-3", "86/", "62", "42.3"}}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.file);
    const ShippedLesson lesson = ReadLesson(*t.course, t.file);
    const size_t n = t.words.size();
    size_t at = 0;
    while (at + n < lesson.words.size() && !std::equal(t.words.begin(), t.words.end(), lesson.words.begin() + static_cast<long>(at))) ++at;
    ASSERT_LT(at + n, lesson.words.size()) << "the text has no such words side by side";
    std::string all;
    SlipKeys slipKeys;
    int slips = 0;
    for (size_t w = 0; w < lesson.words.size(); ++w) {
      const bool slipped = w >= at && w < at + n;
      const std::string& k = slipped ? t.typed[w - at] : lesson.words[w];
      if (slipped) {
        slipKeys.push_back({all.size(), all.size() + k.size()});
        slips += KeyEdits(k, lesson.words[w]);
      }
      all += k + lesson.After(w);
    }
    const Figures f = Run(*t.course, lesson, all);
    EXPECT_EQ(f.errors, slips);
    const std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
    for (size_t s = 0; s < n; ++s) {
      const int edits = KeyEdits(t.typed[s], t.words[s]);
      SCOPED_TRACE(t.words[s] + " typed " + t.typed[s]);
      if (edits > 0) {
        EXPECT_GT(f.shown.RedInk(spans[s].first, spans[s].second), 0);
      }
      // (A unit a character: each slip shows at one place at most.)
      EXPECT_LE(f.shown.Places(spans[s].first, spans[s].second), edits);
    }
    EXPECT_EQ(MarkedOutside(f.shown, spans), 0);
  }
}

// A burst of ten wrong keys (RA's) before the blank in front of a text's
// last word: typed too many, or typed for that blank and the word after it
// and the rest too many, it costs the same, ten. The blank typed after the
// burst stands for the blank before the last word, which stays due: the run
// ends on that word's last key, not on the burst's blank.
TEST_F(SlipCases, BurstOfWrongKeysBeforeATextsLastWordLeavesItDue) {
  const ShippedLesson lesson = WriteOwnText(kInscript, "burst.txt", "hgmdlk D;evk bfbM");
  const std::string keys = lesson.words[1] + std::string(10, 'j');
  std::pair<int, int> span;
  const Figures f = TypeWord(kInscript, lesson, 1, keys, &span);
  ExpectCountedInItsWord(f, span, 10);
  const std::string all = lesson.words[0] + " " + keys + " " + lesson.words[2];
  EXPECT_GE(f.endedAt, static_cast<int>(all.size()) - 1);
}

// Right keys taken back, each word finished without its key: each is one key
// left out, counted and shown in its word, nothing outside them, and the
// words all counted. Texts of the test's own, typed in the Inscript course
// and the help drill, in lessons and timed tests:
// - A sentence with a key taken back in each word (वह केला खा रहा है। typed
//   व केल ा रा ै।): the box may at first read the AA sign alone as केला's,
//   typed after a blank too many, and the words before at a cost lower by
//   one; the right key of the word after brings the slip to light. That key,
//   taken back, is no slip: its own word's letters were typed right.
// - Near twins, words that differ in their first letter only (चर कर, का ता),
//   the first word's last key and the second's first taken back: the two
//   read as the first word with a Space inside it, one slip, the second
//   word still to come, and near the text's end the words typed after them
//   read on in that step with the rest of the text due and free (वह चर कर
//   के रहा typed ह च र क रा cost four so, the run not ended). Each blank
//   typed is its word's end where the words typed reach the text's end
//   word for word: each word's slip counts in it, and the run ends.
TEST_F(SlipCases, RightKeysTakenBackInEachWord) {
  constexpr size_t kTyped = std::string::npos;  // the word typed right
  struct Case {
    const char* keys;
    std::vector<size_t> places;  // the key taken back in each word
    const char* typed;           // the keys typed for the text
  };
  const Case cases[] = {
      {"bu ksne Ke jue uw> Ep jel ;eXo", {1, 3, 0, 1, 0, kTyped, kTyped, kTyped}, "bu\b ksne\b K\be ju\be u\bw> Ep jel ;eXo"},
      {"bu ;j kj ks jue", {0, 1, 0, 1, 1}, "b\bu ;j\b k\bj ks\b ju\be"},
      {"bu ;j kj ks jue", {1, 1, 0, 1, 1}, "bu\b ;j\b k\bj ks\b ju\be"},
      // The twins the text's last words.
      {"bu ks ;j kj", {kTyped, kTyped, 1, 0}, "bu ks ;j\b k\bj"},
      // A second twin after them, then the text's last word (a shipped
      // text's end: चर कर कर जूस).
      {"hals ;j kj kj jus", {kTyped, 1, 0, 1, 1}, "hals ;j\b k\bj kj\b ju\bs"},
      {"bu ke le ks jue", {0, 1, 0, 1, 1}, "b\bu ke\b l\be ks\b ju\be"},
      {"bu cj kj ks jue", {0, 1, 0, 1, 1}, "b\bu cj\b k\bj ks\b ju\be"},
  };
  for (const Case& t : cases)
    for (const Course* course : {&kInscript, &kHelpDrill})
      for (const bool timed : {false, true}) {
        SCOPED_TRACE(std::string(course->name) + (timed ? " (timed): " : ": ") + t.keys);
        const ShippedLesson lesson = WriteOwnText(*course, "taken.txt", t.keys);
        ASSERT_EQ(lesson.words.size(), t.places.size());
        std::string all;
        SlipKeys slipKeys;
        for (size_t w = 0; w < lesson.words.size(); ++w) {
          const std::string& k = lesson.words[w];
          const size_t at = t.places[w];
          const std::string keys = at == kTyped ? k : k.substr(0, at + 1) + kTakeBack + k.substr(at + 1);
          if (at != kTyped) slipKeys.push_back({all.size(), all.size() + keys.size() - (*lesson.After(w) ? 0 : 1)});
          all += keys + lesson.After(w);
        }
        ASSERT_EQ(all, t.typed) << "the text's keys";
        timed_ = timed;
        const Figures f = Run(*course, lesson, all);
        timed_ = false;
        EXPECT_EQ(f.errors, static_cast<int>(slipKeys.size()));
        EXPECT_EQ(f.words, lesson.blanks);
        // (The run ends on the last key, or on the blank that closes the
        // text's last word.)
        EXPECT_GE(f.endedAt, static_cast<int>(all.size()) - 1);
        std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
        if (slipKeys.back().second + 1 == all.size() && f.closedAt >= 0)
          spans.back().second = std::max(spans.back().second, f.closedAt);
        for (size_t s = 0; s < spans.size(); ++s) EXPECT_GT(f.shown.RedInk(spans[s].first, spans[s].second), 0) << "slip " << s;
        EXPECT_EQ(MarkedOutside(f.shown, spans), 0);
      }
}

// Inscript: a half letter is two keys, the letter and the virama, and no key
// types the two together; left out, it costs those two keys (or one, where a
// key of its own types the conjunct it makes with the letter after it),
// wherever it stands in its word, and shows where it was left out: in the first words of
// the shipped texts with a half letter in the places learners met it, each
// typed alone in its lesson, in the Inscript course and in the help drill.
TEST_F(SlipCases, HalfLetterLeftOutCostsItsTwoKeys) {
  struct Case {
    const Course* course;
    const char* property;
    std::function<size_t(const std::string&)> at;  // where the half letter stands (npos: nowhere)
  };
  auto opening = [](const std::string& k) { return HalfLetterAt(k, 0) ? size_t{0} : std::string::npos; };
  const Case cases[] = {
      {&kInscript, "a half letter after a vowel sign, a syllable after it",
       [](const std::string& k) {
         for (size_t at = 1; at + 3 < k.size(); ++at)
           if (SignKeys("Inscript").find(k[at - 1]) != std::string::npos && HalfLetterAt(k, at)) return at;
         return std::string::npos;
       }},
      {&kInscript, "a half letter after the consonant that opens the word",
       [](const std::string& k) {
         return !k.empty() && InscriptKeys(false).find(k[0]) != std::string::npos && HalfLetterAt(k, 1) ? size_t{1} : std::string::npos;
       }},
      {&kInscript, "a word that opens with a half letter before a consonant", opening},
      {&kHelpDrill, "a word that opens with a half letter before a consonant", opening},
      {&kHelpDrill, "a word that opens with a vowel letter, then a half letter before a consonant",
       [](const std::string& k) {
         return !k.empty() && InscriptKeys(true).find(k[0]) != std::string::npos && HalfLetterAt(k, 1) ? size_t{1} : std::string::npos;
       }},
  };
  for (const Case& t : cases) {
    const auto found = FirstWord(*t.course, "Ta", t.property, [&](const std::string& k) { return t.at(k) != std::string::npos; },
                                 false);
    if (!found) continue;
    const ShippedLesson& lesson = found->first;
    const size_t place = found->second;
    const std::string& right = lesson.words[place];
    const std::string keys = std::string(right).erase(t.at(right), 2);
    SCOPED_TRACE(std::string(t.course->name) + " " + lesson.file + " " + right + " typed " + keys);
    ASSERT_LT(place + 1, lesson.words.size());
    // The keys left out are a letter's and the virama's.
    ASSERT_EQ(KeyEdits(keys, right), 2);
    // The box shows letters, not keys: where the half letter and the letter
    // after it make a conjunct one key types (Inscript's TRA key), the
    // letter alone is also that key typed wrong, one key. The count is the
    // fewest keys over the ways of typing either that the box shows the
    // same, two where no such key types the conjunct.
    int slips = 0;
    {
      Spellings spellings("Inscript");
      slips = FewestSlips(spellings.Of(keys), spellings.Of(right));
    }
    ASSERT_GE(slips, 1);
    ASSERT_LE(slips, 2);
    std::pair<int, int> span;
    const Figures f = TypeWord(*t.course, lesson, place, keys, &span);
    ExpectCountedInItsWord(f, span, slips);
  }
}

// Keypad: a right key taken back in each of seven words side by side, three
// of them of one key (left out: two blanks meet), each word then finished
// without it. Each is one key left out: one error and one mark in its word,
// however the typing before it was read when the key was taken back (two
// blanks typed for words left out may first read as blanks typed for
// letters, which puts the next right key in the place of a wrong one). The
// place is the first of the keypad's shipped texts where seven words run
// number, operator, number, operator, number, operator, number, the first
// number opening with one digit twice (its first key taken back is typed
// again at once, as its second) and the last holding a decimal point after
// two digits or more (the key before the point taken back); the numbers
// between have their first key taken back.
TEST_F(SlipCases, RightKeysTakenBackWhereWholeWordsAreLeftOut) {
  const char* kProperty =
      "seven words side by side: a number opening with one digit twice, an operator, a number, an operator, a number, an "
      "operator, and a number with two digits or more before its decimal point";
  auto isOperator = [](const std::string& w) { return w.size() == 1 && std::strchr("+-*/", w[0]); };
  auto isNumber = [](const std::string& w) {
    return w.size() >= 2 && w.find_first_not_of("0123456789.") == std::string::npos && std::isdigit(static_cast<unsigned char>(w[0]));
  };
  std::optional<ShippedLesson> found;
  size_t first = 0;
  for (const std::string& file : ShippedTexts(kKeypad, "Nu")) {
    const ShippedLesson l = ReadLesson(kKeypad, file.c_str());
    for (size_t w = 0; !found && w + 7 < l.words.size(); ++w) {
      bool fits = l.words[w][0] == l.words[w][1] && l.words[w + 6].find('.') != std::string::npos &&
                  l.words[w + 6].find('.') >= 2;
      for (size_t k = 0; k < 7 && fits; ++k) fits = k % 2 ? isOperator(l.words[w + k]) : isNumber(l.words[w + k]);
      if (fits) {
        found = l;
        first = w;
      }
    }
    if (found) break;
  }
  ASSERT_TRUE(found) << "no shipped keypad text has " << kProperty;
  std::printf("%s: %s, word %zu\n", kProperty, found->file.c_str(), first);
  const ShippedLesson& lesson = *found;
  SCOPED_TRACE(lesson.file + ", word " + std::to_string(first));
  // What is typed for each: the right key taken back, the word finished
  // without it.
  std::vector<std::string> typedFor;
  for (size_t k = 0; k < 7; ++k) {
    const std::string& w = lesson.words[first + k];
    const size_t back = k == 6 ? w.find('.') - 1 : 0;
    typedFor.push_back(w.substr(0, back + 1) + kTakeBack + w.substr(back + 1));
  }
  ASSERT_GT(lesson.words.size(), first + typedFor.size());
  std::string all;
  SlipKeys slipKeys;
  for (size_t w = 0; w < lesson.words.size(); ++w) {
    const bool slipped = w >= first && w < first + typedFor.size();
    const std::string& keys = slipped ? typedFor[w - first] : lesson.words[w];
    if (slipped) {
      // The right key taken back is the word's own first key, or the one
      // after the keys before it.
      const size_t back = keys.find(kTakeBack);
      ASSERT_EQ(keys.substr(0, back), lesson.words[w].substr(0, back));
      slipKeys.push_back({all.size(), all.size() + keys.size()});
    }
    all += keys + lesson.After(w);
  }
  const Figures f = Run(kKeypad, lesson, all);
  EXPECT_EQ(f.errors, static_cast<int>(typedFor.size()));
  const std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
  for (size_t s = 0; s < spans.size(); ++s) {
    SCOPED_TRACE(typedFor[s]);
    EXPECT_EQ(f.shown.Places(spans[s].first, spans[s].second), 1);
  }
  EXPECT_EQ(MarkedOutside(f.shown, spans), 0);
}

// Every vowel key of the Inscript keyboard typed in the place of the AA sign
// before a candrabindu costs one error, though the engine draws the
// candrabindu as the bindu over the vowels that reach above the line.
TEST_F(SlipCases, EveryVowelKeyBeforeTheCandrabinduCostsOne) {
  const ShippedLesson lesson = WriteOwnHelpDrill();
  const size_t word = 1;
  ASSERT_EQ(lesson.words[word], "kueX");  // KA, HA, the AA sign, the candrabindu
  ScriptReader reader;
  std::string vowels;
  for (const auto& [letters, key] : reader.Keys("Inscript")) {
    const auto b = letters.size() == 1 ? static_cast<unsigned char>(letters[0]) : 0;
    if (key != 'e' && ((b >= 0xA4 && b <= 0xB2) || (b >= 0xDA && b <= 0xE7))) vowels += key;
  }
  ASSERT_GE(vowels.size(), 20u);
  for (char v : vowels) {
    const std::string keys = std::string("ku") + v + "X";
    SCOPED_TRACE(keys);
    std::pair<int, int> span;
    const Figures f = TypeWord(kHelpDrill, lesson, word, keys, &span);
    EXPECT_EQ(f.errors, 1);
    EXPECT_EQ(MarkedOutside(f.shown, {span}), 0);
  }
}

// Typewriter: the AA sign typed alone at a word's start and taken back with
// Backspace, at every word of the lesson, costs one error each where it was
// not the word's first key, and leaves the lesson as the template holds it,
// black, each slip taken back marked where it was typed (the sanitizers
// watch the key path). The course's first lesson text.
TEST_F(SlipCases, TypewriterSignTakenBackAtEveryWord) {
  const std::vector<std::string> texts = ShippedTexts(kTypewriter, "Ty");
  ASSERT_FALSE(texts.empty());
  const ShippedLesson lesson = ReadLesson(kTypewriter, texts.front().c_str());
  const std::string& text = lesson.text;
  std::string keys;
  int slips = 0;
  for (const std::string& w : lesson.words) {
    keys += "k\b" + w + " ";
    slips += w[0] != 'k';  // typed again as it was, the sign is no slip
  }
  if (text.back() != ' ') keys.pop_back();
  const Figures f = Run(kTypewriter, lesson, keys);
  EXPECT_EQ(f.errors, slips);
  EXPECT_EQ(f.typed, text);
  EXPECT_EQ(f.endedAt, static_cast<int>(keys.size()) - 1);
  EXPECT_EQ(std::count(f.shown.colours.begin(), f.shown.colours.end(), 255u), 0);
  EXPECT_EQ(std::count_if(f.shown.marks.begin(), f.shown.marks.end(), [](uint16_t m) { return m != 0; }),
            std::count_if(f.shown.marks.begin(), f.shown.marks.end(),
                          [](uint16_t m) { return m == forms::RichTextBox::kMarkUnder; }));
  EXPECT_GE(f.shown.Places(0, static_cast<int>(f.typed.size())), slips > 0 ? 1 : 0);
}

// A run ends on the key after its whole text is typed, never before: a
// wrong key typed at a place of the text's last word and taken back with
// Backspace, the right key then typed, leaves the run going until the box
// holds the whole text, and the key after that brings up the completion
// notice; the slip taken back is one error. In timed tests (where
// Backspace leaves the template's selection where it is) and in a lesson.
// Every place of the last word of the English course's last text; places drawn with a fixed
// seed in the last words of every English test text and of Hindi lessons of
// both courses drawn the same way.
TEST_F(SlipCases, RunEndsOnlyOnceItsWholeTextIsTyped) {
  struct Text {
    const Course* course;
    std::string file, data;
    bool timed;
    size_t places;  // 0: every place
  };
  const std::vector<std::string> english = ShippedTexts(kEnglish, "En");
  ASSERT_FALSE(english.empty());
  std::vector<Text> texts = {{&kEnglish, english.back(), TUTOR_DATA, true, 0},
                             {&kEnglish, english.back(), TUTOR_DATA, false, 0}};
  std::mt19937 random(20261216);
  // The English test texts the test options screen offers, staged.
  const std::string staged = std::string(VORPEL_STAGE_DIR) + "/vorpel";
  ASSERT_GE(TestTexts(kLayoutEnglish).size(), 8u);
  for (const TestText& test : TestTexts(kLayoutEnglish)) {
    ASSERT_EQ(test.file.rfind("/Txt/", 0), 0u) << test.file;
    texts.push_back({&kEnglish, test.file.substr(5), staged, true, 2});
  }
  for (const auto& [course, folder] : {std::pair{&kInscript, "Ta"}, std::pair{&kTypewriter, "Ty"}}) {
    const std::vector<std::string> lessons = ShuffledLessons(folder, random);
    for (size_t l = 0; l < 2; ++l) texts.push_back({course, lessons[l], TUTOR_DATA, true, 3});
  }
  int runs = 0;
  for (const Text& t : texts) {
    const ShippedLesson lesson = ReadLesson(*t.course, t.file.c_str(), t.data);
    ASSERT_FALSE(lesson.words.empty()) << t.file;
    timed_ = t.timed;
    // The last word's keys, with the blank the text may end with: each is
    // a place.
    const std::string& last = lesson.words.back();
    const size_t from = lesson.keys.size() - last.size() - (*lesson.After(lesson.words.size() - 1) ? 1 : 0);
    const std::string before = lesson.keys.substr(0, from), lastKeys = lesson.keys.substr(from);
    std::vector<size_t> places(lastKeys.size());
    for (size_t p = 0; p < places.size(); ++p) places[p] = p;
    if (t.places > 0) {
      std::shuffle(places.begin(), places.end(), random);
      places.resize(std::min(places.size(), t.places));
    }
    KeyDraws keyDraws(*t.course, random, t.course->layout == kLayoutEnglish,
                      t.course->layout == kLayoutTypewriter ? "fZ" : "");
    for (size_t p : places) {
      const char wrong = keyDraws.Unlike(lastKeys[p]);
      // The keys, and one after the text, which ends the run.
      const std::string all = before + lastKeys.substr(0, p) + wrong + kTakeBack + lastKeys.substr(p) + "x";
      SCOPED_TRACE(t.file + (t.timed ? " (timed): " : ": ") + wrong + " at " + std::to_string(p) + " of " + lastKeys);
      const Figures f = Run(*t.course, lesson, all);
      ++runs;
      ASSERT_EQ(f.boxes.size(), all.size());
      EXPECT_EQ(f.boxes[all.size() - 2], lesson.text);
      EXPECT_EQ(f.completedAt, static_cast<int>(all.size()) - 1);
      EXPECT_EQ(f.errors, 1);
      EXPECT_EQ(f.words, lesson.blanks);
    }
  }
  timed_ = false;
  std::printf("%d runs, each ended on the key after its text\n", runs);
}

// Wedges stay on their own line: the display fonts draw signs above the
// top of their line (the I and E signs, the reph), into the line above, and
// a wedge under a line must end above the highest of them, with two rows
// clear between (a row apart reads as touching). Every line of Hindi
// lessons of both courses (drawn with a fixed seed) in the typing box as the
// screen shows it, with a wedge before and after each of the line's words:
// the wedges' red ink ends two rows above the topmost ink of the next line
// (painted blue to tell it), and each wedge shows.
TEST_F(SlipCases, WedgesStayAboveTheNextLinesInk) {
  std::mt19937 random(20261218);
  auto is = [](uint32_t px, int channel) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    // (Any tint of either, the edges the fonts and the wedges blend in.)
    return channel == 0 ? r > g + 40 && r > b + 40 : b > r + 40 && b > g + 40;
  };
  int lines = 0, wedges = 0;
  for (const auto& [course, folder] : {std::pair{&kInscript, "Ta"}, std::pair{&kTypewriter, "Ty"}}) {
    const std::vector<std::string> lessons = ShuffledLessons(folder, random);
    for (size_t l = 0; l < 3; ++l) {
      SCOPED_TRACE(lessons[l]);
      const ShippedLesson lesson = ReadLesson(*course, lessons[l].c_str());
      atEnd_ = [&] {
        forms::RichTextBox& box = typing.TxEditor;
        const std::string text = box.Text();
        const int n = static_cast<int>(text.size());
        const std::vector<platform::paint::Rect> cells = platform::paint::PaintWholeText(box).cells;
        ASSERT_EQ(static_cast<int>(cells.size()), n);
        std::vector<int> lineTops;  // where each line begins, by its cells
        for (int i = 0; i < n; ++i)
          if (lineTops.empty() || cells[static_cast<size_t>(i)].y > lineTops.back()) lineTops.push_back(cells[static_cast<size_t>(i)].y);
        for (size_t line = 0; line + 1 < lineTops.size(); ++line) {
          // The line's words wedged, the next line blue, the rest black.
          box.SelStart(0), box.SelLength(n), box.SelMarks(0), box.SelColor(0);
          std::vector<std::pair<int, int>> placed;  // x of each wedge, and its line's top
          for (int i = 0; i < n; ++i) {
            const platform::paint::Rect& c = cells[static_cast<size_t>(i)];
            if (text[static_cast<size_t>(i)] == ' ') continue;
            if (c.y == lineTops[line + 1]) box.SelStart(i), box.SelLength(1), box.SelColor(forms::Rgb(0, 0, 255));
            if (c.y != lineTops[line]) continue;
            const bool first = i == 0 || text[static_cast<size_t>(i) - 1] == ' ';
            const bool last = i + 1 == n || text[static_cast<size_t>(i) + 1] == ' ';
            uint16_t m = 0;
            if (first) m |= forms::RichTextBox::kMarkGapBefore, placed.push_back({c.x, c.y});
            if (last) m |= forms::RichTextBox::kMarkGapAfter, placed.push_back({c.x + c.w, c.y});
            if (m) box.SelStart(i), box.SelLength(1), box.SelMarks(m);
          }
          box.SelStart(n), box.SelLength(0);
          const platform::paint::Image im = platform::paint::PaintWholeText(box).image;
          int redBottom = -1, blueTop = im.height;
          for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
              if (is(im.At(x, y), 0)) redBottom = std::max(redBottom, y);
              if (is(im.At(x, y), 1)) blueTop = std::min(blueTop, y);
            }
          ++lines;
          EXPECT_GE(blueTop - redBottom, 3) << "line " << line << ": the wedges' foot at " << redBottom
                                            << ", the next line's ink from " << blueTop;
          for (const auto& [x, top] : placed) {
            int red = 0;
            for (int y = top; y < std::min(im.height, blueTop); ++y)
              for (int dx = -2; dx <= 2; ++dx)
                red += x + dx >= 0 && x + dx < im.width && is(im.At(x + dx, y), 0);
            ++wedges;
            EXPECT_GT(red, 0) << "line " << line << ", the wedge at x " << x;
          }
        }
      };
      Run(*course, lesson, lesson.keys);
      atEnd_ = nullptr;
    }
  }
  std::printf("%d lines, %d wedges\n", lines, wedges);
  EXPECT_GE(lines, 12);
}

// A wedge after a code the display font draws with no ink (0xFE), where
// that code ends a full line on the box's edge, shows within the box. The
// typing box as the screen shows it, given words ending in the code after
// an opening word one letter longer at a time, until lines end so.
TEST_F(SlipCases, AWedgeAfterACodeWithNoInkAtALinesEndShows) {
  auto red = [](uint32_t px) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return r > g + 40 && r > b + 40;
  };
  int found = 0;
  atEnd_ = [&] {
    forms::RichTextBox& box = typing.TxEditor;
    // (Letters of three widths in the opening word, for every place a line
    // may end at.)
    for (int first = 0; first < 12 * 4 * 3 && found < 3; ++first) {
      std::string text = std::string(static_cast<size_t>(1 + first % 12), '\x6D') +
                         std::string(static_cast<size_t>(first / 12 % 4), '\x74') +
                         std::string(static_cast<size_t>(first / 48), '\x67');
      for (int w = 0; w < 30; ++w) text += " " + std::string(static_cast<size_t>(1 + w % 4), '\x6D') + "\xFE";
      box.Text(text);
      const int n = static_cast<int>(text.size());
      box.SelStart(0), box.SelLength(n), box.SelMarks(0), box.SelColor(0);
      const platform::paint::WholeText whole = platform::paint::PaintWholeText(box);
      ASSERT_EQ(static_cast<int>(whole.cells.size()), n);
      const int edge = whole.image.width - 2;  // the text's room: the box less two pixels each side
      for (int i = 0; i + 2 < n; ++i) {
        const platform::paint::Rect& c = whole.cells[static_cast<size_t>(i)];
        if (text[static_cast<size_t>(i)] != '\xFE' || c.w != 0 || c.x < edge ||
            whole.cells[static_cast<size_t>(i) + 2].y <= c.y)
          continue;
        SCOPED_TRACE("the code at x " + std::to_string(c.x) + ", the box's room ending at " + std::to_string(edge));
        ++found;
        box.SelStart(i), box.SelLength(1), box.SelMarks(forms::RichTextBox::kMarkGapAfter);
        const platform::paint::Image im = platform::paint::PaintWholeText(box).image;
        int shown = 0;
        for (int y = c.y; y < std::min(im.height, c.y + c.h + 4); ++y)
          for (int x = edge - 10; x < im.width; ++x) shown += red(im.At(x, y));
        EXPECT_GT(shown, 3);
        box.SelStart(0), box.SelLength(n), box.SelMarks(0);
      }
    }
  };
  const ShippedLesson lesson = WriteOwnText(kInscript, "edge.txt", "kj");
  Run(kInscript, lesson, lesson.keys);
  atEnd_ = nullptr;
  EXPECT_GE(found, 1) << "no opening word put the code on the box's edge at a line's end";
}

// Two keys left out at a word's end are counted (as the fewest keys that
// could have slipped, the box showing letters) and shown together, each
// counted when it is made: from the blank that ends the word on, the count
// is the word's slips (not one, for a blank typed in place of a letter,
// until the next word shows the two); and every slip counted is shown at
// the moment it is counted: after each key
// from the word's first to the blank after the next word, in the words a
// blank has closed (a Hindi word is counted when its blank closes it), the
// marks painted are the errors counted where a unit is a character (each
// red unit, each wedge: one for each key left out), and elsewhere there are
// marks when, and only when, errors are counted, and the count changes only
// with the marks; there is red ink in the box when, and only when, an error
// is counted. Words drawn with a fixed seed from lessons of
// English, Inscript and the typewriter, one word a run (the typewriter's
// words with keys the engine moves left aside, as in the sweeps): of each
// course, the first two of its shipped lesson texts, in an order drawn with
// the seed, that hold five such words.
TEST_F(SlipCases, KeysLeftOutAtAWordsEndAreCountedAsTheyShow) {
  std::mt19937 random(20261219);
  auto redPixels = [](const platform::paint::Image& im) {
    int red = 0;
    for (uint32_t px : im.pixels) red += ((px >> 16) & 0xFF) >= 0xB0 && ((px >> 8) & 0xFF) < 0x70 && (px & 0xFF) < 0x70;
    return red;
  };
  int runs = 0, moments = 0;
  // A word of three keys or more, none of them a key the engine moves, not
  // among the text's last two words.
  auto wordsFit = [](const ShippedLesson& lesson) {
    std::vector<size_t> words;
    for (size_t w = 0; w + 2 < lesson.words.size(); ++w)
      if (lesson.words[w].size() >= 3 && lesson.words[w].find_first_of("fZ") == std::string::npos) words.push_back(w);
    return words;
  };
  std::vector<std::pair<const Course*, std::string>> texts;
  for (const auto& [course, folder] :
       {std::pair{&kEnglish, "En"}, std::pair{&kInscript, "Ta"}, std::pair{&kTypewriter, "Ty"}}) {
    size_t taken = 0;
    for (const std::string& file : ShuffledLessons(folder, random, course == &kEnglish ? "Txt" : "Txt-keys"))
      if (taken < 2 && wordsFit(ReadLesson(*course, file.c_str())).size() >= 5) {
        texts.push_back({course, file});
        std::printf("drawn: %s\n", file.c_str());
        ++taken;
      }
    EXPECT_EQ(taken, 2u) << "fewer than two shipped texts of " << folder
                         << " hold five words of three keys or more, none a key the engine moves";
  }
  for (const auto& [course, name] : texts) {
    const char* file = name.c_str();
    const ShippedLesson lesson = ReadLesson(*course, file);
    std::vector<size_t> words = wordsFit(lesson);
    std::shuffle(words.begin(), words.end(), random);
    words.resize(std::min<size_t>(words.size(), 5));
    for (size_t word : words) {
      std::string all;
      size_t from = 0, to = 0;
      for (size_t w = 0; w < lesson.words.size(); ++w) {
        if (w == word) from = all.size();
        all += (w == word ? lesson.words[w].substr(0, lesson.words[w].size() - 2) : lesson.words[w]) + lesson.After(w);
        if (w == word + 1) to = all.size();
      }
      SCOPED_TRACE(std::string(file) + " " + lesson.words[word] + " typed " + all.substr(from, to - from));
      // The two keys left out are counted as the fewest keys slipped over
      // the ways of typing the word and what was typed that the box shows
      // the same: where they are the virama and RA, the rakaar key types
      // both, and the word's end left out is that one key.
      int slips = 2;
      if (course->layout != kLayoutEnglish) {
        const std::string& right = lesson.words[word];
        Spellings spellings(course->layout == kLayoutTypewriter ? "Typewriter" : "Inscript");
        slips = FewestSlips(spellings.Of(right.substr(0, right.size() - 2)), spellings.Of(right));
      }
      ASSERT_GE(slips, 1);
      paintKeys_ = {from, to};
      const Figures f = Run(*course, lesson, all);
      ++runs;
      ASSERT_EQ(f.shownAfter.size(), to - from);
      for (size_t k = from; k < to; ++k) {
        const Shown& s = f.shownAfter[k - from];
        const int errors = f.errorsAfter[k];
        // Where the words closed by a blank end (English: everything typed).
        const int closed = course->layout == kLayoutEnglish ? static_cast<int>(s.text.size())
                                                            : static_cast<int>(s.text.rfind(' ') + 1);
        const std::string at = "after key " + std::to_string(k - from) + " (" + all[k] + ")";
        if (course->layout == kLayoutEnglish) {
          EXPECT_EQ(s.Places(0, closed), errors) << at;
        } else {
          EXPECT_EQ(s.Places(0, closed) > 0, errors > 0) << at;
        }
        if (course->layout == kLayoutEnglish || closed == static_cast<int>(s.text.size())) {
          EXPECT_EQ(redPixels(s.painted.image) > 0, errors > 0) << at;
        }
        // The blank that ends the word and every key after it.
        if (k >= from + lesson.words[word].size() - 2) {
          EXPECT_EQ(errors, slips) << at;
        }
        // A count that changes comes with a change of the marks of the
        // closed words (a Hindi unit is marked by its keys' slips, which a
        // count of marks cannot tell: that the count moves with them).
        if (k > from && errors != f.errorsAfter[k - 1]) {
          const Shown& was = f.shownAfter[k - from - 1];
          bool changed = false;
          for (int p = 0; p < closed && !changed; ++p) {
            const auto q = static_cast<size_t>(p);
            changed = q >= was.text.size() || s.text[q] != was.text[q] || s.colours[q] != was.colours[q] ||
                      s.marks[q] != was.marks[q];
          }
          EXPECT_TRUE(changed) << at << ": " << f.errorsAfter[k - 1] << " errors to " << errors << ", no mark changed";
        }
        ++moments;
      }
      EXPECT_EQ(f.errors, slips);
    }
  }
  paintKeys_ = {0, 0};
  std::printf("%d runs, %d moments\n", runs, moments);
}

// The learner of E0102 who stops flasks two keys short (flas and the
// blank), then types on: two errors from that blank on, not one until the
// next word.
TEST_F(SlipCases, AWordTwoKeysShortCountsTwoAtItsBlank) {
  const ShippedLesson lesson = ReadLesson(kEnglish, "En/E0102.txt");
  ASSERT_GE(lesson.words.size(), 3u);
  ASSERT_EQ(lesson.words[0], "flasks");
  std::string all = "flas";
  for (size_t w = 1; w < lesson.words.size(); ++w) all += std::string(" ") + lesson.words[w];
  all += lesson.After(lesson.words.size() - 1);
  const Figures f = Run(kEnglish, lesson, all);
  ASSERT_EQ(f.errorsAfter.size(), all.size());
  for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(f.errorsAfter[k], k < 4 ? 0 : 2) << "after key " << k;
  EXPECT_EQ(f.errors, 2);
}

// A wrong key typed after a blank that hangs past its line's end (the word
// before it ends the line), taken back with Backspace: the slip is marked
// where the typing goes on, the room after that blank, which shows at the
// line's edge until the next key is typed; then under that key, on the next
// line. In a timed test and in a lesson.
TEST_F(SlipCases, SlipTakenBackAfterABlankAtALinesEndShows) {
  // The first word of the help drill's shipped texts that ends its line.
  const auto found = FirstWord(kHelpDrill, "Ta", "a word that ends its line", [](const std::string&) { return true; }, true);
  ASSERT_TRUE(found);
  const ShippedLesson& lesson = found->first;
  const size_t place = found->second;
  SCOPED_TRACE(lesson.file + ", word " + std::to_string(place));
  ASSERT_LT(place + 1, lesson.words.size());
  std::string all;
  size_t back = 0;
  for (size_t w = 0; w < lesson.words.size(); ++w) {
    all += lesson.words[w] + lesson.After(w);
    if (w == place) {
      all += std::string("5") + kTakeBack;
      back = all.size() - 1;
    }
  }
  for (const bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed" : "lesson");
    timed_ = timed;
    paintKeys_ = {back, back + 2};
    const Figures f = Run(kHelpDrill, lesson, all);
    ASSERT_EQ(f.shownAfter.size(), 2u);
    const Shown& taken = f.shownAfter[0];
    const int end = static_cast<int>(taken.text.size());
    ASSERT_EQ(taken.text.back(), ' ');
    // The blank ends the line: the next key begins the next.
    EXPECT_GT(f.shownAfter[1].painted.cells[static_cast<size_t>(end)].y, taken.painted.cells[static_cast<size_t>(end - 1)].y);
    EXPECT_EQ(taken.Places(0, end), 1);
    EXPECT_GT(taken.RedInk(end - 1, end), 0);
    EXPECT_GT(f.shownAfter[1].RedInk(end, end + 1), 0);
    EXPECT_EQ(f.errors, 1);
  }
  timed_ = false;
  paintKeys_ = {0, 0};
}

// The special-character exercises of every course (English, Inscript and
// the typewriter), every one the lesson plan runs, typed as their menu runs
// them, with a slip in words drawn with a fixed seed (a wrong key, a key
// left out, a key too many, a wrong key taken back, in turn; the wrong keys
// drawn from every key but the blanks, and on the typewriter but the keys
// it moves and those that draw the virama's mark, as in the sweeps): each
// slip that the box shows (the word not as the text has it, or a slip taken
// back that changed what the box showed) has red ink painted at its place,
// and nothing is marked outside the slipped words; and the run counts one
// error a slip (each slip here is one key off the word's keys, and the box
// shows it unless it shows the word as the text has it).
TEST_F(SlipCases, SpecialCharacterExercisesShowEverySlip) {
  std::mt19937 random(20261220);
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  int exercises = 0, places = 0, off = 0, countsOff = 0;
  const std::string halves = Spellings("Typewriter").HalfLetterKeys();
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    std::string tag, course, file;
    if (!(fields >> tag >> course >> file) || tag != "text" || course.find("Special") == std::string::npos) continue;
    const Course* c = course.rfind("Inscript", 0) == 0 ? &kInscript : course.rfind("Typewriter", 0) == 0 ? &kTypewriter : &kEnglish;
    SCOPED_TRACE(file);
    const ShippedLesson lesson = ReadLesson(*c, file.c_str());
    ASSERT_FALSE(lesson.words.empty());
    ++exercises;
    const std::string moving = c->layout == kLayoutTypewriter ? "fZ" : "";
    KeyDraws keyDraws(*c, random, false, c->layout == kLayoutTypewriter ? moving + halves : "");
    std::string all;
    SlipKeys slipKeys;
    std::vector<size_t> slipped;
    std::vector<std::string> slippedKeys;
    std::vector<size_t> takenBackAt;  // where a key taken back was typed
    for (size_t w = 0; w < lesson.words.size(); ++w) {
      const std::string& word = lesson.words[w];
      // A slip in about one word of three, not in the last (its end waits
      // on its last unit).
      const bool slip = w + 1 < lesson.words.size() && word.size() >= 2 && random() % 3 == 0 &&
                        (moving.empty() || word.find_first_of(moving) == std::string::npos);
      if (!slip) {
        all += word + lesson.After(w);
        continue;
      }
      const size_t at = std::uniform_int_distribution<size_t>(0, word.size() - 1)(random);
      std::string keys = word;
      switch (slipped.size() % 4) {
        case 0: keys[at] = keyDraws.Unlike(word[at]); break;
        case 1: keys.erase(at, 1); break;
        case 2: keys.insert(at, 1, keyDraws.Unlike(std::string())); break;
        case 3: keys = word.substr(0, at) + keyDraws.Unlike(word[at]) + kTakeBack + word.substr(at); break;
      }
      slipKeys.push_back({all.size(), all.size() + keys.size()});
      slipped.push_back(w);
      slippedKeys.push_back(keys);
      takenBackAt.push_back(slipped.size() % 4 == 0 ? all.size() + at : std::string::npos);
      all += keys + lesson.After(w);
    }
    ASSERT_FALSE(slipped.empty());
    special_ = true;
    const Figures f = Run(*c, lesson, all);
    const std::vector<std::pair<int, int>> spans = BoxSpans(f.caret, slipKeys);
    const std::vector<bool> unseeable = Unseeable(f.typed, lesson.text, slipped, spans);
    int expected = 0, unseen = 0;
    for (size_t s = 0; s < spans.size(); ++s) {
      // (A slip taken back leaves the word as the text has it: it shows
      // by its line under the word, unless the key changed nothing the box
      // showed, a virama typed twice, which is no slip, as in the sweeps.)
      const size_t g = takenBackAt[s];
      const bool changedBox = g != std::string::npos && g < f.boxes.size() &&
                              f.boxes[g] != (g == 0 ? std::string() : f.boxes[g - 1]);
      const bool counts = changedBox || !unseeable[s];
      expected += counts;
      const int red = f.shown.RedInk(spans[s].first, spans[s].second);
      if (counts ? red == 0 : f.shown.Places(spans[s].first, spans[s].second) > 0) {
        ++unseen;
        std::printf("  %s word %zu (%s) typed %s: %d red pixels\n", file.c_str(), slipped[s], lesson.words[slipped[s]].c_str(),
                    slippedKeys[s].c_str(), red);
      }
    }
    places += static_cast<int>(spans.size());
    const int stray = MarkedOutside(f.shown, spans);
    const int wrong = unseen + (stray > 0);
    off += wrong;
    countsOff += std::abs(f.errors - expected);
    if (wrong || f.errors != expected) {
      std::printf("%s: %d slips, %d errors, %d shown otherwise, %d marked outside\n", file.c_str(), expected, f.errors, unseen, stray);
      if (f.errors != expected) ShowEachAlone(*c, lesson, slipped, slippedKeys, std::vector<int>(slipped.size(), 1));
    }
    special_ = false;
  }
  std::printf("%d special-character exercises, %d slips, %d shown otherwise or marked outside; errors off one a slip: %d\n",
              exercises, places, off, countsOff);
  EXPECT_GE(exercises, 35);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(countsOff, 0);
}

// Slips the special-character sweep met beside the signs, each typed alone
// in a lesson of its own between two words. A word is written with its
// Inscript signs in braces: each is typed with the key its key practice asks
// for it (inscript_signs.h), apart from the keystroke engine; the rest are
// keys the engine types. The typed keys are one key off the word's (KeyEdits)
// and the box shows them otherwise than the text, so the fewest keys slipped
// is one: the box costs one error, shows red ink in the word and marks
// nothing outside it.
TEST_F(SlipCases, SlipsBesideTheSignsCostTheFewestKeys) {
  struct Case {
    const Course* course;
    const char* word;   // due, signs in braces
    const char* typed;  // the keys typed for it
    int slips;
    const char* why;
  };
  const Case cases[] = {
      {&kInscript, "{'}benax{'}", "'beax'", 1, "LA's key n left out between the AA sign and the O sign"},
      {&kInscript, "{'}{;}ljr{'}", ":':ljr'", 1, "the semicolon's key typed once too many before the opening quote"},
      {&kInscript, "hdjlrkd<e{*}", "hdjlrk<e*", 1, "the virama's key d left out of KSSA before the asterisk"},
      {&kInscript, "{'}gk[]ax{*}", "'gk[#]ax*", 1, "the hash's key typed too many between DDA and the nukta"},
      {&kTypewriter, "[k+rjukd", "[S+rjukd", 1, "another key typed for the AA stem k of KHA before the nukta's key"},
      {&kTypewriter, "rkjh[k+", "rkjh[+", 1,
       "the stem k of KHA left out: the nukta's key after the half KHA draws nothing, typed or not"},
  };
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.course->name) + " " + t.word + " typed " + t.typed + ": " + t.why);
    const char* keyboard = t.course->layout == kLayoutTypewriter ? "Typewriter" : "Inscript";
    // The word's text and keys, the signs apart from the engine.
    std::string text, keys, run;
    auto flush = [&] {
      text += engine.Type(keyboard, run);
      keys += run;
      run.clear();
    };
    for (const char* c = t.word; *c; ++c) {
      if (*c != '{') {
        run += *c;
        continue;
      }
      flush();
      text += c[1];
      keys += inscriptsigns::KeyOf(c[1]);
      c += 2;
    }
    flush();
    ASSERT_EQ(KeyEdits(t.typed, keys), t.slips);
    const std::string around = engine.Type(keyboard, "kcn");
    for (const auto& [folder, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"Txt", around + " " + text + " " + around}, {"Txt-keys", "kcn " + keys + " kcn"}}) {
      std::filesystem::create_directories(Path("own") + "/" + folder + "/Sp");
      std::ofstream(Path("own") + "/" + folder + "/Sp/own.txt", std::ios::binary) << bytes << "\r\n";
    }
    const ShippedLesson lesson = ReadLesson(*t.course, "Sp/own.txt", Path("own"));
    ASSERT_EQ(lesson.words.size(), 3u);
    special_ = true;
    std::pair<int, int> span;
    const Figures f = TypeWord(*t.course, lesson, 1, t.typed, &span);
    special_ = false;
    EXPECT_NE(f.typed.substr(0, f.typed.find_last_not_of(' ') + 1), lesson.text);
    ExpectCountedInItsWord(f, span, t.slips);
  }
}

// Slips the sweeps met in the words of the remade lessons, each typed alone
// in its lesson, in the first word of the course's shipped texts that has
// what the slip is about. Each row makes from the word's keys a way of typing
// the word that the box shows as its lesson keys show it, and the keys typed
// for it, and tells the keys slipped against that way: the fewest keys typed
// wrong, left out or too many, over every way of typing either word that the
// box shows the same. The box costs those keys, shows red ink in the word and
// marks nothing outside it.
TEST_F(SlipCases, SlipsOfTheRemadeLessonsCostTheFewestKeys) {
  struct Case {
    const Course* course;
    const char* property;
    // The way and the keys typed, made from the word's keys (false: the word
    // lacks the property).
    std::function<bool(const std::string& right, std::string* way, std::string* keys)> make;
    int slips;  // the keys slipped against that way, as the row tells
  };
  const std::string& typewriter = LetterKeys("Typewriter", false);
  const std::string& inscript = InscriptKeys(false);
  auto kssa = [](const std::string& typedForIt) {
    return [typedForIt](const std::string& right, std::string* way, std::string* keys) {
      const size_t at = right.find("kd<");
      if (at == std::string::npos) return false;
      *way = std::string(right).replace(at, 3, "&");
      *keys = std::string(right).replace(at, 3, typedForIt);
      return true;
    };
  };
  // A word that opens with a consonant's key, its sign's and the
  // anusvara's, typed with a vowel letter's key for the first two.
  auto vowelFor = [&](const char* sign, const char* vowel) {
    return [&inscript, sign, vowel](const std::string& right, std::string* way, std::string* keys) {
      if (FindRun(right, {inscript, sign, "x"}) != 0) return false;
      *way = right;
      *keys = vowel + right.substr(2);
      return true;
    };
  };
  // Typewriter words clear of the keys the engine moves (the I sign, the
  // reph).
  auto unmoved = [](const std::string& k) { return k.find_first_of("fZ") == std::string::npos; };
  const Case cases[] = {
      // KSSA has a key of its own, &, which draws what KA, the virama and
      // SSA draw: the SSA key < typed where & types KSSA is one wrong key.
      {&kInscript, "KSSA's three keys (KA's, the virama's, SSA's)", kssa("<"), 1},
      // The KSSA key typed for KA and the virama, then SSA: against &, the
      // SSA key is one key too many.
      {&kInscript, "KSSA's three keys (KA's, the virama's, SSA's)", kssa("&<"), 1},
      // The reph key $ typed before the first consonant is too many, and the
      // AI sign's key w after it is left out: two keys (typed after the
      // consonant, the reph goes on the next, and no key draws the reph and
      // the AI sign together).
      {&kHelpDrill, "a word that opens with a consonant's key, the AI sign's and a consonant's",
       [&](const std::string& right, std::string* way, std::string* keys) {
         if (FindRun(right, {inscript, "w", inscript}) != 0) return false;
         *way = right;
         *keys = "$" + right.substr(0, 1) + right.substr(2);
         return true;
       },
       2},
      // RRA's key J typed for RA's j, and the E sign's key s left out: two
      // keys (RA and the nukta's key, j], draw RA and the nukta apart, not
      // RRA).
      {&kHelpDrill, "RA's key, then the E sign's",
       [](const std::string& right, std::string* way, std::string* keys) {
         const size_t at = right.find("js");
         if (at == std::string::npos) return false;
         *way = right;
         *keys = std::string(right).replace(at, 2, "J");
         return true;
       },
       2},
      // Typewriter: RA's key j and the AA sign's key k (with the E sign's
      // key s it types the O sign) left out: two keys. (Where the consonant
      // before them has a half letter's key too, half letter and stem type
      // it, and draw with the E sign what the consonant's key does; against
      // the word's keys that is two keys all the same.)
      {&kTypewriter, "a consonant's key, then RA's, the AA sign's and the E sign's, no I sign or reph",
       [&](const std::string& right, std::string* way, std::string* keys) {
         const size_t at = FindRun(right, {typewriter, "j", "k", "s"});
         if (at == std::string::npos || !unmoved(right)) return false;
         *way = right;
         *keys = std::string(right).erase(at + 1, 2);
         return true;
       },
       2},
      // The reph key Z too many before the word (typed before the
      // consonant that opens it or after it, it goes on that consonant), and
      // the same consonant's key left out where it comes again: two keys.
      // (Not where it comes again last: the reph typed after the syllable
      // stands in that key's place, one key, केक typed as के and the reph.)
      {&kTypewriter, "a word that opens with a consonant's key, which comes again later, no I sign or reph",
       [&](const std::string& right, std::string* way, std::string* keys) {
         if (FindRun(right, {typewriter}) != 0 || !unmoved(right)) return false;
         const size_t again = right.find(right[0], 1);
         // Where it comes again right after the first syllable, the reph
         // key typed after that syllable (where it also goes on the first
         // consonant) stands in its place: one wrong key, not two.
         if (again == std::string::npos || again == right.find_first_of(typewriter, 1)) return false;
         *way = right;
         *keys = "Z" + std::string(right).erase(again, 1);
         return true;
       },
       2},
      // The reph key Z typed for the consonant that opens the word, before
      // the AA sign (with no letter after it, it draws RA and the virama
      // alone), and the 9 key too many before the word's last key: two keys.
      {&kTypewriter, "a word of three keys or more that opens with a consonant's key and the AA sign's, no I sign or reph",
       [&](const std::string& right, std::string* way, std::string* keys) {
         if (right.size() < 3 || FindRun(right, {typewriter, "k"}) != 0 || !unmoved(right)) return false;
         *way = right;
         *keys = "Z" + right.substr(1, right.size() - 2) + "9" + right.back();
         return true;
       },
       2},
      // A vowel letter typed for a consonant and its sign, the vowel drawn
      // with the mark the sign draws: the vowel's key typed for the
      // consonant's, and the sign's key left out, two keys. O's key A for a
      // consonant and the E sign (ओं for में), AI's key W for them (ऐं),
      // AU's key Q for a consonant and the AI sign (औं for मैं).
      {&kInscript, "a word that opens with a consonant's key, the E sign's and the anusvara's", vowelFor("s", "A"), 2},
      {&kInscript, "a word that opens with a consonant's key, the E sign's and the anusvara's", vowelFor("s", "W"), 2},
      {&kInscript, "a word that opens with a consonant's key, the AI sign's and the anusvara's", vowelFor("w", "Q"), 2},
      // Typewriter: the nukta's key + typed between the half KSSA's key and
      // the AA sign's (पक्षी): after the virama it draws nothing, but it
      // parts them, and the stem is drawn alone on its placeholder; and the
      // asterisk's key ~ for the II sign's: two keys (with the stem joined,
      // the asterisk alone would be one).
      {&kTypewriter, "the half KSSA's key, then the AA sign's and the II sign's, no I sign or reph",
       [&](const std::string& right, std::string* way, std::string* keys) {
         const size_t at = right.find("{kh");
         if (at == std::string::npos || !unmoved(right)) return false;
         *way = right;
         *keys = std::string(right).replace(at, 3, "{+k~");
         return true;
       },
       2},
      // The virama's key d typed for the E sign's after the rakaar key, a
      // consonant after it (ट्रेन typed '#dv): the engine draws TA and RA
      // apart, each with the virama on it, then NA; one key.
      {&kInscript, "a consonant's key, the rakaar key, the E sign's and a consonant's",
       [&](const std::string& right, std::string* way, std::string* keys) {
         const size_t at = FindRun(right, {inscript, "#", "s", inscript});
         if (at == std::string::npos) return false;
         *way = right;
         *keys = std::string(right).replace(at + 2, 1, "d");
         return true;
       },
       1},
  };
  for (const Case& t : cases) {
    std::string way, keys;
    const auto found = FirstWord(*t.course, FolderOf(*t.course), t.property,
                                 [&](const std::string& k) { return t.make(k, &way, &keys); }, false);
    if (!found) continue;
    const ShippedLesson& lesson = found->first;
    const size_t place = found->second;
    const std::string& right = lesson.words[place];
    ASSERT_TRUE(t.make(right, &way, &keys));
    SCOPED_TRACE(std::string(t.course->name) + " " + lesson.file + " " + right + " typed " + keys);
    ASSERT_LT(place + 1, lesson.words.size());
    {
      // The way is the word's as the box shows it; the keys slipped against
      // it are those the row tells; no other way of typing either is nearer.
      suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
      const char* keyboard = t.course->layout == kLayoutTypewriter ? "Typewriter" : "Inscript";
      ASSERT_EQ(engine.Type(keyboard, way), engine.Type(keyboard, right));
      ASSERT_EQ(KeyEdits(keys, way), t.slips);
      Spellings spellings(keyboard);
      ASSERT_EQ(FewestSlips(spellings.Of(keys), spellings.Of(right)), t.slips);
    }
    std::pair<int, int> span;
    const Figures f = TypeWord(*t.course, lesson, place, keys, &span);
    ExpectCountedInItsWord(f, span, t.slips);
  }
}

// The typewriter's candra O sign typed with its key after its letter (कॉपी,
// ऑटो), and conjuncts typed as a letter, the halant key and a letter (लड्डू,
// शुद्ध, अड्डा, छुट्टी), each typed alone between two words in a lesson of
// its own, with a slip at each of its keys in turn: a wrong key, the key left
// out, a wrong key too many before it, a wrong key typed and taken back, the
// key typed and taken back and the word finished without it. The box costs
// the fewest keys slipped over the ways of typing either that it shows the
// same (a wrong key taken back costs one more), shows red ink in the word
// where it costs any and marks nothing outside it.
TEST_F(SlipCases, CandraOAndHalantConjunctSlipsCostTheirKeys) {
  const char* const words[] = {"d]ih", "v]Vks", "yM`Mw", "'kqn`/k", "vM`Mk", "NqV`Vh"};
  // Wrong keys that draw a full letter none of these words holds.
  const char* const wrongKeys = "xb";
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  ASSERT_TRUE(engine.Ready());
  Spellings spellings("Typewriter");
  const std::string around = "uy";
  int typed = 0;
  for (const std::string word : words) {
    const std::string text = engine.Type("Typewriter", word);
    ASSERT_FALSE(text.empty()) << word;
    const std::string aroundText = engine.Type("Typewriter", around);
    for (const auto& [folder, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"Txt", aroundText + " " + text + " " + aroundText}, {"Txt-keys", around + " " + word + " " + around}}) {
      std::filesystem::create_directories(Path("own") + "/" + folder + "/Ty");
      std::ofstream(Path("own") + "/" + folder + "/Ty/own.txt", std::ios::binary) << bytes << "\r\n";
    }
    const ShippedLesson lesson = ReadLesson(kTypewriter, "Ty/own.txt", Path("own"));
    ASSERT_EQ(lesson.words.size(), 3u);
    const char wrong = word.find(wrongKeys[0]) == std::string::npos ? wrongKeys[0] : wrongKeys[1];
    // Typed right: no error, no mark.
    {
      std::pair<int, int> span;
      ExpectCountedInItsWord(TypeWord(kTypewriter, lesson, 1, word, &span), span, 0);
    }
    for (size_t at = 0; at < word.size(); ++at) {
      const std::string before = word.substr(0, at), after = word.substr(at + 1);
      const struct {
        const char* kind;
        std::string keys;  // typed, Backspace as kTakeBack
        std::string shown;  // the keys the box is left with
        int takenBack;      // the slips taken back
      } slips[] = {
          {"wrong key", before + wrong + after, before + wrong + after, 0},
          {"key left out", before + after, before + after, 0},
          {"key too many", before + wrong + word[at] + after, before + wrong + word[at] + after, 0},
          {"wrong key taken back", before + wrong + kTakeBack + word[at] + after, word, 1},
          {"right key taken back", before + word[at] + kTakeBack + after, before + after, 0},
      };
      for (const auto& s : slips) {
        SCOPED_TRACE(word + ": " + s.kind + " at key " + std::to_string(at));
        const int expected = s.takenBack + FewestSlips(spellings.Of(s.shown), spellings.Of(word));
        std::pair<int, int> span;
        const Figures f = TypeWord(kTypewriter, lesson, 1, s.keys, &span);
        ExpectCountedInItsWord(f, span, expected);
        ++typed;
      }
    }
  }
  EXPECT_GE(typed, 100);
}

}  // namespace
}  // namespace vorpel
