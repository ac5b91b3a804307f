// The key and finger hints of help drills: which key picture, Shift picture
// and finger light up for a unit on the Inscript and typewriter layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "screen_keyboard.h"
#include "codec_display.h"
#include "typing_fixture.h"
#include "tiny_picture.h"
#include "wait_until.h"
#include "typing_hints.h"
#include "typewriter_drawing.h"
#include "word_keys.h"

namespace vorpel {
namespace {

namespace fs = std::filesystem;
using namespace typing_hints;

// The state of the screen's keyboard and hands after a hint.
struct Lit {
  std::vector<std::string> keys;  // codes whose picture is a lit one (Shift apart)
  std::string keyPicture;         // file name of the first lit key's picture
  bool leftShift = false, rightShift = false;
  std::vector<std::string> fingers, markers;  // lit finger pictures, shown markers
};

// The character a lit key types on the US keyboard the typewriter layout lies
// on (its key pictures are named by row and column), with Shift when a Shift
// key is lit; 0 for no key or a key that types nothing.
char KeyCharacter(const std::string& rrcc, bool shifted) {
  if (rrcc == "0503") return ' ';
  static const char* const rows[4][2] = {{"`1234567890-=", "~!@#$%^&*()_+"},
                                         {"qwertyuiop[]\\", "QWERTYUIOP{}|"},
                                         {"asdfghjkl;'", "ASDFGHJKL:\""},
                                         {"zxcvbnm,./", "ZXCVBNM<>?"}};
  const int row = std::stoi(rrcc.substr(0, 2)), column = std::stoi(rrcc.substr(2));
  if (row < 1 || row > 4) return 0;
  const std::string keys = rows[row - 1][shifted ? 1 : 0];
  const int index = column - (row == 1 ? 1 : 2);
  return index >= 0 && index < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(index)] : 0;
}

// The typing box leaves out the trailing stroke where the template holds it
// as a unit of its own.
std::string WithoutStroke(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\xF2'), s.end());
  return s;
}

// What went wrong in a help drill typed by its hints ("" when nothing did),
// and at which template unit.
struct HintedRun {
  std::string problem, unit;
  int unitStart = -1;
  std::string keys;  // the keys the hints lit, in turn
};

// Bytes as hex pairs, for naming a unit in a failure.
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    out += (out.empty() ? "" : ".") + std::string(b);
  }
  return out;
}

