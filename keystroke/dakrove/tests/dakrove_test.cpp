// Dakrove end to end on the staged suite: exports bound by name, vok bound
// through the installation ini pair of a temporary machine root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "allocations.h"
#include "dakrove_support.h"
#include "devanagari.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "font_code.h"
#include "platform/keyboard.h"
#include "pipe_channel.h"
#include "recording_log.h"
#include "section_peer.h"
#include "suite_copy.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Channel;
using dakrovetest::FontCode;
using dakrovetest::KeyWord;
using dakrovetest::kSuite;
using dakrovetest::UsKeyOf;

enum Modifiers : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kSpaceHeld = 4 };

struct Result {
  int taken = 0;
  int count = -1;
  std::string text;
};

void HoldModifiers(unsigned mods) {
  platform::SetAsyncKeyState(VK_SHIFT, mods & kShift);
  platform::SetAsyncKeyState(VK_CONTROL, mods & kCtrl);
  platform::SetAsyncKeyState(VK_SPACE, mods & kSpaceHeld);
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
    out += b;
  }
  return out;
}

// A machine root whose ini pair points at the staged suite, with Dakrove loaded
// by the test that needs it.
class DakroveRoot : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(fs::exists(kSuite + "dakrove.so"));
    ASSERT_TRUE(fs::exists(kSuite + "vok.so"));
    dakrovetest::WriteIniPair(Root());
    HoldModifiers(kNone);
  }
  void TearDown() override {
    api_.Unload();
    HoldModifiers(kNone);
    // Dakrove is really gone, so the next test starts from a fresh load.
    EXPECT_EQ(GetModuleHandleA((kSuite + "dakrove.so").c_str()), nullptr);
    TempRoot::TearDown();
  }

  // One key press the way the tutor makes it; the result is fetched the way the
  // tutor fetches it when the key was taken.
  Result Press(int vk, int flags, unsigned mods = kNone) {
    HoldModifiers(mods);
    Result r;
    r.taken = api_.ConvertKeystroke(vk, flags);
    HoldModifiers(kNone);
    if (r.taken == 1) {
      int size = api_.GetGlyphWordSize();
      std::string buffer(static_cast<size_t>(size) + 1, ' ');
      EXPECT_EQ(api_.GetGlyphWord(buffer.data(), &r.count), 1);
      r.text = buffer.c_str();
      EXPECT_LE(r.text.size(), static_cast<size_t>(size));
    }
    return r;
  }
  Result PressChar(char c) {
    dakrovetest::UsKey key = UsKeyOf(c);
    EXPECT_NE(key.vk, 0) << c;
    return Press(key.vk, KeyWord(key.scan), key.shift ? kShift : kNone);
  }

  // Types keys into a text as the tutor does: a taken key replaces count
  // characters before the caret with its text; a refused Space is typed as is.
  std::string Type(const std::string& keys, std::string screen = "") {
    for (char c : keys) {
      Result r = PressChar(c);
      if (r.taken) {
        EXPECT_LE(r.count, static_cast<int>(screen.size())) << c;
        screen.erase(screen.size() - std::min(screen.size(), static_cast<size_t>(r.count)));
        screen += r.text;
      } else {
        EXPECT_EQ(c, ' ') << "refused key " << c;
        screen += c;
      }
    }
    return screen;
  }

  dakrovetest::DakroveApi api_;
  testsupport::RecordingLog log_;  // outlives Dakrove's unload
};

// Dakrove loaded, Hindi on the Inscript keyboard selected as the tutor does.
class Dakrove : public DakroveRoot {
 protected:
  void SetUp() override {
    DakroveRoot::SetUp();
    ASSERT_TRUE(api_.Load());
    ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
    ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  }
};

TEST_F(DakroveRoot, ExportsAnswerBeforeAndWithoutVok) {
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(api_.UninitDakrove(), 0);  // nothing bound yet
  EXPECT_EQ(api_.InitDakrove(), 1);
  EXPECT_EQ(api_.SetState(0), 0);
  EXPECT_EQ(api_.SetState(7), 7);
  EXPECT_EQ(api_.GetGlyphWordSize(), 0);
  EXPECT_EQ(api_.ClearBuffers(), 0);
  int needed = 5;
  EXPECT_EQ(api_.GetAllLanguages(nullptr, 0, nullptr), 0);
  EXPECT_EQ(api_.GetAllLanguages(nullptr, 0, &needed), 0);
  EXPECT_EQ(needed, 0);
  EXPECT_EQ(api_.LoadILComp(), 1);
  EXPECT_NE(api_.UninitDakrove(), 0);
  EXPECT_EQ(api_.UninitDakrove(), 0);
}

// Without room for the shared section (here a file stands where its folder
// should be) the settings stay in the process and typing works on.
TEST_F(DakroveRoot, WorksWithoutTheSharedSection) {
  testsupport::WriteText(Path("sections"), "");
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
  ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  EXPECT_EQ(Hex(Type("kf")), "75 47 F2");
}

// vok's folder comes from the ini pair only when it is absolute; empty or
// relative means the folder Dakrove itself was loaded from.
TEST_F(DakroveRoot, VokFolderFromTheIniPair) {
  const struct {
    std::string folder;
    int bound;
  } cases[] = {{kSuite, 1}, {"", 1}, {"suite\\", 1}, {Root() + "/nowhere/", 0}};
  for (const auto& c : cases) {
    dakrovetest::WriteIniPair(Root(), c.folder);
    ASSERT_TRUE(api_.Load()) << c.folder;
    EXPECT_EQ(api_.LoadILComp(), c.bound) << c.folder;
    EXPECT_EQ(api_.SetLanguage("Hindi"), c.bound) << c.folder;
    api_.Unload();
  }
}

