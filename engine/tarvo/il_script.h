// CILScript: the Indian scripts' implementation of CScript. ISCII becomes a
// display font's codes one syllable at a time through the script's codec and,
// for fonts with a display converter, Brenvol; font codes go back to ISCII
// through Brenvol's rule tables.
#pragma once

#include <string>

#include "common/ptr_array.h"
#include "common/first_met_cache.h"
#include "common/smart_string.h"
#include "engine/syllable_codec.h"
#include "engine/vendor.h"
#include "platform/api.h"
#include "string_hash.h"

class ILogMessage;

// The room a caller gives SC2FCSyllable for one syllable, terminator included;
// a converted syllable that would not fit is cut there.
constexpr int kSyllableOutputSize = 256;

typedef int (*BrenvolProc)(const char* text, int length, char* output, int outputSize, const char* tableFile);

// The binding of the rule-table converter.
class CConverterBinding {
 public:
  int Load(const char* folder);
  int IsLoaded() const { return module_ != nullptr; }
  // 0 when the converter is not there.
  int Convert(const char* text, int length, char* output, int outputSize, const char* tablePath);
  void Free();

 private:
  HMODULE module_ = nullptr;
  BrenvolProc brenvol_ = nullptr;
};

class CILScript : public CScript {
 public:
  CILScript() = default;
  ~CILScript() override;
  CILScript(const CILScript&) = delete;
  CILScript& operator=(const CILScript&) = delete;

  int Init(ILogMessage* log, const CSmartString& folder) override;
  int OwnsFont(const char* font, int* flag) override;
  int IsBlankChar(char ch) override { return ch == 0 || ch == 0x09 || ch == 0x0A || ch == 0x0D || ch == 0x20; }
  char GetScriptSpaceChar() override { return ' '; }
  int IsILScript() override { return 1; }
  void SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag, int mode,
                     const char* font) override;
  void FC2SC(const char* source, int length, char* output, int outputSize, const char* font) override;
  const char* GetDefaultFont() override { return defaultFont_; }
  const char* GetDefaultUIFont() override { return defaultFont_; }
  char GetSampleChar(const char* font) override;
  int HasReverseConverter() override { return converter_.IsLoaded(); }
  void MapFontName(const char* name, char* output) override;
  int GetVendor() override { return vendor_; }
  void SetVendor(int value) override { vendor_ = value; }
  void AddExtraFont(const char* font) override;
  void Notify() override {}

  // The whole text's codes as the manager's SC2FC gives them with one
  // SC2FCSyllable a unit, for a script that keeps its syllables; 0 (nothing
  // written) for the others, and for a font with a display converter.
  int SC2FCText(const char* text, int length, char* dst, const char* font);

  int IsExcludedFont(const char* name);
  int IsListedFont(const char* name);

 protected:
  // The font-name prefix that claims a display font for the script.
  virtual const char* FontPrefix() const = 0;
  // Loads the script's codec library from the folder; logs with the class name.
  int LoadCodec(ILogMessage* log, const CSmartString& folder, const char* className, const char* libraryName,
                const char* label, const char* booleanWord);
  void EnsureBuffer(int n);
  // Keeps the codes of the syllables drawn, for a codec whose codes depend on
  // a syllable's bytes alone (the Devanagari codec, found by its rule).
  void CacheSyllables() { cacheSyllables_ = true; }

  int vendor_ = 0;
  int bufferCapacity_ = 0;
  char* buffer_ = nullptr;
  char defaultSample_ = 0;
  CConverterBinding converter_;
  int addedTableMade_ = 0;
  HMODULE codecModule_ = nullptr;
  GetSyllableDisplayCodeProc codec_ = nullptr;
  CSmartString defaultFont_;
  CSTLStringArray excludedFonts_;
  CSmartString reverseConverter_;
  CStringHash<ExtraFontEntry> extraFonts_;
  CStringHash<AddedFontEntry> addedFonts_;
  // The font asked last and its place in the extra-font table (-1: none): a
  // text converts syllable by syllable with one font.
  std::string lastFont_;
  int lastFontIndex_ = -1;
  // The codes of syllables drawn, by the syllable's bytes (see CacheSyllables):
  // a text repeats its syllables far more often than it brings new ones.
  bool cacheSyllables_ = false;
  FirstMetCache<8, 32, 12> syllables_;  // at most 128 KB; syllables of up to 8 bytes
  // The codes of whole words (the bytes between blanks) that SC2FCText has
  // met at a word's start, for a script that keeps its syllables: a word's
  // codes are its syllables' codes, and a text repeats its words too. Most
  // words are of up to 8 bytes: they take entries of half the size, so that
  // more of them stay near the processor; the longer ones, and short ones
  // whose codes outgrow a short entry, take the larger entries.
  FirstMetCache<8, 32, 13> shortWords_;  // at most 256 KB; words of up to 8 bytes
  FirstMetCache<16, 64, 12> words_;      // at most 256 KB; words of up to 16 bytes

 private:
  int ExtraFontIndex(const char* font);
  [[gnu::noinline]] size_t NewWord(const char* at, int n, size_t readable, char* out, size_t lead, int* consumed,
                                   const char* font);
  void DrawSyllable(const char* source, char* output, int* consumed, int* outputLength, int mode);
  void ConvertForFont(char* output, int* outputLength, const char* font);
  void ConvertTwoStep(const ExtraFontEntry& entry, const char* source, int length, char* output, int outputSize);
};

// The module folder of tarvo (its file's folder, with the trailing separator).
CSmartString TarvoModuleFolder();
// The data folder: the module folder followed by "qel/".
CSmartString TarvoDataFolder();
