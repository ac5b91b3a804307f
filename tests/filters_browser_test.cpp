// The staged import and export manager with its two filters and vok: a Hindi and
// English document goes out as a UTF-8 web page, a browser engine (Debian's
// Chromium, headless) shows it with the document's text, and the page comes back
// with the same ISCII and languages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "filters/import_export_manager.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "recording_sink.h"
#include "shown_alike.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
const std::string kSuite = std::string(VORPEL_STAGE_DIR) + "/suite/";
const char* const kChromium = "/usr/bin/chromium";

// A run of one language; a document is paragraphs of runs.
struct LanguageRun {
  int language;
  std::string text;
  bool operator==(const LanguageRun&) const = default;
};
using Document = std::vector<std::vector<LanguageRun>>;

// Builds the document a sink receives, run by run.
struct RunSink : filtertest::RecordingSink {
  Document doc{{}};
  std::string acii;  // what came through SetACIIText, paragraphs as CR LF
  int InsertChars(const char* data, int len) override {
    auto& para = doc.back();
    if (para.empty() || para.back().language != applied) para.push_back({applied, ""});
    para.back().text.append(data, static_cast<size_t>(len));
    return len;
  }
  int InsertNewPara() override {
    doc.emplace_back();
    acii += "\r\n";
    return 1;
  }
  int SetACIIText(const char* text, int len, int) override {
    acii.append(text, static_cast<size_t>(len));
    return len;
  }
};

