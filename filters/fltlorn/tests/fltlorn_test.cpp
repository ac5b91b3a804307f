// The ACII filter: its exports, the writer's bytes, the reader's calls, file
// detection and the streaming reader.
#include <filesystem>
#include <fstream>

#include "acii_fixture.h"
#include "platform/dialog.h"
#include "platform/global_memory.h"

namespace {

using filtertest::AciiFilter;
using Calls = std::vector<std::string>;

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST_F(AciiFilter, ExportsTheFilterValues) {
  EXPECT_STREQ(lib_.GetFormat(), "ACII Documents (*.aci)");
  EXPECT_STREQ(lib_.GetExtension(), "*.aci");
  EXPECT_EQ(lib_.GetCaps(), 2);
  EXPECT_EQ(lib_.GetPriority(), 5);
  EXPECT_EQ(lib_.GetClipFormat(), 0);
  ASSERT_NE(lib_.GetMailMessage(), nullptr);
  EXPECT_NE(std::string(lib_.GetMailMessage()).find("ISCII document (*.ACI)"), std::string::npos);
  lib_.DestroyImport(nullptr);
  lib_.DestroyExport(nullptr);
}

// The editor's order: a language switch (font, size, name, id) before a run,
// then the text; a paragraph break between paragraphs.
TEST_F(AciiFilter, HostOrderWithHindiBoldAndParagraph) {
  std::string bytes = Export([](IExport* e) {
    EXPECT_EQ(e->NeedsFC(), 0);
    EXPECT_EQ(e->HandlesAttributes(), 1);
    e->WriteFont("HINtarv0");
    e->WriteSize(18.0f);
    e->WriteLanguage("Hindi");
    e->WriteLanguageID(1);
    e->WriteBold(1);
    e->WriteText("\xA4\xA5", 2);
    e->WriteNewPara();
    e->WriteText("\xB3", 1);
  });
  EXPECT_EQ(bytes, B({0xEF, 0x40, 0xEF, 0x42, 0xEF, 0x30, 0xA4, 0xA5, 0x0D, 0x0A, 0xEF, 0x30, 0xB3}));

  EXPECT_EQ(Import(bytes), (Calls{"lang:1", "lang:1", "bold", "T1:\\xA4\\xA5", "para", "bold", "T1:\\xB3"}));
  EXPECT_EQ(lastCount_, 4u);  // three characters and one paragraph break
}

TEST_F(AciiFilter, WriterEdgeCases) {
  struct Case {
    const char* what;
    std::function<void(IExport*)> write;
    std::string bytes;  // after the leading 0xEF 0x40
  } cases[] = {
      {"first Hindi run", [](IExport* e) { e->WriteLanguageID(1); e->WriteText("abc", 3); },
       B({0xEF, 0x42}) + "abc"},
      {"bold off while off", [](IExport* e) { e->WriteBold(0); }, ""},
      {"bold on twice", [](IExport* e) { e->WriteBold(1); e->WriteBold(1); }, B({0xEF, 0x30, 0xEF, 0x30})},
      {"italic and underline toggles",
       [](IExport* e) { e->WriteItalic(1); e->WriteUnderline(1); e->WriteItalic(0); e->WriteUnderline(0); },
       B({0xEF, 0x31, 0xEF, 0x32, 0xEF, 0x31, 0xEF, 0x32})},
      {"paragraph re-asserts attributes and language",
       [](IExport* e) { e->WriteText("x", 1); e->WriteItalic(1); e->WriteLanguageID(3); e->WriteNewPara(); },
       B({0xEF, 0x41}) + "x" + B({0xEF, 0x31, 0xEF, 0x43, 0x0D, 0x0A, 0xEF, 0x31, 0xEF, 0x43})},
      {"Marathi and Sanskrit", [](IExport* e) { e->WriteLanguageID(2); e->WriteLanguageID(12); },
       B({0xEF, 0x60, 0xEF, 0x52})},
      // English is announced as Roman wherever a reader is not in it: at the
      // start (0x40 puts it in its own Indian language) and after Indian text.
      {"English first, and ids without a byte", [](IExport* e) { e->WriteLanguageID(0); e->WriteLanguageID(13); },
       B({0xEF, 0x41})},
      {"English starting with blanks, digits and marks, and Hindi after it",
       [](IExport* e) {
         e->WriteLanguageID(0);
         e->WriteText(" 42, caf\xE9", 9);
         e->WriteNewPara();
         e->WriteText("(x)", 3);
         e->WriteLanguageID(1);
         e->WriteText("\xA4", 1);
         e->WriteLanguageID(0);
         e->WriteText(" 7", 2);
       },
       B({0xEF, 0x41}) + " 42, caf\xE9\r\n(x)" + B({0xEF, 0x42, 0xA4, 0xEF, 0x41}) + " 7"},
      {"text after a named language is not taken for English",
       [](IExport* e) { e->WriteLanguageID(1); e->WriteText("\xA4", 1); e->WriteNewPara(); e->WriteText("\xA5", 1); },
       B({0xEF, 0x42, 0xA4, 0x0D, 0x0A}) + B({0xA5})},
      {"blank text keeps the pending language",
       [](IExport* e) { e->WriteText(" \t", 2); e->WriteLanguageID(1); e->WriteText("\xA4", 1); },
       " \t" + B({0xEF, 0x42, 0xA4})},
      {"colour, font and size write nothing",
       [](IExport* e) { e->WriteColor(0xFF); e->WriteFont("F"); e->WriteSize(9); e->WriteStrikeOut(1); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Export(c.write), B({0xEF, 0x40}) + c.bytes) << c.what;
}

TEST_F(AciiFilter, ReaderEdgeCases) {
  lsm_.punctuationOfLanguage = {{1, '.'}};
  struct Case {
    const char* what;
    std::string bytes;
    Calls calls;
  } cases[] = {
      {"CR LF is one paragraph", "a\r\nb", {"T0:a", "para", "T0:b"}},
      {"LF LF is two", "a\n\nb", {"T0:a", "para", "para", "T0:b"}},
      {"CR CR is two", "a\r\rb", {"T0:a", "para", "para", "T0:b"}},
      {"a comma in Hindi goes in alone as English", B({0xEF, 0x42, 0xA4}) + "," + B({0xA5}),
       {"lang:1", "lang:0", "T1:\\xA4", "lang:1", "T0:,", "T1:\\xA5"}},
      {"a full stop Hindi has joins the run", B({0xEF, 0x42, 0xA4}) + "." + B({0xA5}), {"lang:1", "T1:\\xA4.\\xA5"}},
      {"digits in Hindi without digits of its own", B({0xEF, 0x42, 0xA4}) + "7",
       {"lang:1", "lang:0", "T1:\\xA4", "lang:1", "T0:7"}},
      {"0x1F drops the byte after it", "a" + B({0x1F, 0x41}) + "b", {"T0:ab"}},
      {"control bytes are dropped", "a" + B({0x1A, 0x02, 0x03, 0x0B, 0x1E, 0x00}) + "b", {"T0:ab"}},
      {"unknown attribute is ignored", "a" + B({0xEF, 0x7A}) + "b", {"T0:ab"}},
      {"escape at the very end is dropped", "a" + B({0xEF}), {"T0:a"}},
      {"English after Hindi", B({0xA4}) + "ab", {"lang:1", "lang:0", "T1:\\xA4", "T0:ab"}},
      {"a space joins the run", B({0xA4}) + " " + B({0xA5}), {"lang:1", "T1:\\xA4 \\xA5"}},
      // Roman is English: the blanks, marks and bytes above 0xA0 after it too,
      // until a language escape.
      {"Roman script in English", B({0xEF, 0x41}) + "a", {"lang:0", "script:1", "T0:a"}},
      // (the sink takes switches at once, each text with the language it went in with)
      {"Roman after Hindi", B({0xEF, 0x42, 0xB3, 0xEF, 0x41}) + " <a" + B({0xB3, 0xEF, 0x42, 0xB3}),
       {"lang:1", "lang:0", "script:1", "T1:\\xB3", "lang:1", "T0: <a\\xB3", "T1:\\xB3"}},
      // A language the manager lacks reads in the default; the letters of
      // another script, which the document cannot hold, are "?" (never the
      // default script's letters of the same bytes).
      {"a language of another script the manager lacks", B({0xEF, 0x4B, 0xA4, 0xB3, 0xDB}) + " ",
       {"lang:1", "T1:??? "}},
      {"a Devanagari language the manager lacks", B({0xEF, 0x52, 0xA4}), {"lang:1", "T1:\\xA4"}},
      {"the default-language escape", B({0xEF, 0x40}) + "a", {"lang:1", "lang:0", "T0:a"}},
      // What the writer makes of English first: English from the first byte,
      // its blanks, digits, marks and letters above 0xA0 too, until a
      // language escape.
      {"English first", B({0xEF, 0x40, 0xEF, 0x41}) + " 859 caf\xE9" + B({0xEF, 0x42, 0xB3}),
       {"lang:1", "lang:0", "script:1", "lang:1", "T0: 859 caf\\xE9", "T1:\\xB3"}},
      {"the default language ends Roman text", B({0xEF, 0x41}) + "\xE9" + B({0xEF, 0x40, 0xE9}),
       {"lang:0", "script:1", "lang:1", "T0:\\xE9", "T1:\\xE9"}},
      {"style toggles", B({0xEF, 0x30, 0xEF, 0x31, 0xEF, 0x32}), {"bold", "italic", "underline"}},
      {"empty", "", {}},
  };
  lsm_.loadedLanguages = {0, 1, 2};
  for (const Case& c : cases) EXPECT_EQ(Import(c.bytes), c.calls) << c.what;
}

TEST_F(AciiFilter, ResetOptionResetsAtEveryParagraphEnd) {
  EXPECT_EQ(Import("a\r\nb\nc", 1, 1), (Calls{"reset", "T0:a", "para", "reset", "reset", "T0:b", "para", "reset",
                                              "T0:c"}));
}

TEST_F(AciiFilter, SinkInAnIndianLanguageStartsTheRunInIt) {
  // The sink is in Marathi: ISCII joins the Marathi run without a switch.
  EXPECT_EQ(Import(B({0xA4}) + "a", 1, 0, 2), (Calls{"lang:0", "T2:\\xA4", "T0:a"}));
}

// Files are read in 64 KB blocks: what straddles two blocks must come out as if
// it had not.
// Rule: a control byte the format gives no meaning (every one from 0x01 to
// 0x1F but TAB, LF, CR and the format's own 0x02, 0x03, 0x0B, 0x1A, 0x1E and
// 0x1F; and 0x7F) is a character the document cannot hold: "?" in its place,
// the bytes around it kept, in memory and in an ".aci" file alike.
TEST_F(AciiFilter, ControlBytesWithoutAMeaningAreQuestionMarks) {
  int tried = 0;
  for (int c = 1; c < 0x80; c = c == 0x1F ? 0x7F : c + 1) {
    if (c == '\t' || c == '\n' || c == '\r' || c == 0x02 || c == 0x03 || c == 0x0B || c == 0x1A || c == 0x1E ||
        c == 0x1F)
      continue;
    const std::string bytes = "ab" + B({static_cast<unsigned char>(c)}) + "cd";
    EXPECT_EQ(Import(bytes), (Calls{"T0:ab?cd"})) << c;
    const std::string path = Path("controls.aci");
    testsupport::WriteText(path, bytes);
    filtertest::RecordingSink sink;
    IImportBase* in = lib_.CreateImport(path.c_str());
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1);
    in->Go();
    in->UnInitImport(nullptr);
    lib_.DestroyImport(in);
    EXPECT_EQ(sink.Joined(), (Calls{"T0:ab?cd"})) << c << " in a file";
    ++tried;
  }
  EXPECT_EQ(tried, 23);
}

TEST_F(AciiFilter, EscapeAndLineEndSplitAcrossBlocks) {
  struct Case {
    const char* what;
    std::string tail;  // the bytes from offset 65535 on
    Calls after;       // the calls besides the English text
  } cases[] = {
      {"escape split at 65535", B({0xEF, 0x42}), {"lang:1"}},
      {"CR LF split", "\r\n", {"para"}},
      {"0x1F split", B({0x1F, 0xA4}), {}},
  };
  for (const Case& c : cases) {
    std::string path = Path("big.aci");
    testsupport::WriteText(path, std::string(65535, 'a') + c.tail);
    filtertest::RecordingSink sink;
    IImportBase* in = lib_.CreateImport(path.c_str());
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1);
    in->Go();
    unsigned long count = 0;
    in->UnInitImport(&count);
    lib_.DestroyImport(in);
    Calls calls = sink.Joined();
    Calls expected = c.after;
    // Text reaches the sink lazily: before a paragraph, after a language switch.
    expected.insert(c.after == Calls{"para"} ? expected.begin() : expected.end(), "T0:" + std::string(65535, 'a'));
    EXPECT_EQ(calls, expected) << c.what;
    EXPECT_EQ(sink.fileName, path) << c.what;
  }
}

TEST_F(AciiFilter, FileDetection) {
  struct Case {
    const char* what;
    std::string bytes;
    BOOL mine;
  } cases[] = {
      {"empty file", "", 1},
      {"UTF-8 with a mark", "\xEF\xBB\xBFhello", 0},
      {"UTF-8 without the mark", "hello", 1},
      {"UTF-16 little-endian", "\xFF\xFEh\0", 0},
      {"UTF-16 big-endian", "\xFE\xFF\0h", 0},
      {"ACII escape first", "\xEF\x42\xA4", 1},
  };
  for (const Case& c : cases) {
    std::string path = Path("probe.aci");
    testsupport::WriteText(path, c.bytes);
    EXPECT_EQ(lib_.IsMyTypeEx(path.c_str(), &lsm_, nullptr), c.mine) << c.what;
    EXPECT_EQ(lib_.IsMyType(path.c_str(), &lsm_), c.mine) << c.what;
  }
}

TEST_F(AciiFilter, MissingFileIsReportedAndRefused) {
  platform::ClearMessageBoxes();
  std::string path = Path("missing.aci");
  EXPECT_EQ(lib_.IsMyTypeEx(path.c_str(), &lsm_, nullptr), 0);
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, " Cannot open: " + path);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_TRUE(boxes[0].type & MB_TASKMODAL);
  EXPECT_FALSE(std::filesystem::exists(path));

