// The editor engine with the real import and export manager and filters of the
// staged suite: documents imported into a text object and exported again keep
// their text and the language of every character.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devanagari.h"
#include "editor/halv_text.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "fixed_view.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "temp_root.h"

namespace {

const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";

// A text object of the staged halvik.so on vok's Hindi manager; halvik finds
// vellumix.so beside itself and vellumix its filters.
class EditorFilters : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    if (!std::filesystem::exists(kSuite + "filters/fltlorn.so")) GTEST_SKIP() << "the ACII filter is not staged";
    vok_ = LoadLibraryA((kSuite + "vok.dll").c_str());
    halvik_ = LoadLibraryA((kSuite + "halvik.dll").c_str());
    ASSERT_TRUE(vok_ && halvik_);
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    manager_ = platform::GetProc<GetAppLSMExLogProc>(vok_, "GetAppLSMExLog")(nullptr, kLangHindi, 0);
    ASSERT_NE(manager_, nullptr);
    getText_ = platform::GetProc<GetHalvTextProc>(halvik_, "GetHalvText");
    freeText_ = platform::GetProc<FreeHalvTextProc>(halvik_, "FreeHalvText");
    ASSERT_TRUE(getText_ && freeText_);
  }
  void TearDown() override {
    for (CHalvText* t : texts_) freeText_(t);
    if (manager_) free_(manager_);
    if (halvik_) FreeLibrary(halvik_);
    if (vok_) FreeLibrary(vok_);
    TempRoot::TearDown();
  }
  CHalvText* NewText() {
    CHalvText* text = getText_();
    texts_.push_back(text);
    view_.sel[0] = view_.sel[1] = 0;
    EXPECT_TRUE(text->Init(kLangHindi, nullptr, &view_, manager_, view_.sel));
    text->SetViewVersion(2);
    return text;
  }
  static std::string Take(void* block) {
    if (!block) return "<none>";
    std::string text = static_cast<char*>(block);
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    GlobalFree(handle);
    return text;
  }
  // The text of a document without its final "\n", and the language of each byte.
  std::string Content(CHalvText* text) {
    std::string out;
    char* acii = nullptr;
    text->GetPlainISCII(view_.sel, reinterpret_cast<void**>(&acii), 0);
    return Take(acii);
  }
  std::vector<int> Languages(CHalvText* text) {
    std::vector<int> out;
    for (int i = 0; i + 1 < text->GetLength(); ++i) out.push_back(text->GetLanguageAt(i));
    return out;
  }
  std::string Export(CHalvText* text, void (CHalvText::*get)(const int*, void**, BOOL)) {
    void* out = nullptr;
    (text->*get)(view_.sel, &out, 0);
    return Take(out);
  }

  HMODULE vok_ = nullptr, halvik_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* manager_ = nullptr;
  GetHalvTextProc getText_ = nullptr;
  FreeHalvTextProc freeText_ = nullptr;
  halviktest::FixedView view_;
  std::vector<CHalvText*> texts_;
};

TEST_F(EditorFilters, AnAciiDocumentKeepsItsTextAndLanguages) {
  const std::string hindi = testsupport::ToIscii("कमल"), other = testsupport::ToIscii("भारत");
  const std::string document =
      "\xEF\x40Hello \xEF\x42" + hindi + " world\r\n" + other + "\r\n\tend";
  CHalvText* first = NewText();
  int inserted = 0;
  first->InsertACIIText(&view_, document.data(), static_cast<int>(document.size()), &inserted);
  EXPECT_EQ(view_.sel[1], 0);  // the caret at the start of what went in
  const std::string body = "Hello " + hindi + " world\r\n" + other + "\r\n\tend";
  ASSERT_EQ(Content(first), body);
  const std::vector<int> languages = Languages(first);
  EXPECT_EQ(languages[0], kLangEnglish);
  EXPECT_EQ(languages[6], kLangHindi);
  EXPECT_EQ(languages[10], kLangEnglish);  // "world"
  EXPECT_EQ(languages[17], kLangHindi);

  const std::string acii = Export(first, &CHalvText::GetACII);
  EXPECT_EQ(acii.substr(0, 2), "\xEF\x40");
  CHalvText* second = NewText();
  second->InsertACIIText(&view_, acii.data(), static_cast<int>(acii.size()), &inserted);
  EXPECT_EQ(Content(second), body);
  EXPECT_EQ(Languages(second), languages);
  EXPECT_EQ(Export(second, &CHalvText::GetACII), acii);
}

// The browser's page through the editor: HTML in, HTML and ACII out and in
// again, with the same text and languages each time.
TEST_F(EditorFilters, AnHtmlPageKeepsItsTextAndLanguages) {
  CHalvText* first = NewText();
  if (!first->CanImportClipboardFormat(RegisterClipboardFormatA("HTML Format")))
    GTEST_SKIP() << "no HTML filter that both imports and exports is staged";
  const std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head><body>"
      "<p>Hello \xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 world</p><p>\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA4\xA4</p>"
      "</body></html>";
  first->InsertHTML(&view_, page.c_str());
  const std::string body = Content(first);
  const std::vector<int> languages = Languages(first);
  const std::string hindi = testsupport::ToIscii("कमल"), other = testsupport::ToIscii("भारत");
  EXPECT_NE(body.find("Hello " + hindi + " world"), std::string::npos) << body;
  EXPECT_NE(body.find(other), std::string::npos) << body;
  const size_t at = body.find(hindi);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(languages[at], kLangHindi);
  EXPECT_EQ(languages[0], kLangEnglish);

  const std::string html = Export(first, &CHalvText::GetHTML);
  CHalvText* second = NewText();
  second->InsertHTML(&view_, html.c_str());
  EXPECT_EQ(Content(second), body) << html;
  EXPECT_EQ(Languages(second), languages);

  const std::string acii = Export(second, &CHalvText::GetACII);
  CHalvText* third = NewText();
  int inserted = 0;
  third->InsertACIIText(&view_, acii.data(), static_cast<int>(acii.size()), &inserted);
  EXPECT_EQ(Content(third), body);
  EXPECT_EQ(Languages(third), languages);
}