class FiltersInABrowser : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    vok_ = LoadLibraryA((kSuite + "vok.dll").c_str());
    vellumix_ = LoadLibraryA((kSuite + "vellumix.dll").c_str());
    ASSERT_TRUE(vok_ && vellumix_);
    free_ = platform::GetProc<FreeAppLSMProc>(vok_, "FreeAppLSM");
    lsm_ = platform::GetProc<GetAppLSMExLogProc>(vok_, "GetAppLSMExLog")(nullptr, kLangHindi, 0);
    ASSERT_NE(lsm_, nullptr);
    destroy_ = platform::GetProc<DestroyImportExportMgrProc>(vellumix_, "DestroyImportExportMgr");
    mgr_ = platform::GetProc<GetImportExportMgrProc>(vellumix_, "GetImportExportMgr")();
    ASSERT_NE(mgr_, nullptr);
    ASSERT_EQ(mgr_->LoadFilters(), 1);
  }
  void TearDown() override {
    if (mgr_) destroy_(mgr_);
    if (lsm_) free_(lsm_);
    if (vellumix_) FreeLibrary(vellumix_);
    if (vok_) FreeLibrary(vok_);
    TempRoot::TearDown();
  }

  // ISCII of Unicode text through the manager (without the escape in front).
  std::string Iscii(const std::u16string& text) {
    std::vector<char> out(text.size() * 4 + 8, 0);
    int n = 0;
    lsm_->UC2SC(reinterpret_cast<const unsigned short*>(text.data()), 0, static_cast<int>(text.size()) - 1,
                out.data(), static_cast<int>(out.size()), &n, 0, 3, kLangHindi);
    std::string s(out.data(), static_cast<size_t>(n));
    if (s.size() >= 2 && s[0] == '\xEF') s.erase(0, 2);
    return s;
  }
  // UTF-8 of ISCII through the manager.
  std::string Utf8(const std::string& iscii, int language) {
    std::vector<unsigned short> units(iscii.size() * 4 + 8, 0);
    int n = 0;
    lsm_->SC2UC(iscii.data(), 0, static_cast<int>(iscii.size()) - 1, units.data(), static_cast<int>(units.size()),
                &n, 0, language);
    std::vector<char> out(static_cast<size_t>(n) * 3 + 1, 0);
    int length = 0;
    lsm_->UC2UTF8(units.data(), 0, n - 1, out.data(), static_cast<int>(out.size()), &length);
    return std::string(out.data(), static_cast<size_t>(length));
  }
  // The document an ACII text holds, read by the ACII filter.
  Document ReadAcii(const std::string& bytes) {
    RunSink sink;
    IImportBase* in = mgr_->CreateMemImport(nullptr, FORMAT_ACII, bytes.data(), bytes.size());
    EXPECT_NE(in, nullptr);
    if (!in) return {};
    EXPECT_EQ(in->InitImport(lsm_, kLangHindi, 0, &sink), 1);
    in->Go();
    in->UnInitImport(nullptr);
    mgr_->DestroyImportFilter(in);
    return sink.doc;
  }

  // The page as a browser engine (Chromium, headless) holds it, serialized.
  std::string BrowserDom(const std::string& page) {
    std::string command = std::string("timeout 120 ") + kChromium +
                          " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --user-data-dir=" + Path("profile") + " --dump-dom 'file://" + page + "' 2>/dev/null";
    std::string dom;
    if (FILE* p = popen(command.c_str(), "r")) {
      char chunk[4096];
      size_t n;
      while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) dom.append(chunk, n);
      pclose(p);
    }
    return dom;
  }
  // The document a page file holds, read by the HTML filter (its text reaches
  // the sink as ACII, read here by the ACII filter).
  Document ReadPage(const std::string& path) {
    IImportBase* in = mgr_->CreateImportFilterForFile(nullptr, lsm_, path.c_str());
    EXPECT_NE(in, nullptr);
    if (!in) return {};
    RunSink sink;
    EXPECT_EQ(in->InitImport(lsm_, kLangHindi, 0, &sink), 1);
    in->Go();
    in->UnInitImport(nullptr);
    mgr_->DestroyImportFilter(in);
    return ReadAcii(sink.acii);
  }
  // A document out as a UTF-8 page, driven as the editor drives an export.
  void WritePage(const Document& doc, const std::string& path) {
    IExport* out = mgr_->CreateExportFilter(nullptr, path.c_str(), static_cast<int>(mgr_->GetFilterID(FORMAT_HTML)));
    ASSERT_NE(out, nullptr);
    _tagFILEOPEN_INFO info = {1, EC_8BIT, 1, 0, 1};
    ASSERT_EQ(out->InitExport(&info, lsm_), 1);
    for (size_t p = 0; p < doc.size(); ++p) {
      if (p > 0) out->WriteNewPara();
      for (const LanguageRun& r : doc[p]) {
        out->WriteFont(r.language ? "HINtarv0" : "Arial");
        out->WriteSize(r.language ? 18.0f : 10.0f);
        out->WriteLanguage(r.language ? "Hindi" : "English");
        out->WriteLanguageID(r.language);
        out->WriteText(r.text.data(), static_cast<int>(r.text.size()));
      }
    }
    out->UnInitExport(0);
    mgr_->DestroyExportFilter(out);
  }

  HMODULE vok_ = nullptr, vellumix_ = nullptr;
  FreeAppLSMProc free_ = nullptr;
  CAppLSM* lsm_ = nullptr;
  DestroyImportExportMgrProc destroy_ = nullptr;
  tagIImportExportManager* mgr_ = nullptr;
};

