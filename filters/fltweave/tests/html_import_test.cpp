// The HTML import, fed from memory: each line of a table is an HTML text and the
// calls the sink must receive.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "html_fixture.h"
#include "html_tags.h"

namespace {

using filtertest::HtmlFilter;
using Calls = std::vector<std::string>;

struct Case {
  const char* what;
  std::string html;
  Calls calls;
};

class HtmlImport : public HtmlFilter {
 protected:
  void Check(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      Result r = Import(cases[i].html);
      EXPECT_EQ(r.calls, cases[i].calls) << cases[i].what;
      EXPECT_EQ(r.error, "") << cases[i].what;
    }
  }
};

TEST_F(HtmlImport, StartsWithTheDefaults) {
  filtertest::RecordingSink sink;
  const std::string html = "x";
  IImportBase* in = lib_.CreateMemImport(html.data(), html.size());
  ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1);
  in->Go();
  in->UnInitImport(nullptr);
  lib_.DestroyImport(in);
  Calls expected = filtertest::kHtmlDefaults;
  expected.push_back("T0:x");
  EXPECT_EQ(sink.Joined(), expected);
}

TEST_F(HtmlImport, Tokenizer) {
  const Case cases[] = {
      {"a line break and the blanks after it are one blank", "a\r\n   b", {"T0:a b"}},
      {"so are a tab and a form feed, as a browser folds them", "a\r\n\tb \f c", {"T0:a b c"}},
      {"a tab or blank written as a reference is kept", "a&#9;&#32; b&nbsp; c", {"T0:a\\x09  b  c"}},
      {"a named reference", "x &lt; y", {"T0:x < y"}},
      {"without its semicolon", "a&lt b", {"T0:a< b"}},
      {"names compare with case: \"Lt\" is another character, which the document lacks", "&lt;&LT;&Lt;",
       {"T0:<<", "acii:?"}},
      {"decimal", "&#65;", {"T0:A"}},
      {"decimal above 255 on a page in font code: Unicode text, \"?\" for a letter the document lacks",
       "&#321;", {"acii:?"}},
      {"hexadecimal", "&#x41;b", {"T0:Ab"}},
      {"nbsp is a plain blank", "a&nbsp;b", {"T0:a b"}},
      {"Latin-1 names", "&eacute;&yuml;&copy;", {"T0:\\xE9\\xFF\\xA9"}},
      {"an ampersand that starts no name", "Tom & Jerry<p>x",
       {"attr:1118,1", "T0:Tom & Jerry", "para", "attr:1087,0", "T0:x"}},
      {"every name of HTML: a letter of code page 1252 is English", "I&rsquo;ll go&hellip;<b>",
       {"T0:I", "acii:\\xEFA\\x92", "T0:ll go", "acii:\\xEFA\\x85", "attr:1080,0"}},
      {"a name HTML does not know stays as written", "&foo; &ndashx &", {"T0:&foo; &ndashx &"}},
      {"the longest name read: \"&notin;\", then \"&not\" and \"it;\"", "&notin;&notit;",
       {"acii:?", "T0:\\xACit;"}},
      {"a line break named is white space", "a&NewLine;b&#10;c&#13;d", {"T0:a b c d"}},
      {"a reference cut by a tag or the end", "a&b<i>&#", {"attr:1081,0", "T0:a&b&#"}},
      {"a semicolon after a reference's own is text", "&amp;;;x &#65;;y &lt;int&gt;;", {"T0:&;;x A;y <int>;"}},
      {"a slash closing a start tag makes no end tag", "x<br/>y", {"attr:1118,1", "T0:x", "para", "attr:1087,0", "T0:y"}},
      {"a comment with a tag in it", "a<!-- <b> -->c", {"T0:ac"}},
      {"a comment without a blank", "a<!--x-->c<!--<b>hidden</b>-->d", {"T0:acd"}},
      {"a conditional comment", "a<!--[if IE]><p>IE</p><![endif]-->b", {"T0:ab"}},
      {"empty comments, and one ended as a browser ends it", "a<!---->b<!-->c<!--->d<!-- x --!>e", {"T0:abcde"}},
      {"a comment goes on past \">\" up to \"-->\"", "a<!-- x > y -- z -->b", {"T0:ab"}},
      {"a script is no text, up to its end tag", "<script>if (a < b && c) <b>x</b></SCRIPT >y", {"T0:y"}},
      {"nor is a style", "a<style>p {x: y}</style>b", {"T0:ab"}},
      {"a script cut off after a \"<\"", "<script>a</scr", {}},
      {"the source ends inside a text piece", "abc", {"T0:abc"}},
      {"quotes around values are removed", "<base href=\"http://h/\"><a href='x y'>t</a>",
       {"T0:t", "link:http://h/x y,1,1"}},
  };
  Check(cases, std::size(cases));
}

