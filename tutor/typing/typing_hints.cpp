#include "typing_hints.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "frm_typing.h"
#include "practice_texts.h"
#include "program_state.h"
#include "display_units.h"
#include "key_conversion.h"
#include "typewriter_drawing.h"
#include "typewriter_glyphs.h"

namespace vorpel {
namespace typing_hints {

namespace {

// The Inscript hint table, by key as the keyboard reads from left to right:
// unit, key, .bmp picture, finger, Shift side. Some entries look irregular
// and hold as they stand: the number row's fingers (2 the left little, 3 the
// left ring, 4 the left middle, 8 the right index, 9 the right middle, 0 the
// right ring finger), "," and "." on the right little finger, one unit of
// key 3 (0x88 0xE1 'f') on the left middle finger while the others of that
// key take the left ring finger, and "At" 0xE9 shown by the .bmp pictures of
// code 0114 in the image of key 0214 with the right middle finger.
const InscriptHint kInscript[] = {
    {"\x88t\xE3", "0101", false, "l01", kNoShift},
    {"1", "0102", false, "l01", kNoShift},
    {"E\xE9", "0102", false, "l01", kRightShift},
    {"2", "0103", false, "l01", kNoShift},
    {"\x88\xE9", "0103", false, "l01", kRightShift},
    {"\xE9", "0103", false, "l01", kRightShift},
    {"3", "0104", false, "l02", kNoShift},
    {"\x88\xE0", "0104", false, "l02", kRightShift},
    {"\xE0", "0104", false, "l02", kRightShift},
    {"\x88\xE1" "f", "0104", false, "l03", kRightShift},
    {"4", "0105", false, "l03", kNoShift},
    {"5", "0106", false, "l04", kNoShift},
    {"\xD2t", "0106", false, "l04", kRightShift},
    {"6", "0107", false, "l04", kNoShift},
    {"ot", "0107", false, "l04", kRightShift},
    {"7", "0108", false, "r04", kNoShift},
    {"\xC7t", "0108", false, "r04", kLeftShift},
    {"8", "0109", false, "r04", kNoShift},
    {"\xC3t", "0109", false, "r04", kLeftShift},
    {"9", "0110", false, "r03", kNoShift},
    {"(", "0110", false, "r03", kLeftShift},
    {"0", "0111", false, "r02", kNoShift},
    {")", "0111", false, "r02", kLeftShift},
    {"-", "0112", false, "r01", kNoShift},
    {":", "0112", false, "r01", kLeftShift},
    {"\xE6\xF2", "0113", false, "r01", kNoShift},
    {"\xE6", "0113", false, "r01", kNoShift},
    {"\x9F\xF2", "0113", false, "r01", kLeftShift},
    {"At\xE9", "0114", true, "r03", kLeftShift},
    {"\x88t\xE8", "0202", false, "l01", kNoShift},
    {"t\xE8", "0202", false, "l01", kNoShift},
    {"At\xE8", "0202", false, "l01", kRightShift},
    {"\x88\xE8", "0203", false, "l02", kNoShift},
    {"\xE8", "0203", false, "l02", kNoShift},
    {"E\xE7", "0203", false, "l02", kRightShift},
    {"\x88t", "0204", false, "l03", kNoShift},
    {"t", "0204", false, "l03", kNoShift},
    {"At", "0204", false, "l03", kRightShift},
    {"\x88v", "0205", false, "l04", kNoShift},
    {"v", "0205", false, "l04", kNoShift},
    {"\xF2v", "0205", false, "l04", kNoShift},
    {"Ov", "0205", false, "l04", kNoShift},
    {"B\xE3", "0205", false, "l04", kRightShift},
    {"\x88\xE5", "0206", false, "l04", kNoShift},
    {"\xE5", "0206", false, "l04", kNoShift},
    {"D\xF2", "0206", false, "l04", kRightShift},
    {"bt", "0207", false, "r04", kNoShift},
    {"ct", "0207", false, "r04", kLeftShift},
    {"m", "0208", false, "r04", kNoShift},
    {"\x82", "0208", false, "r04", kLeftShift},
    {"It", "0209", false, "r03", kNoShift},
    {"Jt", "0209", false, "r03", kLeftShift},
    {"V", "0210", false, "r02", kNoShift},
    {"Wt", "0210", false, "r02", kLeftShift},
    {"Mt", "0211", false, "r01", kNoShift},
    {"]", "0211", false, "r01", kLeftShift},
    {"Nt", "0211", false, "r01", kLeftShift},
    {"Q", "0212", false, "r01", kNoShift},
    {"R", "0212", false, "r01", kLeftShift},
    {"\x88\x87", "0213", false, "r01", kNoShift},
    {"\x88t\xE9", "0214", false, "r01", kNoShift},
    {"t\xE7", "0302", false, "l01", kNoShift},
    {"At\xE7", "0302", false, "l01", kRightShift},
    {"\x88\xE7", "0303", false, "l02", kNoShift},
    {"\xE7", "0303", false, "l02", kNoShift},
    {"\xE7\xF2", "0303", false, "l02", kNoShift},
    {"E", "0303", false, "l02", kRightShift},
    {"\x88\xE1", "0304", false, "l03", kNoShift},
    {"\xE1", "0304", false, "l03", kNoShift},
    {"\xE1\xF2", "0304", false, "l03", kNoShift},
    {"A", "0304", false, "l03", kRightShift},
    {"u\x88", "0305", false, "l04", kNoShift},
    {"u", "0305", false, "l04", kNoShift},
    {"B", "0305", false, "l04", kRightShift},
    {"\x88\xE4", "0306", false, "l04", kNoShift},
    {"\xE4", "0306", false, "l04", kNoShift},
    {"\xE4\xF2", "0306", false, "l04", kNoShift},
    {"C", "0306", false, "l04", kRightShift},
    {"Yt", "0307", false, "r04", kNoShift},
    {"a\xF2", "0307", false, "r04", kLeftShift},
    {"a", "0307", false, "r04", kLeftShift},
    {"f", "0308", false, "r04", kNoShift},
    {"G\xF2", "0309", false, "r03", kNoShift},
    {"G", "0309", false, "r03", kNoShift},
    {"Ht", "0309", false, "r03", kLeftShift},
    {"Tt", "0310", false, "r02", kNoShift},
    {"\xCA", "0310", false, "r02", kNoShift},
    {"Ut", "0310", false, "r02", kLeftShift},
    {"Kt", "0311", false, "r01", kNoShift},
    {"L", "0311", false, "r01", kLeftShift},
    {"O", "0312", false, "r01", kNoShift},
    {"P", "0312", false, "r01", kLeftShift},
    {"f\xE1", "0402", false, "l01", kNoShift},
    {"\x88\xE2", "0403", false, "l02", kNoShift},
    {"\xE2", "0403", false, "l02", kNoShift},
    {"\x88\xEE", "0403", false, "l02", kRightShift},
    {"\xEE", "0403", false, "l02", kRightShift},
    {"dt", "0404", false, "l03", kNoShift},
    {"St", "0404", false, "l03", kRightShift},
    {"Xt", "0405", false, "l04", kNoShift},
    {"it", "0406", false, "l04", kNoShift},
    {"gt", "0407", false, "r04", kNoShift},
    {"lt", "0408", false, "r04", kNoShift},
    {"jt", "0408", false, "r04", kLeftShift},
    {",", "0409", false, "r01", kNoShift},
    {"kt", "0409", false, "r01", kLeftShift},
    {".", "0410", false, "r01", kNoShift},
    {"\xEF", "0410", false, "r01", kLeftShift},
    {"et", "0411", false, "r01", kNoShift},
    {"\x3F", "0411", false, "r01", kLeftShift},
    {" ", "0503", false, "r05", kNoShift},
};

// The typewriter's single unshifted keys: glyph, key, finger.
const TypewriterKey kTypewriterKeys[] = {
    {"\xE7", "0101", "l01"},
    {"1", "0102", "l01"},
    {"2", "0103", "l01"},
    {"3", "0104", "l02"},
    {"4", "0105", "l03"},
    {"5", "0106", "l04"},
    {"6", "0107", "l04"},
    {"7", "0108", "r04"},
    {"8", "0109", "r04"},
    {"9", "0110", "r03"},
    {"0", "0111", "r02"},
    {"/", "0112", "r01"},
    {"=", "0113", "r01"},
    {"\xB5", "0202", "l01"},
    {"\xF8", "0203", "l02"},
    {"\xEF", "0204", "l03"},
    {"\xEA", "0205", "l04"},
    {"\xF5", "0206", "l04"},
    {"\xF4", "0207", "r04"},
    {"\xF3", "0208", "r04"},
    {"\xAC", "0209", "r03"},
    {"\xAE", "0210", "r02"},
    {"\xA4", "0211", "r01"},
    {"[", "0212", "r01"},
    {"\xFD", "0213", "r01"},
    {"\xF2", "0302", "l01"},
    {"\xF7", "0303", "l02"},
    {"\xF9", "0304", "l03"},
    {"\xE8", "0305", "l04"},
    {"\x82", "0305", "l04"},
    {"\xF0", "0306", "l04"},
    {"\xA3", "0307", "r04"},
    {"\xEE", "0308", "r04"},
    {"\xF1", "0309", "r03"},
    {"\xEC", "0310", "r02"},
    {";", "0311", "r01"},
    {"\xE9", "0312", "r01"},
    {"\xED", "0402", "l01"},
    {"\xE5", "0403", "l02"},
    {"\xE0", "0404", "l03"},
    {"\xE2", "0405", "l04"},
    {"\xAA", "0406", "l04"},
    {"\xAB", "0407", "r04"},
    {"\xDC", "0408", "r04"},
    {"\xDE", "0409", "r01"},
    {",", "0410", "r01"},
    {"\x3F", "0410", "r01"},
    {".", "0411", "r01"},
    {" ", "0503", "r05"},
};

// Units typed as one key with Shift: unit, the key's glyph, Shift side.
const ShiftedUnit kShifted[] = {
    {"*", "\xE7", kRightShift},
    {"\xFA", "1", kRightShift},
    {"\x22", "2", kRightShift},
    {"%", "3", kRightShift},
    {"\xFC", "4", kRightShift},
    {"\xA7", "5", kRightShift},
    {"\xA8", "6", kRightShift},
    {"\xC1", "\xF8", kRightShift},
    {"\xB8", "\xEF", kRightShift},
    {"\xB2", "\xEA", kRightShift},
    {"\xC3", "\xF5", kRightShift},
    {"\xC0", "\xF7", kRightShift},
    {"\xC2", "\xF9", kRightShift},
    {"\xB0", "\xE8", kRightShift},
    {"\xBF", "\xF0", kRightShift},
    {"\xFB", "\xED", kRightShift},
    {"\xE6", "\xE5", kRightShift},
    {"\xE1", "\xE0", kRightShift},
    {"\xE3", "\xE2", kRightShift},
    {"\xFE", "\xAA", kRightShift},
    {"'", "8", kLeftShift},
    {"(", "9", kLeftShift},
    {")", "0", kLeftShift},
    {"\xFF", "/", kLeftShift},
    {"+", "=", kLeftShift},
    {"\xBD", "\xF4", kLeftShift},
    {"\xBC", "\xF3", kLeftShift},
    {"\xE4", "\xAC", kLeftShift},
    {"\xAF", "\xAE", kLeftShift},
    {"\xF6", "\xA3", kLeftShift},
    {"\xB6", "\xEE", kLeftShift},
    {"\xBA", "\xF1", kLeftShift},
    {"\xB4", "\xEC", kLeftShift},
    {"\xA6", ";", kLeftShift},
    {"\xEB", "\xE9", kLeftShift},
    {"\xC5", "\xAB", kLeftShift},
    {"\xDD", "\xDC", kLeftShift},
    {"\xDF", "\xDE", kLeftShift},
    {"\x3F", "\x3F", kLeftShift},
    {"-", ".", kLeftShift},
};

// Units typed as two keys: group (A..G), unit, first key and its Shift,
// second key and its Shift. A key that is itself a shifted unit ("\xA6",
// "\xEB", "\xF6", "\xFA", "\xFB", "\xFC", "\xFE") is resolved by the shifted
// table in the same hint. Group G's second key is always "\xFD" with the
// left Shift.
const TwoKeyUnit kTwoKey[] = {
    {0, "\x82", ";", kNoShift, "\xE8", kNoShift},
    {0, "\x83", ";", kNoShift, "\xE9", kNoShift},
    {0, "\x84", ";", kNoShift, "\xEA", kNoShift},
    {0, "\x85", ";", kNoShift, "\xEB", kNoShift},
    {0, "\x86", ";", kNoShift, "\xEC", kNoShift},
    {0, "\x87", ";", kNoShift, "\xED", kNoShift},
    {0, "\x88", ";", kNoShift, "\xEE", kNoShift},
    {0, "\x89", ";", kNoShift, "\xEF", kNoShift},
    {0, "\x8A", ";", kNoShift, "\xF0", kNoShift},
    {0, "\x8B", ";", kNoShift, "\xF1", kNoShift},
    {0, "\x8C", ";", kNoShift, "\xF2", kNoShift},
    {0, "\x98", ";", kNoShift, "\xF3", kNoShift},
    {0, "\x99", ";", kNoShift, "\xF4", kNoShift},
    {0, "\x9A", ";", kNoShift, "\xF5", kNoShift},
    {0, "\x9B", ";", kNoShift, "\xF6", kNoShift},
    {0, "\x9C", ";", kNoShift, "\xF7", kNoShift},
    {0, "\x9F", ";", kNoShift, "\xF8", kNoShift},
    {0, "\xA1", ";", kNoShift, "\xF9", kNoShift},
    {0, "v", ";", kNoShift, "\xFA", kNoShift},
    {0, "w", ";", kNoShift, "\xFB", kNoShift},
    {0, "x", ";", kNoShift, "\xFC", kNoShift},
    {0, "y", ";", kNoShift, "\xFD", kNoShift},
    {0, "z", ";", kNoShift, "\xFE", kNoShift},
    {1, "A", "\xA4", kNoShift, "\xE8", kNoShift},
    {1, "B", "\xA4", kNoShift, "\xE9", kNoShift},
    {1, "C", "\xA4", kNoShift, "\xEA", kNoShift},
    {1, "D", "\xA4", kNoShift, "\xEB", kNoShift},
    {1, "E", "\xA4", kNoShift, "\xED", kNoShift},
    {1, "F", "\xA4", kNoShift, "\xEE", kNoShift},
    {1, "G", "\xA4", kNoShift, "\xEF", kNoShift},
    {1, "H", "\xA4", kNoShift, "\xF0", kNoShift},
    {1, "I", "\xA4", kNoShift, "\xF1", kNoShift},
    {1, "J", "\xA4", kNoShift, "\xF2", kNoShift},
    {1, "K", "\xA4", kNoShift, "\xF3", kNoShift},
    {1, "L", "\xA4", kNoShift, "\xF4", kNoShift},
    {1, "M", "\xA4", kNoShift, "\xF5", kNoShift},
    {1, "N", "\xA4", kNoShift, "\xF6", kNoShift},
    {1, "O", "\xA4", kNoShift, "\xF7", kNoShift},
    {1, "P", "\xA4", kNoShift, "\xF8", kNoShift},
    {1, "Q", "\xA4", kNoShift, "\xF9", kNoShift},
    {1, "W", "\xA4", kLeftShift, "\xE8", kNoShift},
    {1, "X", "\xA4", kLeftShift, "\xE9", kNoShift},
    {1, "Y", "\xA4", kLeftShift, "\xEA", kNoShift},
    {1, "Z", "\xA4", kLeftShift, "\xEB", kNoShift},
    {1, "a", "\xA4", kLeftShift, "\xED", kNoShift},
    {1, "b", "\xA4", kLeftShift, "\xEE", kNoShift},
    {1, "c", "\xA4", kLeftShift, "\xEF", kNoShift},
    {1, "d", "\xA4", kLeftShift, "\xF0", kNoShift},
    {1, "e", "\xA4", kLeftShift, "\xF1", kNoShift},
    {1, "f", "\xA4", kLeftShift, "\xF2", kNoShift},
    {1, "g", "\xA4", kLeftShift, "\xF3", kNoShift},
    {1, "h", "\xA4", kLeftShift, "\xF4", kNoShift},
    {1, "i", "\xA4", kLeftShift, "\xF5", kNoShift},
    {1, "j", "\xA4", kLeftShift, "\xF6", kNoShift},
    {1, "k", "\xA4", kLeftShift, "\xF7", kNoShift},
    {1, "l", "\xA4", kLeftShift, "\xF8", kNoShift},
    {1, "m", "\xA4", kLeftShift, "\xF9", kNoShift},
    {2, "\xC7", "\xA6", kLeftShift, "\xEC", kLeftShift},
    {2, "\xCD", "\xA6", kLeftShift, "\xF1", kLeftShift},
    {2, "\xD8", "\xA6", kLeftShift, "\xF0", kRightShift},
    {2, "\xD9", "\xA6", kLeftShift, "\xF7", kRightShift},
    {2, "\xCF", "\xA6", kLeftShift, "\xF3", kLeftShift},
    {3, "\xC4", "[", kLeftShift, "\xE9", kNoShift},
    {3, "\xCC", "[", kLeftShift, "\xF0", kNoShift},
    {3, "\xCE", "[", kLeftShift, "\xF2", kNoShift},
    {3, "\xD7", "[", kLeftShift, "\xF5", kNoShift},
    {4, "\xB3", "[", kNoShift, "\xE9", kLeftShift},
    {4, "\xB1", "[", kNoShift, "\xE9", kNoShift},
    {4, "\xB9", "[", kNoShift, "\xF0", kNoShift},
    {4, "\xBB", "[", kNoShift, "\xF2", kNoShift},
    {4, "\xBE", "[", kNoShift, "\xF5", kNoShift},
    {5, "\xC6", "[", kLeftShift, "\xE9", kLeftShift},
    {6, "\xC8", "\xB5", kNoShift, "\xFD", kLeftShift},
    {6, "\xC9", "\xEE", kLeftShift, "\xFD", kLeftShift},
    {6, "\xCB", "\xEF", kRightShift, "\xFD", kLeftShift},
    {6, "\xD6", "\xF4", kLeftShift, "\xFD", kLeftShift},
    {6, "\xDA", "\xF8", kRightShift, "\xFD", kLeftShift},
    {6, "\xDB", "\xF9", kRightShift, "\xFD", kLeftShift},
};

template <class T, size_t N>
const T* Find(const T (&table)[N], const std::string& s, const char* T::*field) {
  for (const T& row : table)
    if (s == row.*field) return &row;
  return nullptr;
}

// Loads a picture into images. False when that failed; a missing file shows
// the screen's notice first.
bool Load(FrmTyping& screen, const std::string& path, const std::vector<forms::Image*>& images) {
  forms::Picture picture;
  const int error = forms::Trap([&] { picture = forms::LoadPicture(path); });
  forms::Err().Clear();
  if (error) {
    if (error == forms::kErrFileNotFound) screen.GraphicsMissing();
    return false;
  }
  for (forms::Image* image : images) image->ImagePicture(picture);
  return true;
}

bool ResetHands(FrmTyping& screen) {
  const int error = forms::Trap([&] { vorpel::ResetHands(screen.hands); });
  forms::Err().Clear();
  if (error == forms::kErrFileNotFound) screen.GraphicsMissing();
  return error == 0;
}

std::string KeyPicture(const char* folder, const std::string& key, char state, const char* ext = ".gif") {
  return App().AppFolder + "/Gra/" + folder + key + state + ext;
}

// Lights a finger: its picture and its marker.
bool LightFinger(FrmTyping& screen, const std::string& finger) {
  forms::Image* image = screen.hands.Finger(finger);
  if (!image || !Load(screen, FingerPicturePath(finger, true), {image})) return false;
  screen.hands.Marker(finger)->Visible(true);
  return true;
}

int16_t& SecondKeyDue(int group) {
  ProgramState& app = App();
  int16_t* flags[] = {&app.SecondKeyDueA, &app.SecondKeyDueB, &app.SecondKeyDueC, &app.SecondKeyDueD,
                      &app.SecondKeyDueE, &app.SecondKeyDueF, &app.SecondKeyDueG};
  return *flags[group];
}

void RequestShift(ShiftSide side) {
  if (side == kLeftShift) App().LeftShiftHint = kTrue;
  if (side == kRightShift) App().RightShiftHint = kTrue;
}

}  // namespace

const InscriptHint* FindInscriptHint(const std::string& unit) { return Find(kInscript, unit, &InscriptHint::unit); }
const TypewriterKey* FindTypewriterKey(const std::string& glyph) {
  return Find(kTypewriterKeys, glyph, &TypewriterKey::glyph);
}
const ShiftedUnit* FindShiftedUnit(const std::string& unit) { return Find(kShifted, unit, &ShiftedUnit::unit); }
const TwoKeyUnit* FindTwoKeyUnit(const std::string& unit) { return Find(kTwoKey, unit, &TwoKeyUnit::unit); }
int InscriptHintCount() { return static_cast<int>(std::size(kInscript)); }
int TypewriterKeyCount() { return static_cast<int>(std::size(kTypewriterKeys)); }
int ShiftedUnitCount() { return static_cast<int>(std::size(kShifted)); }
int TwoKeyUnitCount() { return static_cast<int>(std::size(kTwoKey)); }

// ---- Inscript ----

namespace {
std::string InscriptKeyPicture(const InscriptHint& h, char state) {
  return KeyPicture("Ta/t", h.key, state, h.bmp ? ".bmp" : ".gif");
}
std::vector<forms::Image*> InscriptKeyImages(FrmTyping& screen, const InscriptHint& h) {
  return screen.keyboard.Images(h.bmp ? "0214" : h.key);
}
}  // namespace

void NextTypingHint(FrmTyping& screen) {
  ProgramState& app = App();
  app.HintUnit = app.TemplateUnit;
  ClearTypingHint(screen, app.PreviousHintUnit);
  ShowTypingHint(screen, app.HintUnit);
}

// Ends at its first failure: the Shift keys then keep their pictures.
void ClearTypingHint(FrmTyping& screen, const std::string& unit) {
  if (const InscriptHint* h = FindInscriptHint(unit))
    if (!Load(screen, InscriptKeyPicture(*h, 'b'), InscriptKeyImages(screen, *h))) return;
  const std::string normal = KeyPicture("Ta/t", "0401", 'b');
  if (!Load(screen, normal, {&screen.keyboard.imgRShift})) return;
  Load(screen, normal, {&screen.keyboard.imgLShift});
}

// Goes on after every failed step: a broken installation still shows what
// it can, and the unit is remembered for the next clearing.
void ShowTypingHint(FrmTyping& screen, const std::string& unit) {
  ResetHands(screen);
  if (const InscriptHint* h = FindInscriptHint(unit)) {
    Load(screen, InscriptKeyPicture(*h, 'e'), InscriptKeyImages(screen, *h));
    if (h->shift != kNoShift)
      Load(screen, KeyPicture("Ta/t", "0401", 'e'),
           {h->shift == kLeftShift ? &screen.keyboard.imgLShift : &screen.keyboard.imgRShift});
    Load(screen, FingerPicturePath(h->finger, true), {screen.hands.Finger(h->finger)});
    screen.hands.Marker(h->finger)->Visible(true);
  }
  App().PreviousHintUnit = unit;
}

// ---- Typewriter ----

namespace {
// The key 0214 (the visarga's key) has no row in the key table; the hints of
// a template unit that needs it show it by the course's code of that key,
// with the right little finger that types it.
const TypewriterKey kKey0214 = {"\xD4", "0214", "r01"};
const TypewriterKey* KeyRowOf(const std::string& glyph) {
  return glyph == kKey0214.glyph ? &kKey0214 : FindTypewriterKey(glyph);
}
}  // namespace

void ShowTypingHintTypewriter(FrmTyping& screen, const std::string& glyph) {
  if (!ResetHands(screen)) return;
  const TypewriterKey* k = KeyRowOf(glyph);
  if (!k) return;
  if (!Load(screen, KeyPicture("Ty/w", k->key, 'e'), screen.keyboard.Images(k->key))) return;
  LightFinger(screen, k->finger);
}

void ClearTypingHintTypewriter(FrmTyping& screen, const std::string& glyph) {
  if (const TypewriterKey* k = KeyRowOf(glyph))
    Load(screen, KeyPicture("Ty/w", k->key, 'b'), screen.keyboard.Images(k->key));
}

// ---- The typewriter keys of the template's units ----
//
// The typing screen's texts are in the HINtarv0 code the engine types (the
// typewriter course's texts too, checked through the engine), while the
// typewriter hint tables name the typewriter code of each key. A unit of the
// template is therefore read back as the runs of keys that type it on the
// engine's typewriter keyboard, in the order they are typed, from the table of
// what each key, each run of keys the keyboard names and each code of the
// course draws (made at build time by typing them through the engine). A run
// that is the keys of a code the hint tables name is hinted through those
// tables; any other run is shown key by key. Each hint on the same unit moves
// one key on.

namespace {

using unit_text::EndsWith;

// A drawing as the hints compare it: without the trailing codes that only
// carry width (the stroke F2 among them) and the placeholder a sign typed
// alone is drawn on. A code that draws a vowel sign (or the I sign) together
// with the anusvara or the reph is read as the sign, then those marks, in the
// order they are typed: the reph's key and the anusvara's after the syllable.
// A sign drawn in another place is read as the sign.
std::string Comparable(const std::string& hintarv0) {
  static const struct {
    unsigned char code;
    const char* sign;   // in place of the code
    const char* after;  // at the end of the unit
  } kSplit[] = {
      {0x77, "\x75", "\xE2"},     {0x78, "\x75", "\xE3"},     {0xA2, "\x75", "\xE3\xE2"}, {0x9A, "\x75", ""},
      {0xA3, "\x75", "\xE2"},     {0xA4, "\x75", "\xE3"},     {0xA5, "\x75", "\xE3\xE2"}, {0x79, "\x76\xE2", ""},
      {0x7A, "\x76\xE3", ""},     {0xA6, "\x76\xE3\xE2", ""}, {0xEA, "\xE7\xE2", ""},     {0xEB, "\xE7\xE3", ""},
      {0xA7, "\xE7\xE3\xE2", ""}, {0xEC, "\xE8\xE2", ""},     {0xED, "\xE8\xE3", ""},     {0xA8, "\xE8\xE3\xE2", ""},
      {0xAB, "\xE3\xE2", ""},     {0x99, "\xE9\xE2", ""},     {0xA1, "\xE9\xE3", ""},     {0x9B, "\xE9\xE3\xE2", ""},
      {0x96, "\x95\xE2", ""},     {0x97, "\x95\xE3", ""},     {0x98, "\x95\xE3\xE2", ""},
      // The U and UU signs drawn low, under a stacked conjunct.
      {0xA9, "\xE4", ""},         {0xAA, "\xE5", ""},
  };
  std::string out, after;
  for (char c : WithoutTrailingCodes(hintarv0)) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0x88 || b == 0xF2) continue;
    bool split = false;
    for (const auto& k : kSplit)
      if (k.code == b) {
        out += k.sign;
        after += k.after;
        split = true;
      }
    if (!split) out += c;
  }
  return out + after;
}

// Whether the hint tables name a code.
bool Named(const std::string& code) { return FindTypewriterKey(code) || FindShiftedUnit(code) || FindTwoKeyUnit(code); }

// The keys that type a code on the course's keyboard, "" when none are known.
std::string KeysTyping(char code) {
  for (const TypewriterCodeKeys* g = kTypewriterCodeKeys; g->code; ++g)
    if (g->code == code) return g->keys;
  return "";
}

// How many hints the tables give a code they name.
int HintsOf(const std::string& code) { return FindTwoKeyUnit(code) ? 2 : 1; }

bool TablesLight(const std::string& code, const std::string& keys);

// The code the hint tables name for a run of keys, "" when none: a code
// typed by exactly those keys, one hint a key, each hint the key typed.
std::string NamedCodeOf(const std::string& keys) {
  for (const TypewriterCodeKeys* g = kTypewriterCodeKeys; g->code; ++g) {
    const std::string code(1, g->code);
    if (g->keys == keys && Named(code) && HintsOf(code) == static_cast<int>(keys.size()) && TablesLight(code, keys))
      return code;
  }
  return "";
}

// The place of a key of the US keyboard (rrcc) and whether it takes Shift.
bool KeyPlace(char key, std::string* rrcc, bool* shifted) {
  static const char* const rows[4][2] = {{"`1234567890-=", "~!@#$%^&*()_+"},
                                         {"qwertyuiop[]\\", "QWERTYUIOP{}|"},
                                         {"asdfghjkl;'", "ASDFGHJKL:\""},
                                         {"zxcvbnm,./", "ZXCVBNM<>?"}};
  if (key == ' ') {
    *rrcc = "0503";
    *shifted = false;
    return true;
  }
  for (int r = 0; r < 4; ++r)
    for (int s = 0; s < 2; ++s)
      if (const char* at = std::strchr(rows[r][s], key); at && key) {
        const int column = static_cast<int>(at - rows[r][s]) + (r == 0 ? 1 : 2);  // at most 14
        *rrcc = {char('0' + (r + 1) / 10), char('0' + (r + 1) % 10), char('0' + column / 10), char('0' + column % 10)};
        *shifted = s == 1;
        return true;
      }
  return false;
}

// The row of the key table that shows a key's place, or null.
const TypewriterKey* RowOfKey(char key, bool* shifted) {
  std::string rrcc;
  if (!KeyPlace(key, &rrcc, shifted)) return nullptr;
  for (const TypewriterKey& k : kTypewriterKeys)
    if (rrcc == k.key) return &k;
  return rrcc == kKey0214.key ? &kKey0214 : nullptr;
}

// Whether the hints the tables give a code light the keys that type it (the
// tables' key for a code may be another than the keyboard's: such a run is
// hinted key by key).
bool TablesLight(const std::string& code, const std::string& keys) {
  auto lights = [](const std::string& glyph, ShiftSide shift, char key) {
    bool shifted = false;
    const TypewriterKey* row = KeyRowOf(glyph);
    return row && row == RowOfKey(key, &shifted) && shifted == (shift != kNoShift);
  };
  if (const TwoKeyUnit* u = FindTwoKeyUnit(code))
    return keys.size() == 2 && lights(u->first, u->firstShift, keys[0]) && lights(u->second, u->secondShift, keys[1]);
  if (const ShiftedUnit* u = FindShiftedUnit(code)) return keys.size() == 1 && lights(u->keyGlyph, u->shift, keys[0]);
  return keys.size() == 1 && lights(code, kNoShift, keys[0]);
}

// Whether every key of a run has its place on the screen's keyboard.
bool Placed(const std::string& keys) {
  bool shifted = false;
  for (char k : keys)
    if (!RowOfKey(k, &shifted)) return false;
  return !keys.empty();
}

// What each run of keys draws typed alone.
const std::map<std::string, std::string>& Alone() {
  static const std::map<std::string, std::string> alone = [] {
    std::map<std::string, std::string> a;
    for (const TypewriterRun* r = kTypewriterRuns; r->keys; ++r) a.emplace(r->keys, Comparable(r->bytes));
    return a;
  }();
  return alone;
}

// Whether two runs typed one after the other draw what the second draws
// first: the engine also takes them in that order (a reph's key before its
// letter, the I sign's after it), but a typist types them the other way round.
bool Backwards(const std::string& keys, const std::string& both) {
  const auto& alone = Alone();
  for (size_t j = 1; j < keys.size(); ++j) {
    const auto first = alone.find(keys.substr(0, j)), second = alone.find(keys.substr(j));
    if (first == alone.end() || second == alone.end() || second->second.empty()) continue;
    if (both.compare(0, second->second.size(), second->second) == 0 &&
        both.compare(0, first->second.size(), first->second) != 0)
      return true;
  }
  return false;
}

struct Drawn {
  std::string keys, comparable;
  bool part;  // a part of a form two runs draw together
};
// What the keys, runs of keys and codes of the keyboard draw, by first byte.
const std::vector<Drawn>& DrawnByFirst(unsigned char first) {
  static const std::vector<std::vector<Drawn>> drawn = [] {
    std::vector<std::vector<Drawn>> d(256);
    auto add = [&d](const std::string& keys, const std::string& bytes, bool part) {
      const std::string comparable = Comparable(bytes);
      if (comparable.empty() || keys.find(' ') != std::string::npos || (!Placed(keys) && NamedCodeOf(keys).empty()))
        return;
      d[static_cast<unsigned char>(comparable[0])].push_back({keys, comparable, part});
      // A half letter's key typed alone draws the letter with the virama;
      // inside a conjunct, and as the course draws the key, it is the letter
      // without its stem.
      if (const std::string half = typewriterdrawing::HalfForm(comparable); !half.empty())
        d[static_cast<unsigned char>(half[0])].push_back({keys, half, part});
    };
    for (const TypewriterRun* r = kTypewriterRuns; r->keys; ++r)
      if (!Backwards(r->keys, Comparable(r->bytes))) add(r->keys, r->bytes, false);
    for (const TypewriterGlyph* g = kTypewriterGlyphs; g->code; ++g) add(KeysTyping(g->code), g->bytes, false);
    // Where two runs typed one after the other draw a form of their own (a
    // rakaar, nukta or reph joined to the letter before, a half letter inside
    // a conjunct), the template may hold that form's parts as units of their
    // own: what the second run adds after the first's drawing is typed by
    // the second run's keys, and what stands before the second's drawing by
    // the first run's.
    for (const TypewriterRun* r = kTypewriterRuns; r->keys; ++r) {
      const std::string keys = r->keys, both = Comparable(r->bytes);
      if (Backwards(keys, both)) continue;
      for (size_t j = 1; j < keys.size(); ++j) {
        const auto first = Alone().find(keys.substr(0, j)), second = Alone().find(keys.substr(j));
        if (first == Alone().end() || second == Alone().end() || first->second.empty() || second->second.empty())
          continue;
        if (both.size() > first->second.size() && both.compare(0, first->second.size(), first->second) == 0)
          add(second->first, both.substr(first->second.size()), true);
        if (both.size() > second->second.size() && EndsWith(both, second->second))
          add(first->first, both.substr(0, both.size() - second->second.size()), true);
      }
    }
    return d;
  }();
  return drawn[first];
}

}  // namespace

