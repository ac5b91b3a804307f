// Pages that link downloadable fonts: a copy of the filter with its settings
// file beside it, and a manager that knows a few fonts' scripts.
#include <filesystem>
#include <functional>
#include <map>

#include "filter_library.h"
#include "platform/dialog.h"
#include "stub_lsm.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

struct FontLSM : filtertest::StubLSM {
  std::map<std::string, int> scripts{{"HINtarv0", 2}, {"DAROlipi", 2}, {"Arial", 0}, {"MARfont", 13}};
  std::map<int, std::string> defaults{{2, "HINtarv0"}, {13, "MARdefault"}};
  int GetScriptOfFont(const char* font) override {
    auto it = scripts.find(font ? font : "");
    return it == scripts.end() ? -1 : it->second;
  }
  const char* GetDefaultFont(int script) override {
    auto it = defaults.find(script);
    return it == defaults.end() ? nullptr : it->second.c_str();
  }
};

class DynamicFonts : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(Path("filters"));
    fs::copy_file(VORPEL_STAGE_DIR "/suite/filters/fltweave.so", Path("filters/fltweave.so"));
    platform::ClearMessageBoxes();
  }
  void TearDown() override {
    lib_.Unload();
    TempRoot::TearDown();
  }
  void Settings(const std::string& body) {
    testsupport::WriteText(Path("filters/fltweave.ini"), "[DynamicFonts]\r\n" + body);
  }
  // The page written with dynamic fonts; result: WritePFRHeader's answer.
  std::string Page(const std::vector<std::string>& fonts, int* result,
                   const std::function<void(IExport*)>& text = [](IExport*) {}) {
    if (!lib_.module) {
      EXPECT_TRUE(lib_.Load(Path("filters/FLTWEAVE.DLL")));
    }
    std::string path = Path("d.htm");
    IExport* out = lib_.CreateExport(path.c_str());
    _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 1, 1};
    EXPECT_EQ(out->InitExport(&info, &lsm_), 1);
    for (const std::string& f : fonts) out->AddUsedFont(f.c_str());
    *result = out->WritePFRHeader();
    if (*result) text(out);
    out->UnInitExport(0);
    lib_.DestroyExport(out);
    std::string page = testsupport::ReadText(path);
    size_t body = page.find("<body>");
    return body == std::string::npos ? page : page.substr(0, body + 6);
  }
  std::string Head(const std::string& links) {
    return "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-user-defined\">"
           "\r\n<meta name=\"GENERATOR\" content=\"Tarvo HTML creator\">\r\n<title>d.htm</title>" + links +
           "</head>\r\n<body>";
  }
  static std::string Link(const std::string& face) {
    return "<link rel=FONTDEF src=\"https://fonts.example/lib/pfr/" + face + ".pfr\">";
  }

  filtertest::FilterLibrary lib_;
  FontLSM lsm_;
};

TEST_F(DynamicFonts, SupportedAndEnglishFontsAskNothing) {
  Settings("FontLibrary=https://fonts.example/lib\r\nFonts=HINtarv0.pfr, DV-Other.pfr\r\n");
  int result = 0;
  EXPECT_EQ(Page({"HINtarv0", "Arial"}, &result), Head(Link("HINtarv0")));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Page({"Arial"}, &result), Head(""));
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

TEST_F(DynamicFonts, UnsupportedFontIsReplacedByItsScriptsDefault) {
  Settings("FontLibrary=https://fonts.example/lib\r\nFonts=HINtarv0.pfr\r\n");
  platform::QueueMessageBoxAnswer(IDYES);
  int result = 0;
  std::string head = Page({"MARfont"}, &result, [](IExport* e) {
    e->WriteFont("MARfont");
    e->WriteText("t", 1);
  });
  EXPECT_EQ(head, Head(Link("MARdefault")));
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Dynamic Font Equivalent of the following fonts are not supported as yet.\n\n\tMARfont\n\nPlease see the "
            "HELP for the list of Dynamic Fonts supported.\nFor fonts which are not supported, default Dynamic Fonts "
            "will be substituted.\nContinue Saving?");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONINFORMATION);
  // The run still names its own font.
  EXPECT_NE(testsupport::ReadText(Path("d.htm")).find("face=\"MARfont\""), std::string::npos);
}

TEST_F(DynamicFonts, DaroFontsAreWrittenInTheDefaultFontAndNotLinked) {
  Settings("FontLibrary=https://fonts.example/lib\r\nFonts=HINtarv0.pfr\r\n");
  platform::QueueMessageBoxAnswer(IDYES);
  int result = 0;
  EXPECT_EQ(Page({"DAROlipi"}, &result, [](IExport* e) {
    e->WriteFont("darolipi");
    e->WriteText("t", 1);
  }), Head(""));
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.ends_with("supported.\nContinue Saving?"));
  EXPECT_NE(testsupport::ReadText(Path("d.htm")).find("face=\"HINtarv0\""), std::string::npos);
}

TEST_F(DynamicFonts, NoWritesNothing) {
  Settings("Fonts=\r\n");
  platform::QueueMessageBoxAnswer(IDNO);
  int result = 1;
  EXPECT_EQ(Page({"MARfont"}, &result), "\r\n<p><br></p>\r\n</body>\r\n</html>") << "no page head";
  EXPECT_EQ(result, 0);
}

// Outside addresses are taken only over HTTPS, and a script only with its
// integrity hash; without settings nothing is linked or loaded.
TEST_F(DynamicFonts, SettingsAreCheckedBeforeUse) {
  int result = 0;
  EXPECT_EQ(Page({"HINtarv0"}, &result), Head("")) << "no settings file";
  platform::ClearMessageBoxes();
  Settings("FontLibrary=http://plain.example\r\nFonts=HINtarv0.pfr\r\nPlayerScript=https://p.example/p.js\r\n");
  EXPECT_EQ(Page({"HINtarv0"}, &result), Head(""));
  Settings("FontLibrary=https://fonts.example/lib\r\nFonts=HINtarv0.pfr\r\nPlayerScript=https://p.example/p.js\r\n"
           "PlayerScriptIntegrity=sha384-abc\r\n");
  Page({"HINtarv0"}, &result);
  std::string page = testsupport::ReadText(Path("d.htm"));
  EXPECT_NE(page.find("<body>\r\n<script language=JavaScript src=\"https://p.example/p.js\" integrity=\"sha384-abc\" "
                      "crossorigin=\"anonymous\">\r\n</script>"),
            std::string::npos)
      << page;
}

TEST_F(DynamicFonts, WithoutTheFlagNothingHappens) {
  ASSERT_TRUE(lib_.Load(Path("filters/FLTWEAVE.DLL")));
  IExport* out = lib_.CreateExport(Path("n.htm").c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  out->AddUsedFont("MARfont");
  EXPECT_EQ(out->WritePFRHeader(), 1);
  out->UnInitExport(0);
  lib_.DestroyExport(out);
  EXPECT_EQ(testsupport::ReadText(Path("n.htm")), "\r\n<p><br></p>");
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

}  // namespace
