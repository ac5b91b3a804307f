/*
 * Encodes 32-bit pixel images as GIF, BMP, cursor, icon and JPEG files. Apart from JPEG, an
 * encoder builds the whole file in a string and returns an empty one for an image it cannot
 * encode; WriteFile refuses empty bytes, so that failure surfaces there. GIF takes the longest
 * path: colours are counted, reduced to a palette if there are too many, mapped to indices and
 * packed by Lzw through BitWriter. WriteJpeg instead hands the pixels to gdk-pixbuf and writes the
 * file itself. Both writers fill a ".part" file beside the target and rename it only after
 * success.
 */
#include "picture_files.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace artwork {
namespace {

// Bytes go out low byte first whatever the host's byte order, as GIF, BMP and ICO all require.
void Put16(std::string* out, unsigned v) {
  *out += static_cast<char>(v & 0xFF);
  *out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Channel 0 is red, 1 green and 2 blue; bits above the low 24 are ignored.
int Channel(uint32_t rgb, int c) { return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF); }

// ---- Palette ------------------------------------------------------------------

struct ColourCount {
  uint32_t rgb;
  uint64_t count;
};

// A run of the shared colour list, with end exclusive. Boxes never overlap, so sorting one box's
// run leaves the others intact.
struct Box {
  size_t begin, end;  // into the colour list
  int longest = 0;    // channel with the widest spread
  int spread = 0;
  uint64_t count = 0;
};

// Recomputes the derived fields from the box's range, so it has to run whenever begin or end is
// set. On equal spreads the earlier channel wins.
void Measure(const std::vector<ColourCount>& colours, Box* box) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  box->count = 0;
  for (size_t i = box->begin; i < box->end; ++i) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], Channel(colours[i].rgb, c));
      hi[c] = std::max(hi[c], Channel(colours[i].rgb, c));
    }
    box->count += colours[i].count;
  }
  box->longest = 0;
  for (int c = 1; c < 3; ++c)
    if (hi[c] - lo[c] > hi[box->longest] - lo[box->longest]) box->longest = c;
  box->spread = hi[box->longest] - lo[box->longest];
}

// Median cut: keep splitting the box that is both wide and well used at its
// weighted median, so large smooth areas and small text colours both get entries.
std::vector<uint32_t> MedianCut(std::vector<ColourCount> colours, size_t limit) {
  std::vector<Box> boxes(1, Box{0, colours.size()});
  Measure(colours, &boxes[0]);
  while (boxes.size() < limit) {
    size_t best = boxes.size();
    double best_score = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A box with a single colour, or with no spread, cannot be divided any further.
      if (boxes[i].end - boxes[i].begin < 2 || boxes[i].spread == 0) continue;
      // The square root damps the pixel count, so a big flat area does not take all the splits:
      // spread 100 with 400 pixels scores 2000, the same as spread 20 with 10000 pixels.
      double score = boxes[i].spread * std::sqrt(static_cast<double>(boxes[i].count));
      if (score > best_score) best_score = score, best = i;
    }
    // Nothing is left to split, so the palette may end up smaller than the limit.
    if (best == boxes.size()) break;
    Box box = boxes[best];
    int c = box.longest;
    std::sort(colours.begin() + static_cast<long>(box.begin), colours.begin() + static_cast<long>(box.end),
              [c](const ColourCount& a, const ColourCount& b) { return Channel(a.rgb, c) < Channel(b.rgb, c); });
    // Colours move to the left half while their pixels fit in half the total. Counts 5, 3, 2 give
    // half = 5 and a cut after the first colour. Stopping at end - 1 keeps the right half from
    // being empty.
    uint64_t half = box.count / 2, seen = 0;
    size_t cut = box.begin;
    while (cut < box.end - 1 && seen + colours[cut].count <= half) seen += colours[cut++].count;
    // When the first colour alone exceeds half, as with counts 9 and 1, it still goes left, so
    // that both boxes hold a colour.
    if (cut == box.begin) ++cut;
    Box left{box.begin, cut}, right{cut, box.end};
    Measure(colours, &left);
    Measure(colours, &right);
    boxes[best] = left;
    boxes.push_back(right);
  }
  std::vector<uint32_t> palette;
  for (const Box& box : boxes) {
    // Each palette entry is the average of its box weighted by pixel count, so it may be a colour
    // that the image does not contain.
    double sum[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(Channel(colours[i].rgb, c)) * colours[i].count;
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c)
      rgb = (rgb << 8) | static_cast<uint32_t>(std::lround(sum[c] / static_cast<double>(box.count)));
    palette.push_back(rgb);
  }
  return palette;
}

