// The per-client view CLSM over a manager of fake vendors and a device whose
// font families the test sets.
#include "engine/clsm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ids.h"
#include "platform/fonts.h"
#include "vok_fixture.h"

namespace {

// One report of the EnumFonts callback, kept so that tests can compare order and flags afterwards.
struct Font {
  std::string name;
  int usable;
  int type;
};

// The context must point to a vector of Font. Returning 1 keeps the enumeration going.
int Collect(const char* name, int usable, int type, void* context) {
  static_cast<std::vector<Font>*>(context)->push_back({name, usable, type});
  return 1;
}

// Fixture with one vendor for Devanagari and one for English. A test sets the device's faces first
// and then calls Open, because the view takes its font map from the device.
class View : public voktest::VokFolder {
 protected:
  void SetUp() override {
    VokFolder::SetUp();
    // Devanagari (script 2) of "ind" has the default font "ind-2"; English of
    // "eng" has "eng-0".
    Vendor("ind", "scripts=2\nlanguages=1\nfonts=ind-2,HinC,hinb,mapped-ind-2");
    Vendor("eng", "scripts=0\nlanguages=0\nfonts=eng-0,Arial");
    // "eng" has to be last and "ind" first: LoadLanguages takes English from the last loaded
    // vendor, and other languages from the preferred one, which falls back to the first.
    List({"ind", "absent1", "absent2", "eng"});
    LoadVok();
    getCLSM_ = platform::GetProc<GetCLSMProc>(api_.module, "GetCLSM");
    freeCLSM_ = platform::GetProc<FreeCLSMProc>(api_.module, "FreeCLSM");
    ASSERT_TRUE(getCLSM_ && freeCLSM_);
    // Asking for Hindi brings in English as well but not Bengali, which later tests use as the
    // script and language that are not loaded.
    ASSERT_NE(Make(kLangHindi), nullptr);
    dc_ = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The view borrows the manager, so it goes before VokFolder takes the rest down.
    if (view_) freeCLSM_(view_);
    DeleteDC(dc_);
    platform::ResetFontFamilies();
    VokFolder::TearDown();
  }
  static void Device(const std::vector<std::string>& faces) {
    std::vector<platform::FontFamily> families;
    for (const auto& face : faces) {
      platform::FontFamily f;
      f.face = face;
      // "System" gets raster type, string precision and a variable Swiss pitch, values that the
      // FillLogFont test can recognize.
      if (face == "System") {
        f.fontType = RASTER_FONTTYPE;
        f.outPrecision = OUT_STRING_PRECIS;
        f.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      }
      families.push_back(f);
    }
    platform::SetFontFamilies(families);
  }
  // The view is kept in view_ for TearDown to free. A second call in one test would overwrite the
  // first pointer and lose that view.
  CLSM* Open(bool withDevice = true, int value = 42) {
    view_ = getCLSM_(manager_, withDevice ? dc_ : nullptr, value);
    return view_;
  }
  // Reads through view_, so Open must have been called.
  std::vector<Font> Fonts(int script) {
    std::vector<Font> fonts;
    view_->EnumFonts(script, Collect, &fonts);
    return fonts;
  }
  static std::vector<std::string> Names(const std::vector<Font>& fonts) {
    std::vector<std::string> names;
    for (const auto& f : fonts) names.push_back(f.name);
    return names;
  }

