// Pages nobody here wrote: the HTML documentation that Debian packages install
// (the cairo reference among them, see .ci/install-deps). Each is copied into
// the test's folder and imported; its text must come out in order. Then
// mutations of the pages: no crash, no hang, no read out of bounds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "html_fixture.h"

namespace {

namespace fs = std::filesystem;
using filtertest::HtmlFilter;

// Up to max pages from the system's documentation folders, spread over them.
std::vector<fs::path> SystemPages(size_t max) {
  std::vector<fs::path> found;
  for (const char* root : {"/usr/share/gtk-doc/html", "/usr/share/doc"}) {
    std::error_code ec;
    std::vector<fs::path> here;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end && !ec; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      if ((ext == ".html" || ext == ".htm") && it->is_regular_file(ec) && it->file_size(ec) < (1u << 20))
        here.push_back(it->path());
    }
    std::sort(here.begin(), here.end());
    size_t step = std::max<size_t>(1, here.size() / (max / 2));
    for (size_t i = 0; i < here.size() && found.size() < max; i += step) found.push_back(here[i]);
  }
  return found;
}

bool Alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The letters and digits of a text, without references ("&name;", which the
// filter keeps as written when it does not know the name).
std::string Letters(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      size_t j = i + 1;
      while (j < text.size() && (Alnum(text[j]) || text[j] == '#')) ++j;
      if (j < text.size() && text[j] == ';') ++j;
      i = j;
    } else {
      if (Alnum(text[i])) out += text[i];
      ++i;
    }
  }
  return out;
}

// The letters and digits a reader of the page sees, found without the filter:
// no head, comments or tags.
std::string VisibleLetters(std::string page) {
  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  size_t head = lower.find("<head"), headEnd = lower.find("</head>");
  if (head != std::string::npos && headEnd != std::string::npos && headEnd > head) page.erase(head, headEnd + 7 - head);
  std::string text;
  for (size_t i = 0; i < page.size();) {
    if (page.compare(i, 4, "<!--") == 0) {
      size_t e = page.find("-->", i + 4);
      i = e == std::string::npos ? page.size() : e + 3;
    } else if (page[i] == '<') {
      size_t e = page.find('>', i);
      i = e == std::string::npos ? page.size() : e + 1;
    } else {
      text += page[i++];
    }
  }
  return Letters(text);
}

// What reached the sink.
struct TextSink : filtertest::RecordingSink {
  std::string text;
  int InsertChars(const char* data, int len) override {
    text.append(data, static_cast<size_t>(len));
    return len;
  }
  // ACII's escapes (0xEF and the byte after it) are no text.
  int SetACIIText(const char* data, int len, int) override {
    for (int i = 0; i < len; ++i) {
      if (static_cast<unsigned char>(data[i]) == 0xEF) ++i;
      else text += data[i];
    }
    return len;
  }
};

bool IsSubsequence(const std::string& part, const std::string& whole) {
  size_t j = 0;
  for (char c : part) {
    j = whole.find(c, j);
    if (j == std::string::npos) return false;
    ++j;
  }
  return true;
}

TEST_F(HtmlFilter, RealPagesImportInOrder) {
  std::vector<fs::path> pages = SystemPages(40);
  if (pages.size() < 12) GTEST_SKIP() << "only " << pages.size() << " HTML pages installed";
  int parsedWhole = 0;
  for (const fs::path& page : pages) {
    std::string copy = Path(page.filename().string());
    fs::copy_file(page, copy, fs::copy_options::overwrite_existing);
    std::string bytes = testsupport::ReadText(copy);
    TextSink sink;
    IImportBase* in = lib_.CreateImport(copy.c_str());
    ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1) << page;
    bool whole = true;
    try {
      in->Go();
    } catch (const CFilterException&) {
      whole = false;  // a syntax error: what came before it stays
    }
    in->UnInitImport(nullptr);
    lib_.DestroyImport(in);
    std::string visible = VisibleLetters(bytes), letters = Letters(sink.text);
    EXPECT_TRUE(IsSubsequence(letters, visible)) << page;
    if (whole) {
      ++parsedWhole;
      EXPECT_GE(letters.size() * 10, visible.size() * 9) << page << ": text was lost";
    }
    fs::remove(copy);
  }
  EXPECT_GE(parsedWhole * 2, static_cast<int>(pages.size())) << "most pages parse whole";
}

// Mutated pages, read from memory of exactly their length: 300 of them here;
// set FILTER_FUZZ_SECONDS for a longer run.
TEST_F(HtmlFilter, MutatedPagesAreReadSafely) {
  std::vector<std::string> corpus = {
      "<html><head><title>t</title><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head>"
      "<body><h1 align=center>H</h1><p>a &amp; b &#65; &#x42; <a href=http://x/>l</a><font face='A, B' size=+1 "
      "color=#123456 style=\"font-family:X\">f</font><dir><li>i</dir><basefont size=3><big>g</big></body></html>",
      "Version:1.0\r\nStartHTML:0000000075\r\nEndHTML:0000000120\r\nStartFragment:0000000090\r\n"
      "<html><body><!--StartFragment--><b>\xC3\xA9\xE0\xA4\x95</b><!--EndFragment--></body></html>",
      "\xEF\xBB\xBF<p>\xE0\xA4\x95\xE0\xA4\xBE <i>x</i><script>if (a<b) c();</script>",
      std::string("\xFF\xFE<\0p\0>\0\x15\x09", 10),
  };
  for (const fs::path& page : SystemPages(8)) corpus.push_back(testsupport::ReadText(page.string()).substr(0, 4096));
  const char special[] = "<>&;#\"'/=!- \r\n\t\xEF\xBB\xBF\xFF\xFE\0";
  std::mt19937 rng(1234);
  const char* env = std::getenv("FILTER_FUZZ_SECONDS");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(env ? std::atoi(env) : 0);
  int rounds = 0;
  for (; rounds < 300 || std::chrono::steady_clock::now() < until; ++rounds) {
    std::string doc = corpus[rng() % corpus.size()];
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      size_t at = doc.empty() ? 0 : rng() % doc.size();
      char c = rng() % 2 ? special[rng() % (sizeof special - 1)] : static_cast<char>(rng());
      switch (rng() % 4) {
        case 0: if (!doc.empty()) doc[at] = c; break;
        case 1: doc.insert(doc.begin() + static_cast<long>(at), c); break;
        case 2: if (!doc.empty()) doc.erase(at, 1 + rng() % 4); break;
        default: doc.resize(at); break;
      }
    }
    std::vector<char> exact(doc.begin(), doc.end());
    filtertest::RecordingSink sink;
    IImportBase* in = lib_.CreateMemImport(exact.data(), exact.size());
    ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1);
    try {
      in->Go();
    } catch (const CFilterException&) {
    }
    in->UnInitImport(nullptr);
    lib_.DestroyImport(in);
    if (rounds % 7 == 0) {  // the same bytes as a file, through detection and the file store
      std::string path = Path("fuzz.htm");
      testsupport::WriteText(path, doc);
      lib_.IsMyTypeEx(path.c_str(), &lsm_, nullptr);
      IImportBase* file = lib_.CreateImport(path.c_str());
      filtertest::RecordingSink fileSink;
      if (file->InitImport(&lsm_, 1, 0, &fileSink)) {
        try {
          file->Go();
        } catch (const CFilterException&) {
        }
      }
      file->UnInitImport(nullptr);
      lib_.DestroyImport(file);
    }
  }
  EXPECT_GE(rounds, 300);
}

}  // namespace
