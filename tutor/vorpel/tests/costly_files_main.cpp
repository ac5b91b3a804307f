// Writes one of the costly picture or sound files (costly_files.h) for the
// program tests: costly_files KIND PATH.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "costly_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: costly_files KIND PATH\n");
    return 2;
  }
  const std::string kind = argv[1];
  std::string bytes;
  if (kind == "scans")  // a progressive JPEG of the largest size, its last scan 2000 times more
    bytes = testsupport::ProgressiveJpeg(8192, 2048, 2000);
  else if (kind == "scans-stray")  // the same, with bytes after the first repeat that hide the others from a walk stopping there
    bytes = testsupport::JpegWithBytesAfterScan(testsupport::ProgressiveJpeg(8192, 2048, 2000), 10,
                                                std::string("\xFF\xFE\x00\x02\x00", 5));
  else if (kind == "texts")  // a 1 x 1 PNG of 998 compressed texts of 7.9 MB each
    bytes = testsupport::PngTexts(998, 7900000);
  else if (kind == "frames")  // 50,000 frames of one pixel on the widest screen
    bytes = testsupport::FramesGif(8192, 2048, 50000);
  else if (kind == "header")  // a bitmap whose info-header size is 0xFFFF
    bytes = testsupport::BitmapWithHeaderSize(4, 4, 0xFFFF);
  else if (kind == "other-format")  // a cursor whose first bytes read as another format's huge picture
    bytes = testsupport::CursorLikeAnotherFormat(16, false);
  else if (kind == "one-hertz")  // a kilobyte of samples at one a second
    bytes = testsupport::Wave(1, 1024);
  else if (kind == "long")  // a minute at 8000 samples a second
    bytes = testsupport::Wave(8000, 8000 * 60, 1, 8);
  else if (kind == "block-align")  // 960 KB of 8 channels of 24 bits, in blocks of one byte, at 4000 a second
    bytes = testsupport::WaveOf(1, 8, 4000, 1, 24, 960000);
  else {
    std::fprintf(stderr, "costly_files: no kind %s\n", kind.c_str());
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
