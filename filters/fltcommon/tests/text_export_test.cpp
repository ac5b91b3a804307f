// The export framework: memory blocks and how they grow, the byte-order mark,
// wide writes, and what each output leaves the caller.
#include <gtest/gtest.h>

#include <string>

#include "platform/global_memory.h"
#include "temp_root.h"
#include "text_export.h"

namespace {

// The least a CTextExport needs to be created: both queries answer 0 and text goes straight to
// WriteBytes, so the tests see the base class's own handling of memory and files.
class TestExport : public CTextExport {
 public:
  using CTextExport::CTextExport;
  BOOL NeedsFC() override { return 0; }
  BOOL HandlesAttributes() override { return 0; }
  void WriteText(const char* text, int length) override { WriteBytes(text, length); }
  void WriteNewPara() override { WriteBytes("\r\n", 2); }
};

// Only the charset differs between the tests; the other fields are the same for all of them.
_tagFILEOPEN_INFO Info(int charset) { return {1, charset, 2, 0, 0}; }

TEST(TextExport, EmptyMemoryExportIsAZeroBlock) {
  void* handle = nullptr;
  TestExport out(&handle);
  _tagFILEOPEN_INFO info = Info(EC_8BIT);
  ASSERT_EQ(out.InitExport(&info, nullptr), 1);
  ASSERT_EQ(out.UnInitExport(0), 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u) << "the handle output is left unlocked";
  // Nothing was written, yet the caller gets a block of 256 bytes, the same size as the first row
  // of the growth test, and its zeros read as an empty text.
  ASSERT_EQ(GlobalSize(handle), 256u);
  auto* p = static_cast<const char*>(GlobalLock(handle));
  EXPECT_EQ(std::string(p, 256), std::string(256, '\0'));
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// Sizes are multiples of 256 and must hold the closing zero. 255 bytes and the zero fill the first
// block exactly; 256 bytes need a second step. For 511 bytes the expected size is 768, although
// 512 would hold them with the zero.
TEST(TextExport, MemoryBlockGrowth) {
  struct Case {
    size_t bytes;
    size_t capacity;
  } cases[] = {{255, 256}, {256, 512}, {511, 768}, {512, 768}, {1000, 1024}};
  for (const Case& c : cases) {
    char* text = nullptr;
    TestExport out(&text);
    _tagFILEOPEN_INFO info = Info(EC_8BIT);
    ASSERT_EQ(out.InitExport(&info, nullptr), 1);
    std::string bytes(c.bytes, 'x');
    EXPECT_EQ(out.WriteBytes(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(c.bytes));
    out.UnInitExport(0);
    // This output is a pointer to the text, so the handle has to be found from it before the block
    // can be measured, unlocked and freed.
    HGLOBAL handle = GlobalHandle(text);
    ASSERT_NE(handle, nullptr) << c.bytes;
    EXPECT_EQ(GlobalSize(handle), c.capacity) << c.bytes;
    EXPECT_EQ(std::string(text), bytes) << "the content is followed by a zero byte";
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 1u) << "the text output stays locked";
    GlobalUnlock(handle);
    GlobalFree(handle);
  }
}

// Many small writes: the caller's pointer follows the block as it moves.
TEST(TextExport, LongMemoryExportKeepsEveryByte) {
  void* handle = nullptr;
  TestExport out(&handle);
  _tagFILEOPEN_INFO info = Info(EC_8BIT);
  ASSERT_EQ(out.InitExport(&info, nullptr), 1);
  std::string expected;
  // The numbers and their commas add up to 588,890 bytes, so a block that starts small has to grow
  // many times along the way.
  for (int i = 0; i < 100000; ++i) {
    char line[16];
    int n = std::snprintf(line, sizeof line, "%d,", i);
    out.WriteText(line, n);
    expected.append(line, static_cast<size_t>(n));
  }
  out.UnInitExport(0);
  // Strictly greater, because the zero that ends the text needs a byte of its own.
  ASSERT_GT(GlobalSize(handle), expected.size());
  auto* p = static_cast<const char*>(GlobalLock(handle));
  EXPECT_EQ(std::string(p), expected);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

TEST(TextExport, SignatureOnceByCharset) {
  struct Case {
    int charset;
    std::string mark;
  } cases[] = {{EC_UNICODE_LE, "\xFF\xFE"}, {EC_UNICODE_BE, "\xFE\xFF"}, {EC_UTF8, "\xEF\xBB\xBF"}, {EC_8BIT, ""}};
  for (const Case& c : cases) {
    char* text = nullptr;
    TestExport out(&text);
    _tagFILEOPEN_INFO info = Info(c.charset);
    ASSERT_EQ(out.InitExport(&info, nullptr), 1);
    out.WriteSignature();
    // The second call must add nothing, or the mark would appear twice in the comparison.
    out.WriteSignature();
    EXPECT_EQ(std::string(text), c.mark) << c.charset;
    out.UnInitExport(0);
    GlobalFree(GlobalHandle(text));
  }
}

TEST(TextExport, WideUnitsToFileAndMemory) {
  const unsigned short units[3] = {0x0041, 0x0915, 0x000A};
  // The length is given because the bytes contain zeros; without it the string would end after
  // 0x41. Each unit has its low byte first, so 0x0915 is stored as 15 09.
  const std::string bytes("\x41\x00\x15\x09\x0A\x00", 6);

  testsupport::TempDir dir;
  std::string path = dir / "wide.txt";
  TestExport file(path.c_str());
  _tagFILEOPEN_INFO info = Info(EC_UNICODE_LE);
  ASSERT_EQ(file.InitExport(&info, nullptr), 1);
  // The answer counts units, not bytes: 3 for the 6 bytes that reach the file.
  EXPECT_EQ(file.WriteWide(units, 3), 3);
  file.UnInitExport(0);
  EXPECT_EQ(testsupport::ReadText(path), bytes);

  void* handle = nullptr;
  TestExport memory(&handle);
  ASSERT_EQ(memory.InitExport(&info, nullptr), 1);
  EXPECT_EQ(memory.WriteWide(units, 3), 3);
  memory.UnInitExport(0);
  auto* p = static_cast<const char*>(GlobalLock(handle));
  // Compared by length for the same reason, and the byte after the sixth must be the closing zero.
  EXPECT_EQ(std::string(p, 6), bytes);
  EXPECT_EQ(p[6], 0);
  GlobalUnlock(handle);
  GlobalFree(handle);

  unsigned short swapped[3] = {0x0041, 0x0915, 0x000A};
  memory.SwapBytes(swapped, 3);
  EXPECT_EQ(swapped[1], 0x1509);
  EXPECT_EQ(memory.GetUTF8Length(0x7F), 1);
  EXPECT_EQ(memory.GetUTF8Length(0x80), 3);
}

TEST(TextExport, NothingLeaksAndNothingIsWrittenAfterTheEnd) {
  size_t before = platform::GlobalBlockCount();
  void* handle = nullptr;
  {
    // The inner scope destroys the export before blocks are counted again, so before + 1 means
    // that just the caller's block has outlived it.
    TestExport out(&handle);
    _tagFILEOPEN_INFO info = Info(EC_8BIT);
    ASSERT_EQ(out.InitExport(&info, nullptr), 1);
    out.WriteText("abc", 3);
    out.UnInitExport(0);
    // After UnInitExport a write answers 0 bytes, and a second InitExport is refused as well.
    EXPECT_EQ(out.WriteBytes("def", 3), 0);
    EXPECT_EQ(out.InitExport(&info, nullptr), 0) << "an export object is used once";
    out.AddUsedFont("F");
  }
  EXPECT_EQ(platform::GlobalBlockCount(), before + 1) << "the block is the caller's";
  GlobalFree(handle);
  EXPECT_EQ(platform::GlobalBlockCount(), before);
}

}  // namespace
