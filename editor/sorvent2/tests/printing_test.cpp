// Printing the text page by page into the platform's PDF printer, and the
// context menu.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstring>
#include <filesystem>

#include "devanagari.h"
#include "editor_fixture.h"
#include "platform/menu.h"
#include "platform/print.h"

namespace sorventtest {
namespace {

using testsupport::ToIscii;

// What the desktop's PDF reader makes of a file, with its options.
std::string PdfToText(const std::string& options, const std::string& pdf) {
  std::string all;
  FILE* p = popen(("pdftotext " + options + " '" + pdf + "' - 2>/dev/null").c_str(), "r");
  if (!p) return all;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) all.append(buffer, n);
  pclose(p);
  return all;
}

// The text of each page of a PDF file.
std::vector<std::string> PageTexts(const std::string& pdf) {
  std::vector<std::string> pages;
  const std::string all = PdfToText("-layout", pdf);
  size_t start = 0;
  for (size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(all.substr(start, ff - start));
  return pages;
}

// The number in attribute `name` of the tag that starts at `tag` ("yMin=\"12.5\"").
double Attribute(const std::string& text, size_t tag, const char* name) {
  size_t at = text.find(std::string(" ") + name + "=\"", tag);
  return at == std::string::npos ? -1 : std::stod(text.substr(at + strlen(name) + 3));
}

// Each page's words below its header (below the line "page no : k"), read from
// pdftotext's "<word xMin=.. yMin=.. xMax=.. yMax=..>text</word>" lines.
std::vector<std::vector<std::string>> BodyWords(const std::string& pdf) {
  std::vector<std::vector<std::string>> pages;
  const std::string all = PdfToText("-bbox", pdf);
  size_t start = 0;
  for (size_t open; (open = all.find("<page ", start)) != std::string::npos; start = open + 1) {
    const std::string page = all.substr(open, all.find("</page>", open) - open);
    double headerEnd = -1;
    std::vector<std::pair<double, std::string>> words;
    for (size_t tag = 0; (tag = page.find("<word ", tag)) != std::string::npos; ++tag) {
      size_t textStart = page.find('>', tag) + 1, textEnd = page.find("</word>", textStart);
      std::string text = page.substr(textStart, textEnd - textStart);
      if (text == "page") headerEnd = Attribute(page, tag, "yMax");
      words.emplace_back(Attribute(page, tag, "yMin"), text);
    }
    pages.emplace_back();
    for (const auto& [top, text] : words)
      if (headerEnd >= 0 && top >= headerEnd) pages.back().push_back(text);
  }
  return pages;
}

class Printing : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    if (system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    platform::PrinterSettings printer;
    printer.folder = temp_ / "printed";
    printer.paperWidth = 6;
    printer.paperHeight = 4;
    platform::SetPrinter(printer);
  }
  void TearDown() override {
    platform::SetPrinter({});
    EditorTest::TearDown();
  }
  // Prints and answers the new PDF file, or "".
  std::string Print(RecordingEditor& e) {
    const size_t before = platform::PrintedFiles().size();
    EXPECT_EQ(e.Print(), S_OK);
    return platform::PrintedFiles().size() > before ? platform::PrintedFiles().back() : "";
  }
};

// Lines of Hindi enough for two full pages and part of a third: a page of
// 4 inches less the quarter-inch margins and the header band holds about
// 3 inches of 18-point lines.
TEST_F(Printing, ThreePagesOfHindiUnderTheirHeaders) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Put(x, &CHalvILEditBase::put_LeftPrintHeader, "Left Head");
    Put(x, &CHalvILEditBase::put_RightPrintHeader, "Right Head");
  });
  const float line = e.GetFontAscent(1) + e.GetFontDescent(1);  // world units, 1440 an inch
  const int perPage = static_cast<int>(3.0f * 1440 / line);
  std::string text = "\xEF\x40\xEF\x42";
  const int lines = 2 * perPage + perPage / 2;
  for (int i = 0; i < lines; ++i) text += ToIscii("कमल") + "\r\n";
  Put(e, &CHalvILEditBase::put_Text, text);
  // A key that arrives while printing waits until the job is done.
  SetFocus(e.Window());
  const std::string before = Get(e, &CHalvILEditBase::get_PlainISCII);
  platform::wnd::PumpMessages();
  platform::wnd::TypeKeys("k");

  const std::string pdf = Print(e);
  ASSERT_FALSE(pdf.empty());
  if (const char* keep = getenv("SHOTS")) std::filesystem::copy_file(pdf, std::string(keep) + "/printed.pdf",
                                                                      std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(std::filesystem::path(pdf).filename().string().rfind("ildoc", 0), 0u);
  const std::vector<std::string> pages = PageTexts(pdf);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t k = 0; k < pages.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NE(pages[k].find("Left Head"), std::string::npos) << pages[k];
    EXPECT_NE(pages[k].find("Right Head"), std::string::npos);
    EXPECT_NE(pages[k].find("page no : " + std::to_string(k + 1)), std::string::npos);
  }
  // Below the headers the pages hold the text's lines, each once and in one
  // word: two full pages and what is left on the third.
  const std::vector<std::vector<std::string>> bodies = BodyWords(pdf);
  ASSERT_EQ(bodies.size(), 3u);
  ASSERT_FALSE(bodies[0].empty());
  EXPECT_EQ(bodies[0].size() + bodies[1].size() + bodies[2].size(), static_cast<size_t>(lines));
  EXPECT_EQ(bodies[1].size(), bodies[0].size());
  EXPECT_GT(bodies[2].size(), 0u);
  EXPECT_LT(bodies[2].size(), bodies[0].size());
  for (const auto& body : bodies)
    for (const std::string& w : body) EXPECT_EQ(w, bodies[0][0]);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), before);
  platform::wnd::PumpMessages();
  EXPECT_NE(Get(e, &CHalvILEditBase::get_PlainISCII), before);
}

