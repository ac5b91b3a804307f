// HTML and RTF output of the conversion API, seen from an outside program:
// the fonts the document names, each request's own fonts and sizes, the
// length rules, the format without a filter, and the editor engine bound
// through the installation ini pair.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api_loader.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using qextest::Api;

// Hindi (the word hindii: HA sign-I NA halant DA sign-II) and English in one
// ISCII text.
const std::string kHindi = "\xD8\xDB\xC6\xE8\xC4\xDC";
const std::string kMixed = kHindi + " and English";

// A fresh library for every test, unbound: a copy of the staged one in a
// folder of its own (a library the process has loaded once stays loaded).
class HtmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path stage = VORPEL_STAGE_DIR;
    fs::create_directories(dir_.path() + "/api");
    fs::copy_file(stage / "suite/qexcnvapi.so", dir_.path() + "/api/qexcnvapi.so");
    fs::create_directory_symlink(stage / "lib", dir_.path() + "/lib");  // its platform library
    api_.Load(dir_.path() + "/api/qexcnvapi.so");
  }
  void TearDown() override {
    api_.QEXUnInit();
    api_.Unload();
  }

  // The document, or "" with the error code in *error.
  std::string Html(const char* language, const char* font, const std::string& text, int* error = nullptr) {
    std::string out(64 * 1024, '\0');
    unsigned length = static_cast<unsigned>(out.size() - 1);
    int code = -1;
    const int ok = api_.QEXIscii2Html(language, font, text.c_str(), static_cast<int>(text.size()), out.data(), &length,
                                      &code);
    if (error) *error = code;
    EXPECT_EQ(ok, code == QEX_ERROR_NONE);
    return ok ? out.substr(0, length) : "";
  }
  std::string HtmlEx(const char* indianFont, const char* englishFont, int indianSize, int englishSize) {
    std::string out(64 * 1024, '\0');
    unsigned length = static_cast<unsigned>(out.size() - 1);
    int error = -1;
    EXPECT_TRUE(api_.QEXIscii2HtmlEx("Hindi", indianFont, englishFont, indianSize, englishSize, kMixed.c_str(),
                                     static_cast<int>(kMixed.size()), out.data(), &length, &error))
        << error;
    return out.substr(0, length);
  }
  // The Hindi word in the display font's code.
  std::string DisplayCode() {
    char out[64];
    unsigned length = sizeof out - 1;
    int error = -1;
    EXPECT_TRUE(api_.QEXIscii2FC("Hindi", "HINtarv0", kHindi.c_str(), static_cast<int>(kHindi.size()), out, &length,
                                 &error));
    return std::string(out, length);
  }

  testsupport::TempDir dir_;
  Api api_;
};

// Where text is written under a font tag naming font.
bool UnderFont(const std::string& html, const std::string& font, const std::string& text) {
  const size_t at = html.find(text);
  const size_t tag = html.rfind("<font face=\"", at);
  return at != std::string::npos && tag != std::string::npos &&
         html.compare(tag + 12, font.size() + 1, font + "\"") == 0;
}

TEST_F(HtmlTest, HindiAndEnglishIsciiNamesTheDisplayFont) {
  const std::string html = Html("Hindi", "", kMixed);
  EXPECT_TRUE(UnderFont(html, "HINtarv0", DisplayCode())) << html;
  EXPECT_TRUE(UnderFont(html, "Arial", "and English")) << html;
  EXPECT_EQ(html.find(kHindi), std::string::npos) << "the Hindi goes as display code, not as ISCII";
  // Display-font bytes mean nothing to a browser unless the page says how to
  // read them, and it must say so before the first of them.
  const size_t declared = html.find("<meta charset=\"x-user-defined\">");
  ASSERT_NE(declared, std::string::npos) << html;
  EXPECT_LT(declared, html.find(DisplayCode())) << html;
}