// A source with nothing in it is no HTML document; a "<" that opens no tag is
// text, as a browser shows it.
TEST_F(HtmlImport, OnlyAnEmptySourceFails) {
  Result r = Import("");
  EXPECT_EQ(r.calls, Calls{});
  EXPECT_EQ(r.error, "The document is not a HTML document or \rThe data in The document may be corrupted");
  // A byte-order mark alone is an empty page.
  for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    Result bom = Import(mark);
    EXPECT_EQ(bom.calls, Calls{}) << mark;
    EXPECT_EQ(bom.error, "") << mark;
  }
  const Case cases[] = {
      {"a blank after <", "zpipe < foo", {"T0:zpipe < foo"}},
      {"a quote after <", "rowid<'2'", {"T0:rowid<'2'"}},
      {"a digit after <, and \"</\" before a blank", "a<3 </ b", {"T0:a<3 </ b"}},
      {"a \"<\" at the end", "x<", {"T0:x<"}},
      {"a quote in a tag name is part of it", "x<a\"b>y", {"T0:xy"}},
  };
  Check(cases, std::size(cases));
}

TEST_F(HtmlImport, ParagraphsHeadingsAndLists) {
  const Case cases[] = {
      {"the first paragraph break is swallowed", "<p>Hello", {"attr:1118,1", "attr:1087,0", "T0:Hello"}},
      {"a title is dropped, the text after it is not", "<title>T <b>x</b></title>after<p>x",
       {"attr:1118,1", "T0:after", "para", "attr:1087,0", "T0:x"}},
      {"the head's elements", "<head><meta name=a content=b><title>T</title><style>p {}</style></head>b", {"T0:b"}},
      {"text in the head ends it, as a browser reads it", "<head>h</head>b", {"T0:hb"}},
      {"a head without its end", "<html><head><title>T</title><body><p>b", {"attr:1118,1", "attr:1087,0", "T0:b"}},
      {"a head without its end, text after the title", "<head><title>T</title>h<p>b",
       {"attr:1118,1", "T0:h", "para", "attr:1087,0", "T0:b"}},
      {"an element of the body ends the head", "<head><title>T</title><b>x</b>",
       {"attr:1080,0", "attr:1080,1", "T0:x"}},
      {"a heading",
       "<p><h1>X</h1>",
       {"attr:1118,1", "attr:1087,0", "attr:1108,0", "attr:1108,0", "attr:1108,0", "attr:1087,0", "para",
        "attr:1079,0", "attr:1080,0", "attr:1107,0", "attr:1107,0", "attr:1107,0", "attr:1087,0", "T0:X", "para",
        "attr:1079,0", "attr:1080,1"}},
      {"h4 and h6 steps", "<p><h4></h4><h6 align=center>",
       {"attr:1118,1", "attr:1087,0", "attr:1108,0", "attr:1108,0", "attr:1087,0", "para", "attr:1079,0",
        "attr:1080,0", "attr:1107,0", "attr:1107,0", "attr:1087,0", "para", "attr:1079,0", "attr:1080,1",
        "attr:1108,0", "attr:1089,0", "para", "attr:1079,0", "attr:1080,0"}},
      {"alignment", "<p>a<p align=right>b<P ALIGN=\"Justify\">c<div align=middle>",
       {"attr:1118,1", "attr:1087,0", "attr:1118,1", "T0:a", "para", "attr:1088,0", "attr:1118,1", "T0:b", "para",
        "attr:1090,0", "attr:1118,1", "T0:c", "para"}},
      {"list items and table cells", "<p>a<li>b<td>c</td>",
       {"attr:1118,1", "attr:1087,0", "attr:1118,0", "T0:a", "para", "attr:1118,1", "T0:b", "para",
        "attr:1087,0", "T0:c"}},
      {"directory levels", "<p>x<dir><dir><p>y</dir><p>z",
       {"attr:1118,1", "attr:1087,0", "attr:1118,1", "T0:x", "para", "attr:1106,0", "attr:1106,0", "attr:1087,0",
        "attr:1118,1", "T0:y", "para", "attr:1105,0", "attr:1087,0", "T0:z"}},
      {"a directory end with none open", "<p>a</dir><p>b",
       {"attr:1118,1", "attr:1087,0", "attr:1118,1", "T0:a", "para", "attr:1087,0", "T0:b"}},
      {"center", "<p>a<center>b</center>",
       {"attr:1118,1", "attr:1087,0", "T0:a", "para", "attr:1089,0", "T0:b", "para", "attr:1087,0"}},
  };
  Check(cases, std::size(cases));
}

