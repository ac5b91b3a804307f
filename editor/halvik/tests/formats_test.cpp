// The text handed out through export filters and taken in through import
// filters and the import sink, against the stand-in Vellumix: its HTML export
// records the calls it gets, its ACII export writes the text with language
// escapes, its imports run small scripts (fake_vellumix.cpp).
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "engine_stub.h"
#include "fake_vellumix.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "recording_log.h"

namespace halviktest {
namespace {

const std::string kFakeFolder = std::string(FAKE_VELLUMIX_DIR) + "/";

std::string Take(void* block) {
  if (!block) return "<none>";
  std::string text = static_cast<char*>(block);
  HGLOBAL handle = GlobalHandle(block);
  EXPECT_NE(handle, nullptr);
  GlobalUnlock(handle);
  GlobalFree(handle);
  return text;
}

class FilterTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    testsupport::WriteText(Path("windows/tarvoregex.ini"), "[vellumix]\r\nvellumixINI=\r\n");
    testsupport::WriteText(Path("windows/tarvoreg.ini"), "[vellumix]\r\nvellumix.dll=" + kFakeFolder + "\r\n");
    manager_ = ScriptEngine::Manager();
    ASSERT_NE(manager_, nullptr);
    text_ = std::make_unique<HalvText>();
    text_->SetLog(&log_);
    ASSERT_TRUE(text_->Init(kLangHindi, nullptr, &view_, manager_, view_.sel));
    text_->SetViewVersion(2);
    HMODULE module = GetModuleHandleA((kFakeFolder + "vellumix.dll").c_str());
    ASSERT_NE(module, nullptr);
    stats_ = static_cast<FakeVellumixStats*>(platform::GetProc<FakeVellumixStatsProc>(module, "FakeVellumixStats")());
    *stats_ = FakeVellumixStats();
  }
  void TearDown() override {
    text_.reset();
    TempRoot::TearDown();
  }
  // ACII text of the test: 0xEF and 0x40 + a language switch to it.
  static std::string Lang(int id) { return std::string("\xEF") + static_cast<char>(0x40 + id); }
  int Insert(const std::string& script) {
    int inserted = -1;
    text_->InsertACIIText(&view_, script.data(), static_cast<int>(script.size()), &inserted);
    return inserted;
  }
  std::string Body() const {
    std::string t(text_->Text());
    return t.substr(0, t.size() - 1);
  }
  std::string Html(BOOL selectionOnly = 0) {
    void* out = nullptr;
    text_->GetHTML(view_.sel, &out, selectionOnly);
    return Take(out);
  }
  std::string Get(void (HalvText::*get)(const int*, void**, BOOL), BOOL selectionOnly = 0) {
    void* out = nullptr;
    (text_.get()->*get)(view_.sel, &out, selectionOnly);
    return Take(out);
  }

  CAppLSM* manager_ = nullptr;
  FixedView view_;
  testsupport::RecordingLog log_;
  std::unique_ptr<HalvText> text_;
  FakeVellumixStats* stats_ = nullptr;
};

TEST_F(FilterTest, ExportWalksTheParagraphsAndLanguageRuns) {
  const std::string hindi = ToIscii("कमल");
  Insert("\x01" "1" + hindi + " \x01" "0lotus\nab");
  EXPECT_EQ(Body(), hindi + " lotus\nab");
  EXPECT_EQ(Html(),
            "InitExport 1 3 2 0 0\n"
            "WriteFont HINtarv0\nWriteSize 16\nWriteLanguage Hindi\nWriteLanguageID 1\n"
            "WriteText " + hindi + " \n"
            "WriteFont Arial\nWriteSize 10\nWriteLanguage English\nWriteLanguageID 0\n"
            "WriteText lotus\nWriteNewPara\nWriteText ab\nUnInitExport 0\n");
  EXPECT_EQ(stats_->exportsLive, 0);
  EXPECT_TRUE(log_.Has("CHalvText::StartMemExport - before InitExport"));
  EXPECT_TRUE(log_.Has("CHalvText::Export - Over"));
}

TEST_F(FilterTest, SelectionsAndTheFinalParagraphBreak) {
  EXPECT_EQ(Html(), "InitExport 1 3 2 0 0\nUnInitExport 0\n");  // only the "\n": nothing
  Insert("\x01" "0ab\ncd");
  view_.sel[0] = 1;
  view_.sel[1] = 3;  // "b" and the paragraph's "\n"
  EXPECT_EQ(Html(1),
            "InitExport 0 3 2 0 0\nWriteFont Arial\nWriteSize 10\nWriteLanguage English\nWriteLanguageID 0\n"
            "WriteText b\nWriteNewPara\nUnInitExport 0\n");
  void* out = nullptr;
  text_->GetClipboardHTML(view_.sel, &out, 0);
  // The clipboard's HTML is asked for as UTF-8 (the third number 1), the
  // text's own characters rather than a display font's code.
  EXPECT_EQ(Take(out).substr(0, 21), "InitExport 1 3 1 0 1\n");
}