// English puts its font in the English slot; Hindi in the text (announced by
// its script escape, as UTF-16 converted to ISCII has it, and bound before)
// still gets the default font of Hindi's script. A Hindi request after it is
// Hindi.
TEST_F(HtmlTest, EnglishRequestKeepsTheDisplayFontForHindi) {
  ASSERT_TRUE(api_.QEXCnvApiInit());
  std::string html = Html("English", "Verdana", "\xEF\x42" + kMixed);
  EXPECT_TRUE(UnderFont(html, "HINtarv0", DisplayCode())) << html;
  EXPECT_TRUE(UnderFont(html, "Verdana", "and English")) << html;
  // A request that names no font has the default one, not the one asked before.
  EXPECT_TRUE(UnderFont(Html("English", "", "only English"), "Arial", "only English"));
  // After an English text, Hindi text without an escape is Hindi again.
  html = Html("Hindi", "", kHindi);
  EXPECT_TRUE(UnderFont(html, "HINtarv0", DisplayCode())) << html;
}

// A first request bound for English alone knows no Hindi font: the Hindi
// requests after it still get the display font.
TEST_F(HtmlTest, EnglishBindingAloneLeavesHindiItsDisplayFont) {
  EXPECT_TRUE(UnderFont(Html("English", "Verdana", "only English"), "Verdana", "only English"));
  const std::string html = Html("Hindi", "", kHindi);
  EXPECT_TRUE(UnderFont(html, "HINtarv0", DisplayCode())) << html;
}

// Each request is rendered in its own fonts and sizes, whatever came
// before it: the same request gives the same document after another one, and
// after the engines were let go and bound again.
TEST_F(HtmlTest, EachRequestHasItsOwnFontsAndSizes) {
  const std::string first = HtmlEx("", "Verdana", 0, 12);
  EXPECT_NE(first.find("font-family:Verdana;font-size:12pt;"), std::string::npos) << first;
  const std::string second = HtmlEx("", "Georgia", 0, 14);
  EXPECT_NE(second.find("font-family:Georgia;font-size:14pt;"), std::string::npos) << second;
  EXPECT_EQ(second.find("Verdana"), std::string::npos) << second;
  // Sizes of 0 are the defaults, not the sizes asked before.
  const std::string defaults = HtmlEx("", "Georgia", 0, 0);
  EXPECT_NE(defaults.find("font-family:Georgia;font-size:10pt;"), std::string::npos) << defaults;
  EXPECT_NE(defaults.find("font-family:HINtarv0;font-size:18pt;"), std::string::npos) << defaults;
  EXPECT_EQ(HtmlEx("", "Verdana", 0, 12), first);
  api_.QEXUnInit();
  EXPECT_EQ(HtmlEx("", "Georgia", 0, 14), second);
  EXPECT_TRUE(UnderFont(second, "HINtarv0", DisplayCode())) << second;
}

TEST_F(HtmlTest, SmallBufferGetsTheLengthNeeded) {
  const std::string html = Html("Hindi", "", kMixed);
  ASSERT_FALSE(html.empty());
  std::string out(html.size() + 1, '\x55');
  unsigned length = static_cast<unsigned>(html.size() - 1);
  int error = -1;
  EXPECT_FALSE(api_.QEXIscii2HtmlPtr("Hindi", "", kMixed.c_str(), static_cast<int>(kMixed.size()), out.data(),
                                     &length, &error));
  EXPECT_EQ(error, QEX_ERROR_BUFFER);
  EXPECT_EQ(length, html.size());
  EXPECT_EQ(out, std::string(html.size() + 1, '\x55'));
  length = static_cast<unsigned>(html.size());
  EXPECT_TRUE(api_.QEXIscii2Html("Hindi", "", kMixed.c_str(), static_cast<int>(kMixed.size()), out.data(), &length,
                                 &error));
  EXPECT_EQ(out, html + '\0');
}