TEST_F(HtmlImport, CharacterFormatting) {
  const Case cases[] = {
      {"size 5", "<font size=5>", {"attr:1100,360"}},
      {"size +2", "<font size=+2>", {"attr:1100,360"}},
      {"size -2", "<font size=-2>", {"attr:1100,160"}},
      {"size -4 is size 0", "<font size=-4>", {"attr:1100,120"}},
      {"size 8 and +5 send nothing", "<font size=8><font size=+5><font size=x>", {}},
      {"colour in six digits", "<font color=#FF0000>", {"attr:1103,255"}},
      {"colour by name", "<font color=red><font color=Navy>", {"attr:1103,255", "attr:1103,8388608"}},
      {"three digits: one per part", "<font color=#F00>", {"attr:1103,15"}},
      {"five digits: two per part, the missing one 0", "<font color=#12345>", {"attr:1103,5256210"}},
      {"not hexadecimal: black", "<font color=#GG0000>", {"attr:1103,0"}},
      {"fuchsia is no name of the table", "<font color=fuchsia><font color=FUCHIA>", {"attr:1103,0", "attr:1103,16711935"}},
      {"the first face of a list", "<font face='Arial, Helvetica'>", {"font:Arial"}},
      {"an inline style's family", "<font style='color:red; font-family: Arial, serif'>", {"font:Arial"}},
      {"quoted, with its escapes", "<font style='font-family:\"A\\22 b;c\\\\\";font-size:9pt'>", {"font:A\"b;c\\"}},
      {"a language", "<font language=Hindi>", {"attr:1110,1"}},
      {"a language the sink does not know", "<font language=Klingon>", {}},
      {"the font end restores the defaults", "<font face=A size=7 color=blue><font face=B></font>",
       {"font:A", "attr:1100,720", "attr:1103,16711680", "font:B", "font:Times New Roman", "attr:1100,240",
        "attr:1103,0"}},
      {"big and small", "<big></big><small></small>", {"attr:1100,800", "attr:1100,200", "attr:1100,160",
                                                     "attr:1100,200"}},
      {"bold, italic, underline", "<b><i><u>x</u></i></b>",
       {"attr:1080,0", "attr:1081,0", "attr:1082,0", "attr:1082,1", "attr:1081,1", "attr:1080,1", "T0:x"}},
      {"a base font becomes the default", "<basefont face=Verdana size=5 color=red x=y></basefont>",
       {"font:Verdana", "attr:1100,360", "attr:1103,255", "font:Verdana", "attr:1100,360", "attr:1103,255"}},
  };
  Check(cases, std::size(cases));
}

TEST_F(HtmlImport, LinksAndBase) {
  const Case cases[] = {
      {"a web address", "ab<a href=\"http://x.org/\">cd</a>e", {"T0:abcd", "link:http://x.org/,2,4", "T0:e"}},
      {"a relative target with a base", "<base href=http://h/d/><a href=page.htm>p</a>",
       {"T0:p", "link:http://h/d/page.htm,1,1"}},
      {"a relative target without a base is no link", "<a href=page.htm>p</a>", {"T0:p"}},
      {"a mail address", "<a href=someone@example.org>m</a>", {"T0:m", "link:someone@example.org,1,1"}},
      {"an anchor over nothing", "<a href=http://x/></a>", {}},
      {"an anchor opened in an open one", "<a href=http://a/>1<a href=http://b/>2</a>",
       {"T0:1", "link:http://a/,1,1", "T0:2", "link:http://b/,1,2"}},
  };
  Check(cases, std::size(cases));
}

