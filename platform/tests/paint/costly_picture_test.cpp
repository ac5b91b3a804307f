// Pictures and sounds whose decoding or playing costs what their size does
// not show, through the real loaders: refused, drawn blank or silent, and told
// once by name; those within the bounds decode as the format the check read.
// Fuzz rounds with fixed seeds over the shipped pictures and sounds, and
// rounds of generated JPEGs, PNGs and WAVE files measured against what the
// decoders themselves (libjpeg, libpng, the player SDL2) then read.
#include <gtest/gtest.h>
#include <jerror.h>
#include <png.h>
#ifdef VORPEL_TEST_PLAYER
#include <SDL.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "costly_files.h"
#include "platform/data_file.h"
#include "platform/forms/forms.h"
#include "platform/paint/paint.h"
#include "platform/sound.h"
#include "probe.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::forms;
namespace paint = platform::paint;

std::string Stage(const std::string& relative) { return std::string(VORPEL_STAGE_DIR) + "/" + relative; }

// libjpeg's own progression codes a colour picture in ten scans: a picture
// of that many and this many repeats of its last scan is at the bound.
constexpr int kSimpleProgressionScans = 10;
constexpr int kMaxScansRepeat = platform::kMaxPictureScans - kSimpleProgressionScans;
constexpr int kLargestScansRepeat =
    static_cast<int>(platform::kMaxPictureScanPixels / (8192 * 2048)) - kSimpleProgressionScans;

// What libjpeg reads of a JPEG, read as the picture decoder reads it (the
// comment and the application segments it keeps saved): the scans it began,
// whether it went to the end without an error, and whether it passed over
// bytes to find a marker.
struct LibjpegRead {
  long long scans = 0;
  bool finished = false;
  bool passedOver = false;
};
struct LibjpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool passedOver = false;
};
LibjpegRead ReadWithLibjpeg(const std::string& bytes) {
  jpeg_decompress_struct c;
  LibjpegErrors errors;
  c.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = [](j_common_ptr cinfo) { std::longjmp(reinterpret_cast<LibjpegErrors*>(cinfo->err)->jump, 1); };
  errors.mgr.emit_message = [](j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA)
      reinterpret_cast<LibjpegErrors*>(cinfo->err)->passedOver = true;
  };
  LibjpegRead read;
  jpeg_create_decompress(&c);
  if (setjmp(errors.jump) == 0) {
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&c, JPEG_COM, 0xFFFF);
    jpeg_save_markers(&c, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&c, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&c, TRUE);
    c.buffered_image = TRUE;
    jpeg_start_decompress(&c);
    while (jpeg_consume_input(&c) != JPEG_REACHED_EOI) {
    }
    read.finished = true;
  }
  read.scans = c.input_scan_number;
  read.passedOver = errors.passedOver;
  jpeg_destroy_decompress(&c);
  return read;
}

// What libpng keeps of a PNG read as the picture decoder reads it (pushed
// through its progressive reader), told to keep every text however large and
// however many: what it keeps of the compressed texts and of a colour profile
// is then what it inflated.
struct LibpngRead {
  long long texts = 0, inflated = 0;
};
LibpngRead ReadWithLibpng(const std::string& bytes) {
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  png_set_chunk_cache_max(png, 0);
  png_set_chunk_malloc_max(png, 0);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_progressive_read_fn(png, nullptr, [](png_structp p, png_infop) { png_start_read_image(p); }, nullptr,
                                nullptr);
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data())), bytes.size());
  }
  LibpngRead read;
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; ++i) {
    ++read.texts;
    if (texts[i].compression == PNG_TEXT_COMPRESSION_zTXt) read.inflated += static_cast<long long>(texts[i].text_length);
    if (texts[i].compression == PNG_ITXT_COMPRESSION_zTXt) read.inflated += static_cast<long long>(texts[i].itxt_length);
  }
  png_charp name = nullptr;
  int method = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileBytes = 0;
  if (png_get_iCCP(png, info, &name, &method, &profile, &profileBytes)) read.inflated += profileBytes;
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

#ifdef VORPEL_TEST_PLAYER
// What the player (SDL2) decodes a WAVE file into: whether it can, and the
// sample frames and their rate.
struct PlayerRead {
  bool decoded = false;
  unsigned long long frames = 0;
  long long rate = 0;
};
PlayerRead ReadWithPlayer(const std::string& bytes) {
  PlayerRead read;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length))
    return read;
  read.decoded = true;
  read.frames = length / (spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8u));
  read.rate = spec.freq;
  SDL_FreeWAV(data);
  return read;
}
#endif

// What was told, by file.
class CostlyFiles : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::ForgetToldDataFaults();
    platform::SetDataFaultTeller([this](const std::string& path, const std::string& what) {
      told.push_back({path, what});
    });
  }
  void TearDown() override {
    platform::SetDataFaultTeller({});
    platform::ForgetToldDataFaults();
    TempRoot::TearDown();
  }
  // The notices that name the file.
  std::vector<std::string> ToldOf(const std::string& path) const {
    std::vector<std::string> what;
    for (const auto& [p, w] : told)
      if (p == path) what.push_back(w);
    return what;
  }
  std::vector<std::pair<std::string, std::string>> told;
};

struct Refused {
  const char* name;
  std::string bytes;
  const char* told;  // words the notice holds
};

// A small progressive JPEG with `bytes` put in before its index-th marker.
std::string JpegWithBytesBeforeMarker(int index, const std::string& bytes) {
  std::string jpeg = testsupport::ProgressiveJpeg(64, 48, 0);
  return jpeg.insert(testsupport::JpegMarkers(jpeg).at(static_cast<size_t>(index)).at, bytes);
}

// Beyond the bounds: the passes over the picture (scans, frames), the pixels
// of all frames, the texts a PNG carries and what they inflate to, and the
// fields the decoder allocates by; and a JPEG with bytes where a marker is
// due, which the decoder passes over to read on.
TEST_F(CostlyFiles, PicturesThatCostMoreThanTheirSizeShowAreToldByNameAndPaintNothing) {
  std::string offsetInHeader = testsupport::BitmapWithHeaderSize(4, 4, 40);
  offsetInHeader[10] = 20;  // the rows would begin inside the info header
  std::string hugePalette = testsupport::BitmapWithHeaderSize(4, 4, 40);
  hugePalette[46] = '\xFF', hugePalette[47] = '\xFF';  // 65535 colours for 24 bits a pixel
  std::string oddDepth = testsupport::BitmapWithHeaderSize(4, 4, 40);
  oddDepth[28] = 7;
  const std::vector<Refused> cases = {
      {"scans.jpg", testsupport::ProgressiveJpeg(8192, 2048, 2000), "2010 scans"},
      // The same behind a comment and a zero byte after the first repeat: the
      // decoder skips the zero and reads every scan after it.
      {"scans_behind.jpg",
       testsupport::JpegWithBytesAfterScan(testsupport::ProgressiveJpeg(8192, 2048, 2000), 10,
                                           std::string("\xFF\xFE\x00\x02\x00", 5)),
       "2010 scans"},
      {"stray_byte.jpg", JpegWithBytesBeforeMarker(2, std::string(1, '\0')), "where a marker is due"},
      {"stuffed_zero.jpg", JpegWithBytesBeforeMarker(3, std::string("\xFF\x00", 2)), "where a marker is due"},
      {"texts.png", testsupport::PngTexts(platform::kMaxPictureTexts + 1, 16), "65 text chunks"},
      {"inflated.png", testsupport::PngTexts(2, platform::kMaxPictureInflatedBytes / 2 + 1), "inflate to more than"},
      {"text_bomb.png", testsupport::PngTexts(50, 7900000), "inflate to more than 1048576 bytes"},
      {"scans_over.jpg", testsupport::ProgressiveJpeg(64, 64, kMaxScansRepeat + 1), "65 scans"},
      // The largest picture: as many passes over it as over sixteen of its size.
      {"scans_large.jpg", testsupport::ProgressiveJpeg(8192, 2048, kLargestScansRepeat + 1), "17 scans"},
      {"frames.gif", testsupport::FramesGif(8192, 2048, 50000), "50000 frames"},
      {"frames_over.gif", testsupport::FramesGif(64, 64, platform::kMaxPictureFrames + 1), "1025 frames"},
      {"area.gif", testsupport::FramesGif(8192, 2048, 5, 8192, 2048), "83886080 pixels"},
      {"header.bmp", testsupport::BitmapWithHeaderSize(4, 4, 0xFFFF), "values no picture"},
      {"header_huge.bmp", testsupport::BitmapWithHeaderSize(4, 4, 0xFFFFFFF0u), "values no picture"},
      {"offset.bmp", offsetInHeader, "values no picture"},
      {"palette.bmp", hugePalette, "values no picture"},
      {"depth.bmp", oddDepth, "values no picture"},
      {"other_format.cur", testsupport::CursorLikeAnotherFormat(16, false), "values no picture"},
  };
  for (const Refused& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    const Picture p = LoadPicture(path);
    EXPECT_EQ(paint::DecodePicture(p).width, 0) << c.name;
    LoadPicture(path);  // told once, however often loaded
    const std::vector<std::string> what = ToldOf(path);
    ASSERT_EQ(what.size(), 1u) << c.name;
    EXPECT_NE(what[0].find(c.told), std::string::npos) << c.name << ": " << what[0];
  }
  EXPECT_EQ(told.size(), cases.size());
}