TEST_F(FiltersInABrowser, TheStagedFilters) {
  char buffer[256] = {};
  ASSERT_EQ(mgr_->GetOpenFilterString(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Web Pages(*.htm)|*.htm|ACII Documents (*.aci)|*.aci|All Files (*.*)|*.*||");
  EXPECT_EQ(mgr_->IsFilterPresent(FORMAT_ACII), 1);
  EXPECT_EQ(mgr_->IsFilterPresent(FORMAT_HTML), 1);
  EXPECT_EQ(mgr_->AskUserToContinueSaving(mgr_->GetFilterID(FORMAT_HTML), "x.htm"), 1);
}

TEST_F(FiltersInABrowser, HindiAndEnglishPageRoundTrip) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  // The ACII document: written by the ACII filter, as the editor saves.
  const std::string namaste = Iscii(u"नमस्ते"), duniya = Iscii(u"दुनिया"), hindi = Iscii(u"हिन्दी");
  ASSERT_FALSE(namaste.empty());
  char* acii = nullptr;
  IExport* w = mgr_->CreateMemTextExport(nullptr, FORMAT_ACII, &acii);
  _tagFILEOPEN_INFO aciiInfo = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(w->InitExport(&aciiInfo, lsm_), 1);
  w->WriteLanguageID(1);
  w->WriteText(namaste.data(), static_cast<int>(namaste.size()));
  w->WriteLanguageID(0);
  w->WriteText(" Hello,  world & <friends> ", 27);
  w->WriteLanguageID(1);
  w->WriteText((duniya + " " + hindi).data(), static_cast<int>(duniya.size() + 1 + hindi.size()));
  w->WriteNewPara();
  w->WriteLanguageID(0);
  w->WriteText("Second paragraph 2024", 21);
  w->UnInitExport(0);
  mgr_->DestroyExportFilter(w);
  std::string document = acii;
  HGLOBAL block = GlobalHandle(acii);
  GlobalUnlock(block);
  GlobalFree(block);
  Document doc = ReadAcii(document);
  ASSERT_EQ(doc.size(), 2u);

  // Out as a UTF-8 page, driven as the editor drives an export.
  std::string page = Path("page.htm");
  unsigned html = mgr_->GetFilterID(FORMAT_HTML);
  IExport* out = mgr_->CreateExportFilter(nullptr, page.c_str(), static_cast<int>(html));
  ASSERT_NE(out, nullptr);
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 1, 0, 1};
  ASSERT_EQ(out->InitExport(&info, lsm_), 1);
  ASSERT_EQ(out->NeedsFC(), 0);
  std::string expected;  // the document's Unicode text, paragraph after paragraph
  for (size_t p = 0; p < doc.size(); ++p) {
    if (p > 0) out->WriteNewPara();
    for (const LanguageRun& r : doc[p]) {
      out->WriteFont(r.language ? "HINtarv0" : "Arial");
      out->WriteSize(r.language ? 18.0f : 10.0f);
      out->WriteLanguage(r.language ? "Hindi" : "English");
      out->WriteLanguageID(r.language);
      out->WriteText(r.text.data(), static_cast<int>(r.text.size()));
      expected += r.language ? Utf8(r.text, r.language) : r.text;
    }
  }
  out->UnInitExport(0);
  mgr_->DestroyExportFilter(out);

  // The browser's view of the page: the text of its body.
  std::string command = std::string("timeout 120 ") + kChromium +
                        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update --disable-sync"
                        " --user-data-dir=" + Path("profile") + " --dump-dom 'file://" + page + "' 2>/dev/null";
  std::string dom;
  if (FILE* p = popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) dom.append(chunk, n);
    pclose(p);
  }
  ASSERT_NE(dom.find("<body>"), std::string::npos) << dom;
  std::string body = dom.substr(dom.find("<body>") + 6);
  body = body.substr(0, body.find("</body>"));
  std::string visible;
  for (size_t i = 0; i < body.size();) {
    if (body[i] == '<') {
      i = body.find('>', i) + 1;
    } else if (body.compare(i, 6, "&nbsp;") == 0) {
      visible += ' ';
      i += 6;
    } else if (body.compare(i, 5, "&amp;") == 0) {
      visible += '&';
      i += 5;
    } else if (body.compare(i, 4, "&lt;") == 0) {
      visible += '<';
      i += 4;
    } else if (body.compare(i, 4, "&gt;") == 0) {
      visible += '>';
      i += 4;
    } else if (body[i] == '\n' || body[i] == '\r') {
      ++i;
    } else {
      visible += body[i++];
    }
  }
  EXPECT_EQ(visible, expected);

  // Back in: the filter for the file is the HTML filter, and its text read as
  // ACII is the document again.
  EXPECT_EQ(mgr_->GetImportFilterID(nullptr, lsm_, page.c_str()), html);
  IImportBase* in = mgr_->CreateImportFilterForFile(nullptr, lsm_, page.c_str());
  ASSERT_NE(in, nullptr);
  RunSink sink;
  ASSERT_EQ(in->InitImport(lsm_, kLangHindi, 0, &sink), 1);
  in->Go();
  in->UnInitImport(nullptr);
  mgr_->DestroyImportFilter(in);
  EXPECT_EQ(ReadAcii(sink.acii), doc);
}