std::string TypewriterCodeInHintarv0(char code, bool alone) {
  for (const TypewriterGlyph* g = kTypewriterGlyphs; g->code; ++g)
    if (g->code == code) return alone ? g->alone : g->bytes;
  return "";
}

bool TypewriterTextInHintarv0(const std::string& codes, std::string* drawn) {
  drawn->clear();
  bool known = true;
  for (size_t at = 0; at < codes.size();) {
    if (codes[at] == ' ') {
      *drawn += ' ';
      ++at;
      continue;
    }
    size_t end = codes.find(' ', at);
    if (end == std::string::npos) end = codes.size();
    const bool alone = end - at == 1;
    // The word's first and last letters: codes that stand on no dotted
    // circle alone.
    size_t firstLetter = end, lastLetter = end;
    for (size_t i = at; i < end; ++i) {
      const std::string lone = TypewriterCodeInHintarv0(codes[i], true);
      if (lone.empty() || lone.front() == typewriterdrawing::kPlaceholder ||
          lone.back() == typewriterdrawing::kPlaceholder)
        continue;
      if (firstLetter == end) firstLetter = i;
      lastLetter = i;
    }
    for (size_t i = at; i < end; ++i) {
      std::string d = TypewriterCodeInHintarv0(codes[i], alone);
      if (d.empty()) {
        known = false;
        *drawn += codes[i];
        continue;
      }
      const bool before = firstLetter < i, after = lastLetter != end && lastLetter > i;
      // A sign drawn in front of its letter (the I sign) stands on the circle
      // after it, any other sign on the circle before it: a letter of the
      // word on that side carries it instead. A sign with no letter before it
      // (a word of signs, such as a drill of two sign keys) stands on its
      // circle as its key reads alone.
      if (!before)
        if (const std::string lone = TypewriterCodeInHintarv0(codes[i], true);
            lone.size() > 1 && lone.front() == typewriterdrawing::kPlaceholder)
          d = lone;
      if (d.size() > 1 && d.back() == typewriterdrawing::kPlaceholder && after) d.pop_back();
      if (d.size() > 1 && d.front() == typewriterdrawing::kPlaceholder && before) d.erase(0, 1);
      *drawn += d;
    }
    at = end;
  }
  return known;
}