class Hints : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    App().ShowKeyboardHelp = kTrue;
  }
  // Key pictures of a layout in both states, the .bmp pair of code 0114, and
  // the fingers lit and idle.
  void WritePictures(const std::string& folder, const std::string& prefix) {
    const std::string dir = App().AppFolder + "/Gra/" + folder;
    fs::create_directories(dir);
    for (const std::string& code : ScreenKeyboard::Codes())
      for (const char* state : {"b", "e"})
        testsupport::WriteText(dir + "/" + prefix + code + state + ".gif", testsupport::TinyPicture(code + state));
    for (const char* state : {"b", "e"})
      testsupport::WriteText(dir + "/" + prefix + "0114" + state + ".bmp", testsupport::TinyPicture(state));
    fs::create_directories(App().AppFolder + "/Gra/Na");
    for (const std::string& f : HandImages::Codes())
      for (bool lit : {true, false}) testsupport::WriteText(FingerPicturePath(f, lit), testsupport::TinyPicture(f));
  }
  // The file name of an image's picture (read for every key a hint lights).
  static std::string FileOf(const forms::Image& image) {
    const std::string& path = image.ImagePicture().Path();
    return path.substr(path.find_last_of('/') + 1);
  }
  Lit Read() {
    Lit r;
    for (const std::string& code : ScreenKeyboard::Codes()) {
      if (code == "0401") continue;
      for (forms::Image* image : typing.keyboard.Images(code)) {
        const std::string file = FileOf(*image);
        if (file.size() > 5 && (file.find("e.gif") != std::string::npos || file.find("e.bmp") != std::string::npos)) {
          if (r.keys.empty()) r.keyPicture = file;
          r.keys.push_back(code);
        }
      }
    }
    r.leftShift = FileOf(typing.keyboard.imgLShift).find("0401e") != std::string::npos;
    r.rightShift = FileOf(typing.keyboard.imgRShift).find("0401e") != std::string::npos;
    for (const std::string& f : HandImages::Codes()) {
      if (FileOf(*typing.hands.Finger(f)) == f + ".gif") r.fingers.push_back(f);
      if (typing.hands.Marker(f)->Visible()) r.markers.push_back(f);
    }
    return r;
  }
  // Runs body on the shown screen of a help drill of the layout.
  void OnScreen(int16_t layout, const std::function<void()>& body) {
    App().LayoutKind = layout;
    script.Do([&] {
      body();
      typing.Unload();
    });
    Open(layout == kLayoutTypewriter ? "\xE7" : " ");
  }
  // A typewriter help drill of a text typed with the keys its hints light,
  // one after the other, through the screen's key path, from its first
  // unit: each hint must light one key, and the keys lit must type the text
  // as the template holds it with no unit counted wrong. units counts the
  // units the hints led through.
  HintedRun TypeByHints(const std::string& part, bool staged, int* units) {
    App().LayoutKind = kLayoutTypewriter;
    App().SecondCheckPath = staged ? kTrue : kFalse;
    App().MainLessonRun = App().SplCharRun = kFalse;
    App().ErrorUnits = 0;
    bool done = false;
    HintedRun h;
    int hintsOnUnit = 0, wrongStart = -1;
    std::string wrongUnit;
    forms::Script run;
    forms::App().SetInput(&run);
    for (size_t i = 0; i < 6 * part.size() + 8; ++i)
      run.Do([&] {
        if (done) return;
        const int start = typing.TxTemplate.SelStart();
        // The checking may count a unit wrong and take it back once the
        // letters after it are typed (a nukta after its letter): only an
        // error that stays counts, at the unit where it first came.
        if (App().ErrorUnits > 0 && wrongStart < 0) {
          wrongStart = h.unitStart;
          wrongUnit = h.unit;
        }
        if (App().ErrorUnits == 0) wrongStart = -1;
        if (start >= static_cast<int>(part.size())) {
          done = true;
          return;
        }
        if (start != h.unitStart) {
          ++*units;
          h.unitStart = start;
          h.unit = typing.TxTemplate.SelText();
          hintsOnUnit = 0;
        }
        const Lit r = Read();
        const char key = r.keys.size() == 1 ? KeyCharacter(r.keys[0], r.leftShift || r.rightShift) : 0;
        if (!key)
          h.problem = r.keys.empty() ? "no key lit" : "several keys lit";
        else if (++hintsOnUnit > 6)
          h.problem = "hints go round";
        if (h.problem.empty()) {
          h.keys += key;
          forms::Script one;
          one.Type(std::string(1, key));
          forms::App().DispatchKey(*one.Peek());
          return;
        }
        done = true;
      });
    run.Do([&] {
      if (!done && h.problem.empty()) h.problem = "not finished";
      if (h.problem.empty() && App().ErrorUnits > 0) {
        h.problem = "typed wrong";
        h.unitStart = wrongStart;
        h.unit = wrongUnit;
      }
      if (h.problem.empty() && WithoutStroke(typing.TxEditor.Text()) != WithoutStroke(part)) h.problem = "typed text differs";
      typing.Unload();
    });
    Open(part);
    forms::App().SetInput(&script);
    return h;
  }
  // text typed by its hints on both checking paths, from its start and, after
  // a unit that fails, from the unit after it; each unit that fails is named
  // with its word.
  void ExpectHintsTypeAll(const std::string& text) {
    for (bool staged : {false, true}) {
      int units = 0;
      for (size_t from = 0; from < text.size();) {
        const HintedRun h = TypeByHints(text.substr(from), staged, &units);
        const std::string rest = text.substr(from);
        const size_t at = std::min(static_cast<size_t>(std::max(h.unitStart, 0)), rest.size());
        const size_t start = rest.rfind(' ', at) == std::string::npos ? 0 : rest.rfind(' ', at) + 1;
        EXPECT_EQ(h.problem, "") << "unit " << Hex(h.unit) << " of " << Hex(rest.substr(start, rest.find(' ', at) - start))
                                 << (staged ? " (staged)" : "");
        if (h.problem.empty()) break;
        from += static_cast<size_t>(std::max(h.unitStart, 0)) + std::max<size_t>(h.unit.size(), 1);
      }
    }
  }
};

