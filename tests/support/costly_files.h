// Picture and sound files whose decoding costs what their size does not show,
// written here byte by byte (the progressive JPEG by libjpeg): a JPEG whose
// last refinement scan is repeated, a GIF of many tiny frames on a wide
// screen, a bitmap whose info-header size is no bitmap's, a cursor whose
// first bytes another decoder would take for its own format, PNG files with
// text chunks (written with zlib), and WAVE files of any rate and length and
// of any format.
#pragma once

#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

inline void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A width x height progressive JPEG (libjpeg's own progression, ten scans for
// colour), then its last scan - a refinement of the finest bit - written
// extraRepeats more times before the end marker. The decoder takes each
// repeat as one more pass over the whole picture.
inline std::string ProgressiveJpeg(int width, int height, int extraRepeats) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 75, TRUE);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::string row(static_cast<size_t>(width) * 3, '\0');
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      // Blocks of 64 pixels of one colour: a large picture stays small.
      const unsigned bx = static_cast<unsigned>(x) / 64, by = c.next_scanline / 64;
      row[static_cast<size_t>(x) * 3] = static_cast<char>((bx * 40 + by * 10) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((bx * 90) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>((by * 70) & 0xFF);
    }
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(row.data())};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  std::free(out);
  // The last scan: from the last start-of-scan marker to the end marker.
  const size_t last = jpeg.rfind("\xFF\xDA"), end = jpeg.size() - 2;
  const std::string scan = jpeg.substr(last, end - last);
  std::string more;
  more.reserve(scan.size() * static_cast<size_t>(extraRepeats));
  for (int i = 0; i < extraRepeats; ++i) more += scan;
  jpeg.insert(end, more);
  return jpeg;
}

// Where each marker of a JPEG written by libjpeg begins (it writes no bytes
// between its segments), and whether it follows a scan's coded data: a scan's
// data runs to the next marker other than a restart marker.
struct JpegMarker {
  size_t at;
  bool afterScan;
};
inline std::vector<JpegMarker> JpegMarkers(const std::string& j) {
  auto byte = [&j](size_t i) { return static_cast<unsigned char>(j[i]); };
  std::vector<JpegMarker> markers;
  bool afterScan = false;
  for (size_t at = 2; at + 4 <= j.size();) {
    markers.push_back({at, afterScan});
    const unsigned char m = byte(at + 1);
    if (m == 0xD9) break;
    at += 2 + (static_cast<size_t>(byte(at + 2)) << 8 | byte(at + 3));
    afterScan = m == 0xDA;
    if (afterScan)
      while (at + 1 < j.size() && !(byte(at) == 0xFF && byte(at + 1) != 0 && (byte(at + 1) & 0xF8) != 0xD0)) ++at;
  }
  return markers;
}

// The JPEG with `bytes` put in before the marker that follows its scan-th
// scan's coded data (0: the first scan).
inline std::string JpegWithBytesAfterScan(std::string jpeg, int scan, const std::string& bytes) {
  int scans = 0;
  for (const JpegMarker& m : JpegMarkers(jpeg))
    if (m.afterScan && scans++ == scan) return jpeg.insert(m.at, bytes);
  return jpeg;
}

