// modNumPic, the guide of the numeric-keypad course on the key practice
// screen: the keypad's seventeen key pictures in their states for the
// exercise, the next key and right-hand finger with its name, typed keys with
// their click, the key-panel drills of 0101, 0103, 0201 and 0203, and the two
// sequence modes (txtTyping for 0105 and 0205, the keypad box txtSequence for
// 0102, 0104, 0202 and 0204). Keys arrive from the screen's keystroke
// dispatch; the keypad and the main keyboard give the same codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guide_core.h"
#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

class FrmKeyPrac;

// A key of the keypad: its character code (0 for Num Lock), its image
// cmdNumKey<row>(<column>) and place in picNum (twips), its cell (the digits
// of its pictures), its finger and the finger's names.
struct KeypadKey {
  int16_t keyAscii;
  int row, column;
  int left, top, width, height;
  const char* cell;
  const char* finger;
  const char* english;
  const char* hindi;
};
const std::vector<KeypadKey>& KeypadKeyTable();
// The key of a character code; null for 0 and for codes of no key.
const KeypadKey* KeypadKeyOf(int16_t keyAscii);
// The key a cap's caption or a practice text's character stands for: the
// character's key, Enter for "Enter", its Hindi caption and (in a text) a
// blank; null for anything else.
const KeypadKey* KeypadKeyOfCaption(const std::string& caption, bool blankIsEnter = false);

// The seventeen key images of the keypad box, each array indexed by column
// from 1 (index 0 of each array is not used and stays hidden).
class KeypadImages {
 public:
  KeypadImages(forms::Form* owner, forms::PictureBox* box);
  forms::ControlArray<forms::Image> cmdNumKey1, cmdNumKey2, cmdNumKey3, cmdNumKey4, cmdNumKey5;
  forms::Image& Image(const KeypadKey& key);
  void Design();

 private:
  forms::PictureBox* box_;
};

namespace modNumPic {

// AppFolder\Gra\Nu\n<cell><state>.gif
std::string KeyPicture(const KeypadKey& key, char state);

void SetupLessonKeyboard(FrmKeyPrac& s);
// The key's resting picture for NumPadCode; nothing for a code of no key.
void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii);
// A typed key in state c with its click, after LastKey is put back to rest;
// false (nothing done) for a key the keypad has not. The caller makes the
// key shown LastKey, so that the next right key puts it back to rest: a key
// not shown (Backspace) would leave the one shown before lit for good.
bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii);
// The next-key hint of the key-panel mode, with Hindi or English names.
void ShowPanelHint(FrmKeyPrac& s);
void ShowPanelHintEnglish(FrmKeyPrac& s);
// The wrong-key hints of the sequence modes.
void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii);
void ShowSequenceBoxHint(FrmKeyPrac& s, int16_t keyAscii);
// One character on in txtTyping, with the progress step (held at "99 %"
// while text is left).
void NextSequenceUnit(FrmKeyPrac& s);
void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii);
void SequenceBoxKeyPress(FrmKeyPrac& s, int16_t keyAscii);
// The drill script of a key-panel exercise; null for other codes.
const guide::DrillSteps* Drill(const std::string& code);

}  // namespace modNumPic

}  // namespace vorpel