// The page says how its text is written: a declared UTF-8 page is decoded, and
// its text reaches the sink with its language escapes read.
TEST_F(HtmlImport, DeclaredCharset) {
  const Case cases[] = {
      {"UTF-8 by a content attribute",
       "<meta http-equiv=Content-Type content=\"text/html; CHARSET=UTF-8\">\xC3\xA9\xE0\xA4\x95",
       {"acii:\\xEFA\\xE9\\xEFB\\xB5"}},
      {"UTF-8 by the short form", "<meta charset=\"utf-8\">\xE0\xA4\x95", {"acii:\\xEFB\\xB5"}},
      {"a reference in a UTF-8 page", "<meta charset=utf-8>&#2325;", {"acii:\\xEFB\\xB5"}},
      {"Unicode", "<meta content='text/html; charset=Unicode'>ab", {"acii:ab"}},
      {"no declaration: font code", "\xC3\xA9", {"T0:\\xC3\\xA9"}},
  };
  Check(cases, std::size(cases));

  // A byte-order mark says more than a declaration (a file: in memory, HTML text
  // ends at its first zero byte).
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<meta charset=utf-8>a")) utf16 += std::string(1, c) + '\0';
  utf16 += std::string("\x15\x09", 2);
  testsupport::WriteText(Path("utf16.htm"), utf16);
  EXPECT_EQ(ImportFile(Path("utf16.htm")).calls, (Calls{"acii:\\xEFAa\\xEFB\\xB5"}));
}

// Markup is read from the page's characters: a character the document cannot
// hold becomes "?", never the letter or markup its low byte would be. A letter
// of code page 1252 is English, announced as Roman in each piece of text
// that holds one (a reference is a piece of its own) unless English is on
// already, and so is an English word, from the blanks and marks before it on
// its line (at the start of the page too, as in the editor's own Unicode
// text); the letter i with diaeresis, whose byte is the escape, is "?".
TEST_F(HtmlImport, CharactersTheDocumentCannotHold) {
  const std::string utf8 = "<meta charset=utf-8>";
  const Case cases[] = {
      {"an emoji before text", utf8 + "a\xF0\x9F\x98\x80 b<b>c", {"attr:1080,0", "acii:\\xEFAa? bc"}},
      {"l with cedilla, whose low byte is \"<\"", utf8 + "\xC4\xBC" "b>x", {"acii:?\\xEFAb>x"}},
      {"an ellipsis, whose low byte is \"&\": its code page 1252 byte", utf8 + "\xE2\x80\xA6" "copy",
       {"acii:\\xEFA\\x85copy"}},
      {"a Latin-1 letter is English", utf8 + "caf\xC3\xA9 cr\xC3\xA8me", {"acii:\\xEFAcaf\\xE9 cr\\xE8me"}},
      {"and so is a Latin-1 reference", utf8 + "&para;&eacute;&nbsp;x", {"acii:\\xEFA\\xB6\\xEFA\\xE9 x"}},
      {"a euro sign and typographic quotes", utf8 + "\xE2\x82\xAC\xE2\x80\x9Cq\xE2\x80\x9D", {"acii:\\xEFA\\x80\\x93q\\x94"}},
      {"Latin after Hindi takes the blank before it", utf8 + "\xE0\xA4\x95 \xC3\xA9", {"acii:\\xEFB\\xB5\\xEFA \\xE9"}},
      {"a C1 control is no letter", utf8 + "\xC2\x86", {"acii:?"}},
      {"but the next line control shows nothing, as in a browser", utf8 + "a\xC2\x85" "b", {"acii:\\xEFAab"}},
      {"a reference beyond the planes", utf8 + "&#x1F600;&#1114112;&#xD800;", {"acii:???"}},
      {"bytes that are no UTF-8", utf8 + "a\xC3(\xFF" "b", {"acii:\\xEFAa?(?b"}},
      {"Hindi goes in as Hindi", utf8 + "\xE0\xA4\x95\xE0\xA4\xAE", {"acii:\\xEFB\\xB5\\xCE"}},
      {"English after Hindi takes the blank and mark before it", utf8 + "\xE0\xA4\x95 (a",
       {"acii:\\xEFB\\xB5\\xEFA (a"}},
      {"a mark between Hindi words stays Hindi", utf8 + "\xE0\xA4\x95, \xE0\xA4\x95",
       {"acii:\\xEFB\\xB5, \\xEFB\\xB5"}},
      {"a joiner the script cannot write is left out", utf8 + "\xE0\xA4\x95\xE2\x80\x8D", {"acii:\\xEFB\\xB5"}},
      {"ISO-8859-1 declared: read as windows-1252", "<meta charset=ISO-8859-1>na\xEFve \x85",
       {"acii:\\xEFAna?ve \\x85"}},
      {"a code without a table: its ASCII, \"?\" for the rest", "<meta charset=koi8-r>\xF0\xD2\xC9 ok", {"acii:???\\xEFA ok"}},
      {"x-user-defined: the display font's code", "<meta charset=x-user-defined>\xB3", {"T0:\\xB3"}},
      {"windows-1252 in the content attribute", "<meta http-equiv=Content-Type content='text/html; charset=windows-1252'>\x93q\x94",
       {"acii:\\xEFA\\x93q\\x94"}},
  };
  Check(cases, std::size(cases));

  // UTF-16 with a character beyond the first plane and a lone surrogate (the
  // sink takes the bold switch at once, the text when it is handed over).
  std::string utf16 = "\xFF\xFE";
  auto unit = [&utf16](unsigned u) { utf16 += static_cast<char>(u & 0xFF), utf16 += static_cast<char>(u >> 8); };
  for (unsigned u : {0x61u, 0xD83Du, 0xDE00u, 0x3Cu, 0x62u, 0x3Eu, 0xDC00u, 0x0915u}) unit(u);
  testsupport::WriteText(Path("utf16.htm"), utf16);
  EXPECT_EQ(ImportFile(Path("utf16.htm")).calls, (Calls{"attr:1080,0", "acii:\\xEFAa??\\xEFB\\xB5"}));
}

