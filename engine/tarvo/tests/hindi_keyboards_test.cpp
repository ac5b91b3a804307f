// The shipped Hindi keyboards, through the staged tarvo.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "engine/ids.h"
#include "engine/vendor.h"
#include "devanagari.h"
#include "inscript_unicode.h"
#include "platform/module.h"

namespace {

using testsupport::ToIscii;

class HindiKeyboards : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvo_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/tarvo.dll");
    ASSERT_NE(tarvo_, nullptr);
    auto create = platform::GetProc<CreateLanguageProc>(tarvo_, "CreateLanguage");
    destroy_ = platform::GetProc<DestroyLanguageProc>(tarvo_, "DestroyLanguage");
    hindi_ = create(nullptr, kLangHindi);
    ASSERT_NE(hindi_, nullptr);
  }
  void TearDown() override {
    if (hindi_) destroy_(hindi_);
    FreeLibrary(tarvo_);
  }
  std::string Key(int keyboard, int scan, int shift) {
    char out[64];
    int length = 0;
    hindi_->KC2LC(keyboard, 'A', 1, scan, shift, out, &length);
    return std::string(out, static_cast<size_t>(length));
  }

  HMODULE tarvo_ = nullptr;
  DestroyLanguageProc destroy_ = nullptr;
  CLanguage* hindi_ = nullptr;
};

TEST_F(HindiKeyboards, EveryInscriptKeyGivesTheStandardCode) {
  int inscript = hindi_->GetKeyboardID("Inscript");
  ASSERT_EQ(hindi_->GetKeyboardType(inscript), 0);
  EXPECT_EQ(std::size(inscript_unicode::kKeys), 47u);
  for (const auto& k : inscript_unicode::kKeys) {
    EXPECT_EQ(Key(inscript, k.scan, 0), ToIscii(k.plain)) << std::hex << k.scan;
    EXPECT_EQ(Key(inscript, k.scan, 1), ToIscii(k.shifted)) << std::hex << k.scan << " with Shift";
  }
}

TEST_F(HindiKeyboards, PhoneticWordsBecomeIscii) {
  int phonetic = hindi_->GetKeyboardID("Phonetic");
  ASSERT_EQ(hindi_->GetKeyboardType(phonetic), 1);
  // The keys of the word as typed: scan codes of the US keyboard, with Shift.
  struct Word {
    const char* typed;
    const char* hindi;
  } words[] = {{"namaste", "नमस्ते"}, {"bhaarat", "भारत"}, {"kamal", "कमल"}, {"hindii", "हिन्दी"}};
  for (const auto& w : words) {
    std::string keys;
    for (const char* p = w.typed; *p; ++p) {
      int scan = 0;
      const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
      const int starts[] = {0x10, 0x1E, 0x2C};
      for (int r = 0; r < 3; ++r)
        if (const char* at = std::strchr(rows[r], *p)) scan = starts[r] + static_cast<int>(at - rows[r]);
      keys += Key(phonetic, scan, 0);
    }
    EXPECT_EQ(keys, w.typed);
    char out[256] = {};
    EXPECT_EQ(hindi_->LC2SC(phonetic, keys.c_str(), out), 1);
    EXPECT_EQ(std::string(out), ToIscii(w.hindi)) << w.typed;
  }
}

// The US keyboard: the key (scan code) and Shift state that type a character.
bool UsKey(char ch, int* scan, int* shift) {
  const char* plain = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
  const char* shifted = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
  const int scans[] = {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                       0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x2B,
                       0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
                       0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35};
  for (int row = 0; row < 2; ++row) {
    const char* at = std::strchr(row ? shifted : plain, ch);
    if (at && ch) {
      *scan = scans[at - (row ? shifted : plain)];
      *shift = row;
      return true;
    }
  }
  return false;
}

TEST_F(HindiKeyboards, TypewriterWordsBecomeIscii) {
  int typewriter = hindi_->GetKeyboardID("Typewriter");
  ASSERT_EQ(hindi_->GetKeyboardType(typewriter), 2);
  ASSERT_EQ(hindi_->NeedsLC2SC(typewriter), 1);
  // Keys as the Remington typist strikes them: the I sign before its consonant,
  // the reph after its syllable, full letters from a half letter and the stem.
  struct Word {
    const char* keys;
    const char* hindi;
  } words[] = {{"dey", "कमल"},        {"fdrkc", "किताब"}, {"Hkkjr", "भारत"},   {"fgUnh", "हिन्दी"},
               {"izdk'k", "प्रकाश"}, {"/keZ", "धर्म"},  {"vkidk", "आपका"},   {"gSa", "हैं"},
               {"Ldwy", "स्कूल"}};
  for (const auto& w : words) {
    std::string typed;
    for (const char* p = w.keys; *p; ++p) {
      int scan = 0, shift = 0;
      ASSERT_TRUE(UsKey(*p, &scan, &shift)) << *p;
      typed += Key(typewriter, scan, shift);
    }
    EXPECT_EQ(typed, w.keys);
    char out[256] = {};
    EXPECT_EQ(hindi_->LC2SC(typewriter, typed.c_str(), out), 1) << w.keys;
    EXPECT_EQ(std::string(out), ToIscii(w.hindi)) << w.keys;
  }
}

}  // namespace