// A page with empty paragraphs, Hindi beside English and characters the
// document cannot hold goes in, out again as a page, through the browser, and
// in once more: the same paragraphs, text and languages each time.
TEST_F(FiltersInABrowser, EmptyParagraphsMixedLanguagesAndForeignCharacters) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  const std::string source = Path("source.htm");
  testsupport::WriteText(source,
                         "<html><head><meta charset=\"utf-8\"></head><body><p></p><p>Hello \xE0\xA4\xA8\xE0\xA4\xAE"
                         "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 world</p><p></p><p>caf\xC3\xA9 "
                         "\xF0\x9F\x98\x80 \xC4\xBC" "b> \xE2\x80\xA6" "copy \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8"
                         "\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE</p><p>a < b</p><p></p></body></html>");
  const Document doc = ReadPage(source);
  const std::string namaste = Iscii(u"नमस्ते"), duniya = Iscii(u"दुनिया");
  // The rule: six paragraphs, the empty ones kept; a character neither ISCII
  // nor code page 1252 holds is "?" and nothing else (a Latin letter is
  // English, its byte of the code page), the "<" text.
  ASSERT_EQ(doc.size(), 6u);
  EXPECT_TRUE(doc[0].empty());
  EXPECT_TRUE(doc[2].empty());
  EXPECT_TRUE(doc[5].empty());
  auto text = [](const std::vector<LanguageRun>& para) {
    std::string t;
    for (const LanguageRun& r : para) t += r.text;
    return t;
  };
  EXPECT_EQ(text(doc[1]), "Hello " + namaste + " world");
  EXPECT_EQ(text(doc[3]), "caf\xE9 ? ?b> \x85" "copy " + duniya);
  EXPECT_EQ(text(doc[4]), "a < b");
  bool hindi = false;
  for (const LanguageRun& r : doc[1]) hindi = hindi || (r.language == kLangHindi && r.text.find(namaste) != std::string::npos);
  EXPECT_TRUE(hindi);

  const std::string page = Path("page.htm");
  WritePage(doc, page);
  EXPECT_EQ(ReadPage(page), doc) << testsupport::ReadText(page);

  const std::string dom = BrowserDom(page);
  ASSERT_NE(dom.find("<body>"), std::string::npos) << dom;
  EXPECT_NE(dom.find(Utf8(namaste, kLangHindi)), std::string::npos) << "the browser reads the page as UTF-8: " << dom;
  // The page the browser hands back holds the tab as a character of its own,
  // which a browser shows as white space folded into the blank before it: so
  // is it read.
  const std::string browsed = Path("browsed.htm");
  testsupport::WriteText(browsed, dom);
  Document shown = doc;
  for (LanguageRun& r : shown[3])
    if (const size_t tab = r.text.find(" \t"); tab != std::string::npos) r.text.erase(tab + 1, 1);
  EXPECT_EQ(ReadPage(browsed), shown) << dom;
}