  // The import of a missing file fails at InitImport and creates nothing.
  filtertest::RecordingSink sink;
  IImportBase* in = lib_.CreateImport(path.c_str());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 0);
  lib_.DestroyImport(in);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AciiFilter, ObjectsWithoutSinkOrSourceFailCleanly) {
  IImportBase* in = lib_.CreateMemImport(nullptr, 10);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->InitImport(&lsm_, 1, 0, nullptr), 0);
  EXPECT_THROW(in->Go(), CFilterException);
  unsigned long count = 7;
  EXPECT_EQ(in->UnInitImport(&count), 1);
  EXPECT_EQ(count, 0u);
  lib_.DestroyImport(in);

  EXPECT_EQ(lib_.CreateExport(nullptr), nullptr);
  EXPECT_EQ(lib_.CreateMemExport(nullptr), nullptr);
  EXPECT_EQ(lib_.CreateMemTextExport(nullptr), nullptr);
  IExport* out = lib_.CreateExport(Path("x.aci").c_str());
  EXPECT_EQ(out->InitExport(nullptr, &lsm_), 0);
  lib_.DestroyExport(out);

  // A folder that does not exist: the export says so instead of losing the text.
  out = lib_.CreateExport(Path("no/such/folder/x.aci").c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  EXPECT_EQ(out->InitExport(&info, &lsm_), 0);
  lib_.DestroyExport(out);
}