// Within the bounds every such picture decodes, to its own size, and as the
// format the check read: the cursor whose first bytes read as another
// format's 65535 x 65535 picture is decoded as the cursor it is.
TEST_F(CostlyFiles, PicturesWithinTheBoundsDecodeAsTheFormatTheCheckRead) {
  struct Fits {
    const char* name;
    std::string bytes;
    int width, height;
  };
  const std::vector<Fits> cases = {
      {"progressive.jpg", testsupport::ProgressiveJpeg(200, 100, 0), 200, 100},
      {"scans_at_bound.jpg", testsupport::ProgressiveJpeg(64, 64, kMaxScansRepeat), 64, 64},
      {"scans_large_at_bound.jpg", testsupport::ProgressiveJpeg(8192, 2048, kLargestScansRepeat), 8192, 2048},
      {"frames_at_bound.gif", testsupport::FramesGif(64, 64, platform::kMaxPictureFrames), 64, 64},
      {"area_at_bound.gif", testsupport::FramesGif(4096, 4096, 4, 4096, 4096), 4096, 4096},
      {"cursor.cur", testsupport::CursorLikeAnotherFormat(16), 16, 16},
      // Fill bytes and a restart marker where a marker is due, a comment whose
      // length is under 2 (the decoder skips the length alone) and one that
      // holds marker bytes.
      {"fill.jpg", JpegWithBytesBeforeMarker(3, "\xFF\xFF\xFF"), 64, 48},
      {"restart.jpg", JpegWithBytesBeforeMarker(2, "\xFF\xD3"), 64, 48},
      {"short_comment.jpg", JpegWithBytesBeforeMarker(1, std::string("\xFF\xFE\x00\x01", 4)), 64, 48},
      {"comment.jpg", JpegWithBytesBeforeMarker(4, std::string("\xFF\xFE\x00\x06\xFF\xD9\xFF\xDA", 8)), 64, 48},
      {"texts_at_bound.png", testsupport::PngTexts(platform::kMaxPictureTexts, 16), 1, 1},
      {"inflated_at_bound.png", testsupport::PngTexts(1, platform::kMaxPictureInflatedBytes), 1, 1},
  };
  for (const Fits& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    const paint::Image im = paint::DecodePicture(LoadPicture(path));
    EXPECT_EQ(im.width, c.width) << c.name;
    EXPECT_EQ(im.height, c.height) << c.name;
    EXPECT_TRUE(ToldOf(path).empty()) << c.name << ": " << ToldOf(path)[0];
  }
  const paint::Image cursor = paint::DecodePicture(LoadPicture(dir_ / "cursor.cur"));
  ASSERT_EQ(cursor.width, 16);
  EXPECT_EQ(cursor.At(8, 8), 0xFF2080C0u);
}

