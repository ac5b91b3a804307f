// What a learner of the courses knows when walking them in the tests: the
// keys that type each shipped text (its key file where the course has one),
// which file is the practice text of a key practice's code, and the key a
// drill's cap stands for.
#pragma once

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "course_knowledge.h"
#include "exercise_code.h"
#include "keyprac_texts.h"
#include "program_state.h"
#include "typewriter_fixture.h"

namespace vorpel::coursekeys {

// A shipped text or its key file, its lines joined.
inline std::string ReadJoined(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string joined;
  for (char ch : all.str())
    if (ch != '\r' && ch != '\n') joined += ch;
  return joined;
}

// The keys that type a shipped text: its key file where the course has one
// (the Hindi courses), else the text itself.
inline std::string KeysOf(const std::string& relative) {
  const std::string keys = ReadJoined(std::string(TUTOR_DATA) + "/Txt-keys/" + relative);
  return keys.empty() ? ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + relative) : keys;
}

// The texts of a main course as the lesson plan names them: each code with
// its file below Txt/; the key practice's practice texts, or the typing
// screen's texts (its words, sentences, paragraphs and tests).
inline std::vector<std::pair<std::string, std::string>> PlannedTexts(Course course, bool practice) {
  const char* const names[] = {"Inscript", "Typewriter", "English"};
  const size_t c = static_cast<size_t>(course);
  std::vector<std::pair<std::string, std::string>> texts;
  if (c > 2) return texts;
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag, name, file, fileCode, kind;
    if (words >> tag >> name >> file >> fileCode >> kind && tag == "text" && name == names[c] &&
        (kind == "practice") == practice)
      texts.emplace_back(fileCode, file);
  }
  return texts;
}
inline std::vector<std::pair<std::string, std::string>> PracticeTexts(Course course) { return PlannedTexts(course, true); }

// The file of a key practice's sequence text, "" for none.
inline std::string PracticeFile(Course course, const std::string& code) {
  for (const auto& [c, file] : PracticeTexts(course))
    if (c == code) return file;
  return "";
}

// The key a cap stands for, as the learner of each course knows it.
inline std::string KeyOfCap(const std::string& caption) {
  const ProgramState& app = App();
  if (app.NumPadRun) return caption == "Enter" || caption == "qtit\xE7jt" ? "\r" : caption;
  if (app.LayoutKind == kLayoutEnglish) return caption == "Space" ? " " : caption == "&&" ? "&" : caption;
  if (caption == keyprac_texts::kSpaceCaption) return " ";
  if (app.LayoutKind == kLayoutTypewriter) {
    const int16_t key = KeyOfCaption(caption);
    return key ? std::string(1, static_cast<char>(key)) : "";
  }
  for (const auto& c : app.SplCharRun ? inscripttest::kSpecialCaptions : inscripttest::kLessonCaptions)
    if (caption == c.caption && c.key) return std::string(1, static_cast<char>(c.key));
  return "";
}

}  // namespace vorpel::coursekeys
