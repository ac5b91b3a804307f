// lesson_texts: remakes the tutor's lesson texts and the Hindi lesson captions
// that the courses leave to us, through the suite's own engine.
//
//   lesson_texts SUITE CAPTIONS.cpp TXT-FOLDER
//   lesson_texts --check SUITE TEXT...
//
// SUITE is the staged suite (build/stage/suite); CAPTIONS.cpp is written with
// the display-code captions (tutor/lessons/written_captions.cpp); TXT-FOLDER
// receives Ta/, Ty/, En/, Sp/ and Nu/ (data/tutor/Txt), with its -keys and
// -unicode folders beside it. The words come from the project's vocabulary
// and sentences (data/tutor/vocabulary, data/tutor/sentences), committed
// files: the tool needs no installed word list. With --check it checks texts
// as it checks each text it makes (texts.h: committed texts of the plan, or
// UTF-8 words written by hand) and exits 1 naming each word that does not
// pass and why.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "captions.h"
#include "code_choice.h"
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
  const bool check = argc > 1 && std::string(argv[1]) == "--check";
  if (check) {
    --argc;
    ++argv;
  }
  if (check ? argc < 3 : argc != 4) {
    std::fprintf(stderr,
                 "usage: lesson_texts SUITE CAPTIONS.cpp TXT-FOLDER\n"
                 "       lesson_texts --check SUITE TEXT...\n");
    return 2;
  }
  suiteengine::Engine engine(argv[1]);
  if (!engine.Ready()) {
    std::fprintf(stderr, "lesson_texts: no Hindi manager from %s/vok.so\n", argv[1]);
    return 1;
  }
  std::string error;
  if (check) {
    const std::vector<std::string> texts(argv + 2, argv + argc);
    if (lessontexts::CheckTexts(engine, LESSON_TEXTS_DATA, texts, &error)) return 0;
    std::fprintf(stderr, "lesson_texts: %s\n", error.c_str());
    return 1;
  }
  if (!lessontexts::WriteCaptions(engine, argv[2], &error) ||
      !lessontexts::WriteTexts(engine, LESSON_TEXTS_DATA, argv[3], &error)) {
    std::fprintf(stderr, "lesson_texts: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