// The anusvara's key; the candrabindu's key draws a sign with its nasal
// alike, but the drawing reads back as the anusvara.
constexpr char kAnusvaraKey = 'a';

// The runs that draw the unit: as few parts of joined forms as can be, then
// the fewest keys, then the fewest runs, then the anusvara's key before any
// other that draws alike.
std::vector<TypewriterPiece> TypewriterPiecesOf(const std::string& unit) {
  if (unit == " ") return {{" ", " "}};
  const std::string u = Comparable(unit);
  const size_t n = u.size();
  constexpr size_t kNone = SIZE_MAX;
  using Cost = std::array<size_t, 4>;  // parts, keys, runs, runs without the anusvara's key from here to the end
  std::vector<Cost> best(n + 1, {kNone, kNone, kNone, kNone});
  std::vector<const Drawn*> choice(n + 1, nullptr);
  best[n] = {0, 0, 0, 0};
  for (size_t i = n; i-- > 0;)
    for (const Drawn& d : DrawnByFirst(static_cast<unsigned char>(u[i]))) {
      const size_t next = i + d.comparable.size();
      if (next > n || best[next][0] == kNone || u.compare(i, d.comparable.size(), d.comparable) != 0) continue;
      const Cost cost{best[next][0] + (d.part ? 1 : 0), best[next][1] + d.keys.size(), best[next][2] + 1,
                      best[next][3] + (d.keys.find(kAnusvaraKey) == std::string::npos ? 1 : 0)};
      if (cost < best[i]) {
        best[i] = cost;
        choice[i] = &d;
      }
    }
  if (n == 0 || !choice[0]) return {};
  std::vector<TypewriterPiece> pieces;
  for (size_t i = 0; i < n; i += choice[i]->comparable.size())
    pieces.push_back({NamedCodeOf(choice[i]->keys), choice[i]->keys});
  return pieces;
}