// A keyboard whose layout cannot be loaded is refused and replaced by none: it
// is missing from the language's list, selecting it fails, and while it is the
// current keyboard (keyboard 1, Inscript, from the start) a key types nothing,
// never what another keyboard of the language would type.
TEST_F(DakroveRoot, AKeyboardThatCannotBeLoadedTypesNothing) {
  testsupport::MakeSuiteCopy(Path("suite"), {"qel/Hindi/inscript.bin"});
  dakrovetest::WriteIniPair(Root(), Path("suite") + "/");
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
  char list[256] = {};
  int needed = 0;
  ASSERT_EQ(api_.GetKeyboards("Hindi", list, sizeof list, &needed), 1);
  EXPECT_STREQ(list, "Phonetic;Typewriter;");
  EXPECT_EQ(api_.SetKeyboardType("Inscript"), 0);
  for (char key : std::string("kfj;")) {
    Result r = PressChar(key);
    EXPECT_EQ(r.taken, 0) << key;
    EXPECT_EQ(api_.GetGlyphWordSize(), 0) << key;
  }
  // The keyboards that loaded type as ever.
  ASSERT_EQ(api_.SetKeyboardType("Typewriter"), 1);
  EXPECT_FALSE(Type("kf").empty());
}

TEST_F(Dakrove, SelectionsByName) {
  const struct {
    SetLanguageProc call;
    const char* name;
    int result;
  } cases[] = {
      {api_.SetLanguage, "English", 0},         {api_.SetLanguage, "Hindi", 1},
      {api_.SetLanguage, "hindi", 1},           {api_.SetLanguage, "Sanskrit", 0},
      {api_.SetLanguage, "Arabic", 0},          {api_.SetLanguage, "Urdu", 0},
      {api_.SetLanguage, "Marathi", 0},  // supported, but the suite has no Marathi data
      {api_.SetLanguage, nullptr, 0},           {api_.SetKeyboardType, "inscript", 1},
      {api_.SetKeyboardType, "INSCRIPT", 1},    {api_.SetKeyboardType, "Qwerty", 0},
      {api_.SetKeyboardType, "Inscrip", 0},     {api_.SetKeyboardType, nullptr, 0},
      {api_.SetFont, "HINtarv0", 1},            {api_.SetFont, "hintarv0", 1},
      {api_.SetFont, "Arial", 0},               {api_.SetFont, nullptr, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(c.name), c.result) << (c.name ? c.name : "null");
  std::string longName = "HIN" + std::string(130, 'x');
  EXPECT_EQ(api_.SetFont(longName.c_str()), 0);
}

// One step of a key sequence: the key, the modifiers held, whether it is taken
// and, when it is, the count it replaces and the text it types (hex); an empty
// count is not checked.
struct Step {
  const char* what;
  int vk;
  int flags;
  unsigned mods;
  int taken;
  int count;
  const char* text;
};

constexpr int kK = 0x4B, kKWord = 0x00250001;  // k: क
constexpr int kF = 0x46, kFWord = 0x00210001;  // f: the I sign ि
constexpr int kBack = 0x08, kBackWord = 0x000E0001;
constexpr int kSpaceWord = 0x00390001;

const std::vector<std::vector<Step>> kSequences = {
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"I sign", kF, kFWord, kNone, 1, 2, "75 47 F2"},
     // The shown word is deleted from where the shortened word differs.
     {"Backspace", kBack, kBackWord, kNone, 1, 3, "47 F2"},
     {"Backspace to empty", kBack, kBackWord, kNone, 1, 2, ""},
     {"Backspace, no word", kBack, kBackWord, kNone, 1, 1, ""}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Space", 0x20, kSpaceWord, kNone, 0, -1, nullptr},
     {"I sign starts a word", kF, kFWord, kNone, 1, 0, nullptr}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Ctrl+Space", 0x20, kSpaceWord, kCtrl, 1, 0, ""},
     {"I sign joins the word", kF, kFWord, kNone, 1, 2, "75 47 F2"}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Ctrl+A", 0x41, 0x001E0001, kCtrl, 0, -1, nullptr},
     {"I sign starts a word", kF, kFWord, kNone, 1, 0, nullptr}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Ctrl+Space+K", kK, kKWord, kCtrl | kSpaceHeld, 1, 0, "47 F2"}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Alt+K", kK, kKWord | 0x20000000, kNone, 0, -1, nullptr},
     {"I sign starts a word", kF, kFWord, kNone, 1, 0, nullptr}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"K released", kK, static_cast<int>(0xC0250001u), kNone, 0, -1, nullptr},
     {"Shift alone", VK_SHIFT, 0x002A0001, kShift, 0, -1, nullptr},
     {"Ctrl alone", VK_CONTROL, 0x001D0001, kCtrl, 0, -1, nullptr},
     {"I sign joins the word", kF, kFWord, kNone, 1, 2, "75 47 F2"}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"F1 is no word key", 0x70, 0x003B0001, kNone, 0, -1, nullptr},
     {"I sign starts a word", kF, kFWord, kNone, 1, 0, nullptr}},
    {{"K", kK, kKWord, kNone, 1, 0, "47 F2"},
     {"Esc is taken without output", 0x1B, 0x00010001, kNone, 1, 0, ""},
     {"I sign joins the word", kF, kFWord, kNone, 1, 2, "75 47 F2"}},
};

TEST_F(Dakrove, KeySequences) {
  for (const auto& sequence : kSequences) {
    api_.ClearBuffers();
    for (const Step& step : sequence) {
      Result r = Press(step.vk, step.flags, step.mods);
      EXPECT_EQ(r.taken, step.taken) << step.what;
      if (step.count >= 0) {
        EXPECT_EQ(r.count, step.count) << step.what;
      }
      if (step.text) {
        EXPECT_EQ(Hex(r.text), step.text) << step.what;
      }
    }
  }
}

// A held key's repeat count reaches the keyboard cut to what Dakrove's key
// buffer holds (14 strokes), however large the count in the key message.
TEST_F(Dakrove, RepeatCountsAreBounded) {
  const struct {
    int flags;
    int strokes;
  } cases[] = {{0x00250001, 1}, {0x00250003, 3}, {0x0025000E, 14}, {0x002500FF, 14}, {0x0025FFFF, 14}, {0x00250000, 0}};
  for (const auto& c : cases) {
    api_.ClearBuffers();
    Result r = Press(kK, c.flags);
    EXPECT_EQ(r.taken, 1) << std::hex << c.flags;
    EXPECT_EQ(r.text, FontCode(std::string(static_cast<size_t>(c.strokes), '\xB3'))) << std::hex << c.flags;
  }
}