TEST_F(Hints, TablesHoldTheirRows) {
  EXPECT_EQ(InscriptHintCount(), 111);
  EXPECT_EQ(TypewriterKeyCount(), 49);
  EXPECT_EQ(ShiftedUnitCount(), 40);
  EXPECT_EQ(TwoKeyUnitCount(), 23 + 17 + 17 + 5 + 4 + 5 + 1 + 6);
  // Letters R to V and n to u are in no table.
  for (const char* s : {"R", "V", "n", "u"}) {
    EXPECT_EQ(FindTwoKeyUnit(s), nullptr) << s;
    EXPECT_EQ(FindShiftedUnit(s), nullptr) << s;
    EXPECT_EQ(FindTypewriterKey(s), nullptr) << s;
  }
}

// The unit, the key lit with its picture, the Shift side and the finger.
TEST_F(Hints, InscriptLightsTheKeyShiftAndFingerOfTheUnit) {
  WritePictures("Ta", "t");
  struct Case {
    std::string unit, key, picture;
    char shift;  // 'L', 'R' or '-'
    std::string finger;
  } cases[] = {
      {"O", "0312", "t0312e.gif", '-', "r01"},
      {"P", "0312", "t0312e.gif", 'L', "r01"},
      {"ot", "0107", "t0107e.gif", 'R', "l04"},
      {"B", "0305", "t0305e.gif", 'R', "l04"},
      {"At\xE9", "0214", "t0114e.bmp", 'L', "r03"},  // the .bmp of code 0114 in key 0214's image
      {" ", "0503", "t0503e.gif", '-', "r05"},
      {"a", "0307", "t0307e.gif", 'L', "r04"},
      {"A", "0304", "t0304e.gif", 'R', "l03"},
      {"2", "0103", "t0103e.gif", '-', "l01"},
      {"\x88\xE1" "f", "0104", "t0104e.gif", 'R', "l03"},
      {"\x88\xE0", "0104", "t0104e.gif", 'R', "l02"},
      {"e", "", "", '-', ""},  // not in the table, unlike "E"
      {"", "", "", '-', ""},
  };
  std::vector<Lit> seen, twice;
  OnScreen(kLayoutInscript, [&] {
    for (const Case& c : cases) {
      App().TemplateUnit = c.unit;
      NextTypingHint(typing);
      seen.push_back(Read());
      NextTypingHint(typing);  // the same unit again: cleared and lit again
      twice.push_back(Read());
      EXPECT_EQ(App().PreviousHintUnit, c.unit);
      EXPECT_EQ(App().HintUnit, c.unit);
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    const Case& c = cases[i];
    const Lit& r = seen[i];
    EXPECT_EQ(r.keys, c.key.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.unit;
    EXPECT_EQ(r.keyPicture, c.picture) << c.unit;
    EXPECT_EQ(r.leftShift, c.shift == 'L') << c.unit;
    EXPECT_EQ(r.rightShift, c.shift == 'R') << c.unit;
    const std::vector<std::string> finger = c.finger.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.finger};
    EXPECT_EQ(r.fingers, finger) << c.unit;
    EXPECT_EQ(r.markers, finger) << c.unit;
    EXPECT_EQ(twice[i].keys, r.keys) << c.unit;
    EXPECT_EQ(twice[i].fingers, r.fingers) << c.unit;
  }
}

// Clearing the .bmp unit loads its own normal picture into the same image.
TEST_F(Hints, InscriptClearsTheBmpKeyWithItsBmp) {
  WritePictures("Ta", "t");
  std::string cleared;
  OnScreen(kLayoutInscript, [&] {
    App().TemplateUnit = "At\xE9";
    NextTypingHint(typing);
    App().TemplateUnit = "O";
    NextTypingHint(typing);
    cleared = FileOf(*typing.keyboard.Images("0214")[0]);
  });
  EXPECT_EQ(cleared, "t0114b.bmp");
}

// Without the key pictures the screen says so once, and the hint goes on: the
// finger shows and the unit is remembered.
TEST_F(Hints, MissingPicturesGiveOneNotice) {
  WritePictures("Ta", "t");
  fs::remove_all(App().AppFolder + "/Gra/Ta");
  int boxes = 0;
  std::vector<std::string> markers;
  std::string notice;
  AnswerBox(&notice);  // the keyboard's own loading at the start
  OnScreen(kLayoutInscript, [&] {
    for (int i = 0; i < 2; ++i) {
      App().TemplateUnit = "P";
      NextTypingHint(typing);
    }
    markers = Read().markers;
    boxes = TheMsgBox().Visible() ? 1 : 0;
  });
  EXPECT_EQ(markers, std::vector<std::string>{"r01"});
  EXPECT_EQ(App().PreviousHintUnit, "P");
  EXPECT_EQ(App().HintUnit, "P");
  EXPECT_EQ(notice, "Graphics folder is not found");
  EXPECT_EQ(boxes, 0);
}

// The hints load their pictures at every key; a picture whose file stands as
// it was read is not read again, and one replaced or removed on disk while
// the screen is open is what the next hint shows or tells.
TEST_F(Hints, HintsReadAPictureFileAgainOnlyWhenItChanged) {
  WritePictures("Ta", "t");
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(App().AppFolder + "/Gra"))
    if (e.is_regular_file()) files.push_back(e.path().string());
  // Each read until a load of it reads nothing: its file has stood long
  // enough that a change would leave other times on it.
  for (const std::string& f : files)
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      const size_t before = forms::PictureFilesRead();
      forms::LoadPicture(f);
      return forms::PictureFilesRead() == before;
    })) << f;
  const std::string newLit = testsupport::TinyPicture("r01 lit anew");
  const std::string newIdle = testsupport::TinyPicture("l01 idle anew");
  size_t readsOverHints = 99;
  std::string lit, idle, notice;
  std::vector<std::string> fingers;
  App().LayoutKind = kLayoutInscript;
  script.Do([&] {
    const size_t before = forms::PictureFilesRead();
    for (const char* unit : {"O", "P", "ot", "B", " ", "a", "O"}) {
      App().TemplateUnit = unit;
      NextTypingHint(typing);
    }
    readsOverHints = forms::PictureFilesRead() - before;
    testsupport::WriteText(FingerPicturePath("r01", true), newLit);
    testsupport::WriteText(FingerPicturePath("l01", false), newIdle);
    App().TemplateUnit = "P";
    NextTypingHint(typing);
    lit = typing.hands.Finger("r01")->ImagePicture().Bytes();
    idle = typing.hands.Finger("l01")->ImagePicture().Bytes();
    fs::remove(FingerPicturePath("l02", false));
    App().TemplateUnit = "ot";
    NextTypingHint(typing);  // the notice, answered by the next step
    fingers = Read().fingers;
    typing.Unload();
  });
  AnswerBox(&notice);
  Open(" ");
  EXPECT_EQ(readsOverHints, 0u);
  EXPECT_EQ(lit, newLit);
  EXPECT_EQ(idle, newIdle);
  // The missing idle picture is told, and the hint goes on to its finger.
  EXPECT_EQ(notice, "Graphics folder is not found");
  EXPECT_NE(std::find(fingers.begin(), fingers.end(), "l04"), fingers.end());
}

