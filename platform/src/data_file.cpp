#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <zlib.h>

#include "file_io.h"
#include "platform/paths.h"
#include "window/sound_player.h"

namespace platform {

size_t DataFileCap(DataKind kind) {
  switch (kind) {
    case DataKind::Text: return size_t{4} << 20;
    case DataKind::Picture: return size_t{16} << 20;
    case DataKind::Sound: return size_t{32} << 20;
    case DataKind::Help: return size_t{32} << 20;
    case DataKind::KeyboardTable: return size_t{64} << 10;
    case DataKind::RuleFile: return size_t{16} << 20;
    case DataKind::Ini: return size_t{256} << 10;
    case DataKind::AssistantData: return size_t{16} << 20;
    case DataKind::Dictionary: return size_t{64} << 20;
  }
  return 0;
}

const char* DataFaultText(DataFault fault) {
  switch (fault) {
    case DataFault::None: return "";
    case DataFault::Missing: return "the file is missing";
    case DataFault::NotAFile: return "it is not a file (a folder, a device or a pipe)";
    case DataFault::TooLarge: return "the file is too large";
    case DataFault::Empty: return "the file is empty";
    case DataFault::Unreadable: return "the file cannot be read";
    case DataFault::Damaged: return "the file is damaged";
  }
  return "";
}

DataFault ReadDataFileCapped(const std::string& path, size_t cap, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return DataFault::Missing;
  return ReadRegularFile(ResolvePath(path.c_str()), cap, bytes);
}

DataFault ReadDataFile(const std::string& path, DataKind kind, std::string* bytes) {
  return ReadDataFileCapped(path, DataFileCap(kind), bytes);
}

namespace {
std::mutex& TellLock() {
  static std::mutex m;
  return m;
}
std::set<std::string>& Told() {
  static auto* told = new std::set<std::string>;
  return *told;
}
DataFaultTeller& Teller() {
  static auto* teller = new DataFaultTeller;
  return *teller;
}
int g_painting = 0;  // DataFaultsAfterPainting alive
std::vector<std::pair<std::string, std::string>>& Waiting() {
  static auto* waiting = new std::vector<std::pair<std::string, std::string>>;
  return *waiting;
}
}  // namespace

void TellDataFault(const std::string& path, const std::string& what) {
  // The file as the learner finds it: "\" and letter case resolved, and a
  // name given relative to another file's folder ("Hindi/..\..\x.ini") folded.
  const std::string shown = std::filesystem::path(ResolvePath(path.c_str())).lexically_normal().string();
  DataFaultTeller teller;
  {
    std::lock_guard<std::mutex> lock(TellLock());
    // One file, one notice: a picture drawn on every screen, or a table read
    // by every keyboard, is told the first time only.
    if (!Told().insert(shown).second) return;
    if (g_painting > 0) {
      Waiting().emplace_back(shown, what);
      return;
    }
    teller = Teller();
  }
  if (teller)
    teller(shown, what);
  else
    std::fprintf(stderr, "%s: %s\n", shown.c_str(), what.c_str());
}

void TellDataFault(const std::string& path, DataFault fault) { TellDataFault(path, DataFaultText(fault)); }

void SetDataFaultTeller(DataFaultTeller teller) {
  std::lock_guard<std::mutex> lock(TellLock());
  Teller() = std::move(teller);
}

DataFaultsAfterPainting::DataFaultsAfterPainting() {
  std::lock_guard<std::mutex> lock(TellLock());
  ++g_painting;
}

DataFaultsAfterPainting::~DataFaultsAfterPainting() {
  std::lock_guard<std::mutex> lock(TellLock());
  --g_painting;
}

bool DataFaultsWaiting() {
  std::lock_guard<std::mutex> lock(TellLock());
  return !Waiting().empty();
}

void TellDataFaultsAfterPainting() {
  std::vector<std::pair<std::string, std::string>> waiting;
  DataFaultTeller teller;
  {
    std::lock_guard<std::mutex> lock(TellLock());
    if (g_painting > 0 || Waiting().empty()) return;
    waiting.swap(Waiting());
    teller = Teller();
  }
  for (const auto& [path, what] : waiting) {
    if (teller)
      teller(path, what);
    else
      std::fprintf(stderr, "%s: %s\n", path.c_str(), what.c_str());
  }
}

void ForgetToldDataFaults() {
  std::lock_guard<std::mutex> lock(TellLock());
  Told().clear();
  Waiting().clear();
}

std::vector<std::string> ToldDataFaultFiles() {
  std::lock_guard<std::mutex> lock(TellLock());
  return {Told().begin(), Told().end()};
}

}  // namespace platform