// Compares squared RGB distances; on a tie the lower index wins. The palette must not be empty, or
// the returned 0 would index nothing.
size_t Nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  size_t best = 0;
  long best_distance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    long d = 0;
    for (int c = 0; c < 3; ++c) {
      long e = Channel(palette[i], c) - Channel(rgb, c);
      d += e * e;
    }
    if (best_distance < 0 || d < best_distance) best_distance = d, best = i;
  }
  return best;
}

// ---- LZW ----------------------------------------------------------------------

class BitWriter {
 public:
  // Packs codes from the lowest bit up, as GIF expects. Codes 4 and 1 in 3 bits and then 6 in 4
  // bits make 0x18C: byte 0x8C goes out and 2 bits wait. Fewer than 8 bits remain between calls,
  // so a 12-bit code fits easily.
  void Write(unsigned code, int bits) {
    buffer_ |= static_cast<uint64_t>(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      bytes_ += static_cast<char>(buffer_ & 0xFF);
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Pads the last partial byte with zero bits and hands the bytes over, leaving the writer without
  // its output.
  std::string Finish() {
    if (filled_ > 0) bytes_ += static_cast<char>(buffer_ & 0xFF);
    buffer_ = 0;
    filled_ = 0;
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The GIF variant of LZW: codes grow from min_size + 1 bits to 12, and a full
// table is cleared. The decoder adds each entry one code later than we do, so a
// wider code starts only after the entry that needs it is in both tables.
std::string Lzw(const std::vector<uint8_t>& indices, int min_size) {
  const unsigned clear = 1u << min_size, end = clear + 1;
  BitWriter out;
  std::unordered_map<uint32_t, uint16_t> table;
  table.reserve(4096);
  int size = min_size + 1;
  unsigned next = end + 1;
  out.Write(clear, size);
  unsigned prefix = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    // An index takes 8 bits and a prefix code at most 12, so each pair of prefix and index has its
    // own key.
    uint32_t key = prefix << 8 | indices[i];
    auto it = table.find(key);
    if (it != table.end()) {
      prefix = it->second;
      continue;
    }
    out.Write(prefix, size);
    if (next < 4096) {
      table.emplace(key, static_cast<uint16_t>(next++));
      // With size 3, adding entry 8 makes next 9, and only then do codes become 4 bits wide.
      // Testing with >= would widen one code too early and the decoder would lose step.
      if (next > (1u << size) && size < 12) ++size;
    } else {
      // The clear code still goes out at the old width, because the decoder resets its width only
      // after reading it.
      out.Write(clear, size);
      table.clear();
      size = min_size + 1;
      next = end + 1;
    }
    prefix = indices[i];
  }
  out.Write(prefix, size);
  out.Write(end, size);
  return out.Finish();
}

}  // namespace

std::string EncodeGif(const Image& image) {
  if (!image.Valid()) return {};
  bool transparent = false;
  std::unordered_map<uint32_t, uint64_t> counts;
  for (uint32_t p : image.pixels) {
    if ((p >> 24) < 128) {
      transparent = true;
      continue;
    }
    ++counts[p & 0xFFFFFF];
  }
  // One of the 256 entries is held back when a transparent index is needed.
  const size_t limit = transparent ? 255 : 256;
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint8_t> index_of;
  if (counts.size() <= limit) {
    for (const auto& [rgb, count] : counts) palette.push_back(rgb);
    // Hash map order is unspecified; sorting, here and before the median cut, keeps it from
    // affecting the palette.
    std::sort(palette.begin(), palette.end());
    for (size_t i = 0; i < palette.size(); ++i) index_of[palette[i]] = static_cast<uint8_t>(i);
  } else {
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, count] : counts) colours.push_back({rgb, count});
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });
    palette = MedianCut(std::move(colours), limit);
    for (const auto& [rgb, count] : counts) index_of[rgb] = static_cast<uint8_t>(Nearest(palette, rgb));
  }
  // The transparent entry sits after the real colours, so no opaque pixel maps to it. Its white is
  // only a placeholder.
  const size_t transparent_index = palette.size();
  if (transparent) palette.push_back(0xFFFFFF);
  int bits = 1;
  while ((1u << bits) < palette.size()) ++bits;
  // GIF does not allow an LZW code size below 2, even for a two-colour picture whose table needs
  // just 1 bit.
  const int min_size = std::max(2, bits);
  // The header can state only a power of two as the table size, so 5 colours are filled up with
  // black to 8.
  palette.resize(size_t{1} << bits, 0);

  std::vector<uint8_t> indices(image.pixels.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    uint32_t p = image.pixels[i];
    indices[i] = (p >> 24) < 128 ? static_cast<uint8_t>(transparent_index) : index_of[p & 0xFFFFFF];
  }

  std::string out = "GIF89a";
  Put16(&out, static_cast<unsigned>(image.width));
  Put16(&out, static_cast<unsigned>(image.height));
  out += static_cast<char>(0x80 | 0x70 | (bits - 1));  // global table, 8-bit primaries
  out += '\0';                                       // background index
  out += '\0';                                       // square pixels
  for (uint32_t rgb : palette)
    for (int c = 0; c < 3; ++c) out += static_cast<char>(Channel(rgb, c));
  if (transparent) {
    out += "\x21\xF9\x04\x01";  // graphic control: the transparent index is set
    Put16(&out, 0);
    out += static_cast<char>(transparent_index);
    out += '\0';
  }
  out += '\x2C';
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, static_cast<unsigned>(image.width));
  Put16(&out, static_cast<unsigned>(image.height));
  out += '\0';  // no local table, not interlaced
  out += static_cast<char>(min_size);
  std::string data = Lzw(indices, min_size);
  // Image data travels in sub-blocks of at most 255 bytes, each led by its length; the zero byte
  // after the loop ends the chain.
  for (size_t at = 0; at < data.size(); at += 255) {
    size_t n = std::min<size_t>(255, data.size() - at);
    out += static_cast<char>(n);
    out.append(data, at, n);
  }
  out += '\0';
  out += '\x3B';
  return out;
}

