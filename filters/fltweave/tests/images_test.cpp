// Pictures in HTML exports: Windows bitmap files beside the page and their img
// tags.
#include <cstring>
#include <filesystem>

#include "bitmap_file.h"
#include "html_fixture.h"
#include "platform/gdi.h"
#include "platform/global_memory.h"

namespace {

namespace fs = std::filesystem;
using filtertest::HtmlFilter;

// Little-endian read, from the highest byte down: 4E 00 00 00 gives 0x4E, which is 78. The cast to
// unsigned char keeps a byte such as 0xFF from sign-extending over the others. Neither reader
// checks bounds, so callers assert the file's size first.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}
unsigned U16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(BitmapFile, TwentyFourBitsThreeByTwo) {
  // Top row red, green, blue; bottom row white, black, grey.
  std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
  // Pixels go in top row first as 0xAARRGGBB. Three pixels of 3 bytes make 9, padded to 12, so the
  // file is 54 header bytes plus 2 * 12, or 78.
  std::string f = BitmapFileBytes(3, 2, 24, px);
  ASSERT_EQ(f.size(), 78u);
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(U32(f, 2), 78u);
  EXPECT_EQ(U32(f, 6), 0u);
  EXPECT_EQ(U32(f, 10), 54u);
  EXPECT_EQ(U32(f, 14), 40u);
  EXPECT_EQ(U32(f, 18), 3u);
  EXPECT_EQ(U32(f, 22), 2u);
  EXPECT_EQ(U16(f, 26), 1u);
  EXPECT_EQ(U16(f, 28), 24u);
  EXPECT_EQ(U32(f, 30), 0u);
  EXPECT_EQ(U32(f, 34), 24u) << "rows of 12 bytes";
  EXPECT_EQ(U32(f, 46), 0u) << "no palette";
  // Rows bottom-up, blue, green, red, padded to 12 bytes.
  EXPECT_EQ(f.substr(54, 12), std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\x00\x00\x00", 12));
  // The top row comes last in the file: red 0xFFFF0000 is written 00 00 FF, and three zero bytes
  // pad the row.
  EXPECT_EQ(f.substr(66, 12), std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12));
}

TEST(BitmapFile, DepthsAndBadSizes) {
  EXPECT_EQ(BitmapFileDepth(1, 1), 1);
  EXPECT_EQ(BitmapFileDepth(1, 8), 24);
  EXPECT_EQ(BitmapFileDepth(1, 24), 24);
  EXPECT_EQ(BitmapFileDepth(1, 32), 32);
  // Nine pixels are one more than a byte holds, so the row needs two bytes and is padded to four.
  // The 8 in the sum is the palette's two entries of 4 bytes.
  std::string mono = BitmapFileBytes(9, 1, 1, std::vector<uint32_t>(9, 0xFFFFFFFF));
  ASSERT_EQ(mono.size(), 14u + 40 + 8 + 4);
  EXPECT_EQ(U32(mono, 46), 2u);
  // The leftmost pixel is the highest bit: eight set bits give FF, the ninth gives 80, and the
  // rest is padding.
  EXPECT_EQ(mono.substr(62, 4), std::string("\xFF\x80\x00\x00", 4));
  EXPECT_EQ(BitmapFileBytes(0, 2, 24, {}), "");
  EXPECT_EQ(BitmapFileBytes(2, 2, 24, {1, 2, 3}), "") << "fewer pixels than the size";
  EXPECT_EQ(BitmapFileBytes(1, 1, 16, {0}), "");
  EXPECT_EQ(BitmapFileOf(nullptr), "");
}

// Keeps the GDI bitmaps a test creates until TearDown, so one handle can serve several WriteImage
// calls and is still freed when an assertion ends the test early.
class HtmlImages : public HtmlFilter {
 protected:
  void TearDown() override {
    for (HBITMAP b : bitmaps_) DeleteObject(b);
    HtmlFilter::TearDown();
  }
  HBITMAP Bitmap() {
    // The same six colours as in the 24-bit test, but with a zero top byte, which shows up as the
    // fourth byte of each pixel in the saved file.
    const uint32_t bits[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00808080};
    HBITMAP b = CreateBitmap(3, 2, 1, 32, bits);
    bitmaps_.push_back(b);
    return b;
  }
  std::vector<HBITMAP> bitmaps_;
};

TEST_F(HtmlImages, PicturesBesideAFilePage) {
  fs::create_directories(Path("Docs"));
  std::string page = Path("Docs/a.htm");
  IExport* out = lib_.CreateExport(page.c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  HANDLE picture = Bitmap();
  // The size sets only the tag's width and height; the saved file keeps the bitmap's own 3 by 2
  // pixels.
  int size[2] = {30, 20};
  short bitmap = 2, other = 1;
  out->WriteImage(&bitmap, &picture, size);
  out->WriteImage(&other, &picture, size);  // not a bitmap kind: skipped
  HANDLE none = nullptr;
  out->WriteImage(&bitmap, &none, size);  // no bitmap: skipped
  // Skipped pictures use up no number, so this one becomes image1 and no image2 exists.
  out->WriteImage(&bitmap, &picture, size);
  out->UnInitExport(0);
  lib_.DestroyExport(out);
  EXPECT_EQ(testsupport::ReadText(page),
            "\r\n<p><img src=\".\\a.htm_files\\image0.bmp\" width=30 height=20>"
            "<img src=\".\\a.htm_files\\image1.bmp\" width=30 height=20></p>");
  std::string first = testsupport::ReadText(Path("Docs/a.htm_files/image0.bmp"));
  // Three pixels of 4 bytes fill 12 with no padding, the same total as at 24 bits, so the depth
  // field has to be checked separately.
  ASSERT_EQ(first.size(), 78u) << "32 bits: rows of 12 bytes";
  EXPECT_EQ(U16(first, 28), 32u);
  EXPECT_EQ(first.substr(54, 4), std::string("\xFF\xFF\xFF\x00", 4)) << "the bottom row first";
  EXPECT_TRUE(fs::exists(Path("Docs/a.htm_files/image1.bmp")));
  EXPECT_FALSE(fs::exists(Path("Docs/a.htm_files/image2.bmp")));
}

// The src is a URL: a "#" in the document's name would end its path there.
TEST_F(HtmlImages, ThePictureAddressIsURLEncoded) {
  // The tag gets %23, %20 and %25 for "#", space and "%", while the folder on disk keeps the plain
  // name.
  std::string page = Path("x#y z%.htm");
  IExport* out = lib_.CreateExport(page.c_str());
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  HANDLE picture = Bitmap();
  short bitmap = 2;
  int size[2] = {3, 2};
  out->WriteImage(&bitmap, &picture, size);
  out->UnInitExport(0);
  lib_.DestroyExport(out);
  EXPECT_EQ(testsupport::ReadText(page), "\r\n<p><img src=\".\\x%23y%20z%25.htm_files\\image0.bmp\" width=3 height=2></p>");
  EXPECT_TRUE(fs::exists(Path("x#y z%.htm_files/image0.bmp")));
}

TEST_F(HtmlImages, PicturesOfAMemoryExportGoToANewTemporaryFolder) {
  char* text = nullptr;
  IExport* out = lib_.CreateMemTextExport(&text);
  _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
  ASSERT_EQ(out->InitExport(&info, &lsm_), 1);
  HANDLE picture = Bitmap();
  short bitmap = 2;
  // With no size given, the tag says width=0 height=0.
  out->WriteImage(&bitmap, &picture, nullptr);
  out->UnInitExport(0);
  lib_.DestroyExport(out);
  // Copied before the block is freed. GlobalHandle finds the handle from the text's pointer,
  // because the export hands back only that pointer.
  std::string html = text;
  HGLOBAL block = GlobalHandle(text);
  GlobalUnlock(block);
  GlobalFree(block);
  size_t src = html.find("<img src=\"") + 10;
  std::string path = html.substr(src, html.find('"', src) - src);
  EXPECT_NE(path.find("flt"), std::string::npos) << path;
  EXPECT_TRUE(path.ends_with("_files\\image0.bmp")) << path;
  // The address in the page uses backslashes; slashes are needed to open the file where a
  // backslash is no separator.
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  EXPECT_EQ(testsupport::ReadText(native).substr(0, 2), "BM");
  EXPECT_NE(html.find("width=0 height=0>"), std::string::npos);
  // Cutting at the last slash leaves the picture's folder, which is removed with everything in it.
  fs::remove_all(native.substr(0, native.rfind('/')));
}

}  // namespace
