// What each key of the two Hindi keyboards types, as ISCII, read from the
// keyboards' own sources (data/suite/qel/Hindi), and the keys that type a word.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lessontexts {

// A run of keys (one key on the Inscript keyboard, one or a few on the
// typewriter) and the ISCII it types.
struct KeyRun {
  std::string keys, iscii;
};

// False with a message when the source cannot be read.
bool ReadInscript(const std::string& kbd, std::vector<KeyRun>* runs, std::string* error);
bool ReadTypewriter(const std::string& src, std::vector<KeyRun>* runs, std::string* error);

// The order in which a typist types a word's ISCII on the typewriter: the I
// sign before the cluster it follows, the reph after the syllable it heads.
std::string TypewriterOrder(const std::string& iscii);

// The keys that type the ISCII with the runs, choosing among several ways the
// one whose newest key comes earliest in the course (rank: the key's place of
// introduction; keys without one are never used); on the typewriter never a
// half letter's run before one that types RA (the rakar key types that
// conjunct). False when none types it.
bool KeysFor(const std::string& iscii, const std::vector<KeyRun>& runs, const std::map<char, int>& rank,
             bool typewriter, std::string* keys);

}  // namespace lessontexts
