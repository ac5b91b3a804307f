// How the typewriter course draws what one of its codes types, in HINtarv0
// codes. A typewriter prints a half letter without its stem, so that the stem
// key completes it: the key of a half letter whose full form ends in the stem
// (74), which the engine draws alone as the full letter with the halant mark
// (E1), is drawn as the half form, the letter without its stem (HINtarv0
// draws the full letter as its half form followed by the stem). A half form
// then reads as one letter with the stem key after it (ण with . and k), and
// as a conjunct's first part before a letter (ण्ड).
#pragma once

#include <string>

namespace typewriterdrawing {

// The half form of a drawing that ends in a stem letter's halant form (the
// letter's half form, the stem, the halant mark), or "" for any other.
inline std::string HalfForm(const std::string& typed) {
  if (typed.size() < 3 || typed.compare(typed.size() - 2, 2, "\x74\xE1") != 0) return "";
  const std::string half = typed.substr(0, typed.size() - 2);
  // A sign typed alone on the placeholder is no letter.
  return half.back() == '\x88' ? std::string() : half;
}

// The reph key types RA with the halant mark (and the width after RA) when
// typed alone; a typewriter prints it as the reph over the letter typed
// before it (र्ड, ई as इ with the reph): HINtarv0's reph mark E3, on the
// placeholder as every sign typed alone (a letter before it carries it).
inline bool IsReph(const std::string& typed) { return typed == "\x66\xE1" || typed == "\x66\xE1\xFA"; }

// What a code whose keys type `typed` draws.
inline std::string Drawing(const std::string& typed) {
  if (IsReph(typed)) return "\x88\xE3";
  const std::string half = HalfForm(typed);
  return half.empty() ? typed : half;
}

}  // namespace typewriterdrawing