TEST_F(Dakrove, GlyphWordBuffers) {
  EXPECT_EQ(api_.ConvertKeystroke(kK, kKWord), 1);
  EXPECT_EQ(api_.ConvertKeystroke(kF, kFWord), 1);
  ASSERT_EQ(api_.GetGlyphWordSize(), 3);
  char buffer[8] = {};
  int count = -1;
  // Nothing is handed out, and nothing forgotten, when a pointer is missing.
  EXPECT_EQ(api_.GetGlyphWord(nullptr, &count), 0);
  EXPECT_EQ(api_.GetGlyphWord(buffer, nullptr), 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(api_.GetGlyphWord(buffer, &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Hex(buffer), "75 47 F2");
  // The text stays, the count is handed out once.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(api_.GetGlyphWord(buffer, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Hex(buffer), "75 47 F2");
  EXPECT_EQ(buffer[4], 'x');  // the rest of the caller's buffer is left alone

  char word[4] = {};
  EXPECT_EQ(api_.GetFontcodeBuffer(word, 3), 0);  // the word needs 4 bytes
  EXPECT_EQ(api_.GetFontcodeBuffer(word, 0), 0);
  EXPECT_EQ(api_.GetFontcodeBuffer(nullptr, 4), 0);
  EXPECT_NE(api_.GetFontcodeBuffer(word, 4), 0);
  EXPECT_EQ(Hex(word), "75 47 F2");
}

// The word survives the release of vok; the next key binds it again.
TEST_F(Dakrove, WordOutlivesUninit) {
  EXPECT_EQ(Press(kK, kKWord).count, 0);
  EXPECT_NE(api_.UninitDakrove(), 0);
  Result r = Press(kF, kFWord);
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(Hex(r.text), "75 47 F2");
}

// A change of font between two keys starts a new word; the same font in other
// letter case does not.
TEST_F(Dakrove, ChangedSettingsStartANewWord) {
  const struct {
    const char* font;
    int count;
  } cases[] = {{"hintarv0", 2}, {"HINtarv1", 0}, {"HINtarv0", 0}};
  for (const auto& c : cases) {
    api_.ClearBuffers();
    EXPECT_EQ(Press(kK, kKWord).count, 0);
    EXPECT_EQ(api_.SetFont(c.font), 1);
    EXPECT_EQ(Press(kF, kFWord).count, c.count) << c.font;
  }
}

// Typing a sentence's Inscript keys and applying every replacement leaves the
// sentence's display-font code.
TEST_F(Dakrove, SentencesTypeToTheirFontCode) {
  const struct {
    const char* text;
    const char* keys;
  } cases[] = {
      {"मैं हिंदी में बात करता हूँ", "cwx ufxor csx yel kjle utX"},
      {"क्या आप स्कूल जाते हैं", "kd/e Eh mdktn pels uwx"},
      {"भारत एक बड\u093Cा देश है", "Yejl Sk y[]e osM uw"},
      // A slip mended with Backspace inside a word.
      {"किताब", "kfle\b\bley"},
      // One Backspace takes back a key of two codes (the virama with RA)
      // whole: no virama is left to join the next letter.
      {"पत्थर", "hld#\bLj"},
  };
  for (const auto& c : cases) {
    api_.ClearBuffers();
    std::string iscii = testsupport::ToIscii(c.text);
    EXPECT_EQ(Hex(Type(c.keys)), Hex(FontCode(iscii))) << c.text;
  }
}

// Each key leaves the word as converting the whole word afresh draws it
// (vok's own conversion of all its codes so far: the keyboard's rules, where
// it has them, and SC2FC), however long the word: a key redraws only the
// units its codes can reach, and a keyboard of rules converts only the codes
// from a cut its codes cannot reach across, and no code before them may
// differ. Each word is typed with slips taken back by bursts of Backspace,
// down to nothing now and then.
class WholeConversion : public Dakrove {
 protected:
  void SetUp() override {
    Dakrove::SetUp();
    vok_ = LoadLibraryA((kSuite + "vok.dll").c_str());
    ASSERT_NE(vok_, nullptr);
    auto get = platform::GetProc<GetAppLSMProc>(vok_, "GetAppLSM");
    release_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    manager_ = get ? get(kLangHindi) : nullptr;
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    if (manager_) release_(manager_);
    if (vok_) FreeLibrary(vok_);
    Dakrove::TearDown();
  }
  void TypeEachCheckingTheWord(const char* keyboardName, const std::vector<std::string>& words) {
    ASSERT_EQ(api_.SetKeyboardType(keyboardName), 1);
    const int keyboard = manager_->GetKeyboardID(kLangHindi, keyboardName);
    const bool rules = manager_->NeedsLC2SC(kLangHindi, keyboard) != 0;
    auto codesOf = [&](char c) {
      const dakrovetest::UsKey k = UsKeyOf(c);
      char codes[128] = {};
      int length = 0;
      manager_->KC2LC(kLangHindi, keyboard, k.vk, 1, k.scan, k.shift ? 1 : 0, codes, &length);
      return std::string(codes, strnlen(codes, sizeof codes - 1));
    };
    auto whole = [&](std::string codes) {
      if (rules && !codes.empty()) {
        std::vector<char> script(codes.size() * kAppLSMFontCodePerByte + 1, 0);
        manager_->LC2SC(kLangHindi, keyboard, codes.c_str(), script.data());
        codes = script.data();
      }
      std::vector<char> fc(codes.size() * kAppLSMFontCodePerByte + 1, 0);
      if (!codes.empty())
        manager_->SC2FC(kScriptDevanagari, codes.c_str(), static_cast<int>(codes.size()), fc.data(), "HINtarv0");
      return std::string(fc.data());
    };
    std::mt19937 random(116);
    int pressed = 0, backspaces = 0;
    for (size_t w = 0; w < words.size(); ++w) {
      api_.ClearBuffers();
      std::string screen;
      std::vector<std::string> typed;  // the codes of each key of the word that gave any
      auto press = [&](char c) {
        Result r = PressChar(c);
        ASSERT_EQ(r.taken, 1) << w << ": " << c;
        ASSERT_LE(r.count, static_cast<int>(screen.size())) << w;
        screen.erase(screen.size() - static_cast<size_t>(r.count));
        screen += r.text;
        std::string codes;
        for (const std::string& k : typed) codes += k;
        const std::string expected = whole(codes);
        ASSERT_EQ(Hex(screen), Hex(expected)) << "word " << w << ", key " << pressed;
        std::vector<char> shown(expected.size() + 2, 'x');
        EXPECT_EQ(api_.GetFontcodeBuffer(shown.data(), static_cast<int>(shown.size())), expected.empty() ? 0 : 1);
        if (!expected.empty()) {
          EXPECT_EQ(std::string(shown.data()), expected) << w;
        }
        ++pressed;
      };
      for (char c : words[w]) {
        const std::string codes = codesOf(c);
        if (!codes.empty()) typed.push_back(codes);
        press(c);
        if (HasFatalFailure()) return;
        // A slip now and then, taken back by a burst of Backspace (the whole
        // word at times).
        if (random() % 8 == 0) {
          const size_t burst = std::min<size_t>(typed.size(), 1 + random() % (random() % 16 == 0 ? 400 : 4));
          for (size_t b = 0; b < burst && !typed.empty(); ++b) {
            typed.pop_back();
            press('\b');
            ++backspaces;
            if (HasFatalFailure()) return;
          }
        }
      }
    }
    RecordProperty("keys", pressed);
    EXPECT_GT(backspaces, 100);
  }
  // The keys of a course's texts (those whose names begin with prefix),
  // every word joined to the next, in pieces of `piece` keys up to 3,000
  // keys; then `count` words of any key of the layout drawn with the
  // generator, each of `least` keys and fewer than `spread` more.
  static std::vector<std::string> CourseAndKeyWords(const char* folder, const char* prefix, size_t piece, int count,
                                                    size_t least, size_t spread, std::mt19937& random) {
    std::string course;
    for (const auto& entry : fs::directory_iterator(std::string(TUTOR_KEYS_DIR) + "/" + folder))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) {
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string word; in >> word;) course += word;
      }
    std::vector<std::string> words;
    for (size_t at = 0; at < course.size() && at < 3000; at += piece) words.push_back(course.substr(at, piece));
    for (int i = 0; i < count; ++i) {
      std::string word(least + random() % spread, ' ');
      for (char& c : word) c = kLayoutKeys[random() % kLayoutKeys.size()];
      words.push_back(word);
    }
    return words;
  }
  static inline const std::string kLayoutKeys =
      "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
  HMODULE vok_ = nullptr;
  FreeAppLSMProc release_ = nullptr;
  CAppLSM* manager_ = nullptr;
};

