// lesson_texts: remakes the tutor's lesson texts and the Hindi lesson captions
// that the courses leave to us, through the suite's own engine.
//
//   lesson_texts SUITE CAPTIONS.cpp TXT-FOLDER [HINDI-WORDS ENGLISH-WORDS]
//
// SUITE is the staged suite (build/stage/suite); CAPTIONS.cpp is written with
// the display-code captions (tutor/lessons/written_captions.cpp); TXT-FOLDER
// receives Ta/, Ty/, En/, Sp/ and Nu/ (data/tutor/Txt). The word lists are
// Debian's hunspell-hi dictionary (/usr/share/hunspell/hi_IN.dic) and
// wamerican (/usr/share/dict/american-english), the defaults. The Hindi prose
// is the Hindi translation of the messages of a few Debian packages
// (prose.h), which must be installed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "captions.h"
#include "code_choice.h"
#include "prose.h"
#include "texts.h"

namespace lessontexts {

bool WriteTextFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out << bytes;
    if (!out) {
      *error = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) *error = "cannot replace " + path + ": " + ec.message();
  return !ec;
}

}  // namespace lessontexts

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: %s SUITE CAPTIONS.cpp TXT-FOLDER [HINDI-WORDS ENGLISH-WORDS]\n", argv[0]);
    return 2;
  }
  suiteengine::Engine engine(argv[1]);
  if (!engine.Ready()) {
    std::fprintf(stderr, "lesson_texts: no Hindi manager from %s/vok.so\n", argv[1]);
    return 1;
  }
  std::string error;
  if (!lessontexts::WriteCaptions(engine, argv[2], &error)) {
    std::fprintf(stderr, "lesson_texts: %s\n", error.c_str());
    return 1;
  }
  const std::string hindi = argc == 6 ? argv[4] : "/usr/share/hunspell/hi_IN.dic";
  const std::string english = argc == 6 ? argv[5] : "/usr/share/dict/american-english";
  if (!lessontexts::WriteTexts(engine, LESSON_TEXTS_DATA, hindi, english, lessontexts::ProseCatalogues(), argv[3],
                               &error)) {
    std::fprintf(stderr, "lesson_texts: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
