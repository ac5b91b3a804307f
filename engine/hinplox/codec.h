// The Devanagari syllable codec: segmentation of the syllable at the front of an
// ISCII text into elements, and their rendering into display codes.
//
// CSyllableCodec knows syllable structure, CIndicSyllableCodec adds the rules
// common to the Indic scripts (conjuncts, rakaar, nukta rows, reph), and
// CHindiSyllableCodec adds the Devanagari rules and binds the tables. An engine
// lives for one call; nothing survives between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/syllable_codec.h"
#include "tables.h"

namespace hinplox {

// The display codes of one syllable: a string of fixed room, as a syllable's
// codes never take more (longer text is cut there), so that drawing a syllable
// allocates nothing.
class Codes {
 public:
  static constexpr int kRoom = SYLLABLE_DISPLAY_CODE_MAX - 1;
  Codes() { text_[0] = '\0'; }
  Codes(const char* s) : Codes() { append(s); }
  Codes(const Codes& c) : Codes() { append(c); }
  Codes& operator=(const Codes& c) {
    if (this != &c) {
      size_ = 0;
      append(c);
    }
    return *this;
  }
  Codes& operator=(const char* s) {
    size_ = 0;
    return append(s);
  }
  Codes& append(const char* s) {
    while (*s && size_ < kRoom) text_[size_++] = *s++;
    text_[size_] = '\0';
    return *this;
  }
  Codes& append(const Codes& c) { return append(c.c_str()); }
  // Puts s in front of the codes.
  void insert_front(const char* s) {
    Codes rest(*this);
    *this = s;
    append(rest);
  }
  void clear() {
    size_ = 0;
    text_[0] = '\0';
  }
  bool empty() const { return size_ == 0; }
  int size() const { return size_; }
  const char* c_str() const { return text_; }

 private:
  char text_[kRoom + 1];  // text_[size_] is 0
  int size_ = 0;
};

struct SyllableElement {
  int isSign = 0;
  int isVowel = 0;
  int halant = 0;
  int nukta = 0;
  int softHalant = 0;
  int explicitHalant = 0;
  uint8_t base = 0;
  uint8_t sign = 0;
  uint8_t modifier = 0;
  int end = 0;
};

// The elements of one syllable. A syllable holds at most the dead consonants
// before its final consonant (one more than the most, when it is cut back) and
// that consonant.
class ElementList {
 public:
  static constexpr size_t kRoom = 8;
  ElementList() {}  // the room is left as it is until elements are put there
  void push_back(const SyllableElement& e) {
    if (size_ < kRoom) new (&raw_[size_++ * sizeof(SyllableElement)]) SyllableElement(e);
  }
  SyllableElement& back() { return (*this)[size_ - 1]; }
  SyllableElement& operator[](size_t i) {
    return *std::launder(reinterpret_cast<SyllableElement*>(&raw_[i * sizeof(SyllableElement)]));
  }
  const SyllableElement& operator[](size_t i) const {
    return *std::launder(reinterpret_cast<const SyllableElement*>(&raw_[i * sizeof(SyllableElement)]));
  }
  void resize(size_t n) { size_ = n < size_ ? n : size_; }
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

 private:
  alignas(SyllableElement) unsigned char raw_[kRoom * sizeof(SyllableElement)];
  size_t size_ = 0;
};

// ISCII codes the rules name.
enum : uint8_t {
  kCandrabindu = 0xA1,
  kAnusvara = 0xA2,
  kVisarga = 0xA3,
  kVowelI = 0xA6,
  kVowelII = 0xA7,
  kVowelVocalicR = 0xAA,
  kTTA = 0xBD,
  kTTHA = 0xBE,
  kDDA = 0xBF,
  kDDHA = 0xC0,
  kDA = 0xC4,
  kRA = 0xCF,
  kHA = 0xD8,
  kINV = 0xD9,
  kSignAA = 0xDA,
  kSignI = 0xDB,
  kSignII = 0xDC,
  kSignU = 0xDD,
  kSignUU = 0xDE,
  kSignVocalicR = 0xDF,
  kHalant = 0xE8,
  kNukta = 0xE9,
  kDandaCode = 0xEA,
  kSignVocalicRR = 0xEB,  // vocalic R sign followed by nukta
};

class CSyllableCodec {
 public:
  virtual ~CSyllableCodec() = default;

