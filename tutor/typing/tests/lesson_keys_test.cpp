// Each Hindi lesson's texts practise the keys its key practices bring (the
// keys their titles name, in Hindi; the lesson plan lists them): every one of
// them is typed in the texts of the lesson from that practice on, its typing
// part among them, which the key practice screen loads from the staged
// program folder. The keys that type a Hindi text are kept beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exercise_code.h"
#include "practice_texts.h"
#include "program_state.h"
#include "staged_texts_fixture.h"
#include "temp_root.h"

namespace vorpel {
namespace {

namespace forms = platform::forms;

class FrmBox : public forms::Form {
 public:
  FrmBox() : Form("frmKeyPrac") {}
  forms::RichTextBox txtTyping{this, "txtTyping"};
};

class LessonKeys : public StagedTexts<FrmBox> {
 protected:
  // The typing part of a key practice, as the key practice screen loads it:
  // its "b" part where it has one, else its "a" part.
  std::string TypingPart(int16_t layout, const std::string& code) {
    App().MainLessonRun = kTrue;
    App().LayoutKind = layout;
    std::string& variable = CodeVariable(MainCourse(layout));
    for (const char* part : {"b", "a"}) {
      variable = code + part;
      LoadPracticeText(box_.txtTyping);
      if (!box_.txtTyping.Text().empty()) return box_.txtTyping.Text();
    }
    return "";
  }
};

// The lesson plan's key practices of a course with the keys each brings.
std::vector<std::pair<std::string, std::string>> PlannedKeys(const std::string& course) {
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::vector<std::pair<std::string, std::string>> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, c, code, keys;
    if (words >> tag >> c >> code >> keys && tag == "keys" && c == course) out.emplace_back(code, keys);
  }
  return out;
}

// The lesson plan's texts of a course, by code.
std::map<std::string, std::string> PlannedTexts(const std::string& course) {
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, c, file, code;
    if (words >> tag >> c >> file >> code && tag == "text" && c == course) out[code] = file;
  }
  return out;
}

std::string ReadKeys(const std::string& file) {
  std::ifstream in(std::string(TUTOR_DATA) + "/Txt-keys/" + file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(LessonKeys, HindiLessonsTypeEveryKeyTheirKeyPracticesBring) {
  struct Course {
    const char* name;
    int16_t layout;
  };
  int practices = 0;
  for (const Course c : {Course{"Inscript", kLayoutInscript}, Course{"Typewriter", kLayoutTypewriter}}) {
    const auto texts = PlannedTexts(c.name);
    for (const auto& [code, keys] : PlannedKeys(c.name)) {
      ++practices;
      // The typing part is what the screen loads for the practice.
      std::string typingFile;
      for (const char* part : {"b", "a"})
        if (typingFile.empty() && texts.count(code + part)) typingFile = texts.at(code + part);
      ASSERT_FALSE(typingFile.empty()) << c.name << " " << code;
      ASSERT_FALSE(TypingPart(c.layout, code).empty()) << c.name << " " << code;
      // The lesson's texts from this practice on (the lesson is the code's
      // first two digits), the typing part among them.
      // Keys that the lesson text tool lists as typed by no word a text may
      // take are left to the key drills, which teach a key alone.
      std::string typed, left;
      for (const auto& [textCode, file] : texts)
        if (textCode.compare(0, 2, code, 0, 2) == 0 && textCode >= code) {
          typed += ReadKeys(file);
          std::istringstream list(ReadKeys("keys_left.txt"));
          for (std::string line; std::getline(list, line);)
            if (line.size() > file.size() + 1 && line.compare(0, file.size() + 1, file + " ") == 0)
              left += line[file.size() + 1];
        }
      for (char k : keys)
        if (left.find(k) == std::string::npos) {
          EXPECT_NE(typed.find(k), std::string::npos) << c.name << " " << code << ": key '" << k << "' is never typed";
        }
    }
  }
  EXPECT_GT(practices, 30);
}

}  // namespace
}  // namespace vorpel
