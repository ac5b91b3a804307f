// The import and export manager stub: Vellumix found through the installation
// ini pair, bound once per text object, released with it; the text object's
// start requiring the ACII filter; clipboard format codes and file extensions.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "engine_stub.h"
#include "fake_vellumix.h"
#include "platform/clipboard.h"
#include "recording_log.h"

namespace halviktest {
namespace {

const std::string kFakeFolder = std::string(FAKE_VELLUMIX_DIR) + "/";

class StubTest : public testsupport::TempRoot {
 protected:
  // The ini pair names the stand-in's folder for [vellumix].
  void SetUp() override {
    TempRoot::SetUp();
    testsupport::WriteText(Path("windows/tarvoregex.ini"), "[vellumix]\r\nvellumixINI=\r\n");
    testsupport::WriteText(Path("windows/tarvoreg.ini"), "[vellumix]\r\nvellumix.dll=" + kFakeFolder + "\r\n");
  }
  FakeVellumixStats* Stats() {
    HMODULE module = GetModuleHandleA((kFakeFolder + "vellumix.dll").c_str());
    if (!module) return nullptr;
    return static_cast<FakeVellumixStats*>(platform::GetProc<FakeVellumixStatsProc>(module, "FakeVellumixStats")());
  }
  bool Loaded() { return GetModuleHandleA((kFakeFolder + "vellumix.dll").c_str()) != nullptr; }
};

TEST_F(StubTest, BindsOncePerTextObjectAndReleasesWithIt) {
  FixedView view;
  auto* text = new HalvText;
  ASSERT_TRUE(Loaded());
  FakeVellumixStats* stats = Stats();
  ASSERT_NE(stats, nullptr);
  const int made = stats->managers;
  EXPECT_EQ(stats->loadFilters, 0);  // the table is read only when the text starts
  // The text object's start calls the stub's Init again: the manager stays.
  ASSERT_TRUE(text->Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  EXPECT_EQ(stats->managers, made);
  EXPECT_EQ(stats->loadFilters, 1);
  EXPECT_EQ(text->GetLength(), 1);
  // A second object binds its own manager; the library is shared.
  auto* second = new HalvText;
  EXPECT_EQ(stats->managers, made + 1);
  const int destroyed = stats->destroyed;
  delete second;
  EXPECT_EQ(stats->destroyed, destroyed + 1);
  EXPECT_TRUE(Loaded());
  delete text;  // the last one unloads Vellumix
  EXPECT_FALSE(Loaded());
}

TEST_F(StubTest, TheTextDoesNotStartWithoutAnAciiFilter) {
  FixedView view;
  testsupport::RecordingLog log;
  HalvText text;
  text.SetLog(&log);
  Stats()->aciiPresent = 0;
  EXPECT_FALSE(text.Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  Stats()->aciiPresent = 1;
  EXPECT_TRUE(log.Has("CHalvText::Init m_pHalvImportExportManagerStub->IsFilterPresent( ACII_FORMAT )   failed"));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(StubTest, WithoutVellumixNothingBindsAndTheTextDoesNotStart) {
  // The ini pair names a folder without the library.
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[vellumix]\r\nvellumix.dll=" + Root() + "/none/\r\n");
  FixedView view;
  testsupport::RecordingLog log;
  HalvText text;
  text.SetLog(&log);
  EXPECT_FALSE(Loaded());
  EXPECT_FALSE(text.Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  EXPECT_TRUE(log.Has("CHalvText::Init m_pHalvImportExportManagerStub->Init( ) failed"));
}

TEST_F(StubTest, ClipboardFormatCodes) {
  HalvText text;
  CHalvImportExportManagerStub* stub = text.Stub();
  struct {
    UINT format;
    unsigned code;
  } cases[] = {
      {RegisterClipboardFormatA("ACII"), 0},       {RegisterClipboardFormatA("ISCII8"), 0},
      {RegisterClipboardFormatA("Rich Text Format"), 1}, {RegisterClipboardFormatA("HTML Format"), 2},
      {CF_TEXT, 3},                                 {RegisterClipboardFormatA("Unregistered by us"), 0xFFFF},
      {CF_UNICODETEXT, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(stub->GetClipboardFormatCode(c.format), c.code) << c.format;
}

TEST_F(StubTest, FileExtensionsComeFromTheFilter) {
  HalvText text;
  struct {
    const char* name;
    unsigned filter;
    const char* result;
  } cases[] = {{"letter.old.txt", 4, "letter.htm"}, {"letter", 4, "letter.htm"}, {"notes.htm", 2, "notes.aci"},
               {".hidden", 2, ".aci"}};
  for (const auto& c : cases) {
    CSmartString name(c.name);
    text.Stub()->SetFileExtension(c.filter, name);
    EXPECT_STREQ(name, c.result) << c.name;
  }
}

// halvik.so bound by name, as its hosts bind it, called by slot.
TEST_F(StubTest, TheLibrarysExports) {
  HMODULE halvik = LoadLibraryA((std::string(VORPEL_STAGE_DIR) + "/suite/HALVIK.DLL").c_str());
  ASSERT_NE(halvik, nullptr);
  auto get = platform::GetProc<GetHalvTextProc>(halvik, "GetHalvText");
  auto free = platform::GetProc<FreeHalvTextProc>(halvik, "FreeHalvText");
  auto fn = platform::GetProc<int (*)()>(halvik, "fnHalvik");
  ASSERT_TRUE(get && free && fn);
  EXPECT_EQ(fn(), 42);
  EXPECT_NE(GetProcAddress(halvik, "nHalvik"), nullptr);
  free(nullptr);
  CHalvText* text = get();
  ASSERT_NE(text, nullptr);
  FixedView view;
  EXPECT_TRUE(text->IsEmpty());
  ASSERT_TRUE(text->Init(kLangHindi, nullptr, &view, ScriptEngine::Manager(), view.sel));
  text->SetViewVersion(2);
  EXPECT_EQ(text->GetLength(), 1);
  EXPECT_EQ(text->GetLanguageAt(0), kLangHindi);
  EXPECT_EQ(text->Reserved56(7), 7);
  EXPECT_EQ(text->FormatAll(0), 1);
  free(text);
  // The library's unit state is its own, not this program's copy of the family.
  auto wpPerUnit = platform::GetProc<float (*)()>(halvik, "_Z12GetWPPerUnitv");
  auto init = platform::GetProc<void (*)(float, int)>(halvik, "_Z6CGInitfi");
  ASSERT_TRUE(wpPerUnit && init);
  CGInit(720.0f, 96);
  EXPECT_FLOAT_EQ(wpPerUnit(), 1440.0f);
  init(360.0f, 10);
  EXPECT_FLOAT_EQ(GetWPPerUnit(), 720.0f);
  EXPECT_FLOAT_EQ(wpPerUnit(), 360.0f);
  init(1440.0f, 1440);
  CGInit(1440.0f, 1440);
  FreeLibrary(halvik);
  EXPECT_FALSE(Loaded());
}

}  // namespace
}  // namespace halviktest