// Typewriter: successive hints on one selected unit, as key code and Shift
// ("0311L" is key 0311 with the left Shift); "" is no key lit.
TEST_F(Hints, TypewriterStepsThroughTwoKeyUnits) {
  WritePictures("Ty", "w");
  struct Case {
    std::string unit;
    bool afterBackspace;
    std::vector<std::string> steps;
  } cases[] = {
      {"\x82", false, {"0311", "0305", "0311"}},    // ; then its second key, then ; again
      {"A", false, {"0211", "0305"}},               // group B, first half
      {"W", false, {"0211L", "0305"}},              // group B, second half
      {"\xC7", false, {"0311L", "0310L"}},          // group C: the first key is a shifted unit
      {"\xC6", false, {"0212L", "0312L"}},          // group F
      {"\xC8", false, {"0202", "0213L"}},           // group G
      {"\xCB", false, {"0204R", "0213L"}},          // group G, first key with the right Shift
      {"\xB3", false, {"0212", "0312L"}},           // group E
      {"\xBF", false, {"0306R", "0306R", "0306R"}},  // a shifted unit, every time
      {"\x99", true, {"0311", "0207"}},             // after Backspace: second key due at once
      {"\x82", true, {"0311", "0311", "0305"}},     // the others start over
      {"A", true, {"0211", "0305"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> steps;
    OnScreen(kLayoutTypewriter, [&] {
      ProgramState& app = App();
      app.SecondKeyDueA = app.SecondKeyDueB = app.SecondKeyDueC = app.SecondKeyDueD = app.SecondKeyDueE =
          app.SecondKeyDueF = app.SecondKeyDueG = kFalse;
      app.BackspacePressed = c.afterBackspace ? kTrue : kFalse;
      typing.TxTemplate.Text(c.unit);
      typing.TxTemplate.SelStart(0);
      typing.TxTemplate.SelLength(static_cast<int>(c.unit.size()));
      for (size_t i = 0; i < c.steps.size(); ++i) {
        HintTypewriterUnit(typing, typing.TxTemplate.SelText());
        const Lit r = Read();
        std::string s = r.keys.empty() ? "" : r.keys[0];
        if (r.keys.size() > 1) s += "+more";
        if (r.leftShift) s += "L";
        if (r.rightShift) s += "R";
        steps.push_back(s);
      }
    });
    EXPECT_EQ(steps, c.steps) << c.unit;
  }
}

// Single keys of the typewriter: key, finger and Shift, and what a unit in no
// table, a longer selection and an empty one do.
TEST_F(Hints, TypewriterSingleKeys) {
  WritePictures("Ty", "w");
  struct Case {
    std::string unit, key, finger;
    char shift;
  } cases[] = {
      {"\xE9", "0312", "r01", '-'}, {"\xEB", "0312", "r01", 'L'}, {"2", "0103", "l01", '-'},
      {"\"", "0103", "l01", 'R'},   {"?", "0410", "r01", 'L'},    {",", "0410", "r01", '-'},
      {".", "0411", "r01", '-'},    {" ", "0503", "r05", '-'},
  };
  for (const Case& c : cases) {
    Lit r;
    std::string picture;
    OnScreen(kLayoutTypewriter, [&] {
      App().BackspacePressed = kFalse;
      App().SecondKeyDueC = kTrue;
      typing.TxTemplate.Text(c.unit);
      typing.TxTemplate.SelStart(0);
      typing.TxTemplate.SelLength(1);
      HintTypewriterUnit(typing, typing.TxTemplate.SelText());
      r = Read();
      if (c.unit == " ") {
        EXPECT_EQ(App().SecondKeyDueC, kFalse);  // a blank ends every two-key unit
      }
    });
    EXPECT_EQ(r.keys, std::vector<std::string>{c.key}) << c.unit;
    EXPECT_EQ(r.keyPicture, "w" + c.key + "e.gif") << c.unit;
    EXPECT_EQ(r.fingers, std::vector<std::string>{c.finger}) << c.unit;
    EXPECT_EQ(r.markers, std::vector<std::string>{c.finger}) << c.unit;
    EXPECT_EQ(r.leftShift, c.shift == 'L') << c.unit;
    EXPECT_EQ(r.rightShift, c.shift == 'R') << c.unit;
  }

  Lit afterNone, afterLong, afterEmpty, afterG;
  std::string gUnit;
  OnScreen(kLayoutTypewriter, [&] {
    ProgramState& app = App();
    app.BackspacePressed = kFalse;
    auto select = [&](const std::string& text, int length) {
      typing.TxTemplate.Text(text);
      typing.TxTemplate.SelStart(0);
      typing.TxTemplate.SelLength(length);
    };
    select("\xEB", 1);  // the key 0312 with the left Shift, finger r01
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    select("n", 1);  // in no table: the key goes back, the finger stays
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    afterNone = Read();
    select("\xEB", 1);
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    select("\xE9\xE9", 2);  // longer than one glyph: as "n"
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    afterLong = Read();
    select("\xEB", 1);
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    select("\xEB", 0);  // nothing selected: nothing changes
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    afterEmpty = Read();
    app.SecondKeyDueG = kTrue;  // "\xFD" with the left Shift, whatever is selected
    select("5", 1);
    HintTypewriterUnit(typing, typing.TxTemplate.SelText());
    afterG = Read();
    gUnit = app.HintUnit;
  });
  for (const Lit* r : {&afterNone, &afterLong}) {
    EXPECT_TRUE(r->keys.empty());
    EXPECT_FALSE(r->leftShift);
    EXPECT_FALSE(r->rightShift);
    EXPECT_EQ(r->fingers, std::vector<std::string>{"r01"});
  }
  EXPECT_EQ(afterEmpty.keys, std::vector<std::string>{"0312"});
  EXPECT_TRUE(afterEmpty.leftShift);
  EXPECT_EQ(afterG.keys, std::vector<std::string>{"0213"});
  EXPECT_TRUE(afterG.leftShift);
  EXPECT_EQ(gUnit, "\xFD");
}

// The typing screen's texts are in the HINtarv0 code: a unit is hinted as
// the typewriter keys that type it, one key on for each key typed for its
// word (ki: the I sign's key "f" first, then KA's "d"; ke: "d", then "s"),
// with the Shift a key needs ("0310L": key 0310 with the left Shift).
TEST_F(Hints, TypewriterHintsTheKeysThatTypeATemplateUnit) {
  WritePictures("Ty", "w");
  struct Case {
    std::string iscii;
    std::vector<std::string> keys;
  } cases[] = {
      {"\xB3\xDB", {"0305", "0304"}},          // ki
      {"\xB3\xE1", {"0304", "0303"}},          // ke
      {"\xB3\xDA", {"0304", "0309"}},          // kaa
      {"\xD1", {"0207"}},                      // la: the key y of the typewriter
      {"\xD7\xE8\xC3\xDA", {"0310L", "0305R", "0309"}},  // sthaa: half sa, half tha, the AA sign
      {"\xCD", {"0311"}},  // ya: the key ; whose own code the hint tables do not name
      // A sign and the anusvara the font draws as one code: the sign's key,
      // then the anusvara's "a" (ken, kiin).
      {"\xB3\xE1\xA2", {"0304", "0303", "0302"}},
      {"\xB3\xDC\xA2", {"0304", "0307", "0302"}},
      // Letters typed as a run of keys, and signs typed after their letter,
      // as the typewriter keyboard's source types them: KHA "[k", the nukta
      // "+" after its letter (DDA "M+", KHA "[k+"), the O sign "ks", the
      // rakaar "z" (DDA with it "Mz"), the reph "Z" after its letter (RA over MA
      // "eZ"), the visarga "\" on key 0214, which the key table leaves out,
      // and the I sign typed first with its anusvara after the letter (pin
      // "fia").
      {"\xB4", {"0212", "0309"}},
      {"\xBF\xE9", {"0408L", "0113L"}},
      {"\xB4\xE9", {"0212", "0309", "0113L"}},
      {"\xB3\xE5", {"0304", "0309", "0303"}},
      {"\xBF\xE8\xCF", {"0408L", "0402"}},
      // RA after a letter that has a half letter's key: the letter's key,
      // then the rakar key, never the half letter's key and RA's (pra "iz",
      // kra "dz", tra "rz").
      {"\xC8\xE8\xCF", {"0209", "0402"}},
      {"\xB3\xE8\xCF", {"0304", "0402"}},
      {"\xC2\xE8\xCF", {"0205", "0402"}},
      {"\xCF\xE8\xCC", {"0204", "0402R"}},
      {"\xB3\xA3", {"0304", "0214"}},
      {"\xC8\xDB\xA2", {"0305", "0209", "0302"}},
      // The candra O sign's key "]" after its letter (ko), and a conjunct
      // the engine draws as one form of its own, typed as its first letter,
      // the halant key "`" and its second letter: dda "n`n", and DDA twice
      // with the U sign drawn low under them "M`Mq".
      {"\xB3\xE7", {"0304", "0213"}},
      {"\xC4\xE8\xC4", {"0407", "0101", "0407"}},
      {"\xBF\xE8\xBF\xDD", {"0408L", "0101", "0408L", "0202"}},
  };
  for (const Case& c : cases) {
    const std::string unit = testsupport::CodecDisplay(c.iscii);
    std::vector<std::string> keys;
    OnScreen(kLayoutTypewriter, [&] {
      App().BackspacePressed = kFalse;
      typing.TxTemplate.Text(unit + " ");
      typing.TxTemplate.SelStart(0);
      typing.TxTemplate.SelLength(static_cast<int>(unit.size()));
      for (size_t i = 0; i < c.keys.size(); ++i) {
        typing.WordKeys = static_cast<int>(i);
        NextTypingHintTypewriter(typing);
        const Lit r = Read();
        keys.push_back((r.keys.empty() ? "" : r.keys[0]) + (r.leftShift ? "L" : "") + (r.rightShift ? "R" : ""));
      }
    });
    EXPECT_EQ(keys, c.keys) << c.iscii;
  }
}

// The typing screen's texts of the typewriter course: its lessons, drills and
// special-character lessons (the lesson plan) and its timed tests (staged).
// Help drills of joined letters take the staged checking path.
struct ShippedText {
  std::string file, text;
  bool staged;
};
std::vector<ShippedText> ShippedTypewriterTexts() {
  std::vector<ShippedText> texts;
  std::ifstream plan(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::string line;
  while (std::getline(plan, line)) {
    std::istringstream words(line);
    std::string tag, course, file, code, kind;
    if ((words >> tag >> course >> file >> code >> kind) && tag == "text" && course.rfind("Typewriter", 0) == 0 &&
        kind != "practice")
      texts.push_back({file, ReadShippedText("Txt/" + file), kind == "joined"});
  }
  for (const auto& entry : fs::directory_iterator(std::string(VORPEL_STAGE_DIR) + "/vorpel/Txt/Ty"))
    if (entry.path().filename().string().rfind("Typ", 0) == 0) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string text;
      for (char c; in.get(c);)
        if (c != '\r' && c != '\n') text += c;
      texts.push_back({entry.path().filename().string(), text, false});
    }
  return texts;
}

// Every unit of every shipped typewriter text, in a help drill, typed with the
// keys its hints light: each hint lights a key, and the keys lit type the
// text as the template holds it with no unit counted wrong. A unit whose
// hints fail is listed, and the text goes on after it on a fresh screen.
//
// A typewriter types RA after a letter with the rakar key, whose mark goes
// under the letter: no word is hinted as a half letter's key before RA's key,
// which prints the half form beside a full RA (प्र as प् र). Each word so
// hinted is named with its text.
TEST_F(Hints, TypewriterHintsTypeEveryShippedTypewriterText) {
  WritePictures("Ty", "w");
  const auto texts = ShippedTypewriterTexts();
  ASSERT_GT(texts.size(), 45u);
  suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
  typewriterdrawing::KeysTypedAlone typedAlone(engine);
  std::map<std::string, std::pair<int, std::string>> failed;  // unit -> count, what went wrong and where
  std::string halfBeforeRa;
  int units = 0, failedUnits = 0, hintedWords = 0;
  for (const auto& [file, text, staged] : texts) {
    ASSERT_FALSE(text.empty()) << file;
    for (size_t from = 0; from < text.size();) {
      const HintedRun h = TypeByHints(text.substr(from), staged, &units);
      std::istringstream words(h.keys);
      for (std::string keys; words >> keys; ++hintedWords)
        if (typewriterdrawing::HalfLetterBeforeRaAt(keys, typedAlone) != std::string::npos)
          halfBeforeRa += "  " + file + ": " + keys + "\n";
      if (h.problem.empty()) break;
      ++failedUnits;
      auto& entry = failed[Hex(h.unit)];
      if (entry.first++ == 0) entry.second = h.problem + " (" + file + ")";
      from += static_cast<size_t>(std::max(h.unitStart, 0)) + std::max<size_t>(h.unit.size(), 1);
    }
  }
  std::string list;
  for (const auto& [u, entry] : failed) list += "  " + u + " x" + std::to_string(entry.first) + ": " + entry.second + "\n";
  EXPECT_EQ(list, "") << "of " << units << " units";
  EXPECT_EQ(failedUnits, 0);
  EXPECT_GT(units, 10000);
  EXPECT_EQ(halfBeforeRa, "") << "of " << hintedWords << " words";
  EXPECT_GT(hintedWords, 3000);
}

// A word that ends in a half letter drawn with its halant mark: every
// consonant so, after a letter, a letter with a sign, the I sign and a
// conjunct, in a help drill on both checking paths, word after word. Each
// hint lights a key through to the word's last key, and the keys lit type
// the words.
TEST_F(Hints, TypewriterHintsTypeWordsEndingInAHalfLetter) {
  WritePictures("Ty", "w");
  std::string text;
  int words = 0;
  {
    Keys keys;
    ASSERT_TRUE(keys.Ok());
    for (const char* before : {"\xCC", "\xB3\xDA", "\xB3\xDB", "\xD7\xE8\xC2"})
      for (int c = 0xB3; c <= 0xD8; ++c) {
        // The words the keyboard's keys type whose halant the codec draws as
        // a mark.
        std::string k, word;
        if (!keys.Word(true, before + std::string(1, static_cast<char>(c)) + "\xE8", &k, &word) || word.back() != '\xE1')
          continue;
        text += (text.empty() ? "" : " ") + word;
        ++words;
      }
  }
  EXPECT_GT(words, 60);
  ExpectHintsTypeAll(text);
}

// Every word of the Hindi vocabulary whose typewriter keys hold the candra O
// sign's key "]" or a conjunct typed with the halant key "`" (the halant's
// key before a letter's), in a help drill, word after word: each hint lights
// a key through to the word's last key, and the keys lit type the words with
// no unit counted wrong.
TEST_F(Hints, TypewriterHintsTypeWordsOfTheCandraOAndTheHalantKey) {
  WritePictures("Ty", "w");
  std::string text;
  int words = 0, candraO = 0, halant = 0;
  {
    suiteengine::Engine engine(std::string(VORPEL_STAGE_DIR) + "/suite");
    Keys keys;
    ASSERT_TRUE(keys.Ok());
    std::set<std::string> seen;
    for (const char* list : {"hi-everyday.txt", "hi-from-en.txt", "hi-signs.txt"}) {
      std::ifstream in(std::string(TUTOR_DATA) + "/vocabulary/" + list);
      for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find('\t'));
        if (word.empty() || word[0] == '#' || !seen.insert(word).second) continue;
        std::string k, shown;
        if (!keys.Word(true, engine.ToIscii(word), &k, &shown)) continue;
        const size_t at = k.find('`');
        const bool o = k.find(']') != std::string::npos, h = at != std::string::npos && at + 1 < k.size();
        if (!o && !h) continue;
        text += (text.empty() ? "" : " ") + shown;
        ++words;
        candraO += o;
        halant += h;
      }
    }
  }
  EXPECT_GE(candraO, 3);
  EXPECT_GE(halant, 10);
  ExpectHintsTypeAll(text);
}