  // Segmentation of the text (NUL-terminated) from pos; end is the last byte.
  int ParseSyllable(const uint8_t* text, int pos, int& end);
  // The same over the first `length` bytes of the text.
  int ParseSyllable(const uint8_t* text, int length, int pos, int& end);
  // Rendering of the parsed elements.
  void Render(Codes& output);

 protected:
  enum Flags { kRephPending = 2, kConjunctDrawn = 0x80, kNasalDrawn = 0x100 };

  // Character classes (false past the end of the text, except the blank test).
  bool Exists(int pos) const { return pos >= 0 && pos < length_; }
  uint8_t At(int pos) const { return Exists(pos) ? text_[pos] : 0; }
  static bool IsBlank(uint8_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
  static bool IsModifierCode(uint8_t c) { return c >= 0xA1 && c <= 0xA3; }
  static bool IsVowelCode(uint8_t c) { return c >= 0xA4 && c <= 0xB2; }
  static bool IsConsonantCode(uint8_t c) { return c >= 0xB3 && c <= 0xD9; }
  static bool IsVowelSignCode(uint8_t c) { return (c >= 0xDA && c <= 0xE7) || (c >= 0xEB && c <= 0xEE); }
  // The byte at pos exists, is not blank and passes test.
  template <class Test>
  bool NextIs(int pos, Test test) const {
    return Exists(pos) && !IsBlank(At(pos)) && test(At(pos));
  }

  // Segmentation.
  virtual int ParseVowelSyllable(int pos, int& end);
  virtual int ParseConsonantSyllable(int pos, int& end);
  virtual int ParseCluster(int p, int& end);
  virtual int ParseDeadConsonant(int q, SyllableElement& e, int& end);
  virtual int ParseConsonant(int q, SyllableElement& e, int& end);
  virtual int ParseSigns(int s, SyllableElement& e, int& end);
  virtual int ParseStraySign(int pos, int& end);
  virtual void TruncateCluster(int& end, int firstEnd);
  virtual bool IsVocalicRSign(uint8_t sign) const { return sign == kSignVocalicR; }
  virtual bool TakesNukta(uint8_t consonant) const = 0;
  virtual bool VowelTakesNukta(uint8_t) const { return false; }
  virtual bool IsNuktaModifier(uint8_t code) const = 0;

  // Rendering entry points.
  virtual void RenderStraySign() = 0;
  virtual void RenderVowelSyllable();
  virtual void RenderConsonantSyllable() = 0;

  // Shared drawing steps.
  void Append(const char* codes) { out_->append(codes); }
  void InsertFront(const char* codes) { out_->insert_front(codes); }
  void FlushTrailing(Codes& trailing) {
    out_->append(trailing);
    trailing.clear();
  }
  bool IsConsonantElement(int i) const;
  bool IsDeadConsonant(int i) const;
  int Count() const { return static_cast<int>(elements_.size()); }
  SyllableElement& El(int i) { return elements_[static_cast<size_t>(i)]; }

  int maxConsonants_ = 3;
  ElementList elements_;
  int flags_ = 0;
  int truncated_ = 0;
  Codes* out_ = nullptr;
  Codes trailing_;  // the syllable's pending trailing codes

 private:
  const uint8_t* text_ = nullptr;
  int length_ = 0;
};

class CIndicSyllableCodec : public CSyllableCodec {
 public:
  CIndicSyllableCodec() { maxConsonants_ = 5; }

