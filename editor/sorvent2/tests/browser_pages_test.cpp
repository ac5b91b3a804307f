// Web pages put into the editor against what a browser engine (Debian's
// Chromium, headless) shows of them: each page as it was written and as the
// browser hands it back (--dump-dom, the document element's markup), put as
// HTML, gives the text the browser's innerText gives, line by line and
// character by character; and the characters that show nothing, and the
// joiners at a line's start, come in as nothing where the browser draws
// nothing for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "editor_fixture.h"
#include "temp_root.h"

namespace sorventtest {
namespace {

namespace fs = std::filesystem;
const char* const kChromium = "/usr/bin/chromium";

// The pages: what users paste and open (quotations, tables, lists,
// preformatted text, comments, pages that leave out "</head>" or put text
// right after the title), in English and Hindi.
struct WebPage {
  const char* name;
  const char* html;
};
const WebPage kPages[] = {
    {"quotes",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quotes</title></head><body>"
     "<p>He said \"yes\" &amp; she said &quot;no&quot;; x = \"a\";</p>"
     "<blockquote>Quoted <q>inner</q> text<p>second quoted paragraph</p></blockquote>after the quote"
     "<p>It&rsquo;s &ldquo;curly&rdquo; &mdash; std::vector&lt;int&gt;; &copy; 2024 caf&eacute;</p>"
     "<p>\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE \xE0\xA4\xA8\xE0\xA5\x87 \xE0\xA4\x95\xE0\xA4\xB9\xE0\xA4\xBE, "
     "\"\xE0\xA4\xB9\xE0\xA4\xBE\xE0\xA4\x81\"</p></body></html>"},
    {"tables",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
     "<table><caption>Words</caption><tr><th>English</th><th>\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0"
     "\xA5\x80</th></tr><tr><td>lotus</td><td> \xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 </td></tr>"
     "<tr><td>house</td><td>\xE0\xA4\x98\xE0\xA4\xB0</td></tr></table>after the table"
     "<table border=1><tr><td>a <b>bold</b> cell</td><td></td><td>last</td></tr></table>"
     "<div>closing <span>words</span></div></body></html>"},
    {"lists",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>Before"
     "<ul><li>one<li>two<ul><li>nested item</li></ul></li></ul>between"
     "<ol><li>first</li><li>\xE0\xA4\xA6\xE0\xA5\x82\xE0\xA4\xB8\xE0\xA4\xB0\xE0\xA4\xBE</li></ol>"
     "<dl><dt>term</dt><dd>its meaning</dd></dl>after<hr>ruled</body></html>"},
    {"preformatted",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>Code:</p><pre>\n"
     "int main() {\n  return  0;\n}\n\n// \xE0\xA4\x85\xE0\xA4\x82\xE0\xA4\xA4</pre>text after"
     "<pre>one line</pre><p>line<br>break<br><br>after an empty line</p></body></html>"},
    {"comments",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><!-- a comment in the head --></head><body>"
     "<p>a<!--<b>hidden</b>-->b<!--[if IE]><p>IE only</p><![endif]-->c<!-- x -- y > z -->d</p>"
     "<p>e<!---->f<!-- <p>not a paragraph</p> -->g</p></body></html>"},
    {"no head end",
     "<html><head><meta charset=\"utf-8\"><title>No end</title><body><h1>Heading</h1>"
     "<p>Body text <i>here</i></p><div>one</div><div>two</div></body></html>"},
    {"text after the title",
     "<html><head><meta charset=\"utf-8\"><title>Title</title>Loose text after the title"
     "<body><p>Hello</p>world<p>\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
     "world</p></body></html>"},
    {"white space",
     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n  <p>  many   blanks\n\tand tabs  </p>\n"
     "<p>a&nbsp;&nbsp;b <span> c </span> d</p>\n<div>\n  <p>in a division</p>\n</div>\n</body></html>"},
};

std::string ReadAll(const std::string& path) {
  return testsupport::ReadText(path);
}

// %XX escapes of encodeURIComponent back to UTF-8 bytes.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The lines of a text that hold something, split where the separators are.
std::vector<std::u16string> Lines(const std::u16string& text, const std::u16string& separators) {
  std::vector<std::u16string> lines(1);
  for (char16_t c : text) {
    if (separators.find(c) != std::u16string::npos) lines.emplace_back();
    else lines.back() += c;
  }
  std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
  return lines;
}

struct Shown {
  std::u16string text;  // innerText of the body
  std::u16string dom;   // the document element's markup
};

// One browser run over every page: a frame page loads each page and writes
// its innerText and markup, escaped, into its own text, which --dump-dom
// prints.
std::vector<Shown> ShowInABrowser(const std::string& folder) {
  std::string list;
  for (const WebPage& p : kPages) {
    const std::string file = std::string(p.name) + ".html";
    std::ofstream(folder + "/" + file, std::ios::binary) << p.html;
    list += (list.empty() ? "'" : ",'") + file + "'";
  }
  std::ofstream(folder + "/frames.html", std::ios::binary)
      << "<!DOCTYPE html><html><body><pre id=out></pre><script>const pages=[" << list
      << "];const rows=new Array(pages.length);let left=pages.length;pages.forEach((p,i)=>{"
         "const f=document.createElement('iframe');f.src=p;f.onload=()=>{const d=f.contentDocument;"
         "rows[i]='@@'+encodeURIComponent(d.body.innerText)+'|'+encodeURIComponent(d.documentElement.outerHTML);"
         "if(--left==0)document.getElementById('out').textContent=rows.join('')+'@@';};"
         "document.body.appendChild(f);});</script></body></html>";
  const std::string command = std::string("timeout 120 ") + kChromium +
                              " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                              " --disable-background-networking --disable-component-update --disable-sync"
                              " --allow-file-access-from-files --user-data-dir=" + folder + "/profile"
                              " --dump-dom 'file://" + folder + "/frames.html' > " + folder + "/dump.html 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string dump = ReadAll(folder + "/dump.html");
  const size_t from = dump.find("<pre id=\"out\">");
  dump = from == std::string::npos ? std::string() : dump.substr(from, dump.find("</pre>", from) - from);
  std::vector<Shown> shown;
  for (size_t at = dump.find("@@"); at != std::string::npos;) {
    const size_t next = dump.find("@@", at + 2);
    if (next == std::string::npos) break;
    const std::string row = dump.substr(at + 2, next - at - 2);
    const size_t bar = row.find('|');
    if (bar != std::string::npos) shown.push_back({Utf16(Unescape(row.substr(0, bar))), Utf16(Unescape(row.substr(bar + 1)))});
    at = next;
  }
  return shown;
}

TEST_F(EditorTest, PagesShowTheTextABrowserShows) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  const std::vector<Shown> shown = ShowInABrowser(temp_.path());
  ASSERT_EQ(shown.size(), std::size(kPages)) << "the browser showed no pages";
  RecordingEditor& e = NewEditor();
  int lines = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    // The rule: a line of the browser is a paragraph of the editor, the
    // cells of a table row each a paragraph of its own (innerText puts a tab
    // between them); empty lines are left aside (a browser's blank lines are
    // margins, the editor's blank paragraphs are its own). One character is
    // written otherwise: a no-break space is a blank in the document.
    std::u16string text = shown[i].text;
    for (char16_t& c : text)
      if (c == u'\u00A0') c = u' ';
    const std::vector<std::u16string> expected = Lines(text, u"\n\t");
    ASSERT_FALSE(expected.empty()) << kPages[i].name;
    const struct {
      const char* what;
      std::u16string page;
    } puts[] = {{"as written", Utf16(kPages[i].html)}, {"as the browser hands it back", shown[i].dom}};
    for (const auto& put : puts) {
      ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u""), S_OK);
      EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, put.page), S_OK) << kPages[i].name << " " << put.what;
      const std::vector<std::u16string> got = Lines(GetWide(e, &CHalvILEditBase::get_Unicode), u"\r\n");
      EXPECT_EQ(got.size(), expected.size()) << kPages[i].name << " " << put.what;
      for (size_t k = 0; k < std::min(got.size(), expected.size()); ++k)
        EXPECT_EQ(Utf8(got[k]), Utf8(expected[k])) << kPages[i].name << " " << put.what << ", line " << k;
      lines += static_cast<int>(expected.size());
    }
  }
  EXPECT_GT(lines, 0);
}