// The course's Inscript practice texts run together (past the reach of any
// unit, over and over), words of every key of the layout and chains of
// consonants joined by the halant drawn with a fixed seed.
TEST_F(WholeConversion, EveryInscriptKeyLeavesTheWordAsAWholeConversionDrawsIt) {
  std::mt19937 random(116);
  std::vector<std::string> words = CourseAndKeyWords("Ta", "T", 300, 20, 1, 300, random);
  ASSERT_GT(words.size(), 26u);
  // Consonants joined by the halant (d), in chains long enough that a
  // syllable is cut back and drawn by what follows it.
  const std::string consonants = "kKiI;pP'[lLovhHyYc/jnbMmu";
  for (int i = 0; i < 30; ++i) {
    std::string word;
    while (word.size() < 120) {
      for (size_t n = 1 + random() % 9; n > 0; --n) word += std::string(1, consonants[random() % consonants.size()]) + "d";
      word += kLayoutKeys[random() % kLayoutKeys.size()];
    }
    words.push_back(word);
  }
  TypeEachCheckingTheWord("Inscript", words);
}

// On the typewriter's keyboard of rules: the course's texts run together,
// words of every key of the layout, and words of half letters in chains
// with the signs the rules move typed among them (the I sign's key before a
// chain, which moves behind its first full letter, however far; the reph's
// after one, which moves to its front; the stem key that makes a half
// letter whole), each long enough to pass several cuts.
TEST_F(WholeConversion, EveryTypewriterKeyLeavesTheWordAsAWholeConversionDrawsIt) {
  std::mt19937 random(121);
  std::vector<std::string> words = CourseAndKeyWords("Ty", "w", 500, 12, 200, 300, random);
  ASSERT_GT(words.size(), 15u);
  const std::string halves = "D[XPTRFUICHEYOL\"'./?", full = "dxptrnuicejyolg";
  for (int i = 0; i < 16; ++i) {
    std::string word;
    while (word.size() < 400) {
      if (random() % 3 == 0) word += 'f';
      for (size_t n = random() % (random() % 4 == 0 ? 150 : 6); n > 0; --n) word += halves[random() % halves.size()];
      word += random() % 5 == 0 ? std::string(1, 'k') : std::string(1, full[random() % full.size()]);
      if (random() % 3 == 0) word += 'Z';
      if (random() % 2 == 0) word += "kfhqws"[random() % 6];
    }
    words.push_back(word);
  }
  TypeEachCheckingTheWord("Typewriter", words);
}