// A sound whose rate no card plays, whose samples would play for longer than
// the bound (as the player counts them: a frame for each block of the
// format's block size, the samples a block holds for ADPCM), or which the
// player cannot decode is silence told by name; the key practice waits for
// each sound it plays to end.
TEST_F(CostlyFiles, SoundsOfNoPlayableRateOrTooLongAreToldByName) {
  const uint32_t rate = 22050, second = rate * 2;
  struct Case {
    const char* name;
    std::string bytes;
    std::string told;  // empty: plays untold
  };
  const std::string overBound = "play for " + std::to_string(platform::kMaxSoundSeconds + 1) + " seconds";
  std::string noChannels = testsupport::Wave(rate, 1000);
  noChannels[22] = 0;
  const std::vector<Case> cases = {
      {"one_hertz.wav", testsupport::Wave(1, 1024), "rate of 1 samples a second"},
      {"below.wav", testsupport::Wave(platform::kMinSoundRate - 1, 1024), "samples a second"},
      {"above.wav", testsupport::Wave(platform::kMaxSoundRate + 1, 1024), "samples a second"},
      {"too_long.wav", testsupport::Wave(rate, second * (platform::kMaxSoundSeconds + 1)), overBound},
      {"just_over.wav", testsupport::Wave(rate, second * platform::kMaxSoundSeconds + 2), overBound},
      {"eight_bit_long.wav", testsupport::Wave(8000, 8000 * 60, 1, 8), "play for 60 seconds"},
      {"no_channels.wav", noChannels, "0 channels"},
      // 24-bit samples in blocks of one byte: one frame a byte.
      {"block_align.wav", testsupport::WaveOf(1, 8, 4000, 1, 24, 960000), "play for 240 seconds"},
      {"ima_long.wav", testsupport::WaveOf(0x11, 1, 8000, 256, 4, 256 * 300, testsupport::ImaAdpcmFormat(505)),
       "play for 19 seconds"},
      {"mpeg.wav", testsupport::WaveOf(0x55, 1, 8000, 1, 16, 1000), "cannot decode"},
      {"ima.wav", testsupport::WaveOf(0x11, 1, 8000, 256, 4, 256 * 100, testsupport::ImaAdpcmFormat(505)), ""},
      {"at_bound.wav", testsupport::Wave(rate, second * platform::kMaxSoundSeconds), ""},
      {"lowest.wav", testsupport::Wave(platform::kMinSoundRate, 800), ""},
      {"highest.wav", testsupport::Wave(platform::kMaxSoundRate, 4000, 2, 32), ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    const std::vector<std::string> what = ToldOf(path);
    if (c.told.empty()) {
      EXPECT_TRUE(what.empty()) << c.name << ": " << what[0];
      continue;
    }
    ASSERT_EQ(what.size(), 1u) << c.name;
    EXPECT_NE(what[0].find(c.told), std::string::npos) << c.name << ": " << what[0];
  }
}

// A PNG of w x h with a palette of two colours (8 bits an index), the pixels
// striped between them.
std::string PalettePng(int w, int h) {
  std::string header;
  testsupport::PutBe(header, static_cast<uint32_t>(w)), testsupport::PutBe(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x03\x00\x00\x00", 5);
  std::string rows;
  for (int y = 0; y < h; ++y) {
    rows += '\0';
    for (int x = 0; x < w; ++x) rows += static_cast<char>((x / 4) % 2);
  }
  return "\x89PNG\r\n\x1a\n" + testsupport::PngChunk("IHDR", header) +
         testsupport::PngChunk("PLTE", std::string("\x20\x80\xC0\xFF\xFF\x00", 6)) +
         testsupport::PngChunk("IDAT", testsupport::Deflated(rows)) + testsupport::PngChunk("IEND", "");
}

// An icon (type 1) or cursor (type 2) file of the given images, each a whole
// PNG or a bitmap image (its header, pixels and mask), w x h each.
struct IconImage {
  int w, h;
  std::string bytes;
};
std::string IconOf(int type, const std::vector<IconImage>& images) {
  std::string s;
  testsupport::PutLe(s, 0, 2), testsupport::PutLe(s, static_cast<uint32_t>(type), 2);
  testsupport::PutLe(s, static_cast<uint32_t>(images.size()), 2);
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& i : images) {
    s += static_cast<char>(i.w & 0xFF), s += static_cast<char>(i.h & 0xFF), s += '\0', s += '\0';
    testsupport::PutLe(s, 1, 2), testsupport::PutLe(s, 32, 2);
    testsupport::PutLe(s, static_cast<uint32_t>(i.bytes.size()), 4), testsupport::PutLe(s, offset, 4);
    offset += static_cast<uint32_t>(i.bytes.size());
  }
  for (const IconImage& i : images) s += i.bytes;
  return s;
}
std::string IconBitmap(int w, int h) {
  std::string dib;
  testsupport::PutLe(dib, 40, 4), testsupport::PutLe(dib, static_cast<uint32_t>(w), 4);
  testsupport::PutLe(dib, static_cast<uint32_t>(2 * h), 4), testsupport::PutLe(dib, 1, 2);
  testsupport::PutLe(dib, 32, 2);
  for (int i = 0; i < 6; ++i) testsupport::PutLe(dib, 0, 4);
  for (int i = 0; i < w * h; ++i) testsupport::PutLe(dib, 0xFF2080C0u, 4);
  dib.append(static_cast<size_t>((w + 31) / 32 * 4 * h), '\0');
  return dib;
}

// The header and image data chunks of a w x h PNG of one colour (8-bit RGB).
std::pair<std::string, std::string> PngHeaderAndData(int w, int h) {
  std::string header;
  testsupport::PutBe(header, static_cast<uint32_t>(w)), testsupport::PutBe(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string rows;
  for (int y = 0; y < h; ++y) rows += '\0' + std::string(static_cast<size_t>(3 * w), '\x40');
  return {header, testsupport::Deflated(rows)};
}
// A w x h PNG written by libpng itself, of the colour type and depth, every
// sample a pattern of its place; interlaced when asked.
std::string LibpngWritten(int w, int h, int colourType, int depth, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
      std::vector<png_color> palette(static_cast<size_t>(1) << depth);
      for (size_t i = 0; i < palette.size(); ++i) palette[i] = {static_cast<png_byte>(i * 40), 80, 160};
      png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rowBytes; ++x) rows[y][x] = static_cast<png_byte>((x * 7 + y * 13) & (depth < 8 ? 0 : 0xFF));
      pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PngOf(const std::vector<std::string>& chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  for (const std::string& c : chunks) png += c;
  return png;
}

// What a picture's decoder refuses is told once by name: what the check can
// read before decoding at loading (a PNG's critical chunk whose checksum is
// wrong or which the decoder does not know, a chunk before the image data of
// no letters, a first chunk that is no header; an icon of PNG images alone,
// which its decoder does not draw, or whose PNG image fails the check of a
// PNG file), and what only the decoder finds when it cannot read the picture
// (image data that does not inflate, a scan of a component the frame does
// not have, a GIF version it does not know, an icon image of another size
// than its entry says). What the decoder passes over (an ancillary chunk's
// wrong checksum, a chunk of no letters after the image data, the PNG images
// beside an icon's bitmap) is drawn untold. Of the bitmaps that pass the check
// the decoder refuses none.
TEST_F(CostlyFiles, PicturesTheirDecoderRefusesAreToldByName) {
  const auto [header, data] = PngHeaderAndData(24, 12);
  const std::string ihdr = testsupport::PngChunk("IHDR", header), idat = testsupport::PngChunk("IDAT", data),
                    iend = testsupport::PngChunk("IEND", "");
  std::string sosOfNoComponent = testsupport::ProgressiveJpeg(32, 16, 0);
  for (const testsupport::JpegMarker& m : testsupport::JpegMarkers(sosOfNoComponent))
    if (static_cast<unsigned char>(sosOfNoComponent[m.at + 1]) == 0xDA) {
      sosOfNoComponent[m.at + 5] = '\xA4';  // the first component selector of the first scan
      break;
    }
  std::string gifVersion = testsupport::FramesGif(16, 16, 1, 16, 16);
  gifVersion[4] = '8';  // "GIF88a"
  enum When { kLoading, kDecoding, kDrawn };
  struct Case {
    const char* name;
    std::string bytes;
    When when;
    const char* told;  // words the notice holds
    int width = 0;     // drawn
  };
  const std::string noLetters("\xE6\xC4\x1E\xC0", 4);
  const auto [largeHeader, largeData] = PngHeaderAndData(8192, 2048);
  const std::string largePng = PngOf({testsupport::PngChunk("IHDR", largeHeader), testsupport::PngChunk("IDAT", largeData), iend});
  const std::vector<Case> cases = {
      {"header_checksum.png", PngOf({testsupport::PngChunk("IHDR", header, false), idat, iend}), kLoading, "checksum"},
      {"data_checksum.png", PngOf({ihdr, testsupport::PngChunk("IDAT", data, false), iend}), kLoading, "checksum"},
      {"end_checksum.png", PngOf({ihdr, idat, testsupport::PngChunk("IEND", "", false)}), kLoading, "checksum"},
      {"palette_checksum.png",
       PngOf({ihdr, testsupport::PngChunk("PLTE", std::string(6, '\x10'), false), idat, iend}), kLoading,
       "checksum"},
      {"unknown_critical.png", PngOf({ihdr, testsupport::PngChunk("ABCD", "x"), idat, iend}), kLoading,
       "does not know"},
      {"no_letters.png", PngOf({ihdr, testsupport::PngChunk(noLetters, "x"), idat, iend}), kLoading, "type"},
      // A first chunk whose data begins as the header's would (24 x 12).
      {"header_second.png",
       PngOf({testsupport::PngChunk("pHYs", std::string("\0\0\0\x18\0\0\0\x0C\0", 9)), ihdr, idat, iend}),
       kLoading, "type"},
      {"png_alone.ico", IconOf(1, {{16, 16, testsupport::PngWith(16, 16, "")}}), kLoading, "all PNG images"},
      {"large_png.ico", IconOf(1, {{0, 0, largePng}}), kLoading, "all PNG images"},
      {"damaged_png.cur",
       IconOf(2, {{16, 16, IconBitmap(16, 16)}, {24, 12, PngOf({ihdr, testsupport::PngChunk("IDAT", data, false), iend})}}),
       kLoading, "an image inside it: "},
      {"no_inflate.png", PngOf({ihdr, testsupport::PngChunk("IDAT", "not a compressed stream"), iend}), kLoading,
       "rows its header declares"},
      {"rows_short.png", PngOf({ihdr, testsupport::PngChunk("IDAT", testsupport::Deflated(std::string(11 * 73, '\0'))), iend}),
       kLoading, "rows its header declares"},
      {"bad_filter.png", PngOf({ihdr, testsupport::PngChunk("IDAT", testsupport::Deflated(std::string(12 * 73, '\x05'))), iend}),
       kLoading, "rows its header declares"},
      {"no_component.jpg", sosOfNoComponent, kDecoding, "its decoder cannot read it"},
      {"version.gif", gifVersion, kDecoding, "its decoder cannot read it"},
      {"other_size.ico", IconOf(1, {{32, 32, IconBitmap(16, 16)}}), kDecoding, "its decoder cannot read it"},
      {"other_size.cur", IconOf(2, {{16, 16, IconBitmap(24, 24)}}), kDecoding, "its decoder cannot read it"},
      {"text_checksum.png", PngOf({ihdr, testsupport::PngChunk("tEXt", std::string("a\0b", 3), false), idat, iend}),
       kDrawn, "", 24},
      {"no_letters_after.png", PngOf({ihdr, idat, testsupport::PngChunk(noLetters, "x"), iend}), kDrawn, "", 24},
      {"interlaced.png", LibpngWritten(13, 7, PNG_COLOR_TYPE_RGB_ALPHA, 16, true), kDrawn, "", 13},
      {"interlaced_one_column.png", LibpngWritten(1, 9, PNG_COLOR_TYPE_GRAY, 2, true), kDrawn, "", 1},
      {"interlaced_palette.png", LibpngWritten(17, 3, PNG_COLOR_TYPE_PALETTE, 4, true), kDrawn, "", 17},
      {"grey_alpha.png", LibpngWritten(5, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false), kDrawn, "", 5},
      {"png_beside.ico", IconOf(1, {{48, 48, testsupport::PngWith(48, 48, "")}, {16, 16, IconBitmap(16, 16)}}), kDrawn,
       "", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    const Picture p = LoadPicture(path);
    EXPECT_EQ(ToldOf(path).size(), c.when == kLoading ? 1u : 0u);
    const paint::Image im = paint::DecodePicture(p);
    paint::DecodePicture(p);
    EXPECT_EQ(im.width, c.when == kDrawn ? c.width : 0);
    const std::vector<std::string> what = ToldOf(path);
    if (c.when == kDrawn) {
      EXPECT_TRUE(what.empty()) << what[0];
      continue;
    }
    ASSERT_EQ(what.size(), 1u);
    EXPECT_NE(what[0].find(c.told), std::string::npos) << what[0];
  }
}

// A damaged picture of every kind, shown on a screen as the screens show
// theirs: each is told once, by name, and its place stays as the screen is
// beneath it. What the check finds is told when the picture is loaded; what
// only its decoder finds, at the toolkit's next turn after the painting that
// met it; painted again, neither is told again.
class CostlyFilesOnScreen : public CostlyFiles {
 protected:
  void SetUp() override {
    CostlyFiles::SetUp();
    App().Reset();
    App().SetInput(&script_);
  }
  void TearDown() override {
    App().Reset();
    CostlyFiles::TearDown();
  }
  Script script_;
};

TEST_F(CostlyFilesOnScreen, DamagedPicturesOfEveryKindAreToldOnceAndDrawNothing) {
  class FrmShown : public Form {
   public:
    FrmShown() : Form("frmShown") {}
    Image imgShown{this, "imgShown"};

   protected:
    void Design() override {
      WindowState(vbMaximized);
      BackColor(Rgb(0x30, 0xA0, 0x30));
      imgShown.Move(1500, 1500, 1500, 1500);  // 100 x 100 pixels
    }
  } form;
  form.Show();
  constexpr uint32_t kBack = 0x30A030;
  const auto [header, data] = PngHeaderAndData(24, 12);
  const std::string ihdr = testsupport::PngChunk("IHDR", header), idat = testsupport::PngChunk("IDAT", data),
                    iend = testsupport::PngChunk("IEND", "");
  const std::string png = PngOf({ihdr, idat, iend});
  const std::string badPng = PngOf({ihdr, testsupport::PngChunk("IDAT", data, false), iend});
  std::string dataPastEnd = png;
  dataPastEnd[8 + 25 + 2] = 4;  // the image data declares 1024 bytes more than the file holds
  // A PNG header of the size, its data one row.
  const auto declared = [&](int w, int h) {
    std::string large;
    testsupport::PutBe(large, static_cast<uint32_t>(w)), testsupport::PutBe(large, static_cast<uint32_t>(h));
    large += std::string("\x08\x02\x00\x00\x00", 5);
    return PngOf({testsupport::PngChunk("IHDR", large), idat, iend});
  };
  // An icon of one bitmap image whose rows end early, its directory giving
  // the size of what is there.
  const auto rowsCut = [](int type) {
    std::string icon = IconOf(type, {{32, 32, IconBitmap(32, 32)}});
    icon.resize(icon.size() - 32 * 4 * 8);
    const uint32_t bytes = static_cast<uint32_t>(icon.size() - 22);
    for (int i = 0; i < 4; ++i) icon[14 + static_cast<size_t>(i)] = static_cast<char>(bytes >> (8 * i));
    return icon;
  };
  std::string noComponent = testsupport::ProgressiveJpeg(32, 16, 0);
  for (const testsupport::JpegMarker& m : testsupport::JpegMarkers(noComponent))
    if (static_cast<unsigned char>(noComponent[m.at + 1]) == 0xDA) {
      noComponent[m.at + 5] = '\xA4';  // the first scan's first component is none of the frame's
      break;
    }
  std::string gifVersion = testsupport::FramesGif(16, 16, 1, 16, 16);
  gifVersion[4] = '8';  // "GIF88a"
  const std::string jpeg = testsupport::ProgressiveJpeg(64, 48, 0);
  const std::string gif = testsupport::SolidGif(64, 48, 0xC02040);
  const std::string bmp = testsupport::BitmapWithHeaderSize(40, 30, 40);
  std::string bmpFields = bmp;
  bmpFields[28] = 7;  // 7 bits a pixel
  struct Case {
    const char* name;
    std::string bytes;
    bool atLoading;    // told by the check, else by the decoder after the painting
    const char* told;  // words the notice holds
  };
  const std::vector<Case> cases = {
      {"header_checksum.png", PngOf({testsupport::PngChunk("IHDR", header, false), idat, iend}), true, "checksum"},
      {"palette_checksum.png", PngOf({ihdr, testsupport::PngChunk("PLTE", std::string(6, '\x10'), false), idat, iend}),
       true, "checksum"},
      {"data_checksum.png", badPng, true, "checksum"},
      {"cut.png", png.substr(0, png.size() - 12), true, "cut short"},
      {"data_past_end.png", dataPastEnd, true, "cut short"},
      {"bad_png.ico", IconOf(1, {{24, 12, badPng}}), true, ""},
      {"bad_png_beside.cur", IconOf(2, {{16, 16, IconBitmap(16, 16)}, {24, 12, badPng}}), true, "checksum"},
      {"large_png.ico", IconOf(1, {{0, 0, declared(8192, 2048)}}), true, "PNG images"},
      {"huge_png_beside.ico", IconOf(1, {{16, 16, IconBitmap(16, 16)}, {0, 0, declared(20000, 20000)}}), true,
       "20000 x 20000"},
      {"rows_cut.ico", rowsCut(1), true, "cut short"},
      {"rows_cut.cur", rowsCut(2), true, "cut short"},
      {"cut.cur", IconOf(2, {{16, 16, IconBitmap(16, 16)}}).substr(0, 200), true, "cut short"},
      {"cut.gif", gif.substr(0, gif.size() / 2), true, "cut short"},
      {"version.gif", gifVersion, false, "its decoder cannot read it"},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), true, "cut short"},
      {"no_component.jpg", noComponent, false, "its decoder cannot read it"},
      {"cut.bmp", bmp.substr(0, bmp.size() - 40 * 3), true, "cut short"},
      {"depth.bmp", bmpFields, true, "values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / c.name;
    testsupport::WriteText(path, c.bytes);
    told.clear();
    form.imgShown.ImagePicture(LoadPicture(path));
    EXPECT_EQ(told.size(), c.atLoading ? 1u : 0u);
    const paint::Rect r = paint::ScreenRect(form.imgShown);
    const paint::Image im = paint::PaintScreen();
    EXPECT_EQ(told.size(), c.atLoading ? 1u : 0u);  // none in the middle of a painting
    DoEvents();
    paint::PaintScreen();
    DoEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, path);
    EXPECT_NE(told[0].second.find(c.told), std::string::npos) << told[0].second;
    EXPECT_EQ(painttest::Count(im, r, [&](uint32_t px) { return px != kBack; }), 0);
  }
  // The same pictures whole are drawn, untold.
  for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
           {"whole.png", png}, {"whole.ico", IconOf(1, {{32, 32, IconBitmap(32, 32)}})}, {"whole.gif", gif},
           {"whole.jpg", jpeg}, {"whole.bmp", bmp}}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ / name;
    testsupport::WriteText(path, bytes);
    told.clear();
    form.imgShown.ImagePicture(LoadPicture(path));
    const paint::Rect r = paint::ScreenRect(form.imgShown);
    const paint::Image im = paint::PaintScreen();
    DoEvents();
    EXPECT_TRUE(told.empty()) << told[0].second;
    EXPECT_GT(painttest::Count(im, r, [&](uint32_t px) { return px != kBack; }), 0);
  }
}