inline void PutBe(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string Deflated(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

// A PNG chunk: its length, type, data and checksum (a wrong one when asked).
inline std::string PngChunk(const std::string& type, const std::string& data, bool rightChecksum = true) {
  std::string c;
  PutBe(c, static_cast<uint32_t>(data.size()));
  c += type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(4 + data.size()));
  PutBe(c, static_cast<uint32_t>(rightChecksum ? crc : crc ^ 1));
  return c;
}

// A width x height PNG of one colour (8-bit RGB) with the given chunks before
// its image data and after it.
inline std::string PngWith(int width, int height, const std::string& before, const std::string& after = "") {
  std::string header;
  PutBe(header, static_cast<uint32_t>(width)), PutBe(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // no filter
    for (int x = 0; x < width; ++x) rows += "\x20\x80\xC0";
  }
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + before + PngChunk("IDAT", Deflated(rows)) + after +
         PngChunk("IEND", "");
}

// A 1 x 1 PNG carrying `chunks` compressed texts, each inflating to
// `textBytes` letters.
inline std::string PngTexts(int chunks, size_t textBytes) {
  const std::string text = PngChunk("zTXt", std::string("Comment\0\0", 9) + Deflated(std::string(textBytes, 'a')));
  std::string texts;
  texts.reserve(text.size() * static_cast<size_t>(chunks));
  for (int i = 0; i < chunks; ++i) texts += text;
  return PngWith(1, 1, texts);
}

// A GIF of `frames` frames of frameW x frameH pixels (their data one pixel,
// the decoder fills the rest) on a screenW x screenH screen.
inline std::string FramesGif(int screenW, int screenH, int frames, int frameW = 1, int frameH = 1) {
  std::string g = "GIF89a";
  PutLe(g, static_cast<uint32_t>(screenW), 2), PutLe(g, static_cast<uint32_t>(screenH), 2);
  g += std::string("\x80\x00\x00", 3);               // two global colours
  g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  for (int i = 0; i < frames; ++i) {
    g += '\x2C';
    const int x = frameW == 1 ? i % screenW : 0, y = frameH == 1 ? (i / screenW) % screenH : 0;
    PutLe(g, static_cast<uint32_t>(x), 2), PutLe(g, static_cast<uint32_t>(y), 2);
    PutLe(g, static_cast<uint32_t>(frameW), 2), PutLe(g, static_cast<uint32_t>(frameH), 2);
    g += '\0';
    g += std::string("\x02\x02\x44\x01\x00", 5);  // clear, colour 0, end
  }
  return g + '\x3B';
}

// A w x h 24-bit bitmap whose info-header size field says headerSize (40 is
// the true one).
inline std::string BitmapWithHeaderSize(int w, int h, uint32_t headerSize) {
  const uint32_t row = static_cast<uint32_t>(w * 3 + 3) & ~3u;
  std::string s = "BM";
  PutLe(s, 54 + row * static_cast<uint32_t>(h), 4), PutLe(s, 0, 4), PutLe(s, 54, 4);
  PutLe(s, headerSize, 4), PutLe(s, static_cast<uint32_t>(w), 4), PutLe(s, static_cast<uint32_t>(h), 4);
  PutLe(s, 1, 2), PutLe(s, 24, 2), PutLe(s, 0, 4), PutLe(s, row * static_cast<uint32_t>(h), 4);
  PutLe(s, 2835, 4), PutLe(s, 2835, 4), PutLe(s, 0, 4), PutLe(s, 0, 4);
  s.append(static_cast<size_t>(row) * static_cast<size_t>(h), '\x40');
  return s;
}

// A cursor file of 257 entries, all one side x side 32-bit image, whose first
// entry's bytes double as a picture of 65535 x 65535 of another format: its
// count (whose high byte is not zero) rules it out as an icon for a decoder
// that guesses the format from the first bytes, and its bytes 2, 12 to 17
// read as the header of that other format. With dibHeader false the entries
// point at zeros instead of a bitmap header.
inline std::string CursorLikeAnotherFormat(int side, bool dibHeader = true) {
  const int count = 257;
  const uint32_t offset = 6 + 16 * count;
  // The first entry's size field is 0x0018FFFF: its low half is the other
  // format's height, its third byte that format's 24 bits a pixel.
  const uint32_t firstSize = 0x0018FFFF;
  std::string s;
  PutLe(s, 0, 2), PutLe(s, 2, 2), PutLe(s, count, 2);
  for (int i = 0; i < count; ++i) {
    s += static_cast<char>(side), s += static_cast<char>(side), s += '\0', s += '\0';
    PutLe(s, 0, 2);                                 // hot spot x
    PutLe(s, i == 0 ? 0xFFFF : 0, 2);               // hot spot y (the other format's width)
    PutLe(s, i == 0 ? firstSize : 40 + 8u * static_cast<uint32_t>(side * side), 4);
    PutLe(s, offset, 4);
  }
  std::string dib;
  if (dibHeader) {
    PutLe(dib, 40, 4), PutLe(dib, static_cast<uint32_t>(side), 4), PutLe(dib, static_cast<uint32_t>(2 * side), 4);
    PutLe(dib, 1, 2), PutLe(dib, 32, 2), PutLe(dib, 0, 4), PutLe(dib, static_cast<uint32_t>(4 * side * side), 4);
    PutLe(dib, 0, 4), PutLe(dib, 0, 4), PutLe(dib, 0, 4), PutLe(dib, 0, 4);
    for (int i = 0; i < side * side; ++i) PutLe(dib, 0xFF2080C0u, 4);  // opaque, one colour
  }
  s += dib;
  // Room for the first entry's declared bytes.
  s.resize(offset + firstSize, '\0');
  return s;
}

// A PCM WAVE file of `channels` channels of `bits`-bit samples at `rate`
// samples a second, holding `dataBytes` bytes of samples.
inline std::string Wave(uint32_t rate, uint32_t dataBytes, int channels = 1, int bits = 16) {
  const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
  std::string s = "RIFF";
  PutLe(s, 36 + dataBytes + (dataBytes & 1), 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4), PutLe(s, 1, 2), PutLe(s, static_cast<uint32_t>(channels), 2), PutLe(s, rate, 4);
  PutLe(s, rate * block, 4), PutLe(s, block, 2), PutLe(s, static_cast<uint32_t>(bits), 2);
  s += "data";
  PutLe(s, dataBytes, 4);
  for (uint32_t i = 0; i < dataBytes; ++i) s += static_cast<char>((i * 37) & 0xFF);
  if (dataBytes & 1) s += '\0';
  return s;
}

// A WAVE file of any format: the format tag, channels, rate, block size and
// sample bits of its format chunk, `extension` after them (its size field
// first), `dataBytes` bytes of samples (zeros) and `before` (whole chunks)
// put in ahead of the samples.
inline std::string WaveOf(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t blockAlign, uint32_t bits,
                          uint32_t dataBytes, const std::string& extension = "", const std::string& before = "") {
  std::string format;
  PutLe(format, tag, 2), PutLe(format, channels, 2), PutLe(format, rate, 4), PutLe(format, rate * blockAlign, 4);
  PutLe(format, blockAlign, 2), PutLe(format, bits, 2);
  format += extension;
  if (format.size() & 1) format += '\0';
  std::string s = "RIFF";
  PutLe(s, static_cast<uint32_t>(4 + 8 + format.size() + before.size() + 8 + dataBytes + (dataBytes & 1)), 4);
  s += "WAVEfmt ";
  PutLe(s, static_cast<uint32_t>(format.size()), 4);
  s += format + before + "data";
  PutLe(s, dataBytes, 4);
  s.append(dataBytes + (dataBytes & 1), '\0');
  return s;
}

// The extension of the extensible format naming the coding `tag`.
inline std::string ExtensibleFormat(uint32_t validBits, uint32_t tag) {
  std::string e;
  PutLe(e, 22, 2), PutLe(e, validBits, 2), PutLe(e, 0, 4);
  PutLe(e, tag, 2);
  return e + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

// The extension of Microsoft's ADPCM: samples a block and the seven standard
// coefficient pairs.
inline std::string MsAdpcmFormat(uint32_t samplesPerBlock) {
  std::string e;
  PutLe(e, 32, 2), PutLe(e, samplesPerBlock, 2), PutLe(e, 7, 2);
  for (int c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232}) PutLe(e, static_cast<uint32_t>(c), 2);
  return e;
}

// The extension of IMA's ADPCM: samples a block.
inline std::string ImaAdpcmFormat(uint32_t samplesPerBlock) {
  std::string e;
  PutLe(e, 2, 2), PutLe(e, samplesPerBlock, 2);
  return e;
}

}  // namespace testsupport