// A control key that reaches the typing box types nothing: the typewriter's
// hint stays on the key due (ki: the I sign's "f"), and the next hint, after
// a key typed, moves on to KA's "d".
TEST_F(Hints, TypewriterHintStaysOnAControlKey) {
  WritePictures("Ty", "w");
  const std::string ki = testsupport::CodecDisplay("\xB3\xDB");
  std::vector<std::string> keys;
  OnScreen(kLayoutTypewriter, [&] {
    App().BackspacePressed = kFalse;
    typing.TxTemplate.Text(ki + " ");
    typing.TxTemplate.SelStart(0);
    typing.TxTemplate.SelLength(static_cast<int>(ki.size()));
    auto lit = [&] {
      const Lit r = Read();
      keys.push_back(r.keys.empty() ? "" : r.keys[0]);
    };
    NextTypingHintTypewriter(typing);
    lit();
    int16_t control = 2;  // Ctrl+B
    typing.TxEditor_KeyPress(control);
    lit();
    typing.WordKeys = 1;  // the I sign's key typed
    NextTypingHintTypewriter(typing);
    lit();
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"0305", "0305", "0304"}));
}

// A blank selected after Backspace takes a word back once, never below 0.
TEST_F(Hints, TypewriterTakesAWordBackOnABlankAfterBackspace) {
  WritePictures("Ty", "w");
  struct Case {
    int32_t words;
    int16_t changed;
    int32_t after;
  } cases[] = {{3, kFalse, 2}, {0, kFalse, 0}, {3, kTrue, 3}};
  for (const Case& c : cases) {
    int32_t words = -1;
    int16_t changed = kFalse;
    OnScreen(kLayoutTypewriter, [&] {
      App().WordCount = c.words;
      App().WordCountChanged = c.changed;
      App().BackspacePressed = kTrue;
      typing.TxTemplate.Text(" ");
      typing.TxTemplate.SelStart(0);
      typing.TxTemplate.SelLength(1);
      HintTypewriterUnit(typing, typing.TxTemplate.SelText());
      words = App().WordCount;
      changed = App().WordCountChanged;
    });
    EXPECT_EQ(words, c.after);
    EXPECT_EQ(changed, kTrue);
    EXPECT_EQ(App().BackspacePressed, kFalse);
  }
}

}  // namespace
}  // namespace vorpel