TEST_F(HtmlImport, LineBreaksAreWhiteSpace) {
  const Case cases[] = {
      {"between words", "other\narguments", {"T0:other arguments"}},
      {"after a tag, before a word", "x<b>\n  y</b>", {"attr:1080,0", "attr:1080,1", "T0:x y"}},
      {"before a reference", "a\n&amp;", {"T0:a &"}},
      {"not at a paragraph's start", "<p>a</p>\r\n<p>\r\nb", {"attr:1118,1", "attr:1087,0", "attr:1118,1", "T0:a",
                                                             "para", "attr:1087,0", "T0:b"}},
      {"not after a blank", "a \n b", {"T0:a b"}},
  };
  Check(cases, std::size(cases));
}

// Every name HTML gives characters reads as those characters written as
// numeric references, on a page in the display font's code and on a UTF-8
// page: then as any character, ISCII where the document can hold it, "?"
// where not. A no-break space is a plain blank.
TEST_F(HtmlImport, EveryNamedReference) {
  auto numeric = [](char32_t first, char32_t second) {
    char text[32];
    std::snprintf(text, sizeof text, "&#x%X;", static_cast<unsigned>(first));
    std::string out = text;
    if (second) std::snprintf(text, sizeof text, "&#x%X;", static_cast<unsigned>(second)), out += text;
    return out;
  };
  // Some names and their characters, as HTML defines them.
  const HtmlNamedCharacter known[] = {{"ndash;", 0x2013, 0}, {"hellip;", 0x2026, 0}, {"rsquo;", 0x2019, 0},
                                      {"Lt;", 0x226A, 0},    {"notin;", 0x2209, 0},  {"NotEqualTilde;", 0x2242, 0x338},
                                      {"Tab;", 9, 0},        {"excl;", 0x21, 0},     {"eacute", 0xE9, 0}};
  int checked = 0;
  for (const auto& table : {std::span<const HtmlNamedCharacter>(known), std::span<const HtmlNamedCharacter>(kHtmlNamedCharacters)}) {
    for (const HtmlNamedCharacter& c : table) {
      const std::string name = c.name;
      const std::string written = name.rfind("nbsp", 0) == 0 ? " " : numeric(c.first, c.second);
      for (const char* page : {"", "<meta charset=utf-8>"}) {
        const Result byName = Import(page + std::string("[&") + name + "]");
        EXPECT_EQ(byName.calls, Import(page + std::string("[") + written + "]").calls) << name << " " << page;
        EXPECT_EQ(byName.error, "") << name;
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, static_cast<int>(std::size(known)) + kHtmlNamedCharacterCount);
}

// A line break ends a line when something follows it; right before a tag that
// starts a paragraph itself, or at the page's end, it adds no empty line (as
// in a browser): so "<p><br></p>" is an empty paragraph.
TEST_F(HtmlImport, ALineBreakEndingABlockAddsNoLine) {
  // After a first paragraph, whose break is swallowed.
  auto paragraphs = [this](const std::string& html) {
    std::vector<std::string> out(1);
    for (const std::string& call : Import("<p>" + html).calls) {
      if (call == "para") out.emplace_back();
      if (call.rfind("T0:", 0) == 0 || call.rfind("acii:", 0) == 0) out.back() += call.substr(call.find(':') + 1);
    }
    return out;
  };
  using Paras = std::vector<std::string>;
  const struct {
    const char* what;
    const char* html;
    Paras paras;
  } cases[] = {
      {"a blank paragraph as a page keeps it", "a</p><p><br></p><p>b</p>", {"a", "", "b"}},
      {"between words", "a<br>b", {"a", "b"}},
      {"two make an empty line", "a<br><br>b", {"a", "", "b"}},
      {"before a paragraph", "a<br></p><p>b", {"a", "b"}},
      {"before a division, after a line break", "a<br>\r\n  <div>b", {"a", "b"}},
      {"blanks after it begin no line", "a<br> <p>b", {"a", "b"}},
      {"text after the paragraph's end is on a new line", "a<br></p>b", {"a", "b"}},
      {"a style tag between", "a<br><b>b</b>", {"a", "b"}},
      {"at the page's end", "a<br>", {"a"}},
      {"before a heading", "a<br><h1>b</h1>", {"a", "b", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(paragraphs(c.html), c.paras) << c.what;
}

// What a browser lays out as a block begins a new line when its edge (its
// start or its end) comes between two texts: the text after "</p>", "</div>",
// "</ul>", "</table>", "</blockquote>" or "<hr>" is not run into the word
// before it. The tags that start a paragraph themselves keep doing so, and a
// block's edge with nothing before it on the line makes no empty line.
TEST_F(HtmlImport, BlockEdgesBeginLines) {
  auto paragraphs = [this](const std::string& html) {
    std::vector<std::string> out(1);
    for (const std::string& call : Import(html).calls) {
      if (call == "para") out.emplace_back();
      if (call.rfind("T0:", 0) == 0 || call.rfind("acii:", 0) == 0) out.back() += call.substr(call.find(':') + 1);
    }
    return out;
  };
  using Paras = std::vector<std::string>;
  const struct {
    const char* what;
    const char* html;
    Paras paras;
  } cases[] = {
      {"after a paragraph", "<p>Hello</p>world", {"Hello", "world"}},
      {"after a division", "<div>a</div>b", {"a", "b"}},
      {"lists", "a<ul><li>b</li><li>c</li></ul>d<ol><li>e</ol>f", {"a", "b", "c", "d", "e", "f"}},
      {"a table with header cells", "<table><tr><th>a</th><th>b</th></tr><tr><td>c</td><td>d</td></tr></table>e",
       {"a", "b", "c", "d", "e"}},
      {"a quotation", "a<blockquote>b</blockquote>c", {"a", "b", "c"}},
      {"a rule", "a<hr>b<hr/>c", {"a", "b", "c"}},
      {"the blank before a block's edge ends no word", "a <div> b </div> c", {"a", "b", "c"}},
      {"nested blocks make no empty lines", "<section><article><h6>x</h6></article></section>y", {"x", "y"}},
      {"inline elements join", "a<span>b</span><b> c</b>d", {"ab cd"}},
      {"a line break right before a block's edge adds no line", "a<br></li>b", {"a", "b"}},
      {"a preformatted text keeps its lines and blanks", "x<pre>\n a  b\r\n\r\n\tc\n</pre>y",
       {"x", " a  b", "", "\\x09c", "y"}},
      {"a line break right after pre is none", "<pre>\r\nz</pre>", {"z"}},
  };
  for (const auto& c : cases) EXPECT_EQ(paragraphs(c.html), c.paras) << c.what;
}

TEST_F(HtmlImport, ClipboardBlocks) {
  // A header, the page from byte 105 to 199, and bytes that must not be read.
  std::string block = "Version:1.0\r\nStartHTML:0000000105\r\nEndHTML:0000000200\r\n";
  block += std::string(105 - block.size(), 'Z');
  std::string page = "<b>x\xC3\xA9\xE0\xA4\x95y</b>";
  page += std::string(95 - page.size(), 'w');
  block += page + "<i>ZZZ</i>";
  // The clipboard's HTML is UTF-8: a Hindi letter comes in as Hindi, a
  // Latin-1 letter as English; the English before and after the Hindi is
  // announced as Roman.
  Result r = Import(block);
  EXPECT_EQ(r.calls,
            (Calls{"attr:1080,0", "attr:1080,1", "acii:\\xEFAx\\xE9\\xEFB\\xB5\\xEFAy" + std::string(95 - 14, 'w')}));

  struct Plain {
    const char* what;
    std::string block;
    Calls calls;
  } cases[] = {
      // A block whose offsets are of no use is its whole page after the
      // header, in UTF-8; the header is never text.
      {"StartHTML 0: the page after the header", "Version:1.0 StartHTML:0 EndHTML:10<b>x</b>",
       {"attr:1080,0", "attr:1080,1", "acii:\\xEFAx"}},
      {"plain HTML is read whole", "<b>x</b>", {"attr:1080,0", "attr:1080,1", "T0:x"}},
      {"a start past the text: the page after the header", "Version:1 StartHTML:999 EndHTML:1000 <i>",
       {"attr:1081,0"}},
      {"a start after the end: the page after the header", "Version:1 StartHTML:30 EndHTML:20 <i>x",
       {"attr:1081,0", "acii:\\xEFAx"}},
      {"a start inside the header", "Version:1 StartHTML:3 EndHTML:40 <i>x", {"attr:1081,0", "acii:\\xEFAx"}},
      {"no offsets, negative ones", "Version:1\r\nStartHTML:-1\r\nEndHTML:-1\r\n<i>x",
       {"attr:1081,0", "acii:\\xEFAx"}},
      {"a header and no page", "Version:1\r\nStartHTML:-1\r\n", {}},
      {"an end past the text is cut to it", "Version:1 StartHTML:35 EndHTML:999 <u>x",
       {"attr:1082,0", "acii:\\xEFAx"}},
      {"text ends at its first zero byte", std::string("ab\0<b>", 6), {"T0:ab"}},
  };
  for (const Plain& c : cases) EXPECT_EQ(Import(c.block).calls, c.calls) << c.what;

  // The page is read from StartHTML whatever it begins with; where StartHTML
  // is of no use, from StartFragment; a block whose page is empty, or has no
  // tag, is no broken document.
  auto clipboardBlock = [](const std::string& page, int startShift, int fragmentStart, int fragmentEnd) {
    char header[160];
    const int length = std::snprintf(header, sizeof header,
                                     "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\n"
                                     "EndFragment:%010d\r\nSourceURL:https://example.org/a?b=c\r\n",
                                     0, 0, 0, 0);
    const int start = length + startShift, end = length + static_cast<int>(page.size());
    std::snprintf(header, sizeof header,
                  "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n"
                  "SourceURL:https://example.org/a?b=c\r\n",
                  start, end, length + fragmentStart, length + fragmentEnd);
    return std::string(header) + page;
  };
  const Plain fromStart[] = {
      {"text before the first tag", clipboardBlock("Hello <b>world</b>", 0, 0, 18),
       {"attr:1080,0", "attr:1080,1", "acii:\\xEFAHello world"}},
      {"no tag at all", clipboardBlock("Hello world", 0, 0, 11), {"acii:\\xEFAHello world"}},
      {"StartHTML inside the header: the fragment", clipboardBlock("ab<i>cd</i>", -20, 2, 11),
       {"attr:1081,0", "attr:1081,1", "acii:\\xEFAcd"}},
      {"an empty page", clipboardBlock("", 0, 0, 0), {}},
  };
  for (const Plain& c : fromStart) {
    Result r = Import(c.block);
    EXPECT_EQ(r.calls, c.calls) << c.what;
    EXPECT_EQ(r.error, "") << c.what;
  }

  // A block without a zero byte ends at the length the caller gives.
  const char bytes[] = {'a', 'b', 'c', 'd'};
  filtertest::RecordingSink sink;
  EXPECT_EQ(Run(lib_.CreateMemImport(bytes, 2), sink).calls, (Calls{"T0:ab"}));
}

TEST_F(HtmlImport, HundredKilobytesWithoutTags) {
  std::string text;
  for (int i = 0; text.size() < 100 * 1024; ++i) text += "word" + std::to_string(i) + " ";
  Result r = Import(text);
  ASSERT_EQ(r.calls.size(), 1u);
  // The blank at the page's end ends no word: it is not shown.
  text.pop_back();
  EXPECT_EQ(r.calls[0], "T0:" + text);
  EXPECT_EQ(r.count, text.size());
}

TEST_F(HtmlImport, ImportFromAFile) {
  std::string path = Path("page.htm");
  testsupport::WriteText(path, std::string("<html><body><p>One<p>T\0wo</body></html>", 39));
  Result r = ImportFile(path);
  EXPECT_EQ(r.calls, (Calls{"attr:1118,1", "attr:1087,0", "attr:1118,1", "T0:One", "para", "attr:1087,0", "T0:Two"}));
  EXPECT_EQ(r.count, 7u);

  Result missing = ImportFile(Path("none.htm"));
  EXPECT_EQ(missing.error, "the source cannot be opened");
  EXPECT_FALSE(std::filesystem::exists(Path("none.htm")));
}

}  // namespace

namespace {

// Rule: a control character other than TAB, CR, LF and form feed (the page's
// white space) is one the document cannot hold: "?" in its place, the letters
// around it kept, written as a reference or as the character itself, in a
// page file of every kind (UTF-8, UTF-16, a page in the display font's code).
TEST_F(HtmlImport, ControlCharactersInPageFilesAreQuestionMarks) {
  // The text the sink received, without the call names, attributes and
  // language escapes ("\xEF" and the byte after it).
  auto text = [](const Calls& calls) {
    std::string out;
    for (const std::string& c : calls)
      if (c.rfind("acii:", 0) == 0) out += c.substr(5);
      else if (c.rfind("T0:", 0) == 0) out += c.substr(3);
    for (size_t at = out.find("\\xEF"); at != std::string::npos; at = out.find("\\xEF", at)) out.erase(at, 5);
    return out;
  };
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
  };
  int tried = 0;
  for (int u = 1; u < 0x80; u = u == 0x1F ? 0x7F : u + 1) {
    if (u == '\t' || u == '\n' || u == '\r' || u == '\f') continue;
    SCOPED_TRACE(u);
    const std::string reference = "ab&#" + std::to_string(u) + ";cd", raw = "ab" + std::string(1, char(u)) + "cd";
    for (const std::string& body : {reference, raw}) {
      const std::pair<const char*, std::string> files[] = {
          {"utf8.htm", "<meta charset=utf-8><p>" + body + "</p>"},
          {"utf16.htm", utf16("<p>" + body + "</p>")},
          {"font.htm", "<p>" + body + "</p>"},
      };
      for (const auto& [name, bytes] : files) {
        testsupport::WriteText(Path(name), bytes);
        EXPECT_EQ(text(ImportFile(Path(name)).calls), "ab?cd") << name << (body == raw ? " itself" : " a reference");
        ++tried;
      }
    }
  }
  EXPECT_EQ(tried, 28 * 2 * 3);
}

// Rule: a joiner outside an Indian word (after a Latin letter, alone,
// repeated, in an emoji sequence) and the zero-width characters go in as
// nothing, written as themselves or as references, in a page file: never a
// letter, never a halant or nukta after a Latin letter whose byte is one.
TEST_F(HtmlImport, JoinersOutsideIndianWordsInPageFilesAreNothing) {
  const struct {
    const char* body;
    const char* acii;
  } cases[] = {
      {"caf\xC3\xA8&zwnj;x \xC3\xA8&zwj;x", "caf\\xE8x \\xE8x"},
      {"caf\xC3\xA8\xE2\x80\x8Cx \xC3\xA8\xE2\x80\x8Dx", "caf\\xE8x \\xE8x"},
      {"ab&zwj;c ab&zwnj;&zwnj;&zwj;c &zwj;", "abc abc "},
      {"I am \xF0\x9F\x91\xA9&zwj;\xF0\x9F\x92\xBB today", "I am ?? today"},
      {"I am \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB today", "I am ?? today"},
      {"a&ZeroWidthSpace;b&NoBreak;c\xE2\x80\x8B" "d\xE2\x81\xA0" "e", "abcde"},
  };
  for (const auto& c : cases) {
    testsupport::WriteText(Path("joiners.htm"), std::string("<meta charset=utf-8><p>") + c.body + "</p>");
    std::string acii;
    for (const std::string& call : ImportFile(Path("joiners.htm")).calls)
      if (call.rfind("acii:", 0) == 0) acii += call.substr(5);
    // English announced again (a piece after a reference) reads the same.
    for (size_t at; (at = acii.find("\\xEFA")) != std::string::npos;) acii.erase(at, 5);
    EXPECT_EQ(acii, c.acii) << c.body;
  }
}

// Blanks and marks wait for the text after them to tell their language, a
// piece split off by tags at a time: a page of Hindi and then 100,000 marks
// each in a tag of its own, and an English word, comes in whole, every mark
// in its place (each piece goes on the stretch held, which is read whole
// once; a stretch longer than a line of text is read where it stands).
TEST_F(HtmlImport, ManyPiecesOfMarksComeInWhole) {
  std::string page = "<meta charset=utf-8><p>\xE0\xA4\x95";
  for (int i = 0; i < 100000; ++i) page += i % 2 ? "<b>.</b>" : "<i>,</i>";
  page += "end</p>";
  testsupport::WriteText(Path("marks.htm"), page);
  std::string acii;
  for (const std::string& call : ImportFile(Path("marks.htm")).calls)
    if (call.rfind("acii:", 0) == 0) acii += call.substr(5);
  for (size_t at; (at = acii.find("\\xEF")) != std::string::npos;) acii.erase(at, 5);
  std::string marks;
  for (int i = 0; i < 100000; ++i) marks += i % 2 ? '.' : ',';
  EXPECT_EQ(acii, "\\xB5" + marks + "end");
}

}  // namespace