std::string EncodeBmp(const Image& image) {
  if (!image.Valid()) return {};
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a row of
  // 16.
  const uint32_t row = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  const uint32_t pixels = row * static_cast<uint32_t>(image.height);
  std::string out = "BM";
  Put32(&out, 14 + 40 + pixels);
  Put32(&out, 0);
  Put32(&out, 14 + 40);
  Put32(&out, 40);
  Put32(&out, static_cast<uint32_t>(image.width));
  Put32(&out, static_cast<uint32_t>(image.height));  // positive: bottom-up
  Put16(&out, 1);
  Put16(&out, 24);
  Put32(&out, 0);  // uncompressed
  Put32(&out, pixels);
  Put32(&out, 2835);  // 72 dpi
  Put32(&out, 2835);
  Put32(&out, 0);
  Put32(&out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.At(x, y);
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>((p >> 8) & 0xFF);
      out += static_cast<char>((p >> 16) & 0xFF);
    }
    // Fills the row up to its padded length with zeros.
    out.resize(start + row, '\0');
  }
  return out;
}

namespace {

// The ICO container of one 32-bit image with its AND mask: type 1 (an icon,
// whose entry holds planes and bits per pixel) or 2 (a cursor, whose entry
// holds the hot spot).
std::string EncodeIconFile(const Image& image, unsigned type, unsigned field1, unsigned field2) {
  // Mask rows hold one bit per pixel, padded to 32 bits: a width of 20 takes 4 bytes and 33 takes
  // 8.
  const uint32_t mask_row = ((static_cast<uint32_t>(image.width) + 31) / 32) * 4;
  const uint32_t size = 40 + static_cast<uint32_t>(image.width * image.height) * 4 + mask_row * image.height;
  std::string out;
  Put16(&out, 0);
  Put16(&out, type);
  Put16(&out, 1);
  out += static_cast<char>(image.width & 0xFF);  // 0 stands for 256
  out += static_cast<char>(image.height & 0xFF);
  out += '\0';  // no palette
  out += '\0';
  Put16(&out, field1);
  Put16(&out, field2);
  Put32(&out, size);
  Put32(&out, 6 + 16);
  Put32(&out, 40);
  Put32(&out, static_cast<uint32_t>(image.width));
  Put32(&out, static_cast<uint32_t>(image.height) * 2);  // the colour and the mask halves
  Put16(&out, 1);
  Put16(&out, 32);
  Put32(&out, 0);
  Put32(&out, size - 40);
  for (int i = 0; i < 4; ++i) Put32(&out, 0);
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) Put32(&out, image.At(x, y));  // BGRA in memory order
  for (int y = image.height - 1; y >= 0; --y) {
    std::string bits(mask_row, '\0');
    // A set mask bit leaves the screen showing, so only fully transparent pixels get one; partial
    // transparency stays in the alpha channel. The leftmost pixel is the highest bit.
    for (int x = 0; x < image.width; ++x)
      if ((image.At(x, y) >> 24) == 0) bits[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += bits;
  }
  return out;
}

}  // namespace