namespace {
int HintsOf(const TypewriterPiece& p) { return p.code.empty() ? static_cast<int>(p.keys.size()) : HintsOf(p.code); }
}  // namespace

const TypewriterPiece* TypewriterStep(const std::vector<TypewriterPiece>& pieces, int keysTyped, int* keyOfPiece) {
  *keyOfPiece = 0;
  if (pieces.empty()) return nullptr;
  for (const TypewriterPiece& p : pieces) {
    if (keysTyped < HintsOf(p)) {
      *keyOfPiece = keysTyped;
      return &p;
    }
    keysTyped -= HintsOf(p);
  }
  // Past its keys the unit shows its last key again.
  *keyOfPiece = HintsOf(pieces.back()) - 1;
  return &pieces.back();
}

// A run the tables do not name is shown by its keys: the key due, its finger,
// and the Shift of the other hand when the key takes Shift. Without a key,
// the key lit before goes back and no Shift is lit.
void HintTypewriterKey(FrmTyping& screen, char key) {
  ProgramState& app = App();
  ClearTypingHintTypewriter(screen, app.PreviousHintUnit);
  bool shifted = false;
  const TypewriterKey* row = key ? RowOfKey(key, &shifted) : nullptr;
  if (row) {
    app.HintUnit = app.PreviousHintUnit = row->glyph;
    ShowTypingHintTypewriter(screen, row->glyph);
  }
  const bool right = row && shifted && row->finger[0] == 'l', left = row && shifted && row->finger[0] == 'r';
  if (!Load(screen, KeyPicture("Ty/w", "0401", right ? 'e' : 'b'), {&screen.keyboard.imgRShift})) return;
  Load(screen, KeyPicture("Ty/w", "0401", left ? 'e' : 'b'), {&screen.keyboard.imgLShift});
}