// A key at the end of a long word on the typewriter's keyboard does the work
// of a key at the end of a short one: its codes and those a window around
// them are converted by the rules, not the word's. The work is told by what
// the keys allocate (a word converted whole allocated its drawing again at
// every key): thirty keys at the end of a word eight times as long allocate
// about what they do at the end of the short one. (Each key's glyph word is
// fetched into one buffer with room for the longest.)
TEST_F(WholeConversion, AKeyInALongTypewriterWordCostsWhatItDoesInAShortOne) {
  if (!testsupport::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured in the sanitized build";
  ASSERT_EQ(api_.SetKeyboardType("Typewriter"), 1);
  const std::string word = "dey";  // कमल
  std::string glyphs(1 << 16, ' ');
  auto press = [&](char c) {
    const dakrovetest::UsKey key = UsKeyOf(c);
    int count = 0;
    ASSERT_EQ(api_.ConvertKeystroke(key.vk, KeyWord(key.scan)), 1);
    ASSERT_LT(api_.GetGlyphWordSize(), static_cast<int>(glyphs.size()));
    api_.GetGlyphWord(glyphs.data(), &count);
  };
  // The word's own strings grow by doubling: once grown to the long word's
  // length they take what either word needs (ClearBuffers keeps their room).
  for (size_t k = 0; k < 8192 + 30; ++k) press(word[k % word.size()]);
  std::vector<long long> allocated;
  for (size_t keys : {size_t{1024}, size_t{8192}}) {
    api_.ClearBuffers();
    for (size_t k = 0; k < keys; ++k) press(word[k % word.size()]);
    allocated.push_back(testsupport::MeasureAllocations([&] {
                          for (size_t k = keys; k < keys + 30; ++k) press(word[k % word.size()]);
                        }).allocated);
  }
  EXPECT_LE(allocated[1], allocated[0] * 3 / 2) << allocated[0] << " bytes allocated at the end of the short word";
  RecordProperty("allocated", std::to_string(allocated[0]) + " " + std::to_string(allocated[1]));
}

// Lists of names answer 1 only with room for the list and its terminator in the
// size the caller gives; otherwise the size needed.
TEST_F(Dakrove, NameLists) {
  GetAllLanguagesProc getAll = api_.GetAllLanguages;
  GetKeyboardsProc getKeyboards = api_.GetKeyboards;
  const struct {
    const char* what;
    std::function<int(char*, int, int*)> call;
    const char* contains;
  } lists[] = {
      {"languages", getAll, "Hindi;"},
      {"keyboards", [getKeyboards](char* b, int s, int* n) { return getKeyboards("Hindi", b, s, n); }, "Inscript;"},
  };
  for (const auto& l : lists) {
    char big[512] = {};
    int needed = -1;
    ASSERT_EQ(l.call(big, sizeof big, &needed), 1) << l.what;
    std::string list = big;
    EXPECT_NE(list.find(l.contains), std::string::npos) << list;
    EXPECT_EQ(list.back(), ';');
    int length = static_cast<int>(list.size());

    std::vector<char> exact(static_cast<size_t>(length), 'x');
    needed = -1;
    EXPECT_EQ(l.call(exact.data(), length, &needed), 0) << l.what;
    EXPECT_EQ(needed, length + 1);
    EXPECT_EQ(std::count(exact.begin(), exact.end(), 'x'), length);  // untouched

    std::vector<char> fits(static_cast<size_t>(length) + 1, 'x');
    EXPECT_EQ(l.call(fits.data(), length + 1, &needed), 1) << l.what;
    EXPECT_EQ(std::string(fits.data()), list);

    needed = -1;
    EXPECT_EQ(l.call(nullptr, 100, &needed), 0);
    EXPECT_EQ(needed, 0);
    EXPECT_EQ(l.call(big, sizeof big, nullptr), 0);
  }
  int needed = -1;
  char buffer[64];
  for (const char* language : {"English", "Sanskrit", "Marathi", "Urdu"})
    EXPECT_EQ(api_.GetKeyboards(language, buffer, sizeof buffer, &needed), 0) << language;
  EXPECT_EQ(api_.GetKeyboards(nullptr, buffer, sizeof buffer, &needed), 0);
}

// The log tells the pipeline's steps and lengths, never keys, codes or words.
TEST_F(DakroveRoot, LogsControlFlowOnly) {
  testsupport::WriteText(Path("logs/DAKROVELog.ini"), "[LOGGING]\r\nbLog=1\r\n");
  ASSERT_TRUE(api_.Load());
  ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
  ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  Type("kfle\b pels");
  Press(0x41, 0x001E0001, kCtrl);
  Press(0x20, kSpaceWord, kCtrl | kSpaceHeld);
  api_.Unload();
  std::string text;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(Path("logs"))) {
    std::string name = entry.path().filename().string();
    if (name.rfind("DAK", 0) != 0 || name.find("Log.ini") != std::string::npos) continue;
    ++files;
    text += testsupport::ReadText(entry.path().string());
  }
  EXPECT_EQ(files, 1);  // one file for this process
  EXPECT_NE(text.find("InputHandler("), std::string::npos);
  EXPECT_NE(text.find("Entering CInputHandler::ConvertKeystroke"), std::string::npos);
  EXPECT_NE(text.find("\tno of bksp="), std::string::npos);
  EXPECT_NE(text.find("Invalid combination with control\r\n"), std::string::npos);
  EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return c & 0x80; }), 0);
  for (const char* leak : {"vkcode", "0X4B", "=0X", "control+65", "LC for this char ="})
    EXPECT_EQ(text.find(leak), std::string::npos) << leak;
}

// A logger handed in is used for the keystroke log and for vok's binding.
TEST_F(DakroveRoot, HandedInLogger) {
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(api_.SetLogPtr(&log_), 1);
  EXPECT_EQ(api_.SetLogPtr(&log_), 0);  // a logger is in use already
  ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
  ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  Type("kf");
  EXPECT_TRUE(log_.Has("InputHandler: Entering CInputHandler::ConvertKeystroke"));
  EXPECT_TRUE(log_.Has("vok::GetAppLSMExLog::Started"));
  for (const auto& line : log_.lines) {
    if (line.rfind("InputHandler", 0) != 0) continue;
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c & 0x80; }), 0) << line;
  }
  // Withdrawn by its giver (null): nothing more reaches it, typing and the
  // binding go on without it.
  EXPECT_EQ(api_.SetLogPtr(nullptr), 0);
  const size_t before = log_.lines.size();
  api_.ClearBuffers();
  EXPECT_EQ(Type("kf"), FontCode("\xB3\xDB"));
  ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
  EXPECT_EQ(log_.lines.size(), before);
}

// ---- the shared settings --------------------------------------------------------------