// A page with an empty paragraph, Hindi beside English, Latin letters (they
// come in as English) and a character the document cannot hold (it comes in as
// "?"): its HTML and its clipboard HTML
// come back as the same paragraphs, text and languages.
TEST_F(EditorFilters, EmptyParagraphsAndForeignCharactersComeBack) {
  CHalvText* first = NewText();
  if (!first->CanImportClipboardFormat(RegisterClipboardFormatA("HTML Format")))
    GTEST_SKIP() << "no HTML filter that both imports and exports is staged";
  const std::string page =
      "<html><head><meta charset=\"utf-8\"></head><body><p>Hello \xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 "
      "world</p><p></p><p>caf\xC3\xA9 \xF0\x9F\x98\x80 &para; \xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA4\xA4"
      "</p><p></p><p>end</p></body></html>";
  first->InsertHTML(&view_, page.c_str());
  const std::string hindi = testsupport::ToIscii("कमल"), other = testsupport::ToIscii("भारत");
  const std::string body = Content(first);
  EXPECT_EQ(body, "Hello " + hindi + " world\r\n\r\ncaf\xE9 ? \xB6 " + other + "\r\n\r\nend");
  const std::vector<int> languages = Languages(first);
  EXPECT_EQ(languages[body.find(hindi)], kLangHindi);  // in the first paragraph: the same place
  EXPECT_EQ(languages.front(), kLangEnglish);
  EXPECT_EQ(languages.back(), kLangEnglish);

  for (auto get : {&CHalvText::GetHTML, &CHalvText::GetClipboardHTML}) {
    const std::string html = Export(first, get);
    CHalvText* again = NewText();
    again->InsertHTML(&view_, html.c_str());
    EXPECT_EQ(Content(again), body) << html;
    EXPECT_EQ(Languages(again), languages) << html;
  }
}

// A page of one long paragraph with blanks reaches the editor in pieces (the
// filter hands its text over every 64 KB); each piece goes on at the end of
// what was laid out before. Four times the page, about four times the view's
// layout work (laying the growing paragraph out again, or painting it, for
// every piece would make it sixteen).
TEST_F(EditorFilters, APagesImportLaysEachPieceOutOnce) {
  if (!NewText()->CanImportClipboardFormat(RegisterClipboardFormatA("HTML Format")))
    GTEST_SKIP() << "no HTML filter that both imports and exports is staged";
  auto work = [&](size_t bytes) {
    std::string page = "<meta charset=utf-8><p>";
    while (page.size() < bytes) page += "x \xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 ";
    CHalvText* text = NewText();
    view_.fontCalls = view_.widthCalls = 0;
    EXPECT_GT(text->InsertHTML(&view_, page.c_str()), 0);
    EXPECT_GT(text->GetLength(), static_cast<int>(bytes / 3));
    return static_cast<double>(view_.fontCalls + view_.widthCalls);
  };
  const double small = work(200000), large = work(800000);
  EXPECT_GT(small, 0);
  EXPECT_LT(large / small, 6.0) << small << " then " << large;
}

// Blanks and marks between the languages keep the language they had: the
// document goes out as ACII and comes back with every byte's language.
TEST_F(EditorFilters, BlanksKeepTheirLanguageThroughAcii) {
  const std::string hindi = testsupport::ToIscii("कमल");
  struct Piece {
    std::string bytes;
    int language;
  };
  const std::vector<std::vector<Piece>> documents = {
      {{"ab ", kLangEnglish}, {hindi, kLangHindi}},                       // an English blank before Hindi
      {{"ab", kLangEnglish}, {" " + hindi, kLangHindi}},                  // a Hindi blank after English
      {{hindi, kLangHindi}, {" <cd", kLangEnglish}},                      // English blank and mark after Hindi
      {{hindi + " ", kLangHindi}, {"cd", kLangEnglish}},                  // a Hindi blank before English
      {{hindi, kLangHindi}, {" ", kLangEnglish}, {hindi, kLangHindi}},    // an English blank between Hindi words
  };
  for (const auto& pieces : documents) {
    CHalvText* text = NewText();
    for (const Piece& p : pieces) {
      text->SetLanguage(p.language);
      int count = 0;
      text->InsertChars(&view_, view_.sel, p.bytes.data(), static_cast<int>(p.bytes.size()), &count);
    }
    const std::vector<int> languages = Languages(text);
    const std::string acii = Export(text, &CHalvText::GetACII);
    CHalvText* again = NewText();
    int inserted = 0;
    again->InsertACIIText(&view_, acii.data(), static_cast<int>(acii.size()), &inserted);
    EXPECT_EQ(Content(again), Content(text));
    std::string shown;
    for (unsigned char c : acii) shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
    EXPECT_EQ(Languages(again), languages) << shown;
  }
}

TEST_F(EditorFilters, InsertTextLeavesTheCaretAfterIt) {
  CHalvText* text = NewText();
  const std::string hindi = testsupport::ToIscii("कमल");
  EXPECT_GT(text->InsertText(&view_, ("ab\r\n\xEF\x42" + hindi).c_str()), 0);
  EXPECT_EQ(Content(text), "ab\r\n" + hindi);
  EXPECT_EQ(view_.sel[1], 3 + static_cast<int>(hindi.size()));
}

}  // namespace