namespace {
// The end of the display unit that begins at a place, with its trailing codes
// (and the candra over an AA sign alone: the candra O sign, one key's).
size_t UnitEnd(const std::string& text, size_t at) {
  const DisplayUnit* unit = FindDisplayUnit(text, at);
  const size_t from = at;
  at += unit ? unit->length : 1;
  while (at < text.size() && IsTrailingCode(static_cast<unsigned char>(text[at]))) ++at;
  if (at == from + 1 && text[from] == '\x74' && at < text.size() && text[at] == '\xE9') ++at;
  return at;
}

// Where the cluster that the units from a place begin ends: past the units
// that are half letters, the first unit that is not one, and the units after
// it that no keys type alone (a virama drawn after a run of half letters).
size_t ClusterEnd(const std::string& text, size_t at) {
  auto alone = [&text](size_t from, size_t to) { return TypewriterPiecesOf(text.substr(from, to - from)); };
  while (at < text.size() && text[at] != ' ') {
    const size_t from = at;
    at = UnitEnd(text, at);
    const auto pieces = alone(from, at);
    const bool half = !pieces.empty() && pieces.back().keys.size() == 1 &&
                      std::strchr(kTypewriterHalfKeys, pieces.back().keys.back());
    if (!pieces.empty() && !half) break;
  }
  while (at < text.size() && text[at] != ' ' && alone(at, UnitEnd(text, at)).empty()) at = UnitEnd(text, at);
  return at;
}
}  // namespace

