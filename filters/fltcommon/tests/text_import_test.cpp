// The import framework: the decoding byte reader and the three ways text
// reaches the sink.
#include <gtest/gtest.h>

#include <algorithm>

#include "conv_lsm.h"
#include "recording_sink.h"
#include "text_import.h"

namespace {

using Calls = std::vector<std::string>;

// The framework over a memory block, with its helpers opened for the test.
struct Source {
  std::string bytes;
};
class TestImport : private Source, public CTextImport {
 public:
  explicit TestImport(const std::string& source)
      : Source{source}, CTextImport(std::make_unique<CMemDataStore>(bytes.data(), bytes.size())) {}
  int Go() override { return 0; }
  void PromptWarningOnImport() override {}
  using CTextImport::FlushBuffer;
  using CTextImport::GetEncoding;
  using CTextImport::ReadByte;
  using CTextImport::SetFlushEncoding;
  using CTextImport::SetInputIsFontCode;

  // Everything ReadByte gives, until the end.
  std::string ReadAll() {
    std::string out;
    char c;
    while (ReadByte(&c)) out += c;
    return out;
  }
};

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(TextImport, DecodingReader) {
  struct Case {
    const char* what;
    std::string source;
    std::string read;
    int encoding;
  } cases[] = {
      {"UTF-16 little-endian", B({0xFF, 0xFE, 'h', 0, 'i', 0}), "hi", CTextImport::EN_UNICODELE},
      {"UTF-16 big-endian", B({0xFE, 0xFF, 0, 'h', 0x09, 0x15}), "h" + B({0xEF, 0x42, 0xB5}),
       CTextImport::EN_UNICODEBE},
      {"0xFF without its pair", B({0xFF, 0x41, 0x42}), B({0xFF, 0x41, 0x42}), CTextImport::EN_OTHER},
      {"0xEF 0xBB without 0xBF", B({0xEF, 0xBB, 0x41, 'x'}), B({0xEF, 0xBB, 0x41}) + "x", CTextImport::EN_OTHER},
      {"a lone mark byte at the end", B({0xFE}), B({0xFE}), CTextImport::EN_OTHER},
      {"empty", "", "", CTextImport::EN_OTHER},
      {"UTF-8 to two ISCII bytes and more", B({0xEF, 0xBB, 0xBF, 'a', 0xE0, 0xA4, 0x95, 0xC3, 0xA9}),
       "a" + B({0xEF, 0x42, 0xB5, 0xE9}), CTextImport::EN_UTF8},
      {"UTF-16 line feed is not converted", B({0xFF, 0xFE, 0x0A, 0, 0x0D, 0}), "\n\r", CTextImport::EN_UNICODELE},
      // Their low bytes would be other letters, or markup: 0x41 and 0x00 here.
      {"unconvertible units become \"?\"",
       B({0xFF, 0xFE, 0x41, 0x30, 0x00, 0x4E, 'z', 0}), "??z", CTextImport::EN_UNICODELE},
      {"a four-byte UTF-8 character keeps the bytes after it in step",
       B({0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80, 'a'}), "??a", CTextImport::EN_UTF8},
      {"a UTF-16 text ending inside a unit", B({0xFF, 0xFE, 'a', 0, 'b'}), "a", CTextImport::EN_UNICODELE},
      // A control character other than TAB and the line ends is one the
      // document cannot hold.
      {"control characters in UTF-16", B({0xFF, 0xFE, 'a', 0, 0x1F, 0, 'b', 0, 0x09, 0, 0x7F, 0, 'c', 0}), "a?b\t?c",
       CTextImport::EN_UNICODELE},
      {"control characters in UTF-8", B({0xEF, 0xBB, 0xBF, 'a', 0x1F, 'b', 0x02, 'c'}), "a?b?c", CTextImport::EN_UTF8},
  };
  for (const Case& c : cases) {
    filtertest::ConvLSM lsm;
    filtertest::RecordingSink sink;
    TestImport in(c.source);
    ASSERT_EQ(in.InitImport(&lsm, 1, 0, &sink), 1);
    EXPECT_EQ(filtertest::Escaped(in.ReadAll()), filtertest::Escaped(c.read)) << c.what;
    EXPECT_EQ(in.GetEncoding(), c.encoding) << c.what;
  }
}

// Unicode sources carry language escapes in their ISCII: they reach the sink
// through SetACIIText, which reads the escapes.
TEST(TextImport, UnicodeSourcesGoToTheSinkAsACII) {
  filtertest::ConvLSM lsm;
  filtertest::RecordingSink sink;
  TestImport in(B({0xFF, 0xFE, 0x15, 0x09, 'a', 0}));
  ASSERT_EQ(in.InitImport(&lsm, 1, 0, &sink), 1);
  std::string text = in.ReadAll();
  in.InsertText(text.data(), static_cast<int>(text.size()));
  unsigned long count = 0;
  in.UnInitImport(&count);
  EXPECT_EQ(sink.calls, (Calls{"acii:\\xEFB\\xB5a"}));
  EXPECT_EQ(count, 4u);
}

TEST(TextImport, FlushPaths) {
  struct Case {
    const char* what;
    BOOL fontCode;
    int flushEncoding;
    Calls calls;
  } cases[] = {
      {"font code goes through the sink's FC2SC", 1, CTextImport::FE_DEFAULT, {"T0:ab"}},
      {"Unicode goes to SetACIIText", 0, CTextImport::FE_UNICODE, {"acii:ab"}},
      {"UTF-8 goes to SetACIIText", 0, CTextImport::FE_UTF8, {"acii:ab"}},
      {"anything else is inserted as it stands", 0, CTextImport::FE_DEFAULT, {"T0:ab"}},
  };
  for (const Case& c : cases) {
    filtertest::StubLSM lsm;
    struct FontCodeSink : filtertest::RecordingSink {
      int fc = 0;
      int FC2SC(int s, const char* src, int n, char* dst, int size, CAppLSM* m, const char* f) override {
        ++fc;
        return RecordingSink::FC2SC(s, src, n, dst, size, m, f);
      }
    } sink;
    TestImport in("");
    ASSERT_EQ(in.InitImport(&lsm, 1, 0, &sink), 1);
    in.SetInputIsFontCode(c.fontCode);
    in.SetFlushEncoding(c.flushEncoding);
    in.InsertText("ab\0cd", 5);  // a zero byte ends the text
    unsigned long count = 0;
    in.UnInitImport(&count);
    EXPECT_EQ(sink.calls, c.calls) << c.what;
    EXPECT_EQ(sink.fc, c.fontCode ? 1 : 0) << c.what;
    EXPECT_EQ(count, 2u) << c.what;
  }
}

// A long ACII text goes over in pieces cut at blanks, each read from the
// reader's own language: each piece begins with the language escape the text
// before it ended in (Roman and Indian alike), and the pieces, without what
// they carry, are the text. Font code names no language and carries none.
TEST(TextImport, PiecesCarryTheirLanguage) {
  struct Case {
    const char* what;
    std::string escape;
    BOOL fontCode;
  } cases[] = {{"Roman", B({0xEF, 0x41}), 0}, {"Hindi", B({0xEF, 0x42}), 0}, {"font code", "", 1}};
  for (const Case& c : cases) {
    filtertest::StubLSM lsm;
    filtertest::RecordingSink sink;
    TestImport in("");
    ASSERT_EQ(in.InitImport(&lsm, 1, 0, &sink), 1);
    in.SetInputIsFontCode(c.fontCode);
    in.SetFlushEncoding(c.fontCode ? CTextImport::FE_DEFAULT : CTextImport::FE_UTF8);
    std::string text = B({0xEF, 0x30}) + c.escape;  // a style escape names no language
    const std::string word = B({0xA4, 0xE9, ' '});
    while (text.size() < 3 * CTextImport::kFlushAt) text += word;
    for (size_t at = 0; at < text.size(); at += 999)
      in.InsertText(text.data() + at, static_cast<int>(std::min<size_t>(999, text.size() - at)));
    in.UnInitImport(nullptr);
    ASSERT_GE(sink.calls.size(), 3u) << c.what;
    const std::string prefix = c.fontCode ? "T0:" : "acii:";
    const std::string carried = filtertest::Escaped(c.escape);
    std::string joined;
    for (size_t i = 0; i < sink.calls.size(); ++i) {
      const std::string& call = sink.calls[i];
      ASSERT_EQ(call.rfind(prefix, 0), 0u) << c.what << " " << call.substr(0, 40);
      std::string piece = call.substr(prefix.size());
      if (i > 0) {
        EXPECT_EQ(piece.rfind(carried, 0), 0u) << c.what << " piece " << i;
        piece.erase(0, carried.size());
      }
      joined += piece;
    }
    EXPECT_EQ(joined, filtertest::Escaped(text)) << c.what;
  }
}

TEST(TextImport, ResetOptionAndEmptyImport) {
  filtertest::StubLSM lsm;
  filtertest::RecordingSink sink;
  TestImport in("");
  ASSERT_EQ(in.InitImport(&lsm, 1, 1, &sink), 1);
  unsigned long count = 99;
  in.UnInitImport(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(sink.calls, (Calls{"reset"}));
}

// Text waits until the sink's attributes change, then goes before them.
TEST(TextImport, AttributeChangeFlushesFirst) {
  filtertest::StubLSM lsm;
  filtertest::RecordingSink sink;
  TestImport in("");
  ASSERT_EQ(in.InitImport(&lsm, 1, 0, &sink), 1);
  in.SetInputIsFontCode(0);
  in.InsertText("ab", 2);
  sink.ChangeLanguage(1);
  in.InsertText("\xA4", 1);
  in.UnInitImport(nullptr);
  EXPECT_EQ(sink.calls, (Calls{"lang:1", "T0:ab", "T1:\\xA4"}));
}

}  // namespace
