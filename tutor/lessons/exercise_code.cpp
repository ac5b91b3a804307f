#include "exercise_code.h"

#include <algorithm>
#include <array>

#include "display_font.h"
#include "hindi_pages.h"
#include "inscript_signs.h"
#include "msg_box.h"
#include "practice_guide.h"
#include "program_state.h"
#include "script_reader.h"

namespace vorpel {

namespace forms = platform::forms;

bool IsExerciseCode(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() != 4 && text.size() != 5) return false;
  for (int i = 0; i < 4; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return text.size() == 4 || text[4] == 'a' || text[4] == 'b';
}

Course MainCourse(int16_t layout) {
  return layout == kLayoutTypewriter ? Course::kTypewriter
         : layout == kLayoutEnglish  ? Course::kEnglish
                                     : Course::kInscript;
}

Course SpecialCourse(int16_t layout) {
  return layout == kLayoutTypewriter ? Course::kTypewriterSpecial
         : layout == kLayoutEnglish  ? Course::kEnglishSpecial
                                     : Course::kInscriptSpecial;
}

std::string& CodeVariable(Course course) {
  ProgramState& app = App();
  switch (course) {
    case Course::kInscript: return app.InscriptCode;
    case Course::kTypewriter: return app.TypewriterCode;
    case Course::kEnglish: return app.EnglishCode;
    case Course::kInscriptSpecial: return app.InscriptSplCode;
    case Course::kTypewriterSpecial: return app.TypewriterSplCode;
    case Course::kEnglishSpecial: return app.EnglishSplCode;
    case Course::kNumPad: break;
  }
  return app.NumPadCode;
}

std::string& GameCodeVariable(int16_t layout) {
  ProgramState& app = App();
  return layout == kLayoutTypewriter ? app.TypewriterGameCode
         : layout == kLayoutEnglish  ? app.EnglishGameCode
                                     : app.InscriptGameCode;
}

std::string LessonTextName(Course course, const std::string& code) {
  const char* place = "Nu/Num";
  switch (course) {
    case Course::kInscript: place = "Ta/T"; break;
    case Course::kTypewriter: place = "Ty/w"; break;
    case Course::kEnglish: place = "En/E"; break;
    case Course::kInscriptSpecial: place = "Sp/ST"; break;
    case Course::kTypewriterSpecial: place = "Sp/SW"; break;
    case Course::kEnglishSpecial: place = "Sp/SE"; break;
    case Course::kNumPad: break;
  }
  return place + code + ".txt";
}

std::string LessonTextFile(Course course, const std::string& code) {
  return App().AppFolder + "/Txt/" + LessonTextName(course, code);
}

std::string KeypadTextFile(const std::string& code) { return App().AppFolder + "/Txt/Nu/num" + code + ".txt"; }

void LoadLessonText(const std::string& path, forms::TextControl& box) {
  int n = forms::FreeFile();
  forms::OpenFile(n, path, forms::FileMode::Input);
  try {
    InsertLessonLines(n, box);
  } catch (...) {
    forms::CloseFile(n);
    throw;
  }
  forms::CloseFile(n);
}

void InsertLessonLines(int n, forms::TextControl& box, std::string* read) {
  while (!forms::FileEof(n)) {
    const std::string line = forms::LineInput(n);
    if (read) *read += line;
    box.SelText(line);
  }
}

bool IsMissingText(int errorNumber) {
  return errorNumber == forms::kErrFileNotFound || errorNumber == forms::kErrPathNotFound;
}

namespace {
// No key types a blank, a tab or a line end as a step of an exercise: a text
// of these alone would be done by a few Spaces, graded and ticked.
constexpr char kNothing[] = " \t\r\n";
}  // namespace

bool NothingToType(const std::string& text) { return text.find_first_not_of(kNothing) == std::string::npos; }

namespace {
// Blanks or tabs the learner would see as a text, where a text of no signs at
// all (the loaded lines lose their ends) is one of no text.
bool HoldsBlanks(const std::string& text) { return text.find_first_of(" \t") != std::string::npos; }
}  // namespace

std::string NothingToTypeWhy(const std::string& text) { return HoldsBlanks(text) ? "holds only blanks" : "holds no text"; }

const char* NothingToTypeHindi(const std::string& text) {
  return HoldsBlanks(text) ? pages::kOnlyBlanksToType : pages::kNothingToType;
}

void ShowNothingToType(const std::string& path, const std::string& text) {
  ShowMessage(NothingToTypeHindi(text),
              "The text " + path + " " + NothingToTypeWhy(text) +
                  ": there is nothing to type, so the exercise cannot start. Install Vorpel again to restore the file.",
              64, 6, path);
}

namespace {
// "मूल संचिका नही है" in the display font's code.
constexpr char kTextMissingHindi[] = "\x64\x74\xE5\x67\x74\x20\x6C\x74\xE2\x75\x4B\x74\x47\xF2\x74\x20\x58\x74\x6D\x76\x20\x6D\xE8";
}  // namespace

void ShowTextFolderNotice(const std::string& englishText) { ShowMessage(kTextMissingHindi, englishText, 64, 6); }

void TellTextFault(int errorNumber, const std::string& description, const std::string& folderNotice) {
  if (IsMissingText(errorNumber))
    ShowTextFolderNotice(folderNotice);
  else if (errorNumber == forms::kErrPathFileAccess)
    ShowMessage(pages::kDataFileUnusable, description, 64, 6, description);
}

namespace {

// The typewriter course's typing screen takes texts in the display code,
// which it reads back as the script's letters and types with the typewriter
// keyboard's keys: a word is typed where it reads back as letters that draw
// it again (the keys type drawings of letters, nothing else) and each letter
// is one the keyboard's keys type, alone or in a run (a digit reads back as
// the ASCII digit, the script's digit's own drawing).
class TypewriterTextGuide : public PracticeGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac&) override {}
  void ShowPanelHint(FrmKeyPrac&) override {}
  void PanelKeyPress(FrmKeyPrac&, int16_t&) override {}
  void SequenceKeyPress(FrmKeyPrac&, int16_t&) override {}
  const char* TextFace() override { return DisplayFontFor(HindiText::kInterface); }
  std::vector<std::pair<int, int>> UntypeableWords(const std::string& text) override {
    std::vector<std::pair<int, int>> words;
    ScriptReader reader;
    const std::array<bool, 256>* typed = LettersTyped(reader);
    // No keyboard to ask (the engine is not there): the words are not judged.
    if (!typed) return words;
    auto letterTyped = [typed](char c) {
      const auto b = static_cast<unsigned char>(c);
      return (*typed)[b >= '0' && b <= '9' ? 0xF1 + (b - '0') : b];
    };
    for (size_t at = 0; at < text.size();) {
      if (text[at] == ' ') {
        ++at;
        continue;
      }
      const size_t end = std::min(text.find(' ', at), text.size());
      const std::string word = text.substr(at, end - at);
      bool drawn = false;
      const std::string letters = reader.ShownLetters(word, &drawn);
      if (letters.empty() || !drawn || !std::all_of(letters.begin(), letters.end(), letterTyped))
        words.emplace_back(static_cast<int>(at), static_cast<int>(end));
      at = end;
    }
    return words;
  }