// The widths a browser draws spans of text in (Noto Sans Devanagari, as the
// system's fonts give it), in pixels, the spans of each body in their order:
// one browser run over a page that measures each and writes the widths into
// its own text.
std::vector<std::vector<double>> WidthsInABrowser(const std::string& folder, const std::vector<std::string>& bodies) {
  std::string list;
  for (const std::string& body : bodies) {
    std::string quoted;
    for (char c : body) quoted += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    list += (list.empty() ? "'" : ",'") + quoted + "'";
  }
  std::ofstream(folder + "/widths.html", std::ios::binary)
      << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{font-family:'Noto Sans Devanagari',"
         "'Noto Sans';font-size:40px} .w{display:inline-block;white-space:nowrap}</style></head><body><pre id=out>"
         "</pre><div id=d></div><script>const bodies=[" << list
      << "];const d=document.getElementById('d');const widths=bodies.map(b=>{d.innerHTML=b;"
         "return [...d.querySelectorAll('.w')].map(e=>e.getBoundingClientRect().width).join(',');});"
         "document.getElementById('out').textContent='@@'+widths.join(';')+'@@';</script></body></html>";
  const std::string command = std::string("timeout 120 ") + kChromium +
                              " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                              " --disable-background-networking --disable-component-update --disable-sync"
                              " --user-data-dir=" + folder + "/profile --dump-dom 'file://" + folder +
                              "/widths.html' > " + folder + "/widths_dump.html 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string dump = ReadAll(folder + "/widths_dump.html");
  const size_t from = dump.find("@@"), to = from == std::string::npos ? from : dump.find("@@", from + 2);
  std::vector<std::vector<double>> widths;
  if (from == std::string::npos || to <= from) return widths;
  std::istringstream in(dump.substr(from + 2, to - from - 2));
  for (std::string body; std::getline(in, body, ';');) {
    widths.emplace_back();
    std::istringstream items(body);
    for (std::string item; std::getline(items, item, ',');) widths.back().push_back(std::strtod(item.c_str(), nullptr));
  }
  return widths;
}

// Rule: a character the browser draws nothing for comes in as nothing, and
// one after a halant where the browser draws the halant visible (as after
// ZWNJ) comes in as the explicit halant. Measured in the browser: each of
// Unicode's default ignorable characters between two Latin letters, between
// two Hindi letters and between a halant and a consonant, against the same
// letters without it (and with ZWNJ after the halant); each joiner (and the
// zero width space) at the start of a paragraph, after a line break, a rule,
// in a new cell, list item or division, against the line without it. The
// editor is given the same pages as HTML.
TEST_F(EditorTest, InvisibleCharactersComeInAsABrowserShowsThem) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  const std::string ka = "\xE0\xA4\x95", kha = "\xE0\xA4\x96", halant = "\xE0\xA5\x8D", ssa = "\xE0\xA4\xB7";
  const std::string zwnj = "\xE2\x80\x8C";
  auto span = [](const std::string& text) { return "<span class=w>" + text + "</span>"; };
  std::vector<char32_t> ignorable;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) ignorable.push_back(static_cast<char32_t>(c));
  // Body 0: the letters without; then one body of all characters, three
  // spans each.
  std::vector<std::string> bodies = {span("ab") + span(ka + kha) + span(ka + halant + zwnj + ssa) + span(ka + halant + ssa)};
  std::string all;
  for (char32_t c : ignorable) {
    const std::string u = Utf8(Utf16Of(c));
    all += span("a" + u + "b") + span(ka + u + kha) + span(ka + halant + u + ssa);
  }
  bodies.push_back(all);
  // The joiners at a line's start, each break with and without one.
  const struct {
    const char* what;
    std::string open, between, close;
  } breaks[] = {
      {"a paragraph", "<p>", "</p><p>", "</p>"},       {"a line break", "<p>", "<br>", "</p>"},
      {"a rule", "<p>", "<hr>", "</p>"},               {"a cell", "<table><tr><td>", "</td><td>", "</td></tr></table>"},
      {"a list item", "<ul><li>", "<li>", "</ul>"},   {"a division", "<div>", "</div><div>", "</div>"},
  };
  const std::string joiners[] = {"&zwnj;", "&zwj;", "&#x200B;"};
  for (const auto& b : breaks) {
    bodies.push_back(b.open + ka + halant + b.between + span(ssa) + b.close);
    for (const std::string& joiner : joiners) bodies.push_back(b.open + ka + halant + b.between + span(joiner + ssa) + b.close);
  }
  const std::vector<std::vector<double>> measured = WidthsInABrowser(temp_.path(), bodies);
  ASSERT_EQ(measured.size(), bodies.size()) << "the browser measured nothing";
  std::vector<double> widths;
  for (size_t b = 0; b < bodies.size(); ++b) {
    const size_t spans = b == 0 ? 4 : b == 1 ? 3 * ignorable.size() : 1;
    ASSERT_EQ(measured[b].size(), spans) << "body " << b;
    widths.insert(widths.end(), measured[b].begin(), measured[b].end());
  }
  const double ab = widths[0], kaKha = widths[1], explicitHalant = widths[2], conjunct = widths[3];
  ASSERT_GT(std::fabs(explicitHalant - conjunct), 1.0) << "the browser's font draws the conjunct as the halant";
  auto near = [](double x, double y) { return std::fabs(x - y) < 0.5; };

  // The editor's reading of the same spans, each a word of its own.
  RecordingEditor& e = NewEditor();
  std::string wordsPage = "<meta charset=\"utf-8\"><p>";
  for (char32_t c : ignorable) {
    const std::string u = Utf8(Utf16Of(c));
    wordsPage += "a" + u + "b " + ka + u + kha + " " + ka + halant + u + ssa + " ";
  }
  ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, Utf16(wordsPage + "</p>")), S_OK);
  std::vector<std::u16string> words(1);
  for (char16_t c : GetWide(e, &CHalvILEditBase::get_Unicode)) {
    if (c == u' ') words.emplace_back();
    else words.back() += c;
  }
  ASSERT_GE(words.size(), 3 * ignorable.size());
  int hidden = 0, drawn = 0, visibleHalant = 0;
  std::string drawnList;
  for (size_t i = 0; i < ignorable.size(); ++i) {
    const double* w = &widths[4 + 3 * i];
    const std::u16string* read = &words[3 * i];
    char hex[12];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(ignorable[i]));
    const bool zwj = ignorable[i] == 0x200D;
    // Where the browser draws nothing the editor has nothing (a ZWJ among
    // Hindi letters is INV); where it draws the halant visible, the editor
    // has the explicit halant (after ZWJ the half form: the soft halant).
    const bool nothing = near(w[0], ab) && near(w[1], kaKha);
    if (nothing) {
      ++hidden;
      EXPECT_EQ(Utf8(read[0]), "ab") << hex;
      EXPECT_EQ(Utf8(read[1]), Utf8(zwj ? u"\u0915\u200D\u0916" : u"\u0915\u0916")) << hex;
    } else {
      ++drawn;
      drawnList += std::string(" ") + hex;
    }
    if (near(w[2], explicitHalant)) {
      ++visibleHalant;
      EXPECT_EQ(Utf8(read[2]), Utf8(u"\u0915\u094D\u200C\u0937")) << hex;
    } else if (zwj) {
      EXPECT_EQ(Utf8(read[2]), Utf8(u"\u0915\u094D\u200D\u0937")) << hex;
    }
  }
  std::printf("[ browser   ] %zu default ignorable characters: %d drawn as nothing, and so in the editor; %d drawn as "
              "something (%s), nothing in the editor by Unicode's property; %d with the halant visible after them, "
              "the explicit halant in the editor\n",
              ignorable.size(), hidden, drawn, drawnList.c_str(), visibleHalant);
  EXPECT_GE(hidden, 4000);

  // A joiner at a line's start: the browser draws the line as without it, and
  // the editor's page is the page without it.
  size_t at = 4 + 3 * ignorable.size();
  for (const auto& b : breaks) {
    const double bare = widths[at++];
    const std::string barePage = "<meta charset=\"utf-8\">" + b.open + ka + halant + b.between + ssa + b.close;
    e.ClearText();
    ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, Utf16(barePage)), S_OK);
    const std::string without = Get(e, &CHalvILEditBase::get_Text);
    for (const std::string& joiner : joiners) {
      const double with = widths[at++];
      const std::string joined = "<meta charset=\"utf-8\">" + b.open + ka + halant + b.between + joiner + ssa + b.close;
      e.ClearText();
      ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, Utf16(joined)), S_OK);
      EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text) == without, near(with, bare)) << b.what << ", " << joiner;
    }
  }
}

}  // namespace
}  // namespace sorventtest
