// The name box with the Hindi option: every key that edits it, Backspace
// included, goes through the keystroke engine, so that the box never shows
// what the engine's word does not, and a name is always whole syllables.
//
// The box's text is kept as a row of pieces, each whole syllables: a word the
// engine composed, or a name put into the box from outside (the user list, a
// default). The caret stays between pieces. The engine's word is the piece
// before the caret while the engine still holds it; keys edit it letter by
// letter. Backspace with no such word takes back the whole piece before the
// caret (the engine itself then asks for one character of the box's own text,
// and the box's characters are whole pieces); Delete the whole piece after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

class HindiNameBox {
 public:
  explicit HindiNameBox(platform::forms::TextBox& box) : box_(box) {}

  // A key press the box itself must not handle: Backspace (8) or a character
  // (32 and up). A failure anywhere drops the key.
  void KeyPress(int16_t keyAscii);
  // The Delete key.
  void DeleteKey();

 private:
  // Takes up the box as it is now: text put in from outside becomes one piece,
  // a moved caret ends the engine's word, and the caret and the selection move
  // out of any piece to its edges.
  void Follow();
  void Type(int16_t keyAscii);
  void Backspace();
  // Runs one key through the engine; the engine's word after it, or false
  // when the engine no longer holds the word the box shows.
  bool Convert(int vk, int keyFlags, const std::string& before, std::string* word);
  // Takes the engine's word back from `word` to `before` after a key whose
  // result the box refused.
  void Rewind(std::string word, const std::string& before);
  void EndWord();
  // Removes the selected pieces; true when there were any.
  bool RemoveSelection();
  size_t Offset(size_t piece) const;
  std::string Joined() const;
  // Shows the pieces in the box with the caret after `caret_` pieces.
  void Show();

  platform::forms::TextBox& box_;
  std::vector<std::string> pieces_;
  size_t caret_ = 0;         // pieces before the caret
  size_t selected_ = 0;      // pieces selected after the caret
  bool word_ = false;        // the piece before the caret is the engine's word
  bool full_ = false;        // a key's letters did not fit
  std::string shown_;        // the box's text as last shown
  int shownCaret_ = -1;      // and its caret
};

}  // namespace vorpel