// Writes bytes into the shared settings as another process would.
void PokeSettings(const std::string& section, size_t offset, const std::string& bytes) {
  std::fstream f(section, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string IntBytes(int v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

// A program that selects no keyboard types with keyboard 1 of the initial
// settings: Inscript.
TEST_F(DakroveRoot, WithNothingSelectedHindiTypesInscript) {
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(Hex(Type("kf")), "75 47 F2");
}

// Shared contents that no selection could store are reset to the initial
// values, not trusted: a language of -1 would refuse every later binding.
TEST_F(DakroveRoot, ImplausibleSharedSettingsAreReset) {
  const struct {
    const char* what;
    size_t offset;
    std::string bytes;
  } cases[] = {{"language -1", 0, IntBytes(-1)},
               {"language English", 0, IntBytes(0)},
               {"keyboard -5", 4, IntBytes(-5)},
               {"font without its end", 8, std::string(128, 'x')},
               {"empty font", 8, std::string(1, '\0')}};
  for (const auto& c : cases) {
    ASSERT_TRUE(api_.Load()) << c.what;
    PokeSettings(Path("sections/dakrovsh"), c.offset, c.bytes);
    EXPECT_EQ(api_.SetLanguage("Hindi"), 1) << c.what;
    EXPECT_EQ(Hex(Type("kf")), "75 47 F2") << c.what;
    api_.Unload();
  }
}

// Another process cuts the settings file while this one holds the settings
// (to nothing, inside the language, inside the keyboard): the next key
// neither kills the holder nor trusts the zeros past the cut; the file is set
// right holding the settings selected (Hindi, Typewriter), kept with it.
TEST_F(DakroveRoot, SettingsFileCutByAnotherProcessIsSurvived) {
  for (off_t cut : {off_t{0}, off_t{4}, off_t{6}}) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(api_.Load());
    ASSERT_EQ(api_.SetLanguage("Hindi"), 1);
    ASSERT_EQ(api_.SetKeyboardType("Typewriter"), 1);
    const std::string typewriter = Hex(Type("kf"));
    ASSERT_NE(typewriter, "75 47 F2");  // not Inscript's
    const auto size = fs::file_size(Path("sections/dakrovsh"));
    pid_t pid = fork();
    if (pid == 0) _exit(truncate(Path("sections/dakrovsh").c_str(), cut) == 0 ? 0 : 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    api_.ClearBuffers();
    EXPECT_EQ(Hex(Type("kf")), typewriter);
    EXPECT_EQ(fs::file_size(Path("sections/dakrovsh")), size);
    api_.Unload();
  }
}

// A program started on its own (fork and exec), which loads Dakrove itself and
// answers one line for each command (see settings_peer.cpp).
class Peer : public sectiontest::Peer {
 public:
  Peer() : sectiontest::Peer(DAKROVE_SETTINGS_PEER, kSuite + "dakrove.dll") {}
};

// Another process cuts the settings file and grows it again, over and over,
// while this one types: its faults find the file short, or grown again by the
// time they are served. Either way this process stays on the shared settings,
// so the keyboard a third process, started on its own, selects afterwards is
// the one it types with.
TEST_F(Dakrove, ASettingChangedAfterACutStormIsSeen) {
  ASSERT_EQ(api_.SetKeyboardType("Typewriter"), 1);
  const std::string typewriter = Type("kf");
  api_.ClearBuffers();
  ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  const std::string inscript = Type("kf");
  ASSERT_NE(Hex(typewriter), Hex(inscript));
  const std::string file = Path("sections/dakrovsh");
  const off_t size = static_cast<off_t>(fs::file_size(file));
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    pid_t storm = fork();
    if (storm == 0) {
      for (int k = 0; k < 4000; ++k)
        if (truncate(file.c_str(), 0) != 0 || truncate(file.c_str(), size) != 0) _exit(1);
      _exit(0);
    }
    ASSERT_GT(storm, 0);
    int status = 0, keys = 0;
    for (pid_t done = 0; done == 0; done = waitpid(storm, &status, WNOHANG)) {
      api_.ClearBuffers();
      Type("kf");
      ++keys;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
      // A process started on its own, which opens the settings by name.
      Peer other;
      ASSERT_EQ(other.Ask("language Hindi"), "1");
      ASSERT_EQ(other.Ask("keyboard Typewriter"), "1");
    }
    api_.ClearBuffers();
    EXPECT_EQ(Hex(Type("kf")), Hex(typewriter)) << keys << " keys in the storm";
    ASSERT_EQ(api_.SetKeyboardType("Inscript"), 1);
  }
}

// A settings file that can never be mapped again (here it may not grow: the
// process may write no file that long) leaves the process on a copy of its
// own holding the settings it had (the typewriter), and its log says it does
// not share them; its keys and selections go on.
TEST_F(DakroveRoot, ASettingsFileThatCannotBeMappedAgainIsLogged) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!api_.Load() || api_.SetLogPtr(&log_) != 1 || api_.SetLanguage("Hindi") != 1 ||
        api_.SetKeyboardType("Typewriter") != 1)
      _exit(10);
    const std::string typewriter = Hex(Type("kf"));
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
    if (truncate(Path("sections/dakrovsh").c_str(), 0) != 0) _exit(12);
    api_.ClearBuffers();
    if (Hex(Type("kf")) != typewriter) _exit(13);  // the settings it had
    if (!log_.Has("this process does not share its settings")) _exit(14);
    api_.ClearBuffers();
    if (api_.SetKeyboardType("Inscript") != 1 || Hex(Type("kf")) != "75 47 F2") _exit(15);
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The shared settings live while some process holds them: a process that chose
// the typewriter and ended leaves nothing to the next one.
TEST_F(DakroveRoot, SharedSettingsEndWithTheirLastProcess) {
  pid_t pid = fork();
  if (pid == 0) {
    dakrovetest::DakroveApi api;
    int code = api.Load() && api.SetLanguage("Hindi") == 1 && api.SetKeyboardType("Typewriter") == 1 ? 0 : 10;
    api.Unload();
    _exit(code);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(Hex(Type("kf")), "75 47 F2");  // Inscript, not the typewriter
}

// The settings file cut short (to 4 or 6 bytes) or appended to by another
// process while processes started each on its own hold it: whichever meets it
// first (a holder's next key, or a process started after the damage) sets it
// right, its size restored, and no holder's choice is lost: the keyboard one
// selected (the typewriter) is the one all type with, and they still share.
TEST_F(DakroveRoot, ADamagedSettingsFileIsSetRightWithoutLosingTheSettings) {
  const std::string file = Path("sections/dakrovsh");
  Peer a;
  ASSERT_EQ(a.Ask("language Hindi"), "1");
  ASSERT_EQ(a.Ask("keyboard Inscript"), "1");
  const std::string inscript = a.Ask("type kf");
  ASSERT_EQ(a.Ask("keyboard Typewriter"), "1");
  const std::string typewriter = a.Ask("type kf");
  ASSERT_NE(typewriter, inscript);
  const auto size = fs::file_size(file);
  for (const sectiontest::NameChange& damage : sectiontest::SizeDamages(file))
    for (bool holderFirst : {false, true}) {
      SCOPED_TRACE(std::string(damage.what) + (holderFirst ? ", met by a holder first" : ", met by a new process first"));
      damage.make();
      if (holderFirst) {
        EXPECT_EQ(a.Ask("type kf"), typewriter);
      }
      Peer c;
      ASSERT_EQ(c.Ask("language Hindi"), "1");
      EXPECT_EQ(c.Ask("type kf"), typewriter);
      EXPECT_EQ(a.Ask("type kf"), typewriter);
      EXPECT_EQ(fs::file_size(file), size);
      EXPECT_EQ(c.Ask("keyboard Inscript"), "1");
      EXPECT_EQ(a.Ask("type kf"), inscript);
      EXPECT_EQ(a.Ask("keyboard Typewriter"), "1");
      EXPECT_EQ(c.Ask("type kf"), typewriter);
    }
}

// A process started while something that is no file stands at the settings'
// name (a FIFO, a link to a file elsewhere, a folder) cannot share them: it
// types on with settings of its own, and its log says it does not share
// them, as the log of a holder that loses them later does.
TEST_F(DakroveRoot, AProcessThatCannotShareTheSettingsLogsIt) {
  testsupport::WriteText(Path("logs/DAKROVELog.ini"), "[LOGGING]\r\nbLog=1\r\n");
  const std::string file = Path("sections/dakrovsh");
  fs::create_directories(Path("sections"));
  testsupport::WriteText(Path("elsewhere"), std::string(200, 'x'));
  const std::pair<const char*, std::function<void()>> takers[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link", [&] { fs::create_symlink(Path("elsewhere"), file); }},
      {"a folder", [&] { fs::create_directories(file); }},
  };
  for (const auto& [what, take] : takers) {
    SCOPED_TRACE(what);
    fs::remove_all(file);
    take();
    Peer p;
    ASSERT_EQ(p.Ask("language Hindi"), "1");
    ASSERT_EQ(p.Ask("keyboard Typewriter"), "1");
    EXPECT_NE(p.Ask("type kf"), "75 47 F2");  // its own choice, not Inscript
    EXPECT_EQ(p.Ask("quit"), "gone");
  }
  EXPECT_EQ(testsupport::ReadText(Path("elsewhere")), std::string(200, 'x'));
  EXPECT_EQ(sectiontest::LogsSaying(Path("logs"), "DAK", "does not share"), 3);
}

// A logger that runs a change in the middle of a keystroke, once it is armed.
class MidKeyLog : public ILogMessage {
 public:
  void Log(const char*, va_list*) override {}
  void Log(const char*, int, const char* format, ...) override {
    if (change && std::strstr(format, "LC length for this char")) {
      auto now = std::move(change);
      change = nullptr;
      now();
    }
  }
  std::function<void()> change;
};

// One keystroke is converted with one reading of the settings: a keyboard
// changed by another process while the key is on its way counts from the next
// key on, and the key comes out as it would have without the change.
TEST_F(Dakrove, AKeyReadsTheSettingsOnce) {
  MidKeyLog log;
  ASSERT_EQ(api_.SetLogPtr(&log), 1);
  ASSERT_EQ(api_.SetKeyboardType("Typewriter"), 1);
  for (char key : {'k', 'j', ';'}) {
    api_.ClearBuffers();
    Result alone = PressChar(key);
    api_.ClearBuffers();
    bool changed = false;
    log.change = [&] {
      PokeSettings(Path("sections/dakrovsh"), 4, IntBytes(1));  // keyboard 1: Inscript
      changed = true;
    };
    Result mixed = PressChar(key);
    EXPECT_TRUE(changed);
    EXPECT_EQ(mixed.taken, alone.taken) << key;
    EXPECT_EQ(Hex(mixed.text), Hex(alone.text)) << key;
    PokeSettings(Path("sections/dakrovsh"), 4, IntBytes(2));  // back to the typewriter
  }
}

// ---- two processes ------------------------------------------------------------------

// A K, then the other process's turn, then the I sign: the count the I sign
// replaces is 2 when it joins the K's word, 0 when a change of the settings in
// between started a new word.
int KThenISign(dakrovetest::DakroveApi& api, Channel& mine, Channel& theirs, char turn) {
  char buffer[16];
  int count = -1;
  api.ClearBuffers();
  api.ConvertKeystroke(kK, kKWord);
  api.GetGlyphWord(buffer, &count);
  theirs.Send(turn);
  mine.Receive();
  count = -1;
  api.ConvertKeystroke(kF, kFWord);
  api.GetGlyphWord(buffer, &count);
  return count;
}

// The settings written by one process are seen by the other while both use the
// shared settings; InitDakrove gives a process its own. Each process loads
// Dakrove itself, so each opens the shared section by name.
TEST_F(DakroveRoot, SharedSettingsAcrossProcesses) {
  Channel toChild, toParent;
  pid_t pid = fork();
  if (pid == 0) {
    toChild.CloseWriting();
    toParent.CloseReading();
    dakrovetest::DakroveApi api;
    int code = 0;
    if (!api.Load() || api.SetLanguage("Hindi") != 1 || api.SetKeyboardType("Inscript") != 1) code = 10;
    // The parent changes the shared font between the two keys.
    if (KThenISign(api, toChild, toParent, '1') != 0 && !code) code = 11;
    // With its own settings the parent's next change does not reach it.
    if ((api.InitDakrove() != 1 || api.SetLanguage("Hindi") != 1 || api.SetKeyboardType("Inscript") != 1) && !code)
      code = 12;
    if (KThenISign(api, toChild, toParent, '2') != 2 && !code) code = 13;
    // Nor does its own change reach the parent.
    toChild.Receive();
    if (api.SetFont("HINtarv1") != 1 && !code) code = 14;
    toParent.Send('4');
    api.Unload();
    _exit(code);
  }
  ASSERT_GT(pid, 0);
  toChild.CloseReading();
  toParent.CloseWriting();
  ASSERT_EQ(toParent.Receive(), '1');
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(api_.SetFont("HINtarv1"), 1);
  toChild.Send('1');
  ASSERT_EQ(toParent.Receive(), '2');
  EXPECT_EQ(api_.SetFont("HINtarv0"), 1);
  toChild.Send('2');
  // Hindi and Inscript are the shared settings the child selected.
  EXPECT_EQ(KThenISign(api_, toParent, toChild, '3'), 2);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The settings follow their file by name. Processes started each on its own
// share the keyboard one selects; another process deleting the settings file
// or putting another in its place between their selections, or one started
// while no file is there making a new one, does not part them: each next
// selection is seen by the others. A name taken by a folder leaves a holder on
// its own settings, and its log says it does not share them.
TEST_F(DakroveRoot, SeparatelyStartedProcessesFollowTheSettingsFileByName) {
  testsupport::WriteText(Path("logs/DAKROVELog.ini"), "[LOGGING]\r\nbLog=1\r\n");
  const std::string file = Path("sections/dakrovsh");
  Peer a;
  ASSERT_EQ(a.Ask("language Hindi"), "1");
  ASSERT_EQ(a.Ask("keyboard Inscript"), "1");
  const std::string inscript = a.Ask("type kf");
  Peer b;
  ASSERT_EQ(b.Ask("language Hindi"), "1");
  ASSERT_EQ(b.Ask("keyboard Typewriter"), "1");
  const std::string typewriter = a.Ask("type kf");
  ASSERT_NE(typewriter, inscript);  // one process's selection seen by the other
  ASSERT_EQ(b.Ask("type kf"), typewriter);

  // Deleted between their selections: the next selection makes it again, and
  // the other process follows it there.
  ASSERT_EQ(unlink(file.c_str()), 0);
  EXPECT_EQ(b.Ask("keyboard Inscript"), "1");
  EXPECT_EQ(a.Ask("type kf"), inscript);
  EXPECT_TRUE(fs::is_regular_file(file));

  // Replaced by another file (a copy renamed over it): both follow it.
  fs::copy_file(file, file + "-copy");
  ASSERT_EQ(rename((file + "-copy").c_str(), file.c_str()), 0);
  EXPECT_EQ(a.Ask("keyboard Typewriter"), "1");
  EXPECT_EQ(b.Ask("type kf"), typewriter);
  EXPECT_EQ(a.Ask("type kf"), typewriter);

  // Every way the name can stop naming the held file (section_peer.h), each
  // between two selections. The next selection by one process is seen by the
  // other, and by a process started after the change, whose selection the
  // holders see too.
  const std::string folder = Path("sections");
  for (const sectiontest::NameChange& way : sectiontest::NameChanges(folder, "dakrovsh")) {
    SCOPED_TRACE(way.what);
    // b on Typewriter, a on Inscript by turns: each way is met by both.
    ASSERT_EQ(a.Ask("keyboard Inscript"), "1");
    ASSERT_EQ(b.Ask("type kf"), inscript);
    way.make();
    EXPECT_EQ(b.Ask("keyboard Typewriter"), "1");
    EXPECT_EQ(a.Ask("type kf"), typewriter);
    EXPECT_EQ(b.Ask("type kf"), typewriter);
    EXPECT_TRUE(fs::is_regular_file(file));
    way.make();
    Peer c;
    ASSERT_EQ(c.Ask("language Hindi"), "1");
    EXPECT_EQ(c.Ask("keyboard Inscript"), "1");
    EXPECT_EQ(a.Ask("type kf"), inscript);
    EXPECT_EQ(b.Ask("type kf"), inscript);
    EXPECT_EQ(b.Ask("keyboard Typewriter"), "1");
    EXPECT_EQ(c.Ask("type kf"), typewriter);
    ASSERT_EQ(a.Ask("keyboard Inscript"), "1");
    EXPECT_EQ(c.Ask("type kf"), inscript);
    EXPECT_EQ(c.Ask("quit"), "gone");
    EXPECT_TRUE(fs::is_regular_file(file));
  }
  sectiontest::RemoveLeftOvers(folder);

  // Deleted, and a process started meanwhile makes a new one: its selection
  // reaches the processes that held the old one.
  ASSERT_EQ(a.Ask("keyboard Inscript"), "1");
  ASSERT_EQ(unlink(file.c_str()), 0);
  {
    Peer c;
    ASSERT_EQ(c.Ask("language Hindi"), "1");
    EXPECT_EQ(c.Ask("keyboard Typewriter"), "1");
    EXPECT_EQ(a.Ask("type kf"), typewriter);
    EXPECT_EQ(b.Ask("type kf"), typewriter);
    EXPECT_EQ(c.Ask("type kf"), typewriter);
  }

  // The name taken by a folder: no file to follow. The holder types on with
  // its own settings, and its log (the only process that typed since) says it
  // no longer shares them.
  ASSERT_EQ(unlink(file.c_str()), 0);
  fs::create_directories(file);
  EXPECT_EQ(a.Ask("keyboard Inscript"), "1");
  EXPECT_EQ(b.Ask("keyboard Typewriter"), "1");
  EXPECT_EQ(a.Ask("type kf"), inscript);
  EXPECT_EQ(a.Ask("quit"), "gone");
  EXPECT_EQ(b.Ask("quit"), "gone");
  EXPECT_EQ(sectiontest::LogsSaying(Path("logs"), "DAK", "does not share"), 1);
}

}  // namespace