// The typewriter keys of the I sign, drawn before the letter it follows, and
// of the reph it may carry (with the anusvara's, above).
constexpr char kISignKey = 'f', kRephKey = 'Z';

void NextTypingHintTypewriter(FrmTyping& screen) {
  ProgramState& app = App();
  const std::string selected = screen.TxTemplate.SelText();
  if (selected.empty()) return;
  // The hints read the keys of the word that holds the unit due, from the
  // keys typed for it so far: a unit is drawn once the keys of the units
  // after it are typed (a half letter once its consonant follows, the I sign
  // before its cluster), so the word, not the unit, fixes the key due. Past
  // the word's last key the blank after it is due.
  const std::string& text = screen.TxTemplate.Text();
  std::vector<TypewriterPiece> pieces;
  const bool ownWord = screen.HintWord >= 0 && static_cast<size_t>(screen.HintWord) < text.size();
  if (selected == " " && !ownWord) {
    pieces = {{" ", " "}};
  } else {
    size_t from = static_cast<size_t>(ownWord ? screen.HintWord : screen.TxTemplate.SelStart());
    while (from > 0 && text[from - 1] != ' ') --from;
    const size_t to = std::min(text.find(' ', from), text.size());
    // Cluster by cluster; a cluster no keys type alone is read with the
    // clusters after it.
    std::vector<std::vector<TypewriterPiece>> clusters;
    for (size_t at = from; at < to;) {
      size_t end = std::min(ClusterEnd(text, at), to);
      auto part = TypewriterPiecesOf(text.substr(at, end - at));
      while (part.empty() && end < to) {
        end = std::min(ClusterEnd(text, end), to);
        part = TypewriterPiecesOf(text.substr(at, end - at));
      }
      if (part.empty()) {
        clusters.clear();
        break;
      }
      clusters.push_back(std::move(part));
      at = end;
    }
    // The I sign drawn with a reph or anusvara on it: the I sign's key
    // first, the marks' keys (reph, then anusvara) after the letters of its
    // cluster (of the cluster after it, when the sign is drawn apart).
    for (size_t c = 0; c < clusters.size(); ++c) {
      std::vector<TypewriterPiece>& part = clusters[c];
      if (part[0].keys.empty() || part[0].keys[0] != kISignKey) continue;
      std::string marks;
      std::vector<TypewriterPiece> kept;
      for (size_t k = 0; k < part.size(); ++k) {
        const std::string& keys = part[k].keys;
        const bool sign = keys.find_first_not_of(std::string(1, kISignKey) + kRephKey + kAnusvaraKey) == std::string::npos;
        if (!sign || (k > 0 && keys.find(kISignKey) != std::string::npos)) {
          kept.push_back(part[k]);
          continue;
        }
        for (char key : keys)
          if (key != kISignKey) marks += key;
        if (k == 0) kept.push_back({NamedCodeOf(std::string(1, kISignKey)), std::string(1, kISignKey)});
      }
      if (marks.empty()) continue;
      part = std::move(kept);
      std::stable_sort(marks.begin(), marks.end(), [](char x, char y) { return x == kRephKey && y != kRephKey; });
      const size_t target = part.size() > 1 || c + 1 == clusters.size() ? c : c + 1;
      for (char key : marks) clusters[target].push_back({NamedCodeOf(std::string(1, key)), std::string(1, key)});
    }
    for (const auto& part : clusters) pieces.insert(pieces.end(), part.begin(), part.end());
    if (!pieces.empty() && to < text.size()) pieces.push_back({" ", " "});
  }
  int key = 0;
  const TypewriterPiece* piece = TypewriterStep(pieces, screen.WordKeys, &key);
  if (!piece) {
    // No keys of the keyboard type the unit.
    app.BackspacePressed = kFalse;
    HintTypewriterKey(screen, 0);
  } else if (!piece->code.empty()) {
    HintTypewriterUnit(screen, piece->code);
  } else {
    app.BackspacePressed = kFalse;
    HintTypewriterKey(screen, piece->keys[static_cast<size_t>(key)]);
  }
}