// Where no decoder of a kind the check reads is installed (the GIF, bitmap
// and icon decoders are modules that the toolkit finds through its list of
// them), a picture of that kind is told once by name, as one its decoder
// cannot read, and drawn as nothing. Run in a process of its own, whose
// toolkit reads a list that names no module.
TEST_F(CostlyFiles, APictureOfAKindNoDecoderIsInstalledForIsToldByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testsupport::WriteText(dir_ / "loaders.cache", "");
        setenv("GDK_PIXBUF_MODULE_FILE", (dir_ / "loaders.cache").c_str(), 1);
        const std::string path = dir_ / "plain.gif";
        testsupport::WriteText(path, testsupport::SolidGif(8, 8, 0x102030));
        const Picture p = LoadPicture(path);
        const bool untoldAtLoading = ToldOf(path).empty();
        const int width = paint::DecodePicture(p).width;
        paint::DecodePicture(p);
        const std::vector<std::string> what = ToldOf(path);
        std::fprintf(stderr, "told %zu: %s\n", what.size(), what.empty() ? "" : what[0].c_str());
        std::_Exit(untoldAtLoading && width == 0 && what.size() == 1 &&
                           what[0].find("its decoder cannot read it") != std::string::npos
                       ? 0
                       : 1);
      },
      testing::ExitedWithCode(0), "told 1: ");
}