// A page with blank paragraphs and named references goes in, out again as a
// page, and into the browser: the browser reads it in standards mode, its
// paragraphs hold the editor's text, and a blank one is as tall as a line (a
// paragraph with nothing in it would have no height); read back from the
// browser, it is the same document.
TEST_F(FiltersInABrowser, BlankLinesAndNamedReferences) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  const std::string source = Path("source.htm");
  testsupport::WriteText(source,
                         "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>&lpar;a&rpar; &amp; "
                         "&lt;b&gt; &quot;q&quot; &excl;&num;&commat; &ndash; &hellip;&rsquo;</p><p><br></p><p></p>"
                         "<p>&notin;&notit; x&nbsp;&Tab;y</p><p><br></p></body></html>");
  const Document doc = ReadPage(source);
  auto text = [](const std::vector<LanguageRun>& para) {
    std::string t;
    for (const LanguageRun& r : para) t += r.text;
    return t;
  };
  // The rule: each reference is its character (English, its code page 1252
  // byte, for a Latin one), "?" where the document lacks it; "<p><br></p>"
  // and "<p></p>" are both empty paragraphs.
  ASSERT_EQ(doc.size(), 5u);
  EXPECT_EQ(text(doc[0]), "(a) & <b> \"q\" !#@ \x96 \x85\x92");
  EXPECT_TRUE(doc[1].empty());
  EXPECT_TRUE(doc[2].empty());
  EXPECT_EQ(text(doc[3]), "?\xACit; x \ty");
  EXPECT_TRUE(doc[4].empty());

  const std::string page = Path("page.htm");
  WritePage(doc, page);
  const std::string written = testsupport::ReadText(page);
  EXPECT_EQ(written.rfind("<!DOCTYPE html>", 0), 0u) << written;
  EXPECT_EQ(ReadPage(page), doc) << written;

  // The browser measures each paragraph and keeps its text in the page it
  // hands back.
  const std::string measured = Path("measured.htm");
  std::string probe = written;
  probe.insert(probe.rfind("</body>"),
               "<script>const ps = [...document.querySelectorAll('p')];"
               "document.body.dataset.mode = document.compatMode;"
               "document.body.dataset.heights = ps.map(p => p.getBoundingClientRect().height).join(' ');"
               "document.body.dataset.texts = ps.map(p => p.textContent).join('|');</script>");
  testsupport::WriteText(measured, probe);
  const std::string dom = BrowserDom(measured);
  auto attribute = [&dom](const std::string& name) {
    const size_t at = dom.find(name + "=\"");
    if (at == std::string::npos) return std::string("<none>");
    const size_t from = at + name.size() + 2;
    std::string value = dom.substr(from, dom.find('"', from) - from);
    const std::pair<const char*, const char*> escapes[] = {
        {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", "\xC2\xA0"}, {"&amp;", "&"}};
    for (const auto& [from, to] : escapes)
      for (size_t p = value.find(from); p != std::string::npos; p = value.find(from, p + std::strlen(to)))
        value.replace(p, std::strlen(from), to);
    return value;
  };
  EXPECT_EQ(attribute("data-mode"), "CSS1Compat") << "standards mode: " << dom;
  std::string expectedTexts;
  for (size_t p = 0; p < doc.size(); ++p) {
    if (p > 0) expectedTexts += '|';
    for (const LanguageRun& r : doc[p])  // English announced as Roman: its code page 1252 bytes
      expectedTexts += r.language ? Utf8(r.text, r.language) : Utf8("\xEF\x41" + r.text, kLangHindi);
  }
  std::string texts = attribute("data-texts");
  for (size_t p = texts.find("\xC2\xA0"); p != std::string::npos; p = texts.find("\xC2\xA0", p))
    texts.replace(p, 2, " ");  // the page writes a second blank in a row as a no-break space
  EXPECT_EQ(texts, expectedTexts) << dom;
  std::vector<double> heights;
  {
    std::istringstream in(attribute("data-heights"));
    for (double h; in >> h;) heights.push_back(h);
  }
  ASSERT_EQ(heights.size(), doc.size()) << dom;
  for (size_t p = 0; p < heights.size(); ++p) EXPECT_GT(heights[p], 5.0) << "paragraph " << p << ": " << dom;

  // The page the browser hands back holds the tab as a character of its own,
  // which a browser shows as white space folded into the blank before it: so
  // is it read.
  const std::string browsed = Path("browsed.htm");
  testsupport::WriteText(browsed, dom);
  Document shown = doc;
  for (LanguageRun& r : shown[3])
    if (const size_t tab = r.text.find(" \t"); tab != std::string::npos) r.text.erase(tab + 1, 1);
  EXPECT_EQ(ReadPage(browsed), shown) << dom;
}

}  // namespace

namespace {

// The code points of UTF-8 text (well-formed input only).
std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += c;
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string Shown(const std::u32string& text) {
  std::string out;
  char hex[12];
  for (char32_t c : text) {
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c)), out += hex;
  }
  return out;
}