void HintTypewriterUnit(FrmTyping& screen, const std::string& selected) {
  ProgramState& app = App();
  if (selected.empty()) return;
  auto show = [&](const std::string& glyph) {
    app.HintUnit = glyph;
    app.PreviousHintUnit = glyph;
    ShowTypingHintTypewriter(screen, glyph);
  };
  app.HintUnit = selected;
  ClearTypingHintTypewriter(screen, app.PreviousHintUnit);
  // A Backspace that brings the template back onto a blank takes a word back.
  if (selected == " " && app.BackspacePressed && !app.WordCountChanged) {
    if (app.WordCount > 0) --app.WordCount;
    app.WordCountChanged = kTrue;
  }
  // After a Backspace a two-key unit of groups A and B starts again at its
  // first key; group A's second key is due at once only for "\x99".
  if (app.BackspacePressed) {
    const TwoKeyUnit* u = FindTwoKeyUnit(app.HintUnit);
    if (u && u->group == 0) {
      app.HintUnit = ";";
      app.SecondKeyDueA = selected == "\x99" ? kTrue : kFalse;
    } else if (u && u->group == 1 && app.HintUnit.size() == 1 && app.HintUnit[0] >= 'A' && app.HintUnit[0] <= 'Q') {
      app.HintUnit = "\xA4";
      app.SecondKeyDueB = kTrue;
    }
    app.BackspacePressed = kFalse;
  }
  // Groups A to F: the first key, and at the next hint the second.
  for (int group = 0; group <= 5; ++group) {
    const TwoKeyUnit* u = FindTwoKeyUnit(app.HintUnit);
    if (!u || u->group != group) continue;
    int16_t& due = SecondKeyDue(group);
    due = due ? kFalse : kTrue;
    if (due) {
      show(u->first);
      RequestShift(u->firstShift);
    } else {
      show(u->second);
      RequestShift(u->secondShift);
    }
  }
  // Group G: its second key is due whatever the selection now is.
  if (app.SecondKeyDueG) {
    app.SecondKeyDueG = kFalse;
    app.LeftShiftHint = kTrue;
    ClearTypingHintTypewriter(screen, app.PreviousHintUnit);
    show("\xFD");
  }
  if (const TwoKeyUnit* u = FindTwoKeyUnit(app.HintUnit); u && u->group == 6) {
    app.SecondKeyDueG = kTrue;
    show(u->first);
    RequestShift(u->firstShift);
  }
  if (const ShiftedUnit* s = FindShiftedUnit(app.HintUnit)) {
    show(s->keyGlyph);
    RequestShift(s->shift);
  }
  // The Shift keys: lit as requested, else normal; a failure ends the hint.
  const bool right = app.RightShiftHint, left = app.LeftShiftHint;
  app.RightShiftHint = app.LeftShiftHint = kFalse;
  if (!Load(screen, KeyPicture("Ty/w", "0401", right ? 'e' : 'b'), {&screen.keyboard.imgRShift})) return;
  if (!Load(screen, KeyPicture("Ty/w", "0401", left ? 'e' : 'b'), {&screen.keyboard.imgLShift})) return;
  if (FindTypewriterKey(app.HintUnit)) show(app.HintUnit);
  if (app.HintUnit == " ")
    app.SecondKeyDueA = app.SecondKeyDueB = app.SecondKeyDueC = app.SecondKeyDueD = app.SecondKeyDueE =
        app.SecondKeyDueF = app.SecondKeyDueG = kFalse;
}

bool IsInscriptHintKey(char key, const std::string& unit) {
  const InscriptHint* h = FindInscriptHint(unit);
  std::string rrcc;
  bool shifted = false;
  return h && KeyPlace(key, &rrcc, &shifted) && rrcc == h->key && shifted == (h->shift != kNoShift);
}

}  // namespace typing_hints
}  // namespace vorpel