TEST_F(FilterTest, BeforeTheHostRaisesTheVersionExportsNameNoFont) {
  text_->SetViewVersion(1);
  view_.fontCalls = 0;
  Insert("x");
  EXPECT_NE(Html().find("WriteFont (null)\nWriteSize 12\n"), std::string::npos);
  EXPECT_EQ(view_.fontCalls, 0);
}

TEST_F(FilterTest, AFailingWriterIsCaughtAndItsObjectDestroyed) {
  Insert("ab");
  stats_->throwAfterWrites = 0;
  void* out = reinterpret_cast<void*>(1);
  text_->GetHTML(view_.sel, &out, 0);
  EXPECT_EQ(out, reinterpret_cast<void*>(1));  // nothing handed back by this filter
  EXPECT_TRUE(log_.Has("CHalvText::StartMemExport - exception"));
  EXPECT_EQ(stats_->exportsLive, 0);
}

TEST_F(FilterTest, AFormatWithoutAFilterGivesNothing) {
  Insert("ab");
  void* out = reinterpret_cast<void*>(1);
  text_->GetRTF(view_.sel, &out, 0);
  text_->GetPlainText(view_.sel, &out, 0);
  EXPECT_EQ(out, reinterpret_cast<void*>(1));
  stats_->htmlPresent = 0;
  text_->GetHTML(view_.sel, &out, 0);
  EXPECT_EQ(out, reinterpret_cast<void*>(1));
  EXPECT_EQ(text_->InsertHTML(&view_, "cd"), 0);
  EXPECT_EQ(Body(), "ab");
}

TEST_F(FilterTest, EncodingsConvertedFromAcii) {
  const std::string hindi = ToIscii("कमल");
  Insert("\x01" "0ab \x01" "1" + hindi + "\ncd");
  const std::string acii = Get(&HalvText::GetACII);
  EXPECT_EQ(acii, Lang(0) + "ab " + Lang(1) + hindi + "\r\ncd");  // "cd" went in still in Hindi
  std::vector<char> plain(acii.size() + 1), pc(acii.size() + 1), seven(6 * acii.size() + 1), plainSeven(6 * acii.size() + 1),
      plainPc(acii.size() + 1);
  manager_->StripAttributes(acii.c_str(), plain.data());
  EXPECT_EQ(std::string(plain.data()), "ab " + hindi + "\r\ncd");
  manager_->ISCII2PCISCII(acii.c_str(), pc.data());
  manager_->ISCII2SEVENBITISCII(acii.c_str(), seven.data());
  manager_->ISCII2SEVENBITISCII(plain.data(), plainSeven.data());
  manager_->ISCII2PCISCII(plain.data(), plainPc.data());
  EXPECT_EQ(Get(&HalvText::GetPlainISCII), plain.data());
  EXPECT_EQ(Get(&HalvText::GetPCISCII), pc.data());
  EXPECT_EQ(Get(&HalvText::GetSevenBitISCII), seven.data());  // the escapes kept, converted
  EXPECT_EQ(Get(&HalvText::GetPlainSevenBitISCII), plainSeven.data());
  EXPECT_EQ(Get(&HalvText::GetPlainPCISCII), plainPc.data());
  const size_t blocks = platform::GlobalBlockCount();
  Get(&HalvText::GetPlainISCII);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);  // the ACII block went back too
}

TEST_F(FilterTest, ClipboardFormatsTheFiltersTake) {
  EXPECT_TRUE(text_->CanImportClipboardFormat(RegisterClipboardFormatA("ISCII8")));
  EXPECT_TRUE(text_->CanExportClipboardFormat(RegisterClipboardFormatA("HTML Format")));
  EXPECT_FALSE(text_->CanImportClipboardFormat(RegisterClipboardFormatA("Rich Text Format")));  // no RTF filter
  EXPECT_FALSE(text_->CanImportClipboardFormat(CF_UNICODETEXT));
  EXPECT_FALSE(text_->CanExportClipboardFormat(RegisterClipboardFormatA("Something else")));
}

