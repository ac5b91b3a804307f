// The one rule by which the suite and the tutor read their data files
// (pictures, sounds, help documents, lesson and test texts, keyboard tables,
// rule files, ini files, the typing assistant's tables and dictionaries):
// - only a regular file is read: it is opened without blocking and the opened
//   descriptor is checked, so a FIFO, a device or a folder under a data file's
//   name is refused before a byte of it is taken and never holds the program;
// - a file larger than its kind's cap is refused before anything is allocated,
//   and never more than the cap and one byte is read, whatever the file says
//   of its size (a /proc file says 0 and gives without end);
// - the caller then checks what the contents must hold (DataFault::Damaged);
// - a failure is told once per file and run, naming the file and what is
//   wrong, through the teller the program installs (its own message box in
//   its interface's language); without a teller it goes to standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"

namespace platform {

enum class DataKind { Text, Picture, Sound, Help, KeyboardTable, RuleFile, Ini, AssistantData, Dictionary };

// The largest file of each kind: far above any shipped file of the kind, far
// below what would weigh on the memory.
PLATFORM_API size_t DataFileCap(DataKind kind);

enum class DataFault { None, Missing, NotAFile, TooLarge, Empty, Unreadable, Damaged };

// What is wrong, in English words ("the file is missing", ...).
PLATFORM_API const char* DataFaultText(DataFault fault);

// Reads the whole file at path (resolved as every file open is: letter case,
// "\" for "/") into *bytes when it is a regular file of at most the kind's cap.
// An empty file is DataFault::Empty (bytes then empty), not an error of
// reading. On any other fault *bytes is left empty.
PLATFORM_API DataFault ReadDataFile(const std::string& path, DataKind kind, std::string* bytes);

// The same with a cap of the caller's own (a table of a fixed size reads its
// size and one byte more to tell a longer file).
PLATFORM_API DataFault ReadDataFileCapped(const std::string& path, size_t cap, std::string* bytes);

// Tells a fault of a data file: once per file name in a run, whatever the
// number of readers that meet it. `what` names what is wrong.
PLATFORM_API void TellDataFault(const std::string& path, const std::string& what);
PLATFORM_API void TellDataFault(const std::string& path, DataFault fault);
using DataFaultTeller = std::function<void(const std::string& path, const std::string& what)>;
// Installs the program's teller (an empty function restores standard error).
PLATFORM_API void SetDataFaultTeller(DataFaultTeller teller);
// A fault met while the screen is painted is kept while a
// DataFaultsAfterPainting lives, and told after the painting at the
// toolkit's next turn between events (TellDataFaultsAfterPainting): a notice
// is a screen of its own, which cannot open in the middle of a painting.
class PLATFORM_API DataFaultsAfterPainting {
 public:
  DataFaultsAfterPainting();
  ~DataFaultsAfterPainting();
  DataFaultsAfterPainting(const DataFaultsAfterPainting&) = delete;
  DataFaultsAfterPainting& operator=(const DataFaultsAfterPainting&) = delete;
};
// Whether faults wait to be told; tells them when no painting is under way.
PLATFORM_API bool DataFaultsWaiting();
PLATFORM_API void TellDataFaultsAfterPainting();
// Forgets which files were told (tests, a new run of the same process).
PLATFORM_API void ForgetToldDataFaults();
// The files told so far in this run, as resolved paths.
PLATFORM_API std::vector<std::string> ToldDataFaultFiles();

}  // namespace platform

namespace platform {

// The largest picture drawn: wider or taller than any screen the program
// meets, yet its pixels fit easily in memory.
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 16LL << 20;

// Reads the width and height a picture file's header declares (GIF, with each
// of its frames; PNG; BMP; JPEG; the entries of an ICO or CUR file) without
// decoding it. Answers false when the bytes are none of these formats or too
// short to tell, true with the largest declared width and height otherwise.
PLATFORM_API bool PictureHeaderSize(const std::string& bytes, long long* width, long long* height);

// A picture whose header declares a size within the bounds: the only kind
// that is decoded, so that nothing is allocated for a size no screen shows.
PLATFORM_API bool PictureSizeFits(const std::string& bytes);

// A picture file that holds all its header promises: a GIF up to its
// trailer, a PNG up to its end chunk, a JPEG up to its end marker, a bitmap
// with all its rows, an icon with all its images, each bitmap image with all
// the rows its own header declares. (The decoder would show what it got of a
// cut bitmap or icon as if it were whole.)
PLATFORM_API bool PictureWhole(const std::string& bytes);

// A RIFF WAVE file whose chunks up to its samples lie inside the file (the
// player would take a data size from the header on trust and allocate it).
PLATFORM_API bool SoundWhole(const std::string& bytes);

}  // namespace platform