namespace platform {

namespace {
uint64_t Le(const std::string& b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint64_t Be(const std::string& b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
void Widen(long long w, long long h, long long* width, long long* height) {
  if (w > *width) *width = w;
  if (h > *height) *height = h;
}

// GIF: the logical screen and every frame; a frame past the data ends the walk.
// *whole tells whether the walk met the trailer; *frames and *framePixels count
// the frames and their pixels together.
bool GifSize(const std::string& b, long long* width, long long* height, bool* whole = nullptr,
             long long* frames = nullptr, long long* framePixels = nullptr) {
  if (whole) *whole = false;
  if (b.size() < 13) return false;
  Widen(static_cast<long long>(Le(b, 6, 2)), static_cast<long long>(Le(b, 8, 2)), width, height);
  size_t at = 13;
  if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
  while (at < b.size()) {
    unsigned char block = static_cast<unsigned char>(b[at]);
    if (block == 0x3B) {
      if (whole) *whole = true;
      break;
    }
    if (block == 0x21) {
      at += 2;
    } else if (block == 0x2C) {
      if (at + 10 > b.size()) break;
      Widen(static_cast<long long>(Le(b, at + 1, 2) + Le(b, at + 5, 2)),
            static_cast<long long>(Le(b, at + 3, 2) + Le(b, at + 7, 2)), width, height);
      if (frames) ++*frames;
      if (framePixels) *framePixels += static_cast<long long>(Le(b, at + 5, 2) * Le(b, at + 7, 2));
      unsigned char flags = static_cast<unsigned char>(b[at + 9]);
      at += 10;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      at += 1;  // the LZW code size
    } else {
      break;
    }
    // Data sub-blocks up to the empty one.
    while (at < b.size() && b[at] != 0) at += 1 + static_cast<unsigned char>(b[at]);
    ++at;
  }
  return true;
}

// JPEG, walked as its decoder finds markers: after the start marker each
// marker is the next run of 0xFF bytes (any number: fill) ended by a byte
// other than 0; whatever comes before it is passed over - a scan's coded data
// (where 0xFF 0 stands for a 0xFF byte, and a restart marker goes on with the
// same scan), or, where a marker is due, bytes the decoder skips. The
// segments the decoder reads are skipped by their length (a length under 2
// skips the length alone); any other marker stands alone (the decoder stops
// at those it does not know, so reading on only counts more). The walk goes
// to the end marker, with the sizes of every frame header.
struct JpegParts {
  long long scans = 0;
  bool stray = false;  // bytes passed over where a marker is due
};

bool JpegSegment(unsigned char marker) {
  return (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8) || (marker >= 0xDA && marker <= 0xDD) ||
         (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

bool JpegSize(const std::string& b, long long* width, long long* height, JpegParts* parts = nullptr) {
  const size_t n = b.size();
  auto byte = [&b](size_t at) { return static_cast<unsigned char>(b[at]); };
  bool found = false, inScan = false;
  for (size_t at = 2;;) {
    bool passedOver = false;
    unsigned char marker = 0;
    for (;;) {
      const void* ff = at < n ? std::memchr(b.data() + at, 0xFF, n - at) : nullptr;
      if (!ff) return found;
      const size_t next = static_cast<size_t>(static_cast<const char*>(ff) - b.data());
      passedOver = passedOver || next > at;
      at = next;
      while (at < n && byte(at) == 0xFF) ++at;
      if (at >= n) return found;
      marker = byte(at++);
      if (marker != 0) break;
      passedOver = true;
    }
    if (passedOver && !inScan && parts) parts->stray = true;
    if (marker >= 0xD0 && marker <= 0xD7) continue;
    inScan = false;
    if (marker == 0xD9) return found;
    if (!JpegSegment(marker)) continue;
    if (at + 2 > n) return found;
    const size_t length = static_cast<size_t>(Be(b, at, 2));
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC && at + 7 <= n) {
      const long long h = static_cast<long long>(Be(b, at + 3, 2)), w = static_cast<long long>(Be(b, at + 5, 2));
      // A height of 0 is given later by the data: no bound can be known.
      Widen(w, h == 0 ? kMaxPictureSide + 1LL : h, width, height);
      found = true;
    }
    if (marker == 0xDA) {
      if (parts) ++parts->scans;
      inScan = true;
    }
    at += std::max<size_t>(length, 2);
  }
}

// What a compressed stream inflates to, counted up to `most` bytes.
int64_t InflatedSize(const char* data, size_t size, int64_t most) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(size);
  unsigned char out[16384];
  int64_t total = 0;
  while (total < most) {
    z.next_out = out;
    z.avail_out = sizeof out;
    const int result = inflate(&z, Z_NO_FLUSH);
    total += static_cast<int64_t>(sizeof out - z.avail_out);
    if (result != Z_OK || z.avail_out == sizeof out) break;
  }
  inflateEnd(&z);
  return std::min(total, most);
}

// PNG: the chunks up to the end chunk, as the decoder reads them. The
// decoder refuses the whole picture for a chunk whose length is past its
// range, a chunk before the image data whose type is not four letters (it
// reads both before the chunk's data; once the image data has come it passes
// over such a chunk), a first chunk other than a header of 13 bytes, and a
// critical chunk (its type's first letter a capital) that it does not know or
// whose checksum does not match its type and data (an ancillary chunk with a
// wrong checksum it passes over). Its text chunks are counted, and what its
// compressed texts and colour profiles inflate to, up to one byte past the
// bound: the decoder inflates every compressed text whose checksum, keyword
// and compression fields it accepts (and keeps it), and a colour profile
// before it reads the checksum.
struct PngParts {
  bool refused = false;  // a chunk the decoder refuses
  bool rows = true;  // the image data inflates to whole rows, each of a filter the decoder knows
  long long texts = 0, inflated = 0;
};

bool PngLetters(std::string_view type) {
  return std::all_of(type.begin(), type.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool PngCritical(std::string_view type) { return !(static_cast<unsigned char>(type[0]) & 0x20); }

// The bytes a PNG's rows take once inflated: each row a filter byte and the
// row's pixels, of each of the seven passes of an interlaced picture (those
// of no pixels have no rows); 0 for a header the decoder refuses (a depth its
// colour type has not, a method it does not know).
struct PngRowLayout {
  std::vector<std::pair<uint64_t, uint64_t>> passes;  // bytes a row with its filter byte, rows
};
bool PngRows(std::string_view header, PngRowLayout* layout) {
  const std::string h(header);
  const uint64_t width = Be(h, 0, 4), height = Be(h, 4, 4);
  const unsigned depth = static_cast<unsigned char>(h[8]), type = static_cast<unsigned char>(h[9]);
  const bool depthFits = type == 0   ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
                         : type == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                         : type == 2 || type == 4 || type == 6 ? depth == 8 || depth == 16
                                                              : false;
  if (!depthFits || h[10] != 0 || h[11] != 0 || static_cast<unsigned char>(h[12]) > 1 || width == 0 || height == 0)
    return false;
  const uint64_t channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  const auto rowBytes = [&](uint64_t w) { return 1 + (w * channels * depth + 7) / 8; };
  if (h[12] == 0) {
    layout->passes.emplace_back(rowBytes(width), height);
    return true;
  }
  static const int kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kDx[7] = {8, 8, 4, 4, 2, 2, 1};
  static const int kY0[7] = {0, 0, 4, 0, 2, 0, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
  for (int p = 0; p < 7; ++p) {
    const uint64_t w = width > static_cast<uint64_t>(kX0[p]) ? (width - kX0[p] + kDx[p] - 1) / kDx[p] : 0;
    const uint64_t rows = height > static_cast<uint64_t>(kY0[p]) ? (height - kY0[p] + kDy[p] - 1) / kDy[p] : 0;
    if (w > 0 && rows > 0) layout->passes.emplace_back(rowBytes(w), rows);
  }
  return true;
}

// Whether the image data chunks inflate to every row the layout asks for,
// each beginning with a filter the decoder knows (0 to 4); what follows the
// last row the decoder passes over.
bool PngDataInflates(const std::vector<std::string_view>& chunks, const PngRowLayout& layout) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  size_t pass = 0;
  uint64_t row = 0, inRow = 0;  // the row of the pass, the bytes of it inflated
  unsigned char out[16384];
  bool whole = layout.passes.empty(), broken = false;
  for (const std::string_view& chunk : chunks) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(chunk.size());
    while (!whole && !broken && z.avail_in > 0) {
      z.next_out = out;
      z.avail_out = sizeof out;
      const int result = inflate(&z, Z_NO_FLUSH);
      const size_t got = sizeof out - z.avail_out;
      for (size_t i = 0; i < got && !whole;) {
        if (inRow == 0 && out[i] > 4) {
          broken = true;
          break;
        }
        const uint64_t take = std::min<uint64_t>(got - i, layout.passes[pass].first - inRow);
        i += static_cast<size_t>(take);
        inRow += take;
        if (inRow == layout.passes[pass].first) {
          inRow = 0;
          if (++row == layout.passes[pass].second) row = 0, whole = ++pass == layout.passes.size();
        }
      }
      if (result != Z_OK && !whole) broken = true;
      if (result == Z_OK && got == 0 && z.avail_in > 0) broken = true;
    }
    if (whole || broken) break;
  }
  inflateEnd(&z);
  return whole;
}

void PngWalk(const std::string& b, PngParts* parts) {
  bool image = false;  // an image data chunk was met
  bool ended = false;  // the walk reached the end chunk
  std::string_view header;
  std::vector<std::string_view> imageData;
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint64_t length = Be(b, at, 4);
    const std::string_view type(b.data() + at + 4, 4);
    if (length > 0x7FFFFFFF || (!image && !PngLetters(type)) || (at == 8 && (type != "IHDR" || length != 13))) {
      parts->refused = true;
      return;
    }
    if (at + 12 + length > b.size()) return;
    const std::string_view data(b.data() + at + 8, static_cast<size_t>(length));
    const bool intact = crc32(0, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(4 + length)) ==
                        Be(b, at + 8 + static_cast<size_t>(length), 4);
    if (PngLetters(type) && PngCritical(type) &&
        (!intact || (type != "IHDR" && type != "PLTE" && type != "IDAT" && type != "IEND")))
      parts->refused = true;
    if (type == "IEND") {
      ended = true;
      break;
    }
    image = image || type == "IDAT";
    if (type == "IHDR") header = data;
    if (type == "IDAT") imageData.push_back(data);
    const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
    if (text) ++parts->texts;
    if (text || type == "iCCP") {
      const size_t keyword = std::min(data.find('\0'), data.size());
      const bool named = keyword >= 1 && keyword <= 79;
      size_t from = std::string_view::npos;  // where the compressed bytes begin
      if (type == "zTXt" && intact && named && keyword + 3 <= data.size() && data[keyword + 1] == 0) {
        from = keyword + 2;
      } else if (type == "iTXt" && intact && named && keyword + 5 <= data.size() && data[keyword + 1] == 1 &&
                 data[keyword + 2] == 0) {
        // The language and the translated keyword, each ended by a zero.
        const size_t language = std::min(data.find('\0', keyword + 3), data.size());
        const size_t translated = language < data.size() ? std::min(data.find('\0', language + 1), data.size())
                                                         : data.size();
        if (translated + 1 < data.size()) from = translated + 1;
      } else if (type == "iCCP" && named && keyword + 2 < data.size() && data[keyword + 1] == 0) {
        from = keyword + 2;
      }
      if (from != std::string_view::npos && parts->inflated <= kMaxPictureInflatedBytes)
        parts->inflated +=
            InflatedSize(data.data() + from, data.size() - from, kMaxPictureInflatedBytes + 1 - parts->inflated);
    }
    at += 12 + static_cast<size_t>(length);
  }
  // Where the walk ended early (a chunk past the end of the file) the
  // decoder reads on as far as it can: it is left to say so.
  if (parts->refused || !ended) return;
  PngRowLayout layout;
  parts->rows = header.size() == 13 && PngRows(header, &layout) && PngDataInflates(imageData, layout);
}
}  // namespace

bool PictureHeaderSize(const std::string& b, long long* width, long long* height) {
  *width = *height = 0;
  if (b.compare(0, 4, "GIF8") == 0) return GifSize(b, width, height);
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    Widen(static_cast<long long>(Be(b, 16, 4)), static_cast<long long>(Be(b, 20, 4)), width, height);
    return true;
  }
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    long long w = static_cast<int32_t>(Le(b, 18, 4)), h = static_cast<int32_t>(Le(b, 22, 4));
    // An old core header holds 16-bit sizes.
    if (Le(b, 14, 4) == 12) w = static_cast<long long>(Le(b, 18, 2)), h = static_cast<long long>(Le(b, 20, 2));
    Widen(w < 0 ? -w : w, h < 0 ? -h : h, width, height);
    return true;
  }
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return JpegSize(b, width, height);
  if (b.size() >= 6 && Le(b, 0, 2) == 0 && (Le(b, 2, 2) == 1 || Le(b, 2, 2) == 2)) {
    uint64_t count = Le(b, 4, 2);
    for (uint64_t i = 0; i < count && 6 + 16 * i + 16 <= b.size(); ++i) {
      size_t e = static_cast<size_t>(6 + 16 * i);
      long long w = static_cast<unsigned char>(b[e]), h = static_cast<unsigned char>(b[e + 1]);
      Widen(w ? w : 256, h ? h : 256, width, height);
      // An entry may hold a whole PNG, which declares its own size.
      uint64_t off = Le(b, e + 12, 4);
      if (off + 24 <= b.size() && b.compare(off, 8, "\x89PNG\r\n\x1a\n") == 0) {
        Widen(static_cast<long long>(Be(b, off + 16, 4)), static_cast<long long>(Be(b, off + 20, 4)), width, height);
      } else if (off + 12 <= b.size()) {
        // Otherwise a bitmap, whose own header gives the size the decoder
        // allocates (its height counts the mask's rows too).
        long long dw = static_cast<int32_t>(Le(b, static_cast<size_t>(off + 4), 4));
        long long dh = static_cast<int32_t>(Le(b, static_cast<size_t>(off + 8), 4)) / 2;
        Widen(dw < 0 ? -dw : dw, dh < 0 ? -dh : dh, width, height);
      }
    }
    return true;
  }
  return false;
}

namespace {
bool SizeWithin(long long w, long long h) {
  return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}
}  // namespace

bool PictureSizeFits(const std::string& bytes) {
  long long w = 0, h = 0;
  if (!PictureHeaderSize(bytes, &w, &h)) return false;
  return w > 0 && h > 0 && SizeWithin(w, h);
}

}  // namespace platform