 private:
  // The letters the keyboard's keys type, alone or in a run, read once a
  // process (the runs take every pair of keys through the keyboard's rules);
  // null while the keyboard cannot be read.
  static const std::array<bool, 256>* LettersTyped(const ScriptReader& reader) {
    static std::array<bool, 256> typed{};
    static bool read = false;
    if (!read) {
      for (const auto& [letters, key] : reader.Keys("Typewriter"))
        for (char c : letters) typed[static_cast<unsigned char>(c)] = true;
      for (const auto& [letters, keys] : reader.KeyRuns("Typewriter"))
        for (char c : letters) typed[static_cast<unsigned char>(c)] = true;
      read = std::any_of(typed.begin(), typed.end(), [](bool t) { return t; });
    }
    return read ? &typed : nullptr;
  }
};

}  // namespace

bool LeaveOutUntypeable(std::string& text, int guideKind, LeftOutOfText& out) {
  BlankControlCharacters(text, out);
  // The typewriter's practice guide reads the typewriter font's own code; the
  // typing screen's typewriter texts are in the display code, read here as
  // the typing screen reads them.
  if (guideKind == kTypewriterGuide) {
    TypewriterTextGuide typewriter;
    return LeaveOutUntypeableWords(typewriter, text, out);
  }
  auto sign = [](char c) { return inscriptsigns::KeyOf(c) != 0; };
  const bool signs = guideKind == kInscriptGuide && App().SplCharRun != kFalse;
  return LeaveOutUntypeableWords(PracticeGuideFor(guideKind), text, out, signs ? +sign : nullptr);
}

bool LeaveOutUntypeable(const std::string& path, int guideKind, forms::TextControl& box) {
  std::string text = box.Text();
  LeftOutOfText out;
  if (!LeaveOutUntypeable(text, guideKind, out)) return true;
  box.Text(text);
  const LeftOutNoticeText notice = LeftOutNotice("text " + path, path, out, text.empty());
  ShowMessage(notice.hindi, notice.english, 48, 6, notice.latin);
  return !text.empty();
}

}  // namespace vorpel