namespace platform {

// A keyboard layout table (entries of entrySize bytes, each a text ended by a
// zero byte, planes of perPlane entries) that types letters: every entry ends
// within its bytes, and the first plane gives text for most of the keys that
// carry letters. A table of zeros types nothing; one of 0xFF bytes, or any
// other noise, has entries without an end.
PLATFORM_API bool LayoutTableTypes(const std::string& bytes, size_t entrySize, size_t perPlane);

// The keyboards' layout tables: entries of 10 bytes, 54 to a plane, two
// planes or three.
constexpr size_t kLayoutEntrySize = 10;
constexpr size_t kLayoutEntriesPerPlane = 54;
constexpr size_t kLayoutPlaneBytes = kLayoutEntrySize * kLayoutEntriesPerPlane;
constexpr size_t kLayoutTableMaxBytes = 3 * kLayoutPlaneBytes;

// The one reader of a layout table, for the engine that types with it and
// for whoever asks which keyboard file is at fault: read by the data-file
// rule (never more than the largest table and one byte), of two or three
// planes exactly, typing letters (LayoutTableTypes). Answers None with the
// table in *bytes; otherwise *bytes is empty and the fault is returned
// (Damaged for a file of the wrong size or contents), for the caller to tell:
// the tutor names the file in its notice of the keyboard it cannot use.
PLATFORM_API DataFault ReadLayoutTable(const std::string& path, std::string* bytes);

}  // namespace platform

namespace platform {

// What decoding a picture may cost, bounded far above any picture the program
// ships and far below what would hold the screen for seconds: the passes over
// the whole picture (a JPEG's scans), and those passes' pixels together (a
// pass over the largest picture takes about 50 ms), the frames of a GIF and
// the pixels of all its frames together, a PNG's text chunks and the bytes
// its compressed texts and colour profile inflate to (the decoder inflates
// and keeps every one, up to about 8 MB each).
constexpr int kMaxPictureScans = 64;
constexpr long long kMaxPictureScanPixels = 16 * kMaxPicturePixels;
constexpr int kMaxPictureFrames = 1024;
constexpr long long kMaxPictureFramePixels = 4 * kMaxPicturePixels;
constexpr int kMaxPictureTexts = 64;
constexpr long long kMaxPictureInflatedBytes = 1LL << 20;

enum class PictureFormat { None, Gif, Png, Bmp, Jpeg, Icon };

// The one check before a picture is decoded, for the loader that tells and
// the painter that decodes: the format its first bytes name, the size its
// header declares, whether it is whole, whether the fields the decoder
// allocates by hold values a picture of the format has, and whether its
// scans, frames or texts stay within the bounds above. A JPEG is walked as
// its decoder finds markers (fill bytes, restart markers, the coded data of
// each scan up to the next marker); one that holds bytes where a marker is
// due, which the decoder would pass over, is refused. A PNG's chunks are
// walked up to its end chunk as its decoder reads them: a chunk the decoder
// refuses (a critical one it does not know or whose checksum is wrong, a
// length past its range, a type of no letters before the image data) is
// refused, its image data inflated to the rows its header declares, and its
// compressed texts inflated, no further than the bound. An icon's PNG images are held to the same check, and an icon must
// hold a bitmap image (the decoder draws no other). `fault` is empty for a
// picture that may be decoded, otherwise what is wrong, in words to tell.
struct PictureCheck {
  PictureFormat format = PictureFormat::None;
  long long width = 0, height = 0;
  long long passes = 0;  // a JPEG's scans, a GIF's frames, 1 otherwise
  long long framePixels = 0;  // a GIF's frames' pixels together
  long long texts = 0;  // a PNG's text chunks
  long long inflated = 0;  // what a PNG's compressed chunks inflate to, counted to one past the bound
  bool stray = false;  // a JPEG's bytes where a marker is due
  bool refusedChunk = false;  // a PNG's chunk its decoder refuses (a wrong checksum, length or type, or unknown)
  bool rowsWhole = true;  // a PNG's image data inflates to every row its header declares
  bool tooLarge = false;  // the declared size is past the bounds
  std::string fault;
};
PLATFORM_API PictureCheck CheckPicture(const std::string& bytes);

// The decoder's name for a format ("gif", "png", "bmp", "jpeg", "ico"): the
// picture is decoded as the format the check read, never as another format
// the decoder might take its first bytes for.
PLATFORM_API const char* PictureDecoderType(PictureFormat format);

// A sound's bounds: rates a sound card plays, and a length far above any
// sound the program plays (a key practice waits for each to end).
constexpr long long kMinSoundRate = 4000;
constexpr long long kMaxSoundRate = 192000;
constexpr long long kMaxSoundSeconds = 10;

// The most sample frames the player can decode a WAVE file's samples into,
// read from its format chunk by the player's rules (one frame for each block
// of the format's block size, the samples of a whole block for each ADPCM
// block, a part block counted whole), or -1 when the file has no format and
// samples to read. The player's own decoding is asked only for a sound within
// the bound, so that asking never costs more than playing may.
PLATFORM_API long long SoundFramesAtMost(const std::string& bytes);

// The one check before a sound is played: a whole WAVE file (SoundWhole)
// whose format has 1 to 8 channels, a rate within the bounds and samples of 4
// to 64 bits, whose samples can decode to at most kMaxSoundSeconds of frames
// (SoundFramesAtMost), and which the player itself decodes, into at most
// that many. Empty for a sound that may be played, otherwise what is wrong,
// in words to tell.
PLATFORM_API std::string SoundFault(const std::string& bytes);

}  // namespace platform