TEST_F(Printing, AnEmptyTextPrintsOnePageWithItsNumber) {
  RecordingEditor& e = NewEditor();
  const std::vector<std::string> pages = PageTexts(Print(e));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("page no : 1"), std::string::npos) << pages[0];
}

TEST_F(Printing, ACancelledDialogPrintsNothing) {
  platform::PrinterSettings printer = platform::Printer();
  printer.cancel = true;
  platform::SetPrinter(printer);
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(Print(e), "");
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

// The context menu: the paste items follow what the clipboard holds.
TEST_F(EditorTest, TheContextMenu) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { x.put_DefLanguage(0); });
  Type(e, "ab");
  auto menu = [&](int choice) {
    platform::ClearMenus();
    platform::QueueMenuChoice(choice);
    SendMessageA(e.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e.Window()), MAKELPARAM(-1, -1));
    platform::wnd::PumpMessages();
    return platform::MenusShown().back();
  };
  platform::ShownMenu shown = menu(0);
  EXPECT_EQ(shown.owner, e.Window());
  EXPECT_EQ(shown.items, (std::vector<std::string>{"Toggle Language", "", "Cut\bCtrl+X", "Copy\bCtrl+C",
                                                   "Paste\bCtrl+V", "", "Select All\bCtrl+A"}));
  EXPECT_EQ(menu(CHalvOcxView::kCmdCut).chosen, 0);  // nothing selected
  EXPECT_EQ(menu(CHalvOcxView::kCmdPaste).chosen, 0);  // nothing to paste
  EXPECT_EQ(menu(CHalvOcxView::kCmdSelectAll).chosen, CHalvOcxView::kCmdSelectAll);
  EXPECT_EQ(menu(CHalvOcxView::kCmdCopy).chosen, CHalvOcxView::kCmdCopy);
  // The editor's own copy pastes in its format.
  EXPECT_EQ(menu(0).items[4], "Paste\bCtrl+V");
  // With only Unicode text: the two pastes.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  std::memcpy(GlobalLock(block), u"\u0915\u092E\u0932", 8);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  shown = menu(CHalvOcxView::kCmdPaste);
  EXPECT_EQ(shown.items, (std::vector<std::string>{"Toggle Language", "", "Cut\bCtrl+X", "Copy\bCtrl+C",
                                                   "Paste in Original Format\bCtrl+V",
                                                   "Paste as Indian Language Text", "", "Select All\bCtrl+A"}));
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("कमल"));  // it replaced the selection
  // A read-only editor: no cut, no language change, no paste.
  e.put_Static(1);
  menu(CHalvOcxView::kCmdSelectAll);
  EXPECT_EQ(menu(CHalvOcxView::kCmdCut).chosen, 0);
  EXPECT_EQ(menu(CHalvOcxView::kCmdToggleLanguage).chosen, 0);
  EXPECT_EQ(menu(CHalvOcxView::kCmdPaste).chosen, 0);
  EXPECT_EQ(menu(CHalvOcxView::kCmdCopy).chosen, CHalvOcxView::kCmdCopy);
}

}  // namespace
}  // namespace sorventtest