// The pictures made here of the kinds the program reads but does not ship,
// by name: PNG pictures of three colour kinds, one interlaced and one
// carrying a text; a progressive JPEG; an icon and a cursor holding a PNG
// image beside their bitmap.
std::string MadePicture(const std::string& name) {
  if (name == "rgb.png") return testsupport::PngWith(48, 32, "");
  if (name == "palette.png") return PalettePng(64, 16);
  if (name == "interlaced.png") return LibpngWritten(21, 13, PNG_COLOR_TYPE_RGB_ALPHA, 8, true);
  if (name == "text.png") return testsupport::PngWith(40, 24, testsupport::PngChunk("tEXt", std::string("Title\0key", 9)));
  if (name == "progressive.jpg") return testsupport::ProgressiveJpeg(96, 64, 0);
  if (name == "png_image.ico")
    return IconOf(1, {{32, 32, testsupport::PngWith(32, 32, "")}, {16, 16, IconBitmap(16, 16)}});
  if (name == "png_image.cur")
    return IconOf(2, {{16, 16, IconBitmap(16, 16)}, {48, 48, testsupport::PngWith(48, 48, "")}});
  ADD_FAILURE() << "no picture is made by the name " << name;
  return std::string();
}

// A damaged copy of a sample, of one of four kinds by the round: cut short
// anywhere, one to eight bits flipped, up to 64 random bytes put in anywhere,
// or a header field (16 or 32 bits, by the round) among the first 64 bytes
// set to a value of any size.
std::string Mutant(const std::string& sample, int round, std::mt19937& random) {
  std::string b = sample;
  switch (round % 4) {
    case 0:
      b.resize(std::uniform_int_distribution<size_t>(0, b.size())(random));
      break;
    case 1:
      for (int flips = 0; flips < 1 + round % 8; ++flips)
        b[std::uniform_int_distribution<size_t>(0, b.size() - 1)(random)] ^=
            static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
      break;
    case 2: {
      std::string insert(std::uniform_int_distribution<size_t>(1, 64)(random), '\0');
      for (char& c : insert) c = static_cast<char>(random());
      b.insert(std::uniform_int_distribution<size_t>(0, b.size())(random), insert);
      break;
    }
    default: {
      const size_t at = std::uniform_int_distribution<size_t>(2, std::min<size_t>(b.size(), 64) - 4)(random);
      const uint32_t v = random() >> std::uniform_int_distribution<int>(0, 31)(random);
      for (int i = 0; i < (round % 8 < 4 ? 2 : 4); ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
  }
  return b;
}

// Fixed-seed rounds over every kind of shipped picture (and a sound) and over
// pictures made here of the kinds the program reads but does not ship (PNG
// files, icons holding PNG images, a progressive JPEG): truncations, bit
// flips, inserts and random values written over the header's fields. Each
// round is decoded (within the size bounds) or told once by name: at loading
// when the check refuses it, or else when its decoder cannot read it. None
// passes the check to draw nothing untold. The counts per format are printed.
TEST_F(CostlyFiles, FuzzRoundsOfPicturesAndSounds) {
  std::vector<std::pair<std::string, std::string>> samples;  // name, bytes
  for (const char* file : {"vorpel/Gra/Pi/Main.jpg", "vorpel/Gra/Pi/Back0.gif"})
    samples.emplace_back(fs::path(file).filename().string(), testsupport::ReadText(Stage(file)));
  // One of each other kind the stage ships.
  for (const char* ext : {".bmp", ".ico", ".cur", ".wav"})
    for (const auto& e : fs::recursive_directory_iterator(Stage("vorpel")))
      if (e.is_regular_file() && e.path().extension() == ext) {
        samples.emplace_back(e.path().filename().string(), testsupport::ReadText(e.path().string()));
        break;
      }
  for (const char* name : {"progressive.jpg", "rgb.png", "text.png", "palette.png", "png_image.ico", "png_image.cur"})
    samples.emplace_back(name, MadePicture(name));
  ASSERT_EQ(samples.size(), 12u);
  constexpr int kRounds = 150;
  struct Counts {
    int rounds = 0, refused = 0, toldDecoding = 0, decoded = 0, blankUntold = 0;
  };
  std::map<std::string, Counts> byFormat;
  int rounds = 0, sounds = 0, soundsTold = 0;
  std::mt19937 random(0x111u);
  for (const auto& [name, sample] : samples) {
    const bool sound = fs::path(name).extension() == ".wav";
    const std::string format = fs::path(name).extension().string().substr(1);
    ASSERT_TRUE(sound || platform::CheckPicture(sample).fault.empty()) << name;
    Counts& counts = byFormat[format];
    for (int round = 0; round < kRounds; ++round) {
      const std::string b = Mutant(sample, round, random);
      const std::string path = dir_ / (std::to_string(rounds++) + "-" + name);
      testsupport::WriteText(path, b);
      ++counts.rounds;
      if (sound) {
        ++sounds;
        PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
        const bool told = !ToldOf(path).empty();
        soundsTold += told;
        counts.refused += told;
#ifdef VORPEL_TEST_PLAYER
        // What is played untold the player decodes, into at most the longest
        // a sound may play.
        const PlayerRead played = ReadWithPlayer(b);
        if (!told) {
          EXPECT_TRUE(played.decoded) << path;
          EXPECT_LE(played.frames, static_cast<unsigned long long>(platform::kMaxSoundSeconds * played.rate)) << path;
        }
#endif
        continue;
      }
      const Picture p = LoadPicture(path);
      const bool toldAtLoading = ToldOf(path).size() == 1;
      const paint::Image im = paint::DecodePicture(p);
      paint::DecodePicture(p);  // told once, however often decoded
      const bool checked = platform::CheckPicture(b).fault.empty();
      EXPECT_EQ(toldAtLoading, !checked) << path;
      if (!checked) {
        ++counts.refused;
        EXPECT_EQ(im.width, 0) << path;
        EXPECT_EQ(ToldOf(path).size(), 1u) << path;
      } else if (im.width > 0) {
        ++counts.decoded;
        EXPECT_TRUE(ToldOf(path).empty()) << path;
        EXPECT_LE(im.width, platform::kMaxPictureSide) << path;
        EXPECT_LE(static_cast<long long>(im.width) * im.height, platform::kMaxPicturePixels) << path;
      } else if (ToldOf(path).size() == 1) {
        ++counts.toldDecoding;
      } else {
        ++counts.blankUntold;
        ADD_FAILURE() << path << ": passed the check and drew nothing, told " << ToldOf(path).size() << " times";
      }
    }
  }
  Counts all;
  for (const auto& [format, c] : byFormat) {
    if (format == "wav") {
      std::printf("  wav: %d rounds, %d refused and told by name, %d accepted\n", c.rounds, c.refused,
                  c.rounds - c.refused);
      continue;
    }
    std::printf("  %s: %d rounds, %d refused by the check and told by name, %d told by name when their decoder "
                "could not read them, %d drawn, %d passed the check and drew nothing untold\n",
                format.c_str(), c.rounds, c.refused, c.toldDecoding, c.decoded, c.blankUntold);
    all.rounds += c.rounds, all.refused += c.refused, all.toldDecoding += c.toldDecoding;
    all.decoded += c.decoded, all.blankUntold += c.blankUntold;
  }
  std::printf("picture fuzz rounds: %d: %d refused and told by name, %d told by name at decoding, %d drawn, %d "
              "passed the check and drew nothing untold; sound rounds: %d, %d refused and told by name, %d accepted\n",
              all.rounds, all.refused, all.toldDecoding, all.decoded, all.blankUntold, sounds, soundsTold,
              sounds - soundsTold);
}

// The damaged-picture round: seven shipped pictures (two of the screens' JPEG
// and GIF kinds, and the first bitmap, icon and cursor the stage ships) and
// seven made here of what the program reads but does not ship (PNG pictures
// of three colour kinds, one interlaced and one carrying a text; a
// progressive JPEG; an icon and a cursor holding a PNG image beside their
// bitmap), forty fixed-seed mutants of each. Each mutant, loaded and
// decoded, is told by the check at loading, drawn untold, or refused by its
// decoder and then told; told once, by name, however often it is decoded.
// None decodes to nothing with nothing said. The counts per format are
// printed.
TEST_F(CostlyFiles, DamagedPictureRound) {
  std::vector<std::pair<std::string, std::string>> samples;  // name, bytes
  for (const char* file : {"vorpel/Gra/Pi/Main.jpg", "vorpel/Gra/Pi/Back0.gif", "vorpel/Gra/Pi/Info.jpg",
                           "vorpel/Gra/Pi/Welcome.gif"})
    samples.emplace_back(fs::path(file).filename().string(), testsupport::ReadText(Stage(file)));
  for (const char* ext : {".bmp", ".ico", ".cur"}) {
    std::vector<fs::path> shipped;
    for (const auto& e : fs::recursive_directory_iterator(Stage("vorpel")))
      if (e.is_regular_file() && e.path().extension() == ext) shipped.push_back(e.path());
    ASSERT_FALSE(shipped.empty()) << ext;
    const fs::path first = *std::min_element(shipped.begin(), shipped.end());
    samples.emplace_back(first.filename().string(), testsupport::ReadText(first.string()));
  }
  for (const char* name : {"rgb.png", "palette.png", "interlaced.png", "text.png", "progressive.jpg", "png_image.ico",
                           "png_image.cur"})
    samples.emplace_back(name, MadePicture(name));
  ASSERT_EQ(samples.size(), 14u);
  constexpr int kMutants = 40;
  struct Counts {
    int mutants = 0, toldByCheck = 0, drawn = 0, drawnAsWhole = 0, toldByDecoder = 0, nothingSaid = 0;
  };
  std::map<std::string, Counts> byFormat;
  std::mt19937 random(0x124u);
  int n = 0;
  for (const auto& [name, sample] : samples) {
    ASSERT_TRUE(platform::CheckPicture(sample).fault.empty()) << name;
    const std::string whole = dir_ / ("whole-" + name);
    testsupport::WriteText(whole, sample);
    const paint::Image wholeImage = paint::DecodePicture(LoadPicture(whole));
    ASSERT_GT(wholeImage.width, 0) << name;
    ASSERT_TRUE(ToldOf(whole).empty()) << name;
    Counts& counts = byFormat[fs::path(name).extension().string().substr(1)];
    for (int round = 0; round < kMutants; ++round) {
      const std::string b = Mutant(sample, round, random);
      const std::string path = dir_ / (std::to_string(n++) + "-" + name);
      testsupport::WriteText(path, b);
      ++counts.mutants;
      const Picture p = LoadPicture(path);
      const bool toldAtLoading = !ToldOf(path).empty();
      const paint::Image im = paint::DecodePicture(p);
      paint::DecodePicture(p);
      const std::vector<std::string> told = ToldOf(path);
      EXPECT_LE(told.size(), 1u) << path;
      if (toldAtLoading) {
        ++counts.toldByCheck;
        EXPECT_FALSE(platform::CheckPicture(b).fault.empty()) << path;
        EXPECT_EQ(im.width, 0) << path;
      } else if (im.width > 0) {
        ++counts.drawn;
        // Drawn as the whole picture is: the damage fell where the decoder
        // passes over it.
        counts.drawnAsWhole += im.width == wholeImage.width && im.height == wholeImage.height &&
                               im.pixels == wholeImage.pixels;
        EXPECT_TRUE(told.empty()) << path << ": " << told[0];
        EXPECT_LE(static_cast<long long>(im.width) * im.height, platform::kMaxPicturePixels) << path;
      } else if (told.size() == 1) {
        ++counts.toldByDecoder;
        EXPECT_NE(told[0].find("its decoder cannot read it"), std::string::npos) << path << ": " << told[0];
      } else {
        ++counts.nothingSaid;
        ADD_FAILURE() << path << ": passed the check and decoded to nothing with nothing said";
      }
    }
  }
  Counts all;
  std::printf("damaged-picture round, %d mutants of each picture:\n", kMutants);
  for (const auto& [format, c] : byFormat) {
    std::printf("  %-4s %3d mutants: %3d told by the check, %3d drawn (%3d as the whole picture), %3d refused by the "
                "decoder and told, %d decoded to nothing with nothing said\n",
                format.c_str(), c.mutants, c.toldByCheck, c.drawn, c.drawnAsWhole, c.toldByDecoder, c.nothingSaid);
    all.mutants += c.mutants, all.toldByCheck += c.toldByCheck, all.drawn += c.drawn, all.drawnAsWhole += c.drawnAsWhole;
    all.toldByDecoder += c.toldByDecoder, all.nothingSaid += c.nothingSaid;
  }
  std::printf("  all  %3d mutants: %3d told by the check, %3d drawn (%3d as the whole picture), %3d refused by the "
              "decoder and told, %d decoded to nothing with nothing said\n",
              all.mutants, all.toldByCheck, all.drawn, all.drawnAsWhole, all.toldByDecoder, all.nothingSaid);
  EXPECT_EQ(all.mutants, 560);
  EXPECT_EQ(all.nothingSaid, 0);
}

// Fixed-seed rounds of progressive JPEGs of any size, their last scan
// repeated up to past the bound, with bytes put in where markers are due:
// fill bytes, restart markers, comment and application segments (some under
// the shortest length, some holding marker bytes), and bytes the decoder
// passes over - stray bytes, a stuffed zero - there or after a scan's coded
// data. The check never counts fewer scans than libjpeg reads; what passes
// it libjpeg reads to the end within the scans' bounds, and the painter
// decodes; bytes passed over where a marker is due are refused; and every
// other file libjpeg reads within the bounds passes, its scans counted as
// libjpeg counts them.
TEST_F(CostlyFiles, JpegRoundsCountTheScansTheDecoderReads) {
  std::mt19937 random(0x2010u);
  constexpr int kRounds = 300;
  int passed = 0, refused = 0, refusedDue = 0, passedOverAfterScan = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int w = 8 + static_cast<int>(random() % 90), h = 8 + static_cast<int>(random() % 60);
    const int repeats = random() % 5 < 3 ? static_cast<int>(random() % 9) : 40 + static_cast<int>(random() % 31);
    std::string jpeg = testsupport::ProgressiveJpeg(w, h, repeats);
    const std::vector<testsupport::JpegMarker> markers = testsupport::JpegMarkers(jpeg);
    // Edits from the last marker to the first, so each offset still holds.
    std::vector<size_t> at;
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) at.push_back(random() % markers.size());
    std::sort(at.rbegin(), at.rend());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    bool due = false;  // bytes passed over where a marker is due
    for (size_t i : at) {
      std::string bytes;
      switch (random() % 7) {
        case 0: bytes.assign(1 + random() % 4, '\xFF'); break;
        case 1: bytes = {'\xFF', static_cast<char>(0xD0 + random() % 8)}; break;
        case 2:
          for (size_t n = 1 + random() % 4; n > 0; --n) bytes += static_cast<char>(random() % 255);
          due = due || !markers[i].afterScan;
          passedOverAfterScan += markers[i].afterScan;
          break;
        case 3:
          bytes = std::string("\xFF\x00", 2);
          due = due || !markers[i].afterScan;
          passedOverAfterScan += markers[i].afterScan;
          break;
        case 4: bytes = std::string("\xFF\xFE\x00", 3) + static_cast<char>(random() % 2); break;
        default: {
          std::string payload;
          for (size_t n = random() % 40; n > 0; --n)
            payload += random() % 4 ? static_cast<char>(random()) : '\xFF';
          if (random() % 2) payload += "\xFF\xD9\xFF\xDA";
          bytes = {'\xFF', random() % 2 ? '\xFE' : static_cast<char>(0xE0 + random() % 16),
                   static_cast<char>((payload.size() + 2) >> 8), static_cast<char>((payload.size() + 2) & 0xFF)};
          bytes += payload;
        }
      }
      jpeg.insert(markers[i].at, bytes);
    }
    const platform::PictureCheck check = platform::CheckPicture(jpeg);
    const LibjpegRead read = ReadWithLibjpeg(jpeg);
    const std::string name = "round " + std::to_string(round);
    EXPECT_GE(check.passes, read.scans) << name;
    const bool withinBounds = read.scans <= platform::kMaxPictureScans &&
                              read.scans * w * h <= platform::kMaxPictureScanPixels;
    if (check.fault.empty()) {
      ++passed;
      EXPECT_TRUE(read.finished && withinBounds) << name << ": " << read.scans << " scans";
      EXPECT_FALSE(due) << name;
      const std::string path = dir_ / (name + ".jpg");
      testsupport::WriteText(path, jpeg);
      EXPECT_EQ(paint::DecodePicture(LoadPicture(path)).width, w) << name;
    } else {
      ++refused;
      refusedDue += due;
    }
    // Refused, and within the scans' bounds for the bytes where a marker is due.
    if (due) {
      EXPECT_FALSE(check.fault.empty()) << name;
    }
    if (due && withinBounds) {
      EXPECT_NE(check.fault.find("marker is due"), std::string::npos) << name << ": " << check.fault;
    }
    if (!due && read.finished && withinBounds) {
      EXPECT_EQ(check.fault, "") << name;
      EXPECT_EQ(check.passes, read.scans) << name;
    }
  }
  std::printf("JPEG rounds: %d: %d passed and decoded, %d refused (%d for bytes where a marker is due); bytes "
              "passed over after a scan's data in %d\n",
              kRounds, passed, refused, refusedDue, passedOverAfterScan);
}