// Character references as a browser reads them: a page holding every numeric
// reference from 128 to 159, the joiners after a halant by name and number,
// and the named blanks, read by the HTML filter and shown by Chromium. The
// rule each paragraph is held to, from the browser's innerText: a blank of any
// width is a blank (the document has one width); a character that is neither
// Devanagari, nor a joiner, nor a character of code page 1252 is "?" (the
// document cannot hold it); every other character is itself.
TEST_F(FiltersInABrowser, ReferencesReadAsABrowserReadsThem) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  std::vector<std::string> paragraphs;
  for (int v = 128; v <= 159; ++v) paragraphs.push_back("a&#" + std::to_string(v) + ";b");
  const std::string ka = "\xE0\xA4\x95\xE0\xA5\x8D", ssa = "\xE0\xA4\xB7";  // KA halant, SSA
  for (const char* reference : {"&zwnj;", "&#8204;", "&#x200C;", "&zwj;", "&#8205;"})
    paragraphs.push_back(ka + reference + ssa);
  paragraphs.push_back("don&#146;t &#147;q&#148; &#150; &#128; &#x92;");
  paragraphs.push_back("a&ensp;b&emsp;c&thinsp;d&nbsp;e&hairsp;f&numsp;g&puncsp;h&emsp13;i&emsp14;j&MediumSpace;k"
                       "&ThinSpace;l&VeryThinSpace;m");
  std::string body;
  for (const std::string& p : paragraphs) body += "<p>" + p + "</p>";
  const std::string page = Path("references.htm");
  testsupport::WriteText(page, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body +
                                   "<script>document.body.dataset.texts = [...document.querySelectorAll('p')]"
                                   ".map(p => [...p.innerText].map(c => c.codePointAt(0)).join(',')).join(';');"
                                   "</script></body></html>");
  const Document doc = ReadPage(page);
  ASSERT_EQ(doc.size(), paragraphs.size());

  const std::string dom = BrowserDom(page);
  const size_t at = dom.find("data-texts=\"");
  ASSERT_NE(at, std::string::npos) << dom;
  std::vector<std::u32string> shown(1);
  for (size_t i = at + 12; i < dom.size() && dom[i] != '"';) {
    if (dom[i] == ';') shown.emplace_back(), ++i;
    else if (dom[i] == ',') ++i;
    else {
      size_t used = 0;
      shown.back() += static_cast<char32_t>(std::stoul(dom.substr(i), &used));
      i += used;
    }
  }
  ASSERT_EQ(shown.size(), paragraphs.size()) << dom;

  static const char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  auto expected = [&](char32_t c) -> char32_t {
    if (c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return U' ';
    if ((c >= 0x0900 && c < 0x0980) || c == 0x200C || c == 0x200D || c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (char16_t k : kCp1252)
      if (k && k == c) return c;
    return U'?';
  };
  int same = 0, held = 0;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    std::u32string rule;
    for (char32_t c : shown[p]) rule += expected(c);
    std::string utf8;
    for (const LanguageRun& r : doc[p])
      utf8 += r.language ? Utf8(r.text, r.language) : Utf8("\xEF\x41" + r.text, kLangHindi);
    const std::u32string got = CodePoints(utf8);
    EXPECT_EQ(Shown(got), Shown(rule)) << paragraphs[p] << " (browser: " << Shown(shown[p]) << ")";
    same += got == shown[p];
    held += got == rule;
    std::printf("[ reference ] %-28s browser %-34s editor %s\n", paragraphs[p].substr(0, 28).c_str(),
                Shown(shown[p]).c_str(), Shown(got).c_str());
  }
  std::printf("[ compared  ] %zu paragraphs: %d as the browser shows them, %d by the rule\n", paragraphs.size(), same,
              held);
}

