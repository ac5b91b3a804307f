// Picture and sound files whose decoding costs what their size does not show,
// written here byte by byte (the progressive JPEG by libjpeg): a JPEG whose
// last refinement scan is repeated, a GIF of many tiny frames on a wide
// screen, a bitmap whose info-header size is no bitmap's, a cursor whose
// first bytes another decoder would take for its own format, and WAVE files
// of any rate and length.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace testsupport