// Fixed-seed rounds of PNGs carrying up to 80 text chunks of every kind
// (plain, compressed, international plain and compressed) and colour
// profiles, before the image data and after it, small and inflating to
// hundreds of kilobytes, some with a wrong checksum, keyword or compression
// method. The check counts what libpng inflates exactly (a profile, which
// libpng checks as it inflates, at the least); what passes it libpng keeps
// within the bounds, and the painter decodes.
TEST_F(CostlyFiles, PngRoundsBoundTheTextsTheDecoderInflates) {
  std::mt19937 random(0x117u);
  constexpr int kRounds = 160;
  constexpr long long kOver = platform::kMaxPictureInflatedBytes + 1;
  std::vector<std::string> runs;  // compressed runs of letters, inflating to 100 to 700 KB
  for (int kb : {100, 250, 400, 700}) runs.push_back(testsupport::Deflated(std::string(static_cast<size_t>(kb) << 10, 'a')));
  std::vector<std::pair<std::string, std::string>> texts;  // short texts of random letters, and compressed
  for (int i = 0; i < 40; ++i) {
    std::string text;
    for (size_t n = random() % 2000; n > 0; --n) text += static_cast<char>('a' + random() % 26);
    texts.emplace_back(text, testsupport::Deflated(text));
  }
  int passed = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::string before, after;
    bool profile = false;
    const int chunks = random() % 5 == 0 ? 50 + static_cast<int>(random() % 31) : static_cast<int>(random() % 12);
    // One picture in four has about three long runs: what they inflate to
    // comes near the bound.
    const bool runsToo = random() % 4 == 0;
    for (int i = 0; i < chunks; ++i) {
      const int kind = static_cast<int>(random() % 5);
      const auto& [text, deflated] = texts[random() % texts.size()];
      const std::string& compressed =
          runsToo && random() % static_cast<unsigned>(chunks + 1) < 5 ? runs[random() % runs.size()] : deflated;
      std::string keyword = random() % 20 == 0 ? (random() % 2 ? std::string() : std::string(80, 'k')) : "Comment";
      keyword += '\0';
      const char method = random() % 20 == 0 ? '\1' : '\0';
      std::string type, data;
      switch (kind) {
        case 0: type = "tEXt", data = keyword + text; break;
        case 1: type = "zTXt", data = keyword + method + compressed; break;
        case 2: type = "iTXt", data = keyword + std::string("\0\0en\0\0", 6) + text; break;
        case 3: type = "iTXt", data = keyword + '\1' + method + std::string("en\0\0", 4) + compressed; break;
        default: type = "iCCP", data = keyword + method + compressed, profile = true;
      }
      (random() % 3 ? before : after) += testsupport::PngChunk(type, data, random() % 12 != 0);
    }
    const int w = 1 + static_cast<int>(random() % 8), h = 1 + static_cast<int>(random() % 8);
    const std::string png = testsupport::PngWith(w, h, before, after);
    const platform::PictureCheck check = platform::CheckPicture(png);
    const LibpngRead read = ReadWithLibpng(png);
    const std::string name = "round " + std::to_string(round);
    EXPECT_GE(check.texts, read.texts) << name;
    if (profile)
      EXPECT_GE(check.inflated, std::min(read.inflated, kOver)) << name;
    else
      EXPECT_EQ(check.inflated, std::min(read.inflated, kOver)) << name;
    const std::string path = dir_ / (name + ".png");
    testsupport::WriteText(path, png);
    const paint::Image im = paint::DecodePicture(LoadPicture(path));
    if (check.fault.empty()) {
      ++passed;
      EXPECT_LE(read.texts, platform::kMaxPictureTexts) << name;
      EXPECT_LE(read.inflated, platform::kMaxPictureInflatedBytes) << name;
      EXPECT_EQ(im.width, w) << name;
      EXPECT_TRUE(ToldOf(path).empty()) << name;
    } else {
      ++refused;
      EXPECT_EQ(im.width, 0) << name;
      EXPECT_EQ(ToldOf(path).size(), 1u) << name;
    }
  }
  std::printf("PNG rounds: %d: %d passed and decoded, %d refused and told by name\n", kRounds, passed, refused);
}