// UTF-8 of UTF-16 text (well-formed input only).
std::string Utf8Of(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

// The characters a browser shows as a blank or as nothing, against Chromium
// itself: each text of ShownAlikeTexts stands in a paragraph beside the text
// it is to show as (written with no-break spaces where blanks stand together
// or at an edge, which a page would fold), and the browser measures the two, in a
// paragraph's white space and in preformatted white space: the same width
// and one line each. The rule: the filter reads the page file (in UTF-8, and
// in UTF-16 with its mark) so that each text is the document of the text
// beside it. A list's options are lines of their own, as the browser's text
// of the page gives them.
TEST_F(FiltersInABrowser, BlanksAndNothingAsTheBrowserShowsThem) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no browser engine installed";
  const auto& cases = testsupport::ShownAlikeTexts();
  // The shown text as a page writes it: a blank beside a blank or at an edge
  // is a no-break space.
  auto unfolded = [](const std::u16string& text) {
    std::u16string out = text;
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i] == u' ' && (i == 0 || i + 1 == out.size() || out[i - 1] == u' ' || out[i - 1] == u'\u00A0'))
        out[i] = u'\u00A0';
    return out;
  };
  const std::string options = "\xE0\xA4\x95\xE0\xA5\x8D|\xE0\xA4\xB7";  // KA halant, SSA
  std::string body;
  for (const auto& c : cases)
    body += "<p><span>" + Utf8Of(c.text) + "</span></p><p><span>" + Utf8Of(unfolded(c.shown)) + "</span></p>";
  body += "<div id=list><select><option>\xE0\xA4\x95\xE0\xA5\x8D<option>\xE0\xA4\xB7</select></div>";
  const std::string page = Path("shown.htm");
  testsupport::WriteText(
      page, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>p{font:24px 'Noto Sans Devanagari',sans-serif}"
            "</style></head><body>" + body +
            "<script>const spans = [...document.querySelectorAll('p > span')];"
            "const lines = s => new Set([...s.getClientRects()].map(r => Math.round(r.top))).size;"
            "const measure = () => spans.map(s => s.getBoundingClientRect().width.toFixed(2) + ',' + lines(s))"
            ".join(' ');"
            "document.body.dataset.normal = measure();"
            "spans.forEach(s => s.parentNode.style.whiteSpace = 'pre-wrap');"
            "document.body.dataset.pre = measure();"
            "document.body.dataset.options = document.getElementById('list').innerText.trim().split('\\n').join('|');"
            "</script></body></html>");

  // The filter: each text reads as the text beside it; the options, each a
  // paragraph of its own, last.
  const Document doc = ReadPage(page);
  ASSERT_EQ(doc.size(), 2 * cases.size() + 2);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(doc[2 * i], doc[2 * i + 1]) << Utf8Of(cases[i].text);
  std::string lines;
  for (size_t p = doc.size() - 2; p < doc.size(); ++p) {
    lines += p + 2 == doc.size() ? "" : "|";
    for (const LanguageRun& r : doc[p]) lines += Utf8(r.text, r.language);
  }
  EXPECT_EQ(lines, options);
  // The same page in UTF-16, told by its mark.
  std::u16string wide;
  for (const char32_t c : CodePoints(testsupport::ReadText(page))) wide += static_cast<char16_t>(c);
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : wide) utf16 += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  const std::string widePage = Path("shown16.htm");
  testsupport::WriteText(widePage, utf16);
  EXPECT_EQ(ReadPage(widePage), doc);

  // The browser: each text as wide as the text beside it, on one line, in
  // both kinds of white space; the options one a line.
  const std::string dom = BrowserDom(page);
  auto attribute = [&dom](const std::string& name) {
    const size_t at = dom.find(name + "=\"");
    return at == std::string::npos ? std::string() : dom.substr(at + name.size() + 2, dom.find('"', at + name.size() + 2) - at - name.size() - 2);
  };
  for (const char* mode : {"data-normal", "data-pre"}) {
    std::istringstream in(attribute(mode));
    std::vector<std::pair<double, int>> spans;
    for (std::string item; in >> item;)
      spans.emplace_back(std::stod(item), std::stoi(item.substr(item.find(',') + 1)));
    ASSERT_EQ(spans.size(), 2 * cases.size()) << mode << ": " << dom;
    for (size_t i = 0; i < cases.size(); ++i) {
      EXPECT_NEAR(spans[2 * i].first, spans[2 * i + 1].first, 0.02) << mode << " " << Utf8Of(cases[i].text);
      EXPECT_EQ(spans[2 * i].second, 1) << mode << " " << Utf8Of(cases[i].text);
      EXPECT_EQ(spans[2 * i + 1].second, 1) << mode << " " << Utf8Of(cases[i].text);
    }
  }
  EXPECT_EQ(attribute("data-options"), options) << dom;
}

}  // namespace
