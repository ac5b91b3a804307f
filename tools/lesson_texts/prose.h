// The prose of the sentence texts: the Hindi translations of the messages of
// a few Debian packages (gsettings-desktop-schemas, libgtk-3-common,
// libglib2.0-data, packagekit), read from their compiled message catalogues,
// and the English messages they translate; and the paragraphs written for
// the paragraph drills. Shared by the tool and the test that checks its
// texts.
#pragma once

#include <string>
#include <vector>

namespace lessontexts {

// The catalogues, which must be installed.
std::vector<std::string> ProseCatalogues();

// The name of the list, beside the texts' keys (Txt-keys), of the texts the
// tool made of phrases of the prose.
inline const char* ProseList() { return "prose.txt"; }

// The name of the list, beside it, of the keys that texts of their lesson
// leave to the key drills, which teach a key alone: keys that type a letter
// no word the text may take holds. A line each: the text's file and the key.
inline const char* KeysLeftList() { return "keys_left.txt"; }

// The translated messages of a compiled message catalogue (a .mo file), each
// the first of its forms, and, where originals is given, the English
// messages they translate, in the same order; false when the file is not one.
bool ReadCatalogue(const std::string& path, std::vector<std::string>* messages,
                   std::vector<std::string>* originals = nullptr);

// A paragraph written for the paragraph drills (sentences/en-paragraphs.txt,
// hi-paragraphs.txt), as written on its line and as its sentences: each ends
// with the word that ends with its mark (". ? !" in English, the danda or
// "?" in Hindi); words after the last mark stand apart in unended.
struct Paragraph {
  std::string line;
  std::vector<std::string> sentences;
  std::string unended;
};

// The paragraphs of such a file, a paragraph a line ("#" opens a comment);
// false where it cannot be read.
bool ReadParagraphs(const std::string& path, bool hindi, std::vector<Paragraph>* paragraphs);

// s with each run of bytes from `from` up converted (Hindi letters between
// UTF-8 and ISCII), the bytes below kept (blanks, digits, signs).
template <typename Convert>
std::string ConvertRuns(const std::string& s, unsigned char from, Convert convert) {
  std::string out, run;
  for (char c : s + '\0') {
    if (static_cast<unsigned char>(c) >= from) {
      run += c;
      continue;
    }
    if (!run.empty()) out += convert(run);
    run.clear();
    if (c) out += c;
  }
  return out;
}

}  // namespace lessontexts