TEST_F(FilterTest, ImportsLeaveTheCaretAtTheStartInsertTextAfter) {
  EXPECT_EQ(Insert("ab\ncd"), 5);
  EXPECT_EQ(Body(), "ab\ncd");
  EXPECT_EQ(view_.sel[0], 0);
  EXPECT_EQ(view_.sel[1], 0);
  EXPECT_EQ(text_->Paras().Count(), 3);
  EXPECT_EQ(text_->InsertText(&view_, "xy\nz"), 4);
  EXPECT_EQ(Body(), "xy\nzab\ncd");
  EXPECT_EQ(view_.sel[1], 4);
  // With a selection the text goes in at its caret end and the selection stays.
  view_.sel[0] = 0;
  view_.sel[1] = 2;
  text_->InsertText(&view_, "Q");
  EXPECT_EQ(Body(), "xyQ\nzab\ncd");
  EXPECT_EQ(view_.sel[0], 3);
  EXPECT_EQ(view_.sel[1], 3);
}

TEST_F(FilterTest, AFilterFailureKeepsWhatWentInAndReportsNothing) {
  EXPECT_EQ(Insert("ab!cd"), 0);
  EXPECT_EQ(Body(), "ab");
  EXPECT_EQ(stats_->importsLive, 0);
  // The document is still laid out and drawn whole.
  EXPECT_EQ(text_->Paras().Para(0).lines.size(), 2u);
}

// An HTML text the filter fails on answers -1, so that the host can tell the
// user; what went in before stays.
TEST_F(FilterTest, AFailedHtmlImportAnswersMinusOne) {
  EXPECT_EQ(text_->InsertHTML(&view_, "ab!cd"), -1);
  EXPECT_EQ(Body(), "ab");
  EXPECT_EQ(text_->InsertHTML(&view_, "ef"), 2) << "the next import does not inherit the failure";
}

// The framework hands Unicode text to the sink as ACII in the middle of an
// import: it goes in where the import has got to, and the import goes on
// after it.
TEST_F(FilterTest, AciiTextFromTheSinkGoesInInOrder) {
  EXPECT_EQ(Insert("ab\x04XY;cd\x04Z;e"), 8);
  EXPECT_EQ(Body(), "abXYcdZe");
  EXPECT_EQ(view_.sel[1], 0);
}

TEST_F(FilterTest, ASingleLineTakesAParagraphBreakAsASpace) {
  view_.singleLine = true;
  Insert("ab\ncd");
  EXPECT_EQ(Body(), "ab cd");
  EXPECT_EQ(text_->Paras().Count(), 2);
}

TEST_F(FilterTest, AFontOfAScriptMarksTheTextThatFollows) {
  Insert("\x01" "0x");
  view_.sel[0] = view_.sel[1] = 1;
  text_->InsertHTML(&view_, "ab\x02HINtarv0;\xB3\xCC");
  EXPECT_EQ(Body(), "xab\xB3\xCC");
  EXPECT_EQ(text_->GetLanguageAt(2), kLangEnglish);
  EXPECT_EQ(text_->GetLanguageAt(3), kLangHindi);
  EXPECT_EQ(text_->GetLanguageAt(4), kLangHindi);
}

TEST_F(FilterTest, TheSinksFontNameDefaultsToTheViewsFont) {
  Insert("\x03");
  EXPECT_EQ(Body(), "HINtarv0");  // the language at the selection is Hindi
}

TEST_F(FilterTest, SevenBitAndPcIsciiGoInThroughTheAciiFilter) {
  int inserted = 0;
  text_->InsertSevenBitISCII(&view_, "abcdef", 3, &inserted);
  EXPECT_EQ(Body(), "abc");
  EXPECT_EQ(inserted, 3);
  std::vector<char> iscii(8);
  manager_->PCISCII2ISCII("\xA0\xA1", iscii.data());
  text_->InsertPCISCII(&view_, "\xA0\xA1", 2, &inserted);
  EXPECT_EQ(Body(), std::string(iscii.data()) + "abc");
  text_->InsertPCISCII(&view_, "", 0, &inserted);  // nothing for an empty string
}

TEST_F(FilterTest, PhoneticTextIsConvertedWordByWord) {
  Insert("\x01" "0x");  // the caret in English text, the view's language Hindi
  view_.sel[0] = view_.sel[1] = 1;
  text_->InsertPhoneticText(&view_, " kamal bharat ");
  const int kb = manager_->GetKeyboardID(kLangHindi, "Phonetic");
  char a[64] = {}, b[64] = {};
  manager_->LC2SC(kLangHindi, kb, "kamal", a);
  manager_->LC2SC(kLangHindi, kb, "bharat", b);
  EXPECT_EQ(Body(), std::string("x ") + a + " " + b + " ");
  EXPECT_EQ(view_.sel[1], static_cast<int>(Body().size()));  // the caret after it
  text_->InsertPhoneticText(&view_, "");
}

}  // namespace
}  // namespace halviktest
