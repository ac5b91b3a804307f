// The staged Devanagari script: HINPLOX and the shipped HINtarv0 rule file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devanagari.h"
#include "engine/ids.h"
#include "engine/vendor.h"
#include "platform/module.h"

namespace {

using testsupport::ToIscii;

class HindiScript : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvo_ = LoadLibraryA(VORPEL_STAGE_DIR "/suite/tarvo.dll");
    ASSERT_NE(tarvo_, nullptr);
    auto create = platform::GetProc<CreateScriptProc>(tarvo_, "CreateScript");
    destroy_ = platform::GetProc<DestroyScriptProc>(tarvo_, "DestroyScript");
    script_ = create(nullptr, kScriptDevanagari);
    ASSERT_NE(script_, nullptr);
  }
  void TearDown() override {
    if (script_) destroy_(script_);
    FreeLibrary(tarvo_);
  }
  // Syllable by syllable, as the manager converts a text.
  std::string ToFont(const std::string& iscii) {
    std::string out;
    size_t pos = 0;
    while (pos < iscii.size()) {
      char buffer[256];
      int consumed = 0, length = 0, flag = 0;
      script_->SC2FCSyllable(iscii.c_str() + pos, buffer, &consumed, &length, &flag, 1, "HINtarv0");
      out.append(buffer, static_cast<size_t>(length));
      pos += static_cast<size_t>(consumed > 0 ? consumed : 1);
    }
    return out;
  }
  std::string ToIsciiBack(const std::string& font) {
    std::vector<char> out(font.size() * 10 + 1);
    script_->FC2SC(font.c_str(), static_cast<int>(font.size()), out.data(), static_cast<int>(out.size()), "HINtarv0");
    return out.data();
  }

  HMODULE tarvo_ = nullptr;
  DestroyScriptProc destroy_ = nullptr;
  CScript* script_ = nullptr;
};

TEST_F(HindiScript, CodecEdgeCasesThroughTheScript) {
  struct Case {
    std::string iscii;
    const char* font;
  } cases[] = {
      {"\xB3", "\x47\xF2"},
      {"\xB3\xDB", "\x75\x47\xF2"},
      {"\xB3\xE8\xD6", "\xC7\x74"},
      {"\xBD\xE8\xCF\xDD", "\x4F\x91\xF5"},
      {"\xCF\xE8\xB3", "\x47\xE3\xF2"},
      {"\xCF\xE8\xB3\xDB", "\x78\x47\xF2"},
      {"\xE8", "\x88\xE1"},
      {"\xB3\xDB\xB3", "\x75\x47\xF2\x47\xF2"},
      {"ab \xB3 1", "ab \x47\xF2 1"},  // Latin letters and blanks pass through
  };
  for (const auto& c : cases) EXPECT_EQ(ToFont(c.iscii), c.font);
}

TEST_F(HindiScript, AParagraphComesBackFromTheFont) {
  const char* paragraph =
      "भारत एक विशाल देश है। यहाँ अनेक भाषाएँ बोली जाती हैं और हिन्दी उनमें सबसे अधिक "
      "बोली जाने वाली भाषा है। हमारे विद्यालय में प्रतिदिन प्रार्थना होती है। छात्र "
      "कक्षा में ध्यान से पढ़ते हैं और शिक्षक उन्हें स्नेह से समझाते हैं। संस्कृति, "
      "कृषि और क्षेत्र के प्रश्न पूछे गए।";
  std::string iscii = ToIscii(paragraph);
  std::string font = ToFont(iscii);
  EXPECT_NE(font, iscii);
  EXPECT_EQ(ToIsciiBack(font), iscii);
}

}  // namespace
