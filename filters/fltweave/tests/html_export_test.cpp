// The HTML writer: whole pages against golden files, the clipboard block read
// back, the writer's rules as tables, and dynamic fonts.
#include <filesystem>
#include <functional>
#include <string>

#include "html_fixture.h"
#include "platform/dialog.h"
#include "platform/global_memory.h"

namespace {

namespace fs = std::filesystem;
using filtertest::HtmlFilter;

const std::string kGolden = GOLDEN_DIR "/";

class HtmlExport : public HtmlFilter {
 protected:
  // Runs the writer operations on a file export and answers the file's bytes.
  std::string ToFile(const std::string& path, _tagFILEOPEN_INFO info, const std::function<void(IExport*)>& write) {
    IExport* out = lib_.CreateExport(path.c_str());
    EXPECT_EQ(out->InitExport(&info, &lsm_), 1);
    write(out);
    EXPECT_EQ(out->UnInitExport(0), 1);
    lib_.DestroyExport(out);
    return testsupport::ReadText(path);
  }
  // The same on a memory export, handed out as a locked text.
  std::string ToMemory(_tagFILEOPEN_INFO info, const std::function<void(IExport*)>& write) {
    char* text = nullptr;
    IExport* out = lib_.CreateMemTextExport(&text);
    EXPECT_EQ(out->InitExport(&info, &lsm_), 1);
    write(out);
    out->UnInitExport(0);
    lib_.DestroyExport(out);
    std::string result = text ? text : "";
    HGLOBAL block = GlobalHandle(text);
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
  }
  // A run in the editor's order.
  static void Run(IExport* e, const char* face, float size, const char* language, int id, const std::string& text) {
    e->WriteFont(face);
    e->WriteSize(size);
    e->WriteLanguage(language);
    e->WriteLanguageID(id);
    e->WriteText(text.data(), static_cast<int>(text.size()));
  }
};

TEST_F(HtmlExport, CompleteUTF8Page) {
  std::string path = Path("page.htm");
  std::string page = ToFile(path, {1, EC_8BIT, 1, 0, 1}, [](IExport* e) {
    EXPECT_EQ(e->NeedsFC(), 0);
    Run(e, "F", 12, "English", 0, "ab");
    e->WriteNewPara();
    Run(e, "HINtarv0", 18, "Hindi", 1, "\xB3\xDA x<y");
  });
  EXPECT_EQ(page, testsupport::ReadText(kGolden + "utf8_page.htm"));
}

TEST_F(HtmlExport, ClipboardBlock) {
  std::string block = ToMemory({1, EC_8BIT, 2, 0, 1}, [](IExport* e) {
    EXPECT_EQ(e->NeedsFC(), 1);
    Run(e, "Arial", 10, "English", 0, "x");
  });
  EXPECT_EQ(block, testsupport::ReadText(kGolden + "clipboard_block.htm"));

  // Read back: the numbers point at the page and at the fragment between its
  // markers, and the filter imports the fragment.
  auto number = [&](const char* key) { return std::stoul(block.substr(block.find(key) + std::strlen(key), 10)); };
  size_t startHtml = number("StartHTML:"), endHtml = number("EndHTML:");
  size_t startFragment = number("StartFragment:"), endFragment = number("EndFragment:");
  EXPECT_EQ(startHtml, 105u);
  EXPECT_EQ(block.compare(startHtml, 21, "<!DOCTYPE html><html>"), 0) << "a page in standards mode";
  EXPECT_EQ(endHtml, block.size());
  EXPECT_EQ(block.substr(startFragment - 22, 22), "<!--StartFragment-->\r\n");
  EXPECT_EQ(block.substr(endFragment, 22), "\r\n<!--EndFragment-->\r\n");
  EXPECT_NE(block.substr(startFragment, endFragment - startFragment).find(">x</span>"), std::string::npos);
  Result r = Import(block);
  EXPECT_EQ(r.calls.back(), "acii:\\xEFAx");
}

TEST_F(HtmlExport, ClipboardTextIsUTF8) {
  // Font code goes over byte by byte, each byte the character of its number;
  // those are Latin letters to a reader, and come back as English.
  std::string block = ToMemory({1, EC_8BIT, 2, 0, 1}, [](IExport* e) { Run(e, "HINtarv0", 18, "Hindi", 1, "\xB3\xE9"); });
  EXPECT_NE(block.find("\xC2\xB3\xC3\xA9"), std::string::npos);
  EXPECT_EQ(Import(block).calls.back(), "acii:\\xEFA\\xB3\\xE9");

  // The UTF-8 row: ISCII goes over as its Unicode letters, and comes back as it went.
  std::string hindi = ToMemory({1, EC_8BIT, 1, 0, 1}, [](IExport* e) { Run(e, "HINtarv0", 18, "Hindi", 1, "\xB3\xCC"); });
  EXPECT_NE(hindi.find("\xE0\xA4\x93\xE0\xA4\xAC"), std::string::npos);
  EXPECT_EQ(Import(hindi).calls.back(), "acii:\\xEFB\\xB3\\xCC");

  // Without bComplete: no header, no markers, no page end, and no conversion;
  // the fragment says how its bytes are read.
  std::string bare = ToMemory({1, EC_8BIT, 2, 0, 0}, [](IExport* e) { e->WriteText("\xB3", 1); });
  EXPECT_EQ(bare, "<meta charset=\"x-user-defined\">\r\n<p><font><span style='font-size:0pt;'>\xB3</span></font></p>");
  EXPECT_EQ(Import(bare).calls.back(), "T0:\\xB3") << "read back as the font's code";
}

TEST_F(HtmlExport, WriterRules) {
  struct Case {
    const char* what;
    std::function<void(IExport*)> write;
    std::string expected;  // between "\r\n<p>" and the end of the paragraph
  } cases[] = {
      {"11.9995 points reach 12: size 3", [](IExport* e) { e->WriteSize(11.9995f); e->WriteText("t", 1); },
       "<font size=3><span style='font-size:12pt;'>t"},
      {"9.5 points: size 1", [](IExport* e) { e->WriteSize(9.5f); e->WriteText("t", 1); },
       "<font size=1><span style='font-size:10pt;'>t"},
      {"40 points: size 7", [](IExport* e) { e->WriteSize(40); e->WriteText("t", 1); },
       "<font size=7><span style='font-size:40pt;'>t"},
      {"black is not written", [](IExport* e) { e->WriteColor(0); e->WriteText("t", 1); },
       "<font><span style='font-size:0pt;'>t"},
      {"red", [](IExport* e) { e->WriteColor(0x0000FF); e->WriteText("t", 1); },
       "<font color=#ff0000><span style='font-size:0pt;'>t"},
      {"blank runs and markup characters", [](IExport* e) { e->WriteText("a  b\tx<y&\"z>", 12); },
       "<font><span style='font-size:0pt;'>a &nbsp;b&#9;x&lt;y&amp;&quot;z&gt;"},
      // A browser shows no blank at a line's edge: those go as no-break spaces;
      // a blank that ends a run goes before the next run's tags.
      {"blanks at the line's edges", [](IExport* e) { e->WriteText(" a ", 3); },
       "<font><span style='font-size:0pt;'>&nbsp;a&nbsp;"},
      {"a blank between two runs stays in the first", [](IExport* e) {
         e->WriteText("a ", 2); e->WriteSize(18); e->WriteText(" b", 2); },
       "<font><span style='font-size:0pt;'>a </span></font><font size=5><span style='font-size:18pt;'>&nbsp;b"},
      {"a bold end without a start", [](IExport* e) { e->WriteBold(0); e->WriteText("t", 1); },
       "<font><span style='font-size:0pt;'>t"},
      {"styles", [](IExport* e) {
         e->WriteBold(1); e->WriteItalic(1); e->WriteUnderline(1); e->WriteStrikeOut(1); e->WriteText("t", 1);
         e->WriteStrikeOut(0); e->WriteUnderline(0); e->WriteItalic(0); e->WriteBold(0); },
       "<b><i><u><s><font><span style='font-size:0pt;'>t</span></font></s></u></i></b>"},
      {"English is no language attribute", [](IExport* e) {
         e->WriteLanguage("Hindi"); e->WriteLanguage("english"); e->WriteText("t", 1); },
       "<font><span style='font-size:0pt;'>t"},
      // Each value is escaped for where it lands: the face in an attribute and
      // as a CSS string in the style attribute, the link in an attribute.
      {"a face and a link are quoted values", [](IExport* e) {
         e->WriteFont("A\"B<'C"); e->WriteHyperLink(1, "http://x/?a=1&b=\" onclick=\"y"); e->WriteText("t", 1);
         e->WriteHyperLink(0, nullptr); },
       "<a href=\"http://x/?a=1&amp;b=&quot; onclick=&quot;y\"><font face=\"A&quot;B&lt;&#39;C\"><span "
       "style='font-family:\"A\\\"B&lt;&#39;C\";font-size:0pt;'>t</span></font></a>"},
      {"a face cannot add a style property", [](IExport* e) { e->WriteFont("x;color:red\n}"); e->WriteText("t", 1); },
       "<font face=\"x;color:red\n}\"><span style='font-family:\"x;color:red\\a }\";font-size:0pt;'>t"},
      {"a link a browser would run is left out, its text kept", [](IExport* e) {
         e->WriteHyperLink(1, " Java\tScript:alert(1)"); e->WriteText("t", 1); e->WriteHyperLink(0, nullptr);
         e->WriteHyperLink(1, "data:text/html,x"); e->WriteHyperLink(1, "page.htm#top"); e->WriteText("u", 1); },
       "<font><span style='font-size:0pt;'>t</span></font><a href=\"page.htm#top\"><font><span "
       "style='font-size:0pt;'>u</span></font></a>"},
  };
  for (const Case& c : cases) {
    std::string page = ToFile(Path("rules.htm"), {1, EC_8BIT, 2, 0, 0}, c.write);
    // Every case but those ending in a closed element leaves its font block open.
    std::string expected = "\r\n<p>" + c.expected;
    if (expected.back() != '>') expected += "</span></font>";
    EXPECT_EQ(page, expected + "</p>") << c.what;
  }
}

TEST_F(HtmlExport, ParagraphsAlignmentIndentAndBullets) {
  std::string page = ToFile(Path("paras.htm"), {1, EC_8BIT, 2, 0, 0}, [](IExport* e) {
    e->WriteText("a", 1);
    e->WriteAlignment(2);
    e->WriteNewPara();
    e->WriteText("b", 1);
    e->WriteParaIndent(0.5f);
    e->WriteAlignment(3);
    e->WriteNewPara();
    e->WriteText("c", 1);
    e->WriteParaIndent(0);
    e->WriteBullets(1, 0, 0);
    e->WriteAlignment(0);
    e->WriteNewPara();
    e->WriteText("d", 1);
  });
  const std::string span = "<font><span style='font-size:0pt;'>";
  EXPECT_EQ(page, "\r\n<p>" + span + "a</span></font></p>\r\n<p align=\"center\">" + span +
                      "b<dir><dir></span></font></p>\r\n<p align=\"justify\">" + span +
                      "c</dir></dir><li>d</span></font></p>");
}

// A page declares how its bytes are read, is titled with the document's name
// (its folders are nobody's business), and closes every element it opens.
TEST_F(HtmlExport, EmptyPagesAndEscapedTitle) {
  std::string path = Path("a<b>.htm");
  std::string page = ToFile(path, {1, EC_8BIT, 2, 0, 1}, [](IExport*) {});
  EXPECT_EQ(page, "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta name=\"GENERATOR\" content=\"Tarvo HTML creator\">\r\n<meta "
                  "http-equiv=\"Content-Type\" content=\"text/html; charset=x-user-defined\">\r\n<title>"
                  "a&lt;b&gt;.htm</title>\r\n</head>\r\n<body>\r\n<p><br></p>\r\n</body>\r\n</html>");

  // UTF-16: the mark, then every unit.
  std::string wide = ToFile(Path("u.htm"), {1, EC_UNICODE_LE, 0, 0, 0}, [](IExport* e) { e->WriteText("\xB3", 1); });
  std::string expected = "\xFF\xFE";
  for (char c : std::string("\r\n<p><font><span style='font-size:0pt;'>\xB3</span></font></p>"))
    expected += std::string(1, c) + '\0';
  EXPECT_EQ(wide, expected) << "English (id 0): 0xB3 stands for itself";
}

// An empty paragraph is written, and every paragraph comes back.
TEST_F(HtmlExport, EmptyParagraphsGoOutAndComeBack) {
  std::string path = Path("empty.htm");
  std::string page = ToFile(path, {1, EC_8BIT, 1, 0, 1}, [](IExport* e) {
    e->WriteNewPara();  // an empty first paragraph
    e->WriteText("a", 1);
    e->WriteNewPara();
    e->WriteNewPara();
    e->WriteText("b", 1);
    e->WriteNewPara();  // an empty last paragraph
  });
  const std::string span = "<font><span style='font-size:0pt;'>";
  EXPECT_NE(page.find("<body>\r\n<p><br></p>\r\n<p>" + span + "a</span></font></p>\r\n<p><br></p>\r\n<p>" +
                      span + "b</span></font></p>\r\n<p><br></p>\r\n</body>"),
            std::string::npos)
      << page;
  Result r = ImportFile(path);
  int paragraphs = 1;
  std::string text;
  for (const std::string& call : r.calls) {
    if (call == "para") ++paragraphs, text += '|';
    if (call.rfind("acii:", 0) == 0) text += call.substr(5);
  }
  EXPECT_EQ(paragraphs, 5);
  EXPECT_EQ(text, "|\\xEFAa||\\xEFAb|");
}

TEST_F(HtmlExport, LibraryExportsAndBadArguments) {
  EXPECT_EQ(lib_.CreateExport(nullptr), nullptr);
  EXPECT_EQ(lib_.CreateMemExport(nullptr), nullptr);
  lib_.DestroyExport(nullptr);
  IExport* out = lib_.CreateExport(Path("no/folder/x.htm").c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 1};
  EXPECT_EQ(out->InitExport(&info, &lsm_), 0);
  lib_.DestroyExport(out);
  filtertest::FilterLibrary all;
  EXPECT_TRUE(all.Load(VORPEL_STAGE_DIR "/suite/filters/fltweave.dll")) << "all fifteen exports";
  all.Unload();
}

}  // namespace