 protected:
  virtual void InitTables() = 0;

  // Table access.
  virtual const ConsonantCells* GetConsonantTable() const = 0;
  virtual const ConjunctCells* GetConjunctTable() const = 0;
  virtual const VowelCells* GetVowelTable() const = 0;
  virtual const ModifierCells* GetModifierTable() const = 0;
  int ConsonantRow(uint8_t code) const { return code - 0xB3; }
  int RakaarRow(uint8_t code) const { return kFirstRakaarRow + code - 0xB3; }
  int ConsonantNuktaRow(uint8_t code) const;
  int VowelRow(uint8_t code) const { return code - 0xA4; }
  int VowelNuktaRow(uint8_t code) const;
  const ModifierCells* ModifierRow(uint8_t code) const;
  const ConjunctCells* FindConjunct(uint8_t first, uint8_t second) const;

  bool TakesNukta(uint8_t consonant) const override { return ConsonantNuktaRow(consonant) >= 0; }
  bool VowelTakesNukta(uint8_t v) const override { return v == kVowelVocalicR || v == kVowelI || v == kVowelII; }
  bool IsNuktaModifier(uint8_t code) const override { return code == GetModifierTable()[0].code; }
  static bool IsNasal(uint8_t modifier) { return modifier == kCandrabindu || modifier == kAnusvara; }
  bool IsOm(const SyllableElement& e) const { return e.nukta && e.modifier == kCandrabindu; }
  bool IsSilentInv(int i);
  bool IsReph(int i);
  bool FormsConjunctWithNext(int i);
  bool StartsConjunct(int i);
  bool UseNuktaHalfForm(int i);

  // Drawing. The step counter rises by the number of elements drawn; a full form
  // sets the given trailing string. Answers are "a special ligature was drawn".
  virtual bool RenderConsonant(int i, Codes& trailing, int& step);
  virtual void RenderVowelSign(int i) = 0;
  virtual bool UsesRakaarMark(uint8_t) const { return false; }
  virtual bool UsesStackedUSign(int) { return false; }

  void RenderStraySign() override;
  void RenderVowelSyllable() override;
  void RenderConsonantSyllable() override;
  void RenderDeadConsonant(int i, int& step);
  void RenderFinalDeadConsonant(int i, int& step);
  void RenderDeadNuktaConsonant(int i, int& step);
  bool RenderLiveConsonant(int i, Codes& trailing, int& step);
  bool RenderNuktaConsonant(int i, Codes& trailing, int& step);
  void RenderConjunctFull(int i, int& step);
  void RenderConjunctHalf(int i, int& step);
  void RenderHalfForm(int i, int& step);
  void RenderHalantMark(int i);
  void RenderNuktaMark(int i);
  void RenderPlaceholder() { Append(kPlaceholder); }
  void RenderModifier(int i);
  void RenderReph(uint8_t modifier);
  void RenderUSign(const SignCells& row, int column);
  void RenderTopOrRightSign(const SignCells& row, bool nasal);
  void RenderISign(int i, bool nasal);
  const SignCells* FindSign(const SignCells* table, uint8_t sign) const;
};

class CHindiSyllableCodec : public CIndicSyllableCodec {
 public:
  CHindiSyllableCodec() { InitTables(); }

 protected:
  void InitTables() override {}  // the tables are constant and bound at compile time
  const ConsonantCells* GetConsonantTable() const override { return kConsonants; }
  const ConjunctCells* GetConjunctTable() const override { return kConjuncts; }
  const VowelCells* GetVowelTable() const override { return kVowels; }
  const ModifierCells* GetModifierTable() const override { return kModifiers; }

  bool RenderConsonant(int i, Codes& trailing, int& step) override;
  void RenderVowelSign(int i) override;
  bool UsesRakaarMark(uint8_t code) const override;
  bool UsesStackedUSign(int i) override;
};

}  // namespace hinplox