  GetCLSMProc getCLSM_ = nullptr;
  FreeCLSMProc freeCLSM_ = nullptr;
  HDC dc_ = nullptr;
  CLSM* view_ = nullptr;
};

TEST_F(View, CaseDuplicatesMerge) {
  Device({"ind-2", "eng-0", "Arial", "ARIAL", "arial", "HinC", "hinc"});
  CLSM* v = Open();
  ASSERT_NE(v, nullptr);
  // Seven faces shrink to four. Each keeps the spelling the device listed first, "Arial" and
  // "HinC", and the order ignores case.
  EXPECT_EQ(Names(Fonts(kCLSMAllScripts)), (std::vector<std::string>{"Arial", "eng-0", "HinC", "ind-2"}));
  EXPECT_EQ(v->IsFontInstalled("aRiAl"), 1);
  EXPECT_STREQ(v->GetFontEntry("ARIAL"), "Arial");
}

// The default font is missing: the first face of the script in case-insensitive
// order stands in for it.
TEST_F(View, MissingFaceIsSubstituted) {
  Device({"HinC", "hinb", "Zeta", "eng-0"});
  CLSM* v = Open();
  // Without regard to case "hinb" sorts before "HinC", as b comes before c; a plain byte
  // comparison would put the capital H first and choose "HinC".
  EXPECT_STREQ(v->GetFontEntry("ind-2"), "hinb");
  EXPECT_EQ(v->IsFontInstalled("ind-2"), 1);  // its entry is in the map now
  std::vector<Font> fonts = Fonts(kScriptDevanagari);
  // The missing default is listed too, with usable and type both 0, while "Zeta" and "eng-0" do
  // not belong to the script and stay out.
  EXPECT_EQ(Names(fonts), (std::vector<std::string>{"hinb", "HinC", "ind-2"}));
  EXPECT_EQ(fonts[0].usable, 1);
  EXPECT_EQ(fonts[2].usable, 0);
  EXPECT_EQ(fonts[2].type, 0);
  // An unknown name gives an empty string, not null.
  EXPECT_STREQ(v->GetFontEntry("Nowhere"), "");
}

TEST_F(View, ScriptWithoutAnyFontGetsNoFace) {
  // Neither face is one of the Devanagari fonts, so there is nothing to substitute; the script's
  // default name is still enumerated.
  Device({"Zeta", "eng-0"});
  CLSM* v = Open();
  EXPECT_STREQ(v->GetFontEntry("ind-2"), "");  // substitute "-3"
  EXPECT_EQ(Names(Fonts(kScriptDevanagari)), std::vector<std::string>{"ind-2"});
}

TEST_F(View, EnglishWithoutItsFontDrawsWithSystem) {
  // Both fonts of the English vendor are absent, which leaves "System" as the face to draw with.
  Device({"System", "ind-2"});
  CLSM* v = Open();
  EXPECT_STREQ(v->GetFontEntry("eng-0"), "System");
  EXPECT_STREQ(v->GetFontEntry("System"), "System");
  LOGFONTA font = {};
  // The lower-case spelling also checks that FillLogFont finds the device's "System" entry without
  // regard to case.
  std::strcpy(font.lfFaceName, "system");
  v->FillLogFont(dc_, &font);
  EXPECT_EQ(font.lfOutPrecision, OUT_STRING_PRECIS);
  EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
}

TEST_F(View, AllScriptsSkipFontsNoScriptAccepts) {
  Device({"Zeta", "HinC", "eng-0", "ind-2", "Arial"});
  CLSM* v = Open();
  std::vector<Font> all = Fonts(kCLSMAllScripts);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Arial", "eng-0", "HinC", "ind-2"}));
  for (const auto& f : all) EXPECT_EQ(f.usable, 1) << f.name;
  // A callback's 0 stops the enumeration and is the result.
  int calls = 0;
  // The comma operator counts the call and then returns 0, so calls stays at 1 although four fonts
  // could be reported.
  EXPECT_EQ(v->EnumFonts(kCLSMAllScripts, [](const char*, int, int, void* c) { return ++*static_cast<int*>(c), 0; },
                         &calls),
            0);
  EXPECT_EQ(calls, 1);
  // Being installed is a matter of the device alone: "Zeta" counts even though no script accepts
  // it.
  EXPECT_EQ(v->IsFontInstalled("Zeta"), 1);
}

TEST_F(View, AddFontOfAnotherScript) {
  Device({"Zeta", "HinC", "ind-2", "eng-0"});
  CLSM* v = Open();
  // "Zeta" is on the device but not in the vendor's font list, so the script must refuse it until
  // AddFont has run.
  EXPECT_EQ(v->IsFontOfScript(kScriptDevanagari, "Zeta"), 0);
  EXPECT_EQ(v->AddFont(kScriptDevanagari, "Zeta"), 1);
  EXPECT_EQ(v->IsFontOfScript(kScriptDevanagari, "Zeta"), 1);  // the script took it
  EXPECT_STREQ(v->GetFontEntry("Zeta"), "ind-2");              // drawn with the script's face
  EXPECT_EQ(v->AddFont(kScriptBengali, "Zeta"), 0);             // not loaded
  EXPECT_EQ(v->AddFont(kScriptDevanagari, nullptr), 0);
}

TEST_F(View, MapFontName) {
  Device({"ind-2", "eng-0"});
  CLSM* v = Open();
  // Filled beforehand, so that the empty string below proves that a failed mapping clears the
  // buffer.
  char dst[64] = "junk";
  EXPECT_EQ(v->MapFontName(kScriptDevanagari, "ind-2", dst), 0);  // "mapped-ind-2" is not on the device
  EXPECT_STREQ(dst, "");
  platform::ResetFontFamilies();
  Device({"ind-2", "eng-0", "Mapped-Ind-2"});
  // The open view keeps its old font map until it is loaded again, so the new face would go
  // unnoticed without this call.
  v->LoadFontMap(dc_);
  EXPECT_EQ(v->MapFontName(kScriptDevanagari, "ind-2", dst), 1);
  // The device spells the face "Mapped-Ind-2"; the match ignores case and the result keeps the
  // vendor's spelling.
  EXPECT_STREQ(dst, "mapped-ind-2");
}

TEST_F(View, WithoutDevice) {
  Device({});
  CLSM* v = Open(false, 7);
  EXPECT_EQ(v->GetValue(), 7);
  // With no device to ask, the view accepts any name as installed and hands it back unchanged.
  EXPECT_EQ(v->IsFontInstalled("Anything"), 1);
  EXPECT_STREQ(v->GetFontEntry("Anything"), "Anything");
  EXPECT_EQ(v->AddFont(kScriptDevanagari, "Zeta"), 1);
  // Collect would write through the null context, so this also relies on the callback not being
  // called.
  EXPECT_EQ(v->EnumFonts(kCLSMAllScripts, Collect, nullptr), 0);
  LOGFONTA font = {};
  v->FillLogFont(dc_, &font);
  EXPECT_EQ(font.lfCharSet, 0);
}

TEST_F(View, ForwardsToItsManager) {
  Device({"ind-2", "eng-0"});
  CLSM* v = Open();
  EXPECT_EQ(v->GetAppLSM(), manager_);
  EXPECT_EQ(v->GetValue(), 42);
  EXPECT_STREQ(v->GetLanguageName(kLangHindi), "Hindi");
  EXPECT_STREQ(v->GetScriptName(kScriptDevanagari), manager_->GetScriptName(kScriptDevanagari));
  EXPECT_EQ(v->GetLanguageID("hindi"), kLangHindi);
  EXPECT_EQ(v->GetLanguageScript(kLangHindi), manager_->GetLanguageScript(kLangHindi));
  // The view goes from language to script to default UI font in one call; the manager needs two.
  EXPECT_STREQ(v->GetLanguageUIFont(kLangHindi), manager_->GetDefaultUIFont(manager_->GetLanguageScript(kLangHindi)));
  EXPECT_EQ(v->GetDefaultFontSize(kScriptDevanagari), manager_->GetDefaultFontSize(kScriptDevanagari));
  EXPECT_EQ(v->IsScriptLoaded(kScriptDevanagari), 1);
  EXPECT_EQ(v->IsLanguageLoaded(kLangBengali), 0);
  EXPECT_EQ(v->GetScriptOfFont("HinC"), kScriptDevanagari);
  EXPECT_EQ(v->GetKeyboardFile(0, kLangHindi), nullptr);  // the fake language has no keyboards
}

// The view borrows the manager: freeing the view leaves it working, and views
// come and go over one manager without leaks.
TEST_F(View, PairsWithTheManagersLife) {
  Device({"ind-2", "eng-0"});
  // A null manager gives no view, and freeing null must do nothing.
  EXPECT_EQ(getCLSM_(nullptr, dc_, 0), nullptr);
  freeCLSM_(nullptr);
  for (int i = 0; i < 4; ++i) {
    // These views bypass Open, so view_ stays null and TearDown does not free them again. Odd
    // rounds have a device, even ones none.
    CLSM* v = getCLSM_(manager_, i % 2 ? dc_ : nullptr, i);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetValue(), i);
    freeCLSM_(v);
  }
  // Asked after the last view is gone, to show that the manager and its script objects were left
  // alone.
  EXPECT_EQ(manager_->IsScriptLoaded(kScriptDevanagari), 1);
  EXPECT_STREQ(manager_->GetLanguageName(kLangHindi), "Hindi");
}

}  // namespace