#ifdef VORPEL_TEST_PLAYER
// Fixed-seed rounds of WAVE files of every format tag the player knows and
// some it does not (PCM of 8, 16, 24 and 32 bits, IEEE float, A-law, mu-law,
// Microsoft's and IMA's ADPCM, each also through the extensible format, MPEG,
// any tag), of any channels, bits, block size and rate, naming 4 to 16
// seconds of samples or so, played as the program plays them. The bound the check
// reads before the player decodes never counts fewer frames than the player
// decodes; what is played untold the player decodes into at most the longest
// a sound may play; what it cannot decode, or decodes into more, is told.
TEST_F(CostlyFiles, WaveRoundsBoundWhatThePlayerDecodes) {
  std::mt19937 random(111);
  constexpr int kRounds = 500;
  const uint32_t codings[] = {1, 3, 6, 7, 2, 0x11};
  int played = 0, told = 0, undecodable = 0, tooLong = 0, byOwnRules = 0;
  for (int round = 0; round < kRounds; ++round) {
    uint32_t tag = random() % 10 == 0 ? (random() % 2 ? 0x55 : random() % 0x10000) : codings[random() % 6];
    const uint32_t coding = tag;
    const bool extensible = random() % 4 == 0;
    if (extensible) tag = 0xFFFE;
    const uint32_t channels = random() % 10 == 0 ? random() % 12 : 1 + random() % (coding == 2 ? 2 : 8);
    const uint32_t rate = random() % 10 == 0 ? random() % 200000 : 4000 + random() % (random() % 4 ? 1000 : 44100);
    const bool adpcm = coding == 2 || coding == 0x11;
    uint32_t bits = adpcm ? 4 : coding == 3 ? 32 : coding == 6 || coding == 7 ? 8 : 8 * (1 + random() % 4);
    if (random() % 12 == 0) bits = random() % 70;
    uint32_t block = adpcm ? (coding == 2 ? 7 : 4) * channels + 4 * (random() % 256) : channels * bits / 8;
    if (random() % 6 == 0) block = random() % 3 == 0 ? 1 : random() % 1025;
    // Samples a block for ADPCM: none given (the block is full), as many as
    // the block holds, or any number.
    const uint32_t header = coding == 2 ? 7 * channels : 4 * channels;
    const uint32_t full = block > header && channels ? (block - header) * 2 / channels + (coding == 2 ? 2 : 1) : 0;
    const uint32_t perBlock = random() % 3 == 0 ? 0 : random() % 4 ? full : random() % 1000;
    std::string extension;
    if (extensible) extension = testsupport::ExtensibleFormat(adpcm ? perBlock : bits, coding);
    else if (coding == 2) extension = testsupport::MsAdpcmFormat(perBlock);
    else if (coding == 0x11) extension = testsupport::ImaAdpcmFormat(perBlock);
    // Samples for 4 to 16 seconds or so, as the format names them, within 64 KB.
    const uint64_t framesWanted = static_cast<uint64_t>(rate) * (4 + random() % 13) + random() % 1000;
    const uint64_t bytesWanted =
        adpcm && full ? framesWanted / full * block + random() % 2 * (random() % std::max(block, 1u))
                      : framesWanted * std::max(block, 1u);
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(bytesWanted, 64u << 10));
    const std::string before = random() % 4 ? "" : random() % 2 ? std::string("fact\x04\0\0\0\x10\0\0\0", 12)
                                                                : std::string("LIST\x02\0\0\0ab", 10);
    const std::string wav = testsupport::WaveOf(tag, channels, rate, block, bits, data, extension, before);
    const std::string path = dir_ / ("round" + std::to_string(round) + ".wav");
    testsupport::WriteText(path, wav);
    PlaySoundA(path.c_str(), nullptr, SND_SYNC | SND_FILENAME);
    const bool toldHere = !ToldOf(path).empty();
    const PlayerRead read = ReadWithPlayer(wav);
    const std::string name = "round " + std::to_string(round);
    const bool tooLongHere = read.decoded && read.frames > static_cast<unsigned long long>(platform::kMaxSoundSeconds * read.rate);
    if (read.decoded) {
      EXPECT_GE(platform::SoundFramesAtMost(wav), static_cast<long long>(read.frames)) << name;
    }
    if (!read.decoded || tooLongHere) {
      EXPECT_TRUE(toldHere) << name;
    }
    if (!toldHere) {
      EXPECT_TRUE(read.decoded && !tooLongHere) << name;
      ++played;
    } else {
      ++told;
      undecodable += !read.decoded;
      tooLong += tooLongHere;
      byOwnRules += read.decoded && !tooLongHere;
    }
  }
  std::printf("WAVE rounds: %d: %d played untold, %d told by name (%d the player cannot decode, %d it decodes "
              "into more than %lld seconds, %d by the rate, channels and bits a sound has or the bound read first)\n",
              kRounds, played, told, undecodable, tooLong, platform::kMaxSoundSeconds, byOwnRules);
}
#endif

}  // namespace
