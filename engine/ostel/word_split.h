// The words of a text that the spell library is asked about. The walk reads
// the text through `text[i]`, any type that answers a byte for an index, so
// the bytes it reads can be counted.
#pragma once

namespace ostel {

inline int IsSeparatorByte(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x26) || (c >= 0x28 && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || c == 0xEA;
}

// An apostrophe inside a word belongs to it; one at the start of the text or
// after a separator (a run of apostrophes counts as one) separates. So an
// apostrophe separates exactly when the byte before it does.
template <class Text>
int Separator(const Text& text, int i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c != '\'') return IsSeparatorByte(c);
  int j = i - 1;
  while (j >= 0 && text[j] == '\'') --j;
  return j < 0 || IsSeparatorByte(static_cast<unsigned char>(text[j]));
}

// The next word at or after pos, ending at the next separator or at end. Only
// the first byte looks back over a run of apostrophes; each later one follows
// from the byte before it, so the walk stays linear however long the runs are.
template <class Text>
bool NextWord(const Text& text, int pos, int end, int& at, int& length) {
  if (pos > end) return false;
  bool separates = Separator(text, pos);
  auto next = [&](int i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\'') separates = IsSeparatorByte(c);
    return separates;
  };
  while (separates) {
    if (++pos > end) return false;
    next(pos);
  }
  at = pos;
  while (++pos <= end && !next(pos)) {
  }
  length = pos - at;
  return true;
}

}  // namespace ostel
