// The key and finger hints of the typing screen's help drills on the two
// Hindi layouts: for the next unit to type, the key to press (key state e),
// the Shift key it needs and the finger to use are lit on the screen's
// keyboard and hands; the key lit before goes back to state b.
//
// Inscript: one unit, one key, at most one Shift side (a key of the left hand
// takes the right Shift and the other way round), read from TemplateUnit.
// Typewriter: the unit is the template's selection; a unit typed as two keys
// shows its first key, and at the next hint on the same unit its second key.
//
// Pictures come from disk at every hint, as the installation holds them
// (AppFolder\Gra\Ta\t<rrcc>e.gif, Gra\Ty\w<rrcc>e.gif, Gra\Na\<finger>.gif).
// A missing picture shows the screen's "Graphics folder is not found" notice
// (once per showing of the screen, so that a broken installation does not
// stop every key with a box); the routine then goes on or ends as noted.
#pragma once

#include <string>
#include <vector>

namespace vorpel {

class FrmTyping;

namespace typing_hints {

enum ShiftSide { kNoShift, kLeftShift, kRightShift };

struct InscriptHint {
  const char* unit;    // HINtarv0 glyph bytes
  const char* key;     // rrcc of the picture
  bool bmp;            // the picture is t<key>e.bmp / b.bmp in the image of 0214
  const char* finger;  // l01..l04, r01..r05
  ShiftSide shift;
};
struct TypewriterKey {
  const char* glyph;
  const char* key;
  const char* finger;
};
struct ShiftedUnit {
  const char* unit;
  const char* keyGlyph;
  ShiftSide shift;
};
// A unit typed as a first and a second key; group 0..6 is A..G.
struct TwoKeyUnit {
  int group;
  const char* unit;
  const char* first;
  ShiftSide firstShift;
  const char* second;
  ShiftSide secondShift;
};

const InscriptHint* FindInscriptHint(const std::string& unit);
// Whether the key (as the US keyboard prints it) is the one the Inscript hint
// of the unit lights, with its Shift.
bool IsInscriptHintKey(char key, const std::string& unit);
const TypewriterKey* FindTypewriterKey(const std::string& glyph);
const ShiftedUnit* FindShiftedUnit(const std::string& unit);
const TwoKeyUnit* FindTwoKeyUnit(const std::string& unit);
int InscriptHintCount();
int TypewriterKeyCount();
int ShiftedUnitCount();
int TwoKeyUnitCount();

// Inscript: HintUnit = TemplateUnit, the previous unit's key and both Shift
// keys cleared, then the hands reset and the unit lit.
void NextTypingHint(FrmTyping& screen);
void ClearTypingHint(FrmTyping& screen, const std::string& unit);
void ShowTypingHint(FrmTyping& screen, const std::string& unit);

// A HINtarv0 unit read back as the runs of keys that type it on the engine's
// typewriter keyboard, in typing order (empty when no keys type it). A run
// that is the keys of a code the hint tables name, and that the tables' hints
// for the code light, carries that code and is hinted through the tables;
// any other run is hinted key by key.
struct TypewriterPiece {
  std::string code;  // a code the hint tables name, or ""
  std::string keys;  // as the US keyboard prints them
};
std::vector<TypewriterPiece> TypewriterPiecesOf(const std::string& unit);
// The piece a learner is at after keysTyped hints on the unit's pieces, and
// which of its hints is due (null when there are no pieces).
const TypewriterPiece* TypewriterStep(const std::vector<TypewriterPiece>& pieces, int keysTyped, int* keyOfPiece);
// What a code of the typewriter course draws in the HINtarv0 code, in a word
// (as the typewriter display font draws it) or standing alone (as its key
// panel and its legend draw it); "" for a byte that is no code of the course.
std::string TypewriterCodeInHintarv0(char code, bool alone = false);
// A text of the typewriter code drawn in the HINtarv0 code as the course draws
// its keys (tools/common/typewriter_drawing.h): a code standing alone, with a
// blank or the text's end on either side (a key a caption names, a game's
// key), as its key reads alone, every other code as in a word, where a sign
// stands on no dotted circle when a letter of its word carries it. A byte
// that is no code of the course stays as it is, and makes the result false.
bool TypewriterTextInHintarv0(const std::string& codes, std::string* drawn);

// Typewriter: the key due in the word being typed (the screen's HintWord,
// else the word of its selection, after WordKeys keys), hinted through the
// two-key units, the shifted units and the key table.
void NextTypingHintTypewriter(FrmTyping& screen);
// The hint of one unit in the typewriter code.
void HintTypewriterUnit(FrmTyping& screen, const std::string& unit);
void ClearTypingHintTypewriter(FrmTyping& screen, const std::string& glyph);
void ShowTypingHintTypewriter(FrmTyping& screen, const std::string& glyph);

}  // namespace typing_hints
}  // namespace vorpel