namespace platform {

bool LayoutTableTypes(const std::string& bytes, size_t entrySize, size_t perPlane) {
  if (entrySize == 0 || perPlane == 0 || bytes.size() < entrySize * perPlane || bytes.size() % entrySize != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += entrySize)
    if (bytes.find('\0', at) >= at + entrySize) return false;
  // The 26 letter keys of the first plane at the least.
  size_t typing = 0;
  for (size_t i = 0; i < perPlane; ++i) {
    unsigned char first = static_cast<unsigned char>(bytes[i * entrySize]);
    if (first != 0 && first != 0xFF) ++typing;
  }
  return typing >= 26;
}

DataFault ReadLayoutTable(const std::string& path, std::string* bytes) {
  DataFault fault = ReadDataFileCapped(path, kLayoutTableMaxBytes + 1, bytes);
  if (fault == DataFault::None &&
      ((bytes->size() != 2 * kLayoutPlaneBytes && bytes->size() != 3 * kLayoutPlaneBytes) ||
       !LayoutTableTypes(*bytes, kLayoutEntrySize, kLayoutEntriesPerPlane)))
    fault = DataFault::Damaged;
  if (fault != DataFault::None) bytes->clear();
  return fault;
}

}  // namespace platform

namespace platform {

namespace {
// An icon's bitmap image at `at` holds every row its header declares: the
// decoder reads the rows of colour and then those of the mask (which it
// passes over in a 32-bit image), each padded to 4 bytes, after the header
// and the palette, however few bytes its directory entry gives it; the rows
// the file does not hold it leaves clear and draws the picture all the same.
bool IconRowsWithin(const std::string& b, size_t at) {
  const uint64_t bits = Le(b, at + 14, 2), colours = Le(b, at + 32, 4);
  const long long w = static_cast<int32_t>(Le(b, at + 4, 4)), h2 = static_cast<int32_t>(Le(b, at + 8, 4));
  const uint64_t width = static_cast<uint64_t>(w < 0 ? -w : w), height = static_cast<uint64_t>((h2 < 0 ? -h2 : h2) / 2);
  // Sizes past these are refused by the bounds before the rows matter.
  if (width > kMaxPictureSide || height > kMaxPictureSide || bits > 32 || colours > 256) return true;
  const auto line = [](uint64_t bytes) { return (bytes + 3) / 4 * 4; };
  const uint64_t colourRow = line((width * bits + 7) / 8), maskRow = bits == 32 ? 0 : line((width + 7) / 8);
  const uint64_t palette = 4 * (colours ? colours : bits <= 8 ? uint64_t{1} << bits : 0);
  return at + 40 + palette + height * (colourRow + maskRow) <= b.size();
}

// A PNG's chunks, each of the length it declares, lie inside the file up to
// the end chunk. A chunk that runs past the end the decoder reads as far as
// the file goes, and it draws the rows it has inflated by then untold.
bool PngReachesEnd(const std::string& b) {
  for (uint64_t at = 8; at + 12 <= b.size();) {
    const uint64_t length = Be(b, static_cast<size_t>(at), 4);
    if (at + 12 + length > b.size()) return false;
    if (b.compare(static_cast<size_t>(at + 4), 4, "IEND") == 0) return true;
    at += 12 + length;
  }
  return false;
}
}  // namespace

bool PictureWhole(const std::string& b) {
  const uint64_t size = b.size();
  long long w = 0, h = 0;
  if (!PictureHeaderSize(b, &w, &h)) return false;
  if (b.compare(0, 4, "GIF8") == 0) {
    bool whole = false;
    GifSize(b, &w, &h, &whole);
    return whole;
  }
  if (b.compare(0, 4, "\x89PNG") == 0) return PngReachesEnd(b);
  if (size >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return b.find("\xFF\xD9") != std::string::npos;
  if (size >= 2 && b[0] == 'B' && b[1] == 'M') {
    if (size < 30) return false;
    uint64_t offset = Le(b, 10, 4), header = Le(b, 14, 4);
    uint64_t width, height, bits, compression = 0, image = 0;
    if (header == 12) {
      width = Le(b, 18, 2), height = Le(b, 20, 2), bits = Le(b, 24, 2);
    } else {
      if (size < 38) return false;
      width = Le(b, 18, 4), bits = Le(b, 28, 2), compression = Le(b, 30, 4), image = Le(b, 34, 4);
      int64_t signedHeight = static_cast<int32_t>(Le(b, 22, 4));
      height = static_cast<uint64_t>(signedHeight < 0 ? -signedHeight : signedHeight);
    }
    if (compression == 0 || compression == 3 || compression == 6)
      image = (width * bits + 31) / 32 * 4 * height;  // rows are padded to 4 bytes
    return offset + image <= size;
  }
  if (size >= 4 && Le(b, 0, 2) == 0 && (Le(b, 2, 2) == 1 || Le(b, 2, 2) == 2)) {
    if (size < 6) return false;
    uint64_t count = Le(b, 4, 2);
    if (size < 6 + 16 * count) return false;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t off = Le(b, 6 + 16 * i + 12, 4);
      if (off + Le(b, 6 + 16 * i + 8, 4) > size) return false;
      if (off + 40 <= size && b.compare(static_cast<size_t>(off), 8, "\x89PNG\r\n\x1a\n") != 0 &&
          !IconRowsWithin(b, static_cast<size_t>(off)))
        return false;
    }
  }
  return true;
}

bool SoundWhole(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool format = false;
  for (uint64_t at = 12; at + 8 <= b.size();) {
    uint64_t size = Le(b, static_cast<size_t>(at + 4), 4);
    if (at + 8 + size > b.size()) return false;
    if (b.compare(at, 4, "fmt ") == 0) format = true;
    if (b.compare(at, 4, "data") == 0) return format;
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace platform

namespace platform {

namespace {

PictureFormat FormatOf(const std::string& b) {
  if (b.compare(0, 4, "GIF8") == 0) return PictureFormat::Gif;
  if (b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return PictureFormat::Png;
  if (b.compare(0, 2, "BM") == 0) return PictureFormat::Bmp;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return PictureFormat::Jpeg;
  if (b.size() >= 6 && Le(b, 0, 2) == 0 && (Le(b, 2, 2) == 1 || Le(b, 2, 2) == 2)) return PictureFormat::Icon;
  return PictureFormat::None;
}

bool BitDepth(uint64_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// A bitmap file's headers hold what its decoder allocates by: the size of the
// info header (read whole before anything else), the depth, the coding, the
// colours of the palette and where the rows begin.
bool BitmapFieldsHold(const std::string& b) {
  const uint64_t size = b.size(), header = Le(b, 14, 4);
  if (header != 12 && header != 40 && header != 52 && header != 56 && header != 64 && header != 108 && header != 124)
    return false;
  if (14 + header > size) return false;
  uint64_t bits, compression = 0, colours = 0;
  long long width, height;
  if (header == 12) {
    width = static_cast<long long>(Le(b, 18, 2)), height = static_cast<long long>(Le(b, 20, 2));
    bits = Le(b, 24, 2);
  } else {
    width = static_cast<int32_t>(Le(b, 18, 4)), height = static_cast<int32_t>(Le(b, 22, 4));
    bits = Le(b, 28, 2), compression = Le(b, 30, 4), colours = Le(b, 46, 4);
  }
  if (!BitDepth(bits) || width <= 0 || height == 0 || height == INT32_MIN) return false;
  if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
      (compression == 3 && bits != 16 && bits != 32) || (height < 0 && (compression == 1 || compression == 2)))
    return false;
  const uint64_t palette = bits <= 8 ? uint64_t{1} << bits : 256;
  if (colours > palette) return false;
  const uint64_t paletteBytes = bits <= 8 ? (colours ? colours : palette) * (header == 12 ? 3 : 4) : 0;
  const uint64_t offset = Le(b, 10, 4);
  return offset >= 14 + header + paletteBytes && offset <= size;
}

// The images of an icon or cursor file: each a PNG or a bitmap whose own
// header (read whole, with its palette) the decoder allocates by. The decoder
// draws a bitmap image only (it refuses a PNG image, and chooses among the
// bitmaps): an icon of PNG images alone draws nothing. A PNG image is held to
// the check of a PNG file all the same. *fault says what is wrong, in words
// to tell, when one is more than the header's values.
bool IconFieldsHold(const std::string& b, std::string* fault) {
  const uint64_t size = b.size(), count = Le(b, 4, 2);
  if (count == 0) return false;
  const auto isPng = [&](uint64_t i) {
    const uint64_t off = Le(b, static_cast<size_t>(6 + 16 * i + 12), 4);
    return off + 8 <= size && b.compare(static_cast<size_t>(off), 8, "\x89PNG\r\n\x1a\n") == 0;
  };
  uint64_t pngs = 0;
  for (uint64_t i = 0; i < count; ++i) pngs += isPng(i);
  if (pngs == count) {
    *fault = "its images are all PNG images, which its decoder does not draw";
    return false;
  }
  for (uint64_t i = 0; i < count; ++i) {
    const size_t e = static_cast<size_t>(6 + 16 * i);
    const uint64_t off = Le(b, e + 12, 4);
    if (off + 40 > size) return false;
    const size_t at = static_cast<size_t>(off);
    if (isPng(i)) {
      const PictureCheck png = CheckPicture(b.substr(at, static_cast<size_t>(std::min(Le(b, e + 8, 4), size - off))));
      if (!png.fault.empty()) {
        *fault = "an image inside it: " + png.fault;
        return false;
      }
      continue;
    }
    const uint64_t bits = Le(b, at + 14, 2), colours = Le(b, at + 32, 4);
    const long long width = static_cast<int32_t>(Le(b, at + 4, 4)), height = static_cast<int32_t>(Le(b, at + 8, 4));
    if (Le(b, at, 4) != 40 || !BitDepth(bits) || Le(b, at + 16, 4) != 0 || width <= 0 || height / 2 == 0 ||
        colours > 256)
      return false;
    const uint64_t paletteBytes = 4 * (colours ? colours : bits <= 8 ? uint64_t{1} << bits : 0);
    if (off + 40 + paletteBytes > size) return false;
  }
  return true;
}

}  // namespace

PictureCheck CheckPicture(const std::string& b) {
  PictureCheck c;
  c.format = FormatOf(b);
  if (c.format == PictureFormat::None || !PictureHeaderSize(b, &c.width, &c.height)) {
    c.fault = "its header is no picture's";
    return c;
  }
  c.passes = 1;
  if (c.format == PictureFormat::Gif) {
    c.passes = 0;
    long long w = 0, h = 0;
    GifSize(b, &w, &h, nullptr, &c.passes, &c.framePixels);
  } else if (c.format == PictureFormat::Jpeg) {
    long long w = 0, h = 0;
    JpegParts parts;
    JpegSize(b, &w, &h, &parts);
    c.passes = parts.scans;
    c.stray = parts.stray;
  } else if (c.format == PictureFormat::Png) {
    PngParts parts;
    PngWalk(b, &parts);
    c.texts = parts.texts;
    c.inflated = parts.inflated;
    c.refusedChunk = parts.refused;
    c.rowsWhole = parts.rows;
  }
  std::string iconFault;
  if (!SizeWithin(c.width, c.height)) {
    c.tooLarge = true;
    c.fault = "the picture declares a size of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
              " pixels, more than a screen shows";
  } else if (!PictureWhole(b)) {
    c.fault = "the picture is cut short";
  } else if (c.width <= 0 || c.height <= 0 || (c.format == PictureFormat::Bmp && !BitmapFieldsHold(b)) ||
             (c.format == PictureFormat::Icon && !IconFieldsHold(b, &iconFault)) || c.passes == 0) {
    c.fault = iconFault.empty() ? "its header holds values no picture of its kind has" : iconFault;
  } else if (c.refusedChunk) {
    c.fault = "a part of the picture that its decoder must read is damaged (a wrong checksum, length or type) or "
              "of a kind its decoder does not know";
  } else if (!c.rowsWhole) {
    c.fault = "its image data does not make the rows its header declares";
  } else if (c.format == PictureFormat::Jpeg &&
             (c.passes > kMaxPictureScans || c.passes * c.width * c.height > kMaxPictureScanPixels)) {
    const long long most = std::min<long long>(kMaxPictureScans, kMaxPictureScanPixels / (c.width * c.height));
    c.fault = "the picture is coded in " + std::to_string(c.passes) + " scans, more than the " +
              std::to_string(most) + " a picture of " + std::to_string(c.width) + " x " +
              std::to_string(c.height) + " pixels may have (decoding it would hold the program)";
  } else if (c.format == PictureFormat::Jpeg && c.stray) {
    c.fault = "the picture holds bytes where a marker is due, which its decoder would pass over";
  } else if (c.format == PictureFormat::Gif && (c.passes > kMaxPictureFrames || c.framePixels > kMaxPictureFramePixels)) {
    c.fault = "the picture has " + std::to_string(c.passes) + " frames of " + std::to_string(c.framePixels) +
              " pixels together, more than " + std::to_string(kMaxPictureFrames) + " frames or " +
              std::to_string(kMaxPictureFramePixels) + " pixels (decoding it would hold the program)";
  } else if (c.texts > kMaxPictureTexts) {
    c.fault = "the picture carries " + std::to_string(c.texts) + " text chunks, more than the " +
              std::to_string(kMaxPictureTexts) + " a picture may have (decoding it would hold the program)";
  } else if (c.inflated > kMaxPictureInflatedBytes) {
    c.fault = "the picture's texts and colour profile inflate to more than " +
              std::to_string(kMaxPictureInflatedBytes) + " bytes (decoding it would hold the program)";
  }
  return c;
}

const char* PictureDecoderType(PictureFormat format) {
  switch (format) {
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Png: return "png";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Icon: return "ico";
    case PictureFormat::None: break;
  }
  return "";
}

namespace {

// The first format chunk and the first chunk of samples, as the player takes
// them: false unless both lie inside a whole file, the format first.
struct WaveChunks {
  size_t format = 0, data = 0;
  uint64_t formatSize = 0, dataSize = 0;
};
bool FindWaveChunks(const std::string& b, WaveChunks* w) {
  if (!SoundWhole(b)) return false;
  bool format = false;
  for (uint64_t at = 12; at + 8 <= b.size();) {
    const size_t p = static_cast<size_t>(at);
    const uint64_t size = Le(b, p + 4, 4);
    if (!format && b.compare(p, 4, "fmt ") == 0) {
      format = true;
      w->format = p + 8, w->formatSize = size;
    }
    if (b.compare(p, 4, "data") == 0) {
      w->data = p + 8, w->dataSize = size;
      return format;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

// How the samples are coded: the format tag, or for the extensible format
// the tag its sub-format's identifier carries.
uint64_t WaveCoding(const std::string& b, const WaveChunks& w) {
  const uint64_t tag = Le(b, w.format, 2);
  if (tag != 0xFFFE || w.formatSize < 40) return tag;
  static const char kTagIdentifierTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
  return b.compare(w.format + 26, 14, kTagIdentifierTail, 14) == 0 ? Le(b, w.format + 24, 2) : tag;
}

}  // namespace

long long SoundFramesAtMost(const std::string& b) {
  WaveChunks w;
  if (!FindWaveChunks(b, &w) || w.formatSize < 16) return -1;
  const uint64_t channels = std::max<uint64_t>(Le(b, w.format + 2, 2), 1);
  const uint64_t block = std::max<uint64_t>(Le(b, w.format + 12, 2), 1);
  // An ADPCM block begins with each channel's header, which holds the first
  // samples (two for Microsoft's coding, one for IMA's); 4-bit samples fill
  // the rest.
  uint64_t header = 0, inHeader = 0;
  switch (WaveCoding(b, w)) {
    case 0x0002: header = 7, inHeader = 2; break;
    case 0x0011: header = 4, inHeader = 1; break;
    default: return static_cast<long long>(w.dataSize / block);
  }
  const uint64_t perBlock = (block > header * channels ? (block - header * channels) * 2 / channels : 0) + inHeader;
  return static_cast<long long>((w.dataSize + block - 1) / block * perBlock);
}

std::string SoundFault(const std::string& b) {
  WaveChunks w;
  if (!FindWaveChunks(b, &w)) return DataFaultText(DataFault::Damaged);
  if (w.formatSize < 16) return "its sound format is cut short";
  const uint64_t channels = Le(b, w.format + 2, 2), rate = Le(b, w.format + 4, 4), bits = Le(b, w.format + 14, 2);
  if (channels < 1 || channels > 8 || bits < 4 || bits > 64)
    return "its sound format holds " + std::to_string(channels) + " channels of " + std::to_string(bits) +
           "-bit samples, which no sound has";
  if (rate < static_cast<uint64_t>(kMinSoundRate) || rate > static_cast<uint64_t>(kMaxSoundRate))
    return "its rate of " + std::to_string(rate) + " samples a second is outside the " +
           std::to_string(kMinSoundRate) + " to " + std::to_string(kMaxSoundRate) + " a sound card plays";
  const uint64_t most = static_cast<uint64_t>(kMaxSoundSeconds) * rate;
  auto longer = [rate](uint64_t frames) {
    return "the sound would play for " + std::to_string((frames + rate - 1) / rate) + " seconds, longer than " +
           std::to_string(kMaxSoundSeconds);
  };
  // The bound first, so that the player never decodes more than it may play;
  // then the player's own decoding, where there is a player.
  if (const uint64_t frames = static_cast<uint64_t>(SoundFramesAtMost(b)); frames > most) return longer(frames);
  const window::DecodedWave decoded = window::DecodeWave(b);
  if (decoded.player && !decoded.decoded) return "its player cannot decode it (" + decoded.error + ")";
  if (decoded.player && decoded.frames > most) return longer(decoded.frames);
  return "";
}

}  // namespace platform
