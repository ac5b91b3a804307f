// The marks of the typewriter course (the nasal's dot, the candrabindu, the
// nukta) painted in a text box as a screen paints its text, for the checks
// that each reads as a mark of its own (the rule: mark_ink.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bytes.h"
#include "mark_ink.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/paint/paint.h"
#include "suite_engine.h"
#include "typewriter_tables.h"

namespace vorpel::typewritermarks {

namespace forms = platform::forms;
namespace paint = platform::paint;

// The typewriter code's key: each code of the course's character table with
// the key that types it.
inline std::map<char, char> CourseKeys() {
  std::map<char, char> keys;
  for (const typewriter::Character& c : typewriter::CharacterTable())
    if (c.caption && std::string(c.caption).size() == 1) keys.emplace(c.caption[0], static_cast<char>(c.keyAscii));
  return keys;
}

// The codes of the course whose key types a mark on the engine's typewriter
// keyboard, with the mark's name.
inline std::map<char, std::string> MarkCodes(suiteengine::Engine& engine) {
  const std::map<std::string, std::string> marks = {{"\xA2", "the nasal's dot"}, {"\xA1", "the candrabindu"},
                                                     {"\xE9", "the nukta"}};
  std::map<char, std::string> codes;
  for (const auto& [code, key] : CourseKeys()) {
    const auto mark = marks.find(engine.DisplayToIscii(engine.Type("Typewriter", std::string(1, key))));
    if (mark != marks.end()) codes[code] = mark->second;
  }
  EXPECT_EQ(codes.size(), marks.size()) << "a mark no key of the course types";
  return codes;
}

// The codes of the HINtarv0 display code (the code of the typing screen's
// texts and of the Inscript course's) that draw a mark: each code that, after
// a letter bare or with a vowel sign, reads as that syllable with the mark.
inline std::map<char, std::string> DisplayMarkCodes(suiteengine::Engine& engine) {
  const std::map<char, std::string> marks = {{'\xA2', "the nasal's dot"}, {'\xA1', "the candrabindu"},
                                             {'\xE9', "the nukta"}};
  std::map<char, std::string> codes;
  for (const char* syllable : {"\xB3", "\xCC", "\xCC\xDA", "\xCC\xDB", "\xCC\xDC", "\xCC\xDD", "\xCC\xDE",
                               "\xCC\xE1", "\xCC\xE2", "\xCC\xE5", "\xCC\xE6"}) {
    const std::string drawn = engine.ToDisplay(syllable);
    for (int b = 0x21; b <= 0xFF; ++b)
      for (const auto& [mark, name] : marks)
        if (engine.DisplayToIscii(drawn + static_cast<char>(b)) == std::string(syllable) + mark)
          codes[static_cast<char>(b)] = name;
  }
  EXPECT_EQ(std::set<std::string>(), [&] {
    std::set<std::string> missing;
    for (const auto& [mark, name] : marks) missing.insert(name);
    for (const auto& [code, name] : codes) missing.erase(name);
    return missing;
  }()) << "a mark no code of HINtarv0 draws after a letter";
  return codes;
}

// The nasal's dot after every sign and letter the course's keys print before
// it (a consonant, a vowel letter, each vowel sign, the O and AU signs made
// of two keys, the I sign typed before its letter), at the end of a word and
// before the next letter, and where asked also before a next letter that
// takes the I sign (its loop rises just past the pen), in the typewriter code.
// Hindi writes no nasal after the candra E and candra O signs of loanwords
// (बॅट, डॉक्टर), and the reph takes it inside its hook (the engine joins
// the two into one form): those are left out.
inline std::vector<std::string> NasalAfterEverySign(suiteengine::Engine& engine, bool beforeISign) {
  std::map<char, char> codeOf;
  for (const auto& [code, key] : CourseKeys()) codeOf[key] = code;
  auto codes = [&](const std::string& keys) {
    std::string out;
    for (char k : keys) out += codeOf.at(k);
    return out;
  };
  std::vector<std::string> before;
  for (const auto& [code, key] : CourseKeys()) {
    const std::string iscii = engine.DisplayToIscii(engine.Type("Typewriter", std::string(1, key)));
    const auto b = iscii.size() == 1 ? static_cast<unsigned char>(iscii[0]) : 0;
    const bool loanSign = b == 0xE3 || b == 0xE7;  // candra E, candra O
    if ((b >= 0xA4 && b <= 0xB2) || (b >= 0xB3 && b <= 0xD8)) before.push_back(std::string(1, code));
    else if (b >= 0xDA && b <= 0xE7 && !loanSign && key != 'f') before.push_back(codes("e") + code);
  }
  for (const char* keys : {"eks", "ekS", "fe"}) before.push_back(codes(keys));
  std::vector<std::string> words;
  for (const std::string& b : before)
    for (const char* after : {"", "e", "fe"})
      if (beforeISign || after[0] != 'f') words.push_back(b + codes("a") + codes(after));
  return words;
}

inline std::vector<std::string> Words(const std::string& text) {
  std::string blanks = text;
  std::replace_if(blanks.begin(), blanks.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  std::istringstream in(blanks);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A form of its own with a box that paints a text as a screen's box paints
// it, in the face and at the size of the control it stands for.
class MarkBoard : public forms::Form {
 public:
  MarkBoard() : Form("frmMarkBoard") {}
  forms::RichTextBox box{this, "rtbMarks"};
  // The box takes the control's face and size.
  forms::RichTextBox& Like(const std::string& face, float size, bool bold) {
    box.FontName(face);
    box.FontSize(size);
    box.FontBold(bold);
    return box;
  }

 protected:
  void Design() override {
    Width(4500);
    Height(1500);
    box.Move(0, 0, 3000, 900);  // a word or two at the games' largest size
    box.BackColor(forms::Rgb(255, 255, 255));
    box.ForeColor(forms::Rgb(0, 0, 0));
  }
};

// The box painted alone with the text, as ink: how far each pixel inside its
// frame is from the box's ground toward its text's colour. The code at hide
// (if any) is painted in the ground's colour: the text is drawn without it,
// every other code where it stands with it (a mark drawn bold takes width).
inline testsupport::InkGrid Ink(forms::RichTextBox& box, const std::string& text, int hide = -1) {
  box.Text(text);
  box.SelStart(0);  // (setting the text it holds keeps its colours)
  box.SelLength(static_cast<int>(text.size()));
  box.SelColor(box.ForeColor());
  if (hide >= 0) {
    box.SelStart(hide);
    box.SelLength(1);
    box.SelColor(box.BackColor());
  }
  box.SelStart(0);
  box.SelLength(0);
  const paint::Image image = paint::PaintWholeText(box).image;
  auto light = [](uint32_t rgb) {
    return (299 * ((rgb >> 16) & 255) + 587 * ((rgb >> 8) & 255) + 114 * (rgb & 255)) / 1000.0;
  };
  const double ground = light(paint::ToRgb(box.BackColor())), ink = light(paint::ToRgb(box.ForeColor()));
  constexpr int kFrame = 2;  // the box's bevel
  testsupport::InkGrid grid;
  grid.width = std::max(0, image.width - 2 * kFrame);
  grid.height = std::max(0, image.height - 2 * kFrame);
  for (int y = kFrame; y < kFrame + grid.height; ++y)
    for (int x = kFrame; x < kFrame + grid.width; ++x) {
      const double share = (ground - light(image.At(x, y) & 0xFFFFFF)) / (ground - ink);
      grid.ink.push_back(static_cast<uint8_t>(std::clamp(share, 0.0, 1.0) * 255 + 0.5));
    }
  return grid;
}

// Every mark of every word painted in the box, in its face and at its size;
// one line a mark that does not stand apart, "" when all do. withMarks counts
// the words that hold a mark. (Each after two blanks: a mark that opens a
// text, a key's caption, is drawn over the room before it, clear of the
// caret that stands before the box's text.)
inline std::string MarksApart(forms::RichTextBox& box, const std::vector<std::string>& words,
                              const std::map<char, std::string>& marks, int* withMarks = nullptr) {
  std::ostringstream size;
  size << box.FontSize();
  const std::string where = std::string(box.FontName()) + " " + size.str() + (box.FontBold() ? " bold" : "");
  std::map<char, long> alone;
  for (const auto& [code, name] : marks) {
    const std::string lone = std::string("  ") + code + " ";
    alone[code] = testsupport::InkAdded(Ink(box, lone), Ink(box, lone, 2));
  }
  std::string faults;
  for (const std::string& word : words) {
    bool any = false;
    testsupport::InkGrid with;
    for (size_t at = 0; at < word.size(); ++at) {
      const auto mark = marks.find(word[at]);
      if (mark == marks.end()) continue;
      if (!any) with = Ink(box, "  " + word);
      any = true;
      const std::string fault =
          testsupport::MarkApart(with, Ink(box, "  " + word, static_cast<int>(at) + 2), alone[word[at]]);
      if (!fault.empty())
        faults += where + ": " + testsupport::Hex(word) + ", " + mark->second + " (code " + std::to_string(at + 1) +
                  "): " + fault + "\n";
    }
    if (any && withMarks) ++*withMarks;
  }
  return faults;
}

}  // namespace vorpel::typewritermarks