TEST_F(HtmlTest, InputChecksComeBeforeTheEngine) {
  int error = -1;
  EXPECT_EQ(Html("Klingon", "", kMixed, &error), "");
  EXPECT_EQ(error, QEX_ERROR_BINDING);
  char out[8];
  unsigned length = 7;
  EXPECT_FALSE(api_.QEXIscii2HtmlEx("Hindi", "", "", 0, 0, kMixed.c_str(), 99, out, &length, &error));
  EXPECT_EQ(error, QEX_ERROR_COUNT);
}

// A size is written as the number it was given, up to the largest a font
// takes (1638 points); one beyond that is refused, never written as another.
TEST_F(HtmlTest, SizesAreWrittenAsGivenOrRefused) {
  for (int size : {1, 72, 1638}) {
    const std::string html = HtmlEx("", "Verdana", size, size);
    EXPECT_NE(html.find("font-size:" + std::to_string(size) + "pt"), std::string::npos) << size << html;
  }
  for (int size : {1639, 100000, INT_MAX}) {
    for (bool indian : {true, false}) {
      char out[4096];
      unsigned length = sizeof out - 1;
      int error = -1;
      EXPECT_FALSE(api_.QEXIscii2HtmlEx("Hindi", "", "", indian ? size : 0, indian ? 0 : size, kMixed.c_str(),
                                        static_cast<int>(kMixed.size()), out, &length, &error));
      EXPECT_EQ(error, QEX_ERROR_INPUT) << size;
    }
  }
}

// The suite has no RTF filter: the engine produces nothing, so the request
// fails as one that produced nothing.
TEST_F(HtmlTest, RtfWithoutAFilterProducesNothing) {
  for (bool ex : {false, true}) {
    char out[256] = "untouched";
    unsigned length = sizeof out - 1;
    int error = -1;
    const int ok = ex ? api_.QEXIscii2RTFEx("Hindi", "", "", 0, 0, kMixed.c_str(), 3, out, &length, &error)
                      : api_.QEXIscii2RTF("Hindi", "", kMixed.c_str(), 3, out, &length, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, QEX_ERROR_CONVERSION);
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(out, "untouched");
  }
}

// The editor engine is found only through the installation ini pair: the
// library's copy has no halvik.so beside it, and the machine's paths ini names
// vok and the import and export manager but not the editor engine.
class HalvikBinding : public HtmlTest {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path() + "/windows");
    oldRoot_ = getenv("TARVO_ROOT");
    setenv("TARVO_ROOT", root_.path().c_str(), 1);
    WritePathsIni(false);
    HtmlTest::SetUp();
  }
  void TearDown() override {
    HtmlTest::TearDown();
    setenv("TARVO_ROOT", oldRoot_.c_str(), 1);
  }
  void WritePathsIni(bool withHalvik) {
    const std::string suite = std::string(VORPEL_STAGE_DIR) + "/suite/";
    std::string ini = "[VOK]\nvok.dll=" + suite + "\n[vellumix]\nvellumix.dll=" + suite + "\n";
    if (withHalvik) ini += "[SORVENTENGINE]\nhalvik.dll=" + suite + "\n";
    testsupport::WriteText(root_.path() + "/windows/tarvoreg.ini", ini);
  }

  testsupport::TempDir root_;
  std::string oldRoot_;
};

TEST_F(HalvikBinding, MissingFromThePathsIniFailsUntilTheIniNamesIt) {
  int error = -1;
  EXPECT_EQ(Html("Hindi", "", kMixed, &error), "");
  EXPECT_EQ(error, QEX_ERROR_BINDING);
  EXPECT_EQ(Html("Hindi", "", kMixed, &error), "");  // tried again, and failing again
  EXPECT_EQ(error, QEX_ERROR_BINDING);
  WritePathsIni(true);
  const std::string html = Html("Hindi", "", kMixed, &error);
  EXPECT_EQ(error, QEX_ERROR_NONE);
  EXPECT_TRUE(UnderFont(html, "HINtarv0", DisplayCode())) << html;
}

}  // namespace