TEST_F(AciiFilter, ExportReplacesTheFileOnlyWhenFinished) {
  std::string path = Path("doc.aci");
  testsupport::WriteText(path, "old");
  IExport* out = lib_.CreateExport(path.c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  out->WriteText("new", 3);
  EXPECT_EQ(testsupport::ReadText(path), "old");
  lib_.DestroyExport(out);  // never finished
  EXPECT_EQ(testsupport::ReadText(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root()), std::filesystem::directory_iterator()), 2)
      << "only windows/ and the document are left";

  EXPECT_EQ(Export([](IExport* e) { e->WriteText("new", 3); }), "\xEF\x40\xEF\x41new");  // English, announced
}

// A long document goes to the sink in pieces of bounded size, whole.
TEST_F(AciiFilter, LongDocumentStreamsInBoundedPieces) {
  std::string word = "abcdefg ";
  std::string path = Path("long.aci");
  {
    std::ofstream f(path, std::ios::binary);
    for (int i = 0; i < (8 << 20) / 8; ++i) f << word;
  }
  struct Largest : filtertest::RecordingSink {
    size_t largest = 0, total = 0;
    int InsertChars(const char*, int len) override {
      largest = std::max(largest, static_cast<size_t>(len));
      total += static_cast<size_t>(len);
      return len;
    }
  } sink;
  IImportBase* in = lib_.CreateImport(path.c_str());
  ASSERT_EQ(in->InitImport(&lsm_, 1, 0, &sink), 1);
  in->Go();
  unsigned long count = 0;
  in->UnInitImport(&count);
  lib_.DestroyImport(in);
  EXPECT_EQ(sink.total, 8u << 20);
  EXPECT_EQ(count, 8u << 20);
  EXPECT_LE(sink.largest, 128u * 1024);
}

// The clipboard and the editor's memory exports: the same bytes in a block the
// caller frees, zero-terminated.
TEST_F(AciiFilter, MemoryExports) {
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 1};
  void* handle = nullptr;
  IExport* out = lib_.CreateMemExport(&handle);
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  out->WriteLanguageID(1);
  out->WriteText("\xA4", 1);
  out->UnInitExport(0);
  lib_.DestroyExport(out);
  auto* p = static_cast<const char*>(GlobalLock(handle));
  EXPECT_EQ(std::string(p), B({0xEF, 0x40, 0xEF, 0x42, 0xA4}));
  GlobalUnlock(handle);
  GlobalFree(handle);

  char* text = nullptr;
  out = lib_.CreateMemTextExport(&text);
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  out->WriteText("ab", 2);
  out->EndExport();
  lib_.DestroyExport(out);
  EXPECT_EQ(std::string(text), B({0xEF, 0x40, 0xEF, 0x41}) + "ab");
  HGLOBAL block = GlobalHandle(text);
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace
