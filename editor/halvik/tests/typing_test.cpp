// Keys typed through the staged script engine's Hindi keyboards (Inscript
// direct, phonetic composing), compared with what the keystroke engine Dakrove
// gives for the same keys; deletions; the single-line cap; the text around the
// caret.
#include <gtest/gtest.h>

#include <cstring>

#include "dakrove_support.h"
#include "engine_fixture.h"
#include "platform/global_memory.h"

namespace halviktest {
namespace {

using dakrovetest::UsKeyOf;

// A block handed out by the engine: its text, unlocked and freed.
std::string Take(char* block) {
  if (!block) return "<none>";
  std::string text = block;
  HGLOBAL handle = GlobalHandle(block);
  GlobalUnlock(handle);
  GlobalFree(handle);
  return text;
}

class TypingTest : public EngineTest {
 protected:
  void Keyboard(const char* name) {
    view_.keyboard = manager_->GetKeyboardID(kLangHindi, name);
    text_->KeyboardChanged();
  }
  // Each character as the window's character message gives it: the key's
  // scan code and shift state go to the keyboard.
  void Type(const std::string& keys) {
    for (char c : keys) {
      dakrovetest::UsKey key = UsKeyOf(c);
      text_->OnChar(&view_, c, 1, key.scan, key.shift);
    }
  }
  std::string FontCode(const std::string& iscii) {
    std::vector<char> fc(iscii.size() * kAppLSMFontCodePerByte + 1, 0);
    manager_->SC2FC(kScriptDevanagari, iscii.c_str(), static_cast<int>(iscii.size()), fc.data(), "HINtarv0");
    return fc.data();
  }
  std::string Body() const { return Text().substr(0, Text().size() - 1); }
  std::string Word() {
    char* out = nullptr;
    text_->GetCurrentWord(&view_, &out);
    return Take(out);
  }
  std::string Syllable() {
    char* out = nullptr;
    text_->GetCurrentSyllable(&view_, &out);
    return Take(out);
  }
  std::string Keys() {
    char* out = nullptr;
    text_->GetTypewriterText(0, &out);
    return Take(out);
  }
};

// Dakrove on the staged suite, typing into a screen as the tutor does.
class Dakrove {
 public:
  explicit Dakrove(const char* keyboard) {
    dakrovetest::WriteIniPair(root_.path());
    const char* old = getenv("TARVO_ROOT");
    if (old) previous_ = old;
    setenv("TARVO_ROOT", root_.path().c_str(), 1);
    ok_ = api_.Load() && api_.InitDakrove() && api_.SetLanguage("Hindi") == 1 && api_.SetKeyboardType(keyboard) == 1;
  }
  ~Dakrove() {
    api_.Unload();
    if (previous_.empty())
      unsetenv("TARVO_ROOT");
    else
      setenv("TARVO_ROOT", previous_.c_str(), 1);
  }
  bool ok() const { return ok_; }
  std::string Type(const std::string& keys) {
    std::string screen;
    for (char c : keys) {
      dakrovetest::UsKey key = UsKeyOf(c);
      if (api_.ConvertKeystroke(key.vk, dakrovetest::KeyWord(key.scan)) == 1) {
        std::string word(static_cast<size_t>(api_.GetGlyphWordSize()) + 1, '\0');
        int count = 0;
        api_.GetGlyphWord(word.data(), &count);
        screen.erase(screen.size() - std::min(screen.size(), static_cast<size_t>(count)));
        screen += word.c_str();
      } else {
        screen += c;
      }
    }
    return screen;
  }

