#include "hindi_name_box.h"

#include <algorithm>
#include <cstring>

#include "dakrove_routines.h"
#include "keyboard_select.h"
#include "platform/keyboard.h"

namespace vorpel {

namespace forms = platform::forms;

namespace {

constexpr int16_t kBackspace = 8;

// The key-message word the engine takes for a character of the box: the key's
// scan code, the repeat count 1.
void KeyOf(int16_t keyAscii, int* vk, int* keyFlags) {
  *vk = keyAscii == kBackspace ? VK_BACK : VkKeyScanA(static_cast<char>(keyAscii)) & 0xFF;
  *keyFlags = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(*vk), MAPVK_VK_TO_VSC)) * 65536 + 1;
}

}  // namespace

void HindiNameBox::KeyPress(int16_t keyAscii) {
  forms::Trap([&] {
    Follow();
    if (keyAscii == kBackspace)
      Backspace();
    else
      Type(keyAscii);
  });
  forms::Err().Clear();
}

void HindiNameBox::DeleteKey() {
  forms::Trap([&] {
    Follow();
    if (!RemoveSelection() && caret_ < pieces_.size()) pieces_.erase(pieces_.begin() + static_cast<long>(caret_));
    Show();
  });
  forms::Err().Clear();
}

void HindiNameBox::Follow() {
  const std::string text = box_.Text();
  if (text != Joined()) {
    full_ = false;
    EndWord();
    pieces_.clear();
    if (!text.empty()) pieces_.push_back(text);
    caret_ = selected_ = 0;
  }
  const size_t start = static_cast<size_t>(box_.SelStart());
  const size_t end = start + static_cast<size_t>(box_.SelLength());
  if (text != shown_ || static_cast<int>(start) != shownCaret_ || end != start) EndWord();
  size_t first = 0, last = pieces_.size();  // the pieces the selection touches
  while (first < pieces_.size() && Offset(first + 1) <= start) ++first;
  for (size_t k = 0; k <= pieces_.size(); ++k)
    if (Offset(k) >= end) {
      last = k;
      break;
    }
  caret_ = end == start ? last : first;
  selected_ = end == start ? 0 : last - first;
  if (Offset(caret_) != start || Offset(caret_ + selected_) != end) {
    box_.SelStart(static_cast<int>(Offset(caret_)));
    box_.SelLength(static_cast<int>(Offset(caret_ + selected_) - Offset(caret_)));
  }
}

void HindiNameBox::Type(int16_t keyAscii) {
  // A blank never enters a name; the word goes on after it, as the box shows
  // it. A keyboard that was refused types nothing.
  if (keyAscii == ' ' || KeyboardRefused()) return;
  // After a key whose letters did not fit, the box takes nothing more until
  // something of it goes: a later key would join a word the learner did not type.
  if (full_ && selected_ == 0) return;
  RemoveSelection();
  if (!word_) {
    dakrove::ClearBuffers();
    pieces_.insert(pieces_.begin() + static_cast<long>(caret_), std::string());
    ++caret_;
    word_ = true;
  }
  const std::string before = pieces_[caret_ - 1];
  int vk = 0, keyFlags = 0;
  KeyOf(keyAscii, &vk, &keyFlags);
  std::string word;
  if (Convert(vk, keyFlags, before, &word)) {
    const size_t after = Joined().size() - before.size() + word.size();
    if (box_.MaxLength() > 0 && after > static_cast<size_t>(box_.MaxLength())) {
      Rewind(word, before);  // refused whole: never a part of what the key made
      full_ = true;
    } else
      pieces_[caret_ - 1] = word;
  }
  if (pieces_[caret_ - 1].empty()) {
    pieces_.erase(pieces_.begin() + static_cast<long>(caret_ - 1));
    --caret_;
    word_ = false;
  }
  Show();
}

void HindiNameBox::Backspace() {
  if (RemoveSelection() || caret_ == 0) {
    Show();
    return;
  }
  int vk = 0, keyFlags = 0;
  KeyOf(kBackspace, &vk, &keyFlags);
  if (word_) {
    std::string word;
    if (Convert(vk, keyFlags, pieces_[caret_ - 1], &word)) {
      pieces_[caret_ - 1] = word;
      if (word.empty()) {  // the word's last letter went
        pieces_.erase(pieces_.begin() + static_cast<long>(caret_ - 1));
        --caret_;
      }
      Show();
      return;
    }
  } else if (dakrove::ConvertKeystroke(vk, keyFlags) == 1) {
    std::vector<char> none(static_cast<size_t>(std::max(dakrove::GetGlyphWordSize(), 0)) + 1, '\0');
    int count = 0;
    dakrove::GetGlyphWord(none.data(), &count);
  }
  // No word of the engine's here: it asks for one character of the box's own
  // text to go, and the box's characters are its whole pieces.
  EndWord();
  pieces_.erase(pieces_.begin() + static_cast<long>(caret_ - 1));
  --caret_;
  Show();
}

bool HindiNameBox::Convert(int vk, int keyFlags, const std::string& before, std::string* word) {
  word->clear();
  if (dakrove::ConvertKeystroke(vk, keyFlags) != 1) {
    // A refused key leaves the word, or ends it (a key that cannot be part of one).
    if (before.empty() || dakrove::GetGlyphWordSize() != static_cast<int>(before.size())) EndWord();
    return false;
  }
  const int size = dakrove::GetGlyphWordSize();
  std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)) + 1, ' ');
  buffer.back() = '\0';
  int count = 0;
  if (size < 0 || dakrove::GetGlyphWord(buffer.data(), &count) != 1 || count < 0 ||
      static_cast<size_t>(count) > before.size()) {
    EndWord();
    return false;
  }
  *word = before.substr(0, before.size() - static_cast<size_t>(count)) +
          std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
  // The engine started a word of its own (its keyboard or font changed
  // between two keys, say): the box keeps what it shows, whole, and drops the key.
  if (word->size() != static_cast<size_t>(size)) {
    EndWord();
    word->clear();
    return false;
  }
  if (word->empty()) word_ = false;
  return true;
}

void HindiNameBox::Rewind(std::string word, const std::string& before) {
  int vk = 0, keyFlags = 0;
  KeyOf(kBackspace, &vk, &keyFlags);
  // Each Backspace takes one language code off the word; a key gives a few at most.
  for (int k = 0; k < 16 && word != before && !word.empty() && word_; ++k) {
    std::string shorter;
    if (!Convert(vk, keyFlags, word, &shorter)) break;
    word = shorter;
  }
  if (word != before) EndWord();  // the piece stays whole; the engine starts afresh
}

void HindiNameBox::EndWord() {
  if (word_) dakrove::ClearBuffers();
  word_ = false;
}

bool HindiNameBox::RemoveSelection() {
  if (selected_ == 0) return false;
  EndWord();
  full_ = false;
  auto first = pieces_.begin() + static_cast<long>(caret_);
  pieces_.erase(first, first + static_cast<long>(selected_));
  selected_ = 0;
  return true;
}

size_t HindiNameBox::Offset(size_t piece) const {
  size_t offset = 0;
  for (size_t k = 0; k < piece && k < pieces_.size(); ++k) offset += pieces_[k].size();
  return offset;
}

std::string HindiNameBox::Joined() const {
  std::string text;
  for (const std::string& piece : pieces_) text += piece;
  return text;
}

void HindiNameBox::Show() {
  if (Joined().size() < shown_.size()) full_ = false;
  shown_ = Joined();
  box_.Text(shown_);
  box_.SelStart(static_cast<int>(Offset(caret_)));
  shownCaret_ = box_.SelStart();
}

}  // namespace vorpel
