// The key practice screen set up for the typewriter course, over a tutor
// folder that also holds copies of the typewriter key pictures.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "keyprac_fixture.h"

namespace vorpel {

class TypewriterTest : public KeyPracTest {
 protected:
  void SetUp() override {
    KeyPracTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(Path("tutor/Gra/Ty")));  // the staged typewriter pictures
    // The main window and the menus behind the screen are loaded, as in the
    // program; loading the main window chooses the Inscript layout.
    TheTutor().Load();
    TheLesson().Load();
    TheSplChar().Load();
    App().LayoutKind = kLayoutTypewriter;
  }
  // The run flags, mode and code a menu sets before it shows the screen.
  void Start(bool panels, const std::string& code, bool special = false) {
    ProgramState& app = App();
    app.LayoutKind = kLayoutTypewriter;
    app.MainLessonRun = special ? kFalse : kTrue;
    app.SplCharRun = special ? kTrue : kFalse;
    app.KeyPanelMode = panels ? kTrue : kFalse;
    app.SequenceMode = panels ? kFalse : kTrue;
    app.DrillStep = 0;
    (special ? app.TypewriterSplCode : app.TypewriterCode) = code;
  }
};

// What the learner knows of the course: the key typed for each code of the
// typewriter code (a caption or a unit of the practice texts).
inline const std::map<unsigned char, char>& KeyOfCode() {
  static const std::map<unsigned char, char> keys = {
      {0xF2, 'a'}, {0xAA, 'b'}, {0xE0, 'c'},  {0xF9, 'd'}, {0xEF, 'e'}, {0xE8, 'f'}, {0xF0, 'g'}, {0xA3, 'h'},
      {0xAC, 'i'}, {0xEE, 'j'}, {0xF1, 'k'},  {0xEC, 'l'}, {0xDC, 'm'}, {0xAB, 'n'}, {0xAE, 'o'}, {0xA4, 'p'},
      {0xB5, 'q'}, {0xEA, 'r'}, {0xF7, 's'},  {0xF5, 't'}, {0xF3, 'u'}, {0xE2, 'v'}, {0xF8, 'w'}, {0xE5, 'x'},
      {0xF4, 'y'}, {0xED, 'z'}, {0xE7, '`'},  {0x30, '0'}, {0x31, '1'}, {0x32, '2'}, {0x33, '3'}, {0x34, '4'},
      {0x35, '5'}, {0x36, '6'}, {0x37, '7'},  {0x38, '8'}, {0x39, '9'}, {0xE9, '\''}, {0xA2, ';'}, {0xFD, ']'},
      {0xDE, ','}, {0x2C, '.'}, {0x2E, '/'},  {0xD4, '\\'}, {0x3D, '='}, {0x2F, '-'}, {0xFE, 'B'}, {0xE1, 'C'},
      {0xC2, 'D'}, {0xB8, 'E'}, {0xB0, 'F'},  {0xBF, 'G'}, {0xF6, 'H'}, {0xE4, 'I'}, {0xB6, 'J'}, {0xBA, 'K'},
      {0xB4, 'L'}, {0xDD, 'M'}, {0xC5, 'N'},  {0xAF, 'O'}, {0xA6, 'P'}, {0xB2, 'R'}, {0xC0, 'S'}, {0xC3, 'T'},
      {0xBC, 'U'}, {0xE3, 'V'}, {0xC1, 'W'},  {0xE6, 'X'}, {0xBD, 'Y'}, {0xFB, 'Z'}, {0x2A, '~'}, {0x29, ')'},
      {0xFA, '!'}, {0x22, '@'}, {0x25, '#'},  {0xFC, '$'}, {0xA7, '%'}, {0xA8, '^'}, {0x27, '*'}, {0x28, '('},
      {0xEB, '"'}, {0xDF, '<'}, {0x3F, '>'},  {0x2D, '?'}, {0xD5, '|'}, {0x2B, '+'}, {0xFF, '_'}, {0x20, ' '},
  };
  return keys;
}

// The key of a cap's caption: the space cap's Space, the empty caption's A,
// else the key of the caption's code without its blanks; 0 for none.
inline int16_t KeyOfCaption(const std::string& caption) {
  if (caption == "AXTtf L\xD9") return ' ';
  const size_t at = caption.find_first_not_of(' ');
  if (at == std::string::npos) return 'A';
  if (caption.find_last_not_of(' ') != at) return 0;
  auto it = KeyOfCode().find(static_cast<unsigned char>(caption[at]));
  return it == KeyOfCode().end() ? 0 : it->second;
}

}  // namespace vorpel