 private:
  testsupport::TempDir root_;
  std::string previous_;
  dakrovetest::DakroveApi api_;
  bool ok_ = false;
};

TEST_F(TypingTest, InscriptWordsComeOutAsTheKeystrokeEngineGivesThem) {
  // Lower-case keys only: Dakrove reads Shift from the keyboard state.
  const std::string keys = "kr ;f jbd yr";
  Dakrove dakrove("Inscript");
  ASSERT_TRUE(dakrove.ok());
  Keyboard("Inscript");
  Type(keys);
  EXPECT_EQ(FontCode(Body()), dakrove.Type(keys));
  EXPECT_EQ(text_->GetLanguageAt(0), kLangHindi);
}

TEST_F(TypingTest, PhoneticWordsComeOutAsTheKeystrokeEngineGivesThem) {
  const std::string keys = "kamal bharat ";
  Dakrove dakrove("Phonetic");
  ASSERT_TRUE(dakrove.ok());
  Keyboard("Phonetic");
  Type(keys);
  EXPECT_EQ(FontCode(Body()), dakrove.Type(keys));
}

TEST_F(TypingTest, AComposingKeyboardReplacesTheSyllableOfTheEarlierKeys) {
  Keyboard("Phonetic");
  const int kb = view_.keyboard;
  auto script = [&](const char* lc) {
    char out[64] = {};
    manager_->LC2SC(kLangHindi, kb, lc, out);
    return std::string(out);
  };
  Type("k");
  EXPECT_EQ(Body(), script("k"));
  EXPECT_EQ(Keys(), "k");
  Type("a");
  EXPECT_EQ(Body(), script("ka"));
  EXPECT_EQ(Keys(), "ka");
  EXPECT_EQ(view_.sel[1], static_cast<int>(script("ka").size()));
  // A blank ends the syllable; Enter (13, blank too) breaks the paragraph.
  Type(" ");
  EXPECT_EQ(Keys(), "");
  text_->OnChar(&view_, 13, 1, 0x1C, 0);
  EXPECT_EQ(Body(), script("ka") + " \n");
  Type("m");
  EXPECT_EQ(Keys(), "m");
  // A move empties the buffer; the next key takes up the syllable before the
  // caret again from its script text.
  text_->MoveCharLeft(&view_, 0);
  text_->MoveCharRight(&view_, 0);
  EXPECT_EQ(Keys(), "");
  Type("a");
  EXPECT_EQ(Keys(), "ma");
  EXPECT_EQ(Body(), script("ka") + " \n" + script("ma"));
}

TEST_F(TypingTest, BackspaceTakesOneByteDeleteAWholeSyllable) {
  const std::string ksha = ToIscii("क्ष"), ka = ToIscii("क");
  Put({{ksha + ksha, kLangHindi}});
  EXPECT_EQ(text_->OnBackspace(&view_, 1), 1);
  EXPECT_EQ(Body(), ksha + ksha.substr(0, 2));  // the conjunct's last byte only
  view_.sel[0] = view_.sel[1] = 0;
  text_->OnDelete(&view_, 1);
  EXPECT_EQ(Body(), ksha.substr(0, 2));  // the whole first syllable
  text_->SetLanguage(kLangEnglish);
  view_.sel[0] = view_.sel[1] = 2;
  view_.Reset();
  text_->OnDelete(&view_, 1);  // on the final "\n": nothing, not even a repaint
  EXPECT_EQ(Body(), ksha.substr(0, 2));
  EXPECT_TRUE(view_.bands.empty());
  EXPECT_EQ(text_->Runs().Pending(), -1);
  EXPECT_EQ(text_->OnBackspace(&view_, 5), 1);  // stops at the start
  EXPECT_EQ(Body(), "");
  EXPECT_EQ(text_->OnBackspace(&view_, 1), 0);
}

TEST_F(TypingTest, DeletingKeepsTypingInTheDeletedTextsLanguage) {
  Put({{"ab ", kLangEnglish}, {ToIscii("कम"), kLangHindi}});
  view_.sel[0] = view_.sel[1] = 3;
  text_->OnDelete(&view_, 2);
  EXPECT_EQ(Body(), "ab ");
  EXPECT_EQ(text_->Runs().Pending(), kLangHindi);
  EXPECT_EQ(text_->GetInsertLanguage(3), kLangHindi);
}

TEST_F(TypingTest, CtrlDeleteTakesWordsFromTheSelectionsStart) {
  Put({{"ab cd ef\ngh", kLangEnglish}});
  view_.sel[0] = 3;
  view_.sel[1] = 7;
  text_->OnCtrlDelete(&view_, 1);
  EXPECT_EQ(Body(), "ab ef\ngh");  // "cd " from the selection's start, not the selection
  EXPECT_EQ(view_.sel[1], 3);
  text_->OnCtrlDelete(&view_, 2);  // "ef" and then the paragraph's "\n"
  EXPECT_EQ(Body(), "ab gh");
  view_.sel[0] = view_.sel[1] = 5;
  EXPECT_EQ(text_->OnCtrlDelete(&view_, 1), 5);  // at the final "\n"
}

TEST_F(TypingTest, ASingleLineHoldsAtMost256Bytes) {
  view_.singleLine = true;
  Put({{std::string(249, 'a'), kLangEnglish}});  // 250 bytes with the "\n"
  text_->SetLanguage(kLangEnglish);
  EXPECT_NE(text_->OnChar(&view_, 'b', 10, 0x30, 0), 0);
  EXPECT_EQ(text_->GetLength(), 256);  // 6 of the 10 went in
  EXPECT_EQ(Body(), std::string(249, 'a') + std::string(6, 'b'));
  EXPECT_EQ(text_->OnChar(&view_, 'b', 1, 0x30, 0), 0);
  EXPECT_EQ(text_->GetLength(), 256);
  EXPECT_EQ(text_->OnChar(&view_, 13, 1, 0x1C, 0), 1);  // Enter is refused
  EXPECT_EQ(text_->Paras().Count(), 2);
}

TEST_F(TypingTest, ASelectionOutsideTheTextIsKeptInside) {
  Put({{"ab", kLangEnglish}});
  text_->SetLanguage(kLangEnglish);
  view_.sel[0] = 1000;
  view_.sel[1] = 1000;
  text_->OnChar(&view_, 'c', 1, 0x2E, 0);  // at the final "\n"
  EXPECT_EQ(Body(), "abc");
  view_.sel[0] = -7;
  view_.sel[1] = 1;
  text_->OnBackspace(&view_, 1);  // the selection {0, 1}
  EXPECT_EQ(Body(), "bc");
  EXPECT_EQ(text_->GetSelectionLanguage(nullptr), 0);
}

TEST_F(TypingTest, AKeyTheKeyboardDoesNotTakeChangesNothing) {
  Keyboard("Inscript");
  EXPECT_EQ(text_->OnChar(&view_, 8, 1, 0x0E, 0), 0);  // Backspace as a character
  EXPECT_EQ(Body(), "");
}

TEST_F(TypingTest, TheWordSyllableAndKeysAroundTheCaret) {
  const std::string hindi = ToIscii("कमल");
  Put({{"  ab ", kLangEnglish}, {hindi + "\n" + hindi, kLangHindi}});
  struct {
    int caret;
    std::string word, syllable;
  } cases[] = {
      {1, "", " "},            // in blanks at a paragraph's start
      {4, "ab", "b"},          // on the blank after a word: the word without it
      {3, "ab", "a"},
      {0, "", ""},             // at position 0
      {9, hindi, "\n"},        // a paragraph's start: the syllable is the "\n" before it
      {7, hindi, hindi.substr(1, 1)},
  };
  for (const auto& c : cases) {
    view_.sel[0] = view_.sel[1] = c.caret;
    EXPECT_EQ(Word(), c.word) << c.caret;
    EXPECT_EQ(Syllable(), c.syllable) << c.caret;
  }
  EXPECT_EQ(Keys(), "");  // an empty block, never nothing
}

TEST(TypewriterBuffer, KeepsKeysAndTheirStart) {
  CTypewriterBuffer buffer;
  EXPECT_TRUE(buffer.IsEmpty());
  buffer.AddChar('k', 0);  // count 0 appends once
  buffer.AddChar('a', 1);
  buffer.AddChar('a', 3);
  buffer.InitStart(7);
  EXPECT_EQ(std::string(buffer.GetText()), "kaaaa");
  EXPECT_EQ(buffer.GetStart(), 7);
  CTypewriterBuffer copy(buffer);
  CSmartString out("kept");
  CTypewriterBuffer().GetTypewriterBuffer(out);
  EXPECT_EQ(std::string(out), "kept");  // an empty buffer leaves out alone
  copy.GetTypewriterBuffer(out);
  EXPECT_EQ(std::string(out), "kaaaa");
  copy.InitStart(2, CSmartString("ma"));
  buffer = copy;
  EXPECT_EQ(std::string(buffer.GetText()), "ma");
  EXPECT_EQ(buffer.GetStart(), 2);
  buffer.Empty();
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_EQ(buffer.GetStart(), 0);
}

}  // namespace
}  // namespace halviktest