// The size limit comes from the directory entry, which has one byte per side, with 0 for 256.
std::string EncodeCur(const Image& image, int hot_x, int hot_y) {
  if (!image.Valid() || image.width > 256 || image.height > 256 || hot_x < 0 || hot_y < 0 ||
      hot_x >= image.width || hot_y >= image.height)
    return {};
  return EncodeIconFile(image, 2, static_cast<unsigned>(hot_x), static_cast<unsigned>(hot_y));
}

std::string EncodeIco(const Image& image) {
  if (!image.Valid() || image.width > 256 || image.height > 256) return {};
  return EncodeIconFile(image, 1, 1, 32);
}

bool WriteJpeg(const Image& image, const std::string& path, int quality, std::string* error) {
  if (!image.Valid()) {
    *error = path + ": no picture to write";
    return false;
  }
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
  if (!pb) {
    *error = path + ": out of memory";
    return false;
  }
  guchar* data = gdk_pixbuf_get_pixels(pb);
  // Rows in the pixbuf may carry padding, so each one is addressed by the stride and not by width
  // * 3.
  const int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      guchar* q = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      uint32_t p = image.At(x, y);
      q[0] = static_cast<guchar>(p >> 16);
      q[1] = static_cast<guchar>(p >> 8);
      q[2] = static_cast<guchar>(p);
    }
  const std::string temp = path + ".part";
  // gdk-pixbuf takes save options as pairs of strings ended by a null pointer, hence the quality
  // as text.
  const std::string q = std::to_string(std::clamp(quality, 1, 100));
  GError* gerror = nullptr;
  bool ok = gdk_pixbuf_save(pb, temp.c_str(), "jpeg", &gerror, "quality", q.c_str(), nullptr);
  g_object_unref(pb);
  if (!ok) {
    *error = path + ": " + (gerror ? gerror->message : "cannot write the JPEG");
    if (gerror) g_error_free(gerror);
    std::remove(temp.c_str());
    return false;
  }
  // The temporary file is in the target's directory, so the rename stays within one file system.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
  if (bytes.empty()) {
    *error = path + ": nothing to write";
    return false;
  }
  const std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may fail to reach the disk only at closing, so that result counts too. Calling
  // fclose first in the condition closes the file even after a failed write.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    *error = path + ": " + std::strerror(errno);
    // Removal comes after the message is built, because it could change errno.
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace artwork
