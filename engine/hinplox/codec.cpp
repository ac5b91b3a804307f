#include "codec.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace hinplox {

// ---- segmentation ------------------------------------------------------------

int CSyllableCodec::ParseSyllable(const uint8_t* text, int pos, int& end) {
  int length = 0;
  while (text[length]) ++length;
  return ParseSyllable(text, length, pos, end);
}

int CSyllableCodec::ParseSyllable(const uint8_t* text, int length, int pos, int& end) {
  text_ = text;
  length_ = length;
  elements_.clear();
  truncated_ = 0;
  int result = IsVowelCode(At(pos)) && Exists(pos) ? ParseVowelSyllable(pos, end) : ParseConsonantSyllable(pos, end);
  if (!result) result = ParseStraySign(pos, end);
  return result;
}

int CSyllableCodec::ParseVowelSyllable(int pos, int& end) {
  SyllableElement e;
  e.isVowel = 1;
  e.base = At(pos);
  if (NextIs(pos + 1, IsModifierCode)) {
    e.modifier = At(pos + 1);
    end = pos + 1;
  } else {
    end = pos;
    if (NextIs(pos + 1, [](uint8_t c) { return c == kNukta; }) && VowelTakesNukta(e.base)) {
      e.nukta = 1;
      ++end;
      if (NextIs(end + 1, IsModifierCode)) {
        e.modifier = At(end + 1);
        ++end;
      }
    }
  }
  e.end = end;
  elements_.push_back(e);
  return 1;
}

int CSyllableCodec::ParseConsonantSyllable(int pos, int& end) {
  end = pos;
  int p = pos;
  int cluster = ParseCluster(p, end);
  if (cluster & 1) p = end + 1;
  if (cluster & 2) return 1;
  SyllableElement e;
  int consonantEnd = end;
  if (!ParseConsonant(p, e, consonantEnd)) return elements_.empty() ? 0 : 1;
  end = consonantEnd;
  if (NextIs(end + 1, [](uint8_t) { return true; })) ParseSigns(end + 1, e, end);
  elements_.push_back(e);
  return 1;
}

int CSyllableCodec::ParseCluster(int p, int& end) {
  int result = 4;
  int q = p;
  int firstEnd = -1;
  bool filled = false;
  int appended = 0;
  for (int i = 0; i <= maxConsonants_; ++i) {
    SyllableElement e;
    int elementEnd = end;
    if (!ParseDeadConsonant(q, e, elementEnd)) {
      if (appended == 0) return 4;
      break;
    }
    end = elementEnd;
    elements_.push_back(e);
    if (appended++ == 0) firstEnd = end;
    if (!Exists(end + 1) || IsBlank(At(end + 1)) || e.explicitHalant) {
      result = 6;
      break;
    }
    q = end + 1;
    if (i == maxConsonants_) filled = true;
  }
  if (filled && elements_.back().halant) {
    TruncateCluster(end, firstEnd);
    return result | 3;
  }
  return result | 1;
}

void CSyllableCodec::TruncateCluster(int& end, int firstEnd) {
  elements_.resize(1);
  end = firstEnd;
  truncated_ = 1;
}

int CSyllableCodec::ParseDeadConsonant(int q, SyllableElement& e, int& end) {
  int consonantEnd = q;
  if (!ParseConsonant(q, e, consonantEnd)) return 0;
  if (!NextIs(consonantEnd + 1, [](uint8_t c) { return c == kHalant; })) return 0;
  e.halant = 1;
  end = consonantEnd + 1;
  if (Exists(end + 1) && !IsBlank(At(end + 1))) {
    if (At(end + 1) == kHalant) {
      e.explicitHalant = 1;
      ++end;
    } else if (At(end + 1) == kNukta) {
      e.softHalant = 1;
      ++end;
    }
  }
  return 1;
}

int CSyllableCodec::ParseConsonant(int q, SyllableElement& e, int& end) {
  if (!Exists(q) || !IsConsonantCode(At(q))) return 0;
  e.base = At(q);
  if (NextIs(q + 1, [](uint8_t c) { return c == kNukta; }) && TakesNukta(e.base)) {
    e.nukta = 1;
    end = q + 1;
  } else {
    end = q;
  }
  return 1;
}

int CSyllableCodec::ParseSigns(int s, SyllableElement& e, int& end) {
  uint8_t c = At(s);
  if (IsVowelSignCode(c)) {
    e.sign = c;
    end = s;
    if (NextIs(end + 1, [](uint8_t b) { return b == kNukta; }) && IsVocalicRSign(e.sign)) {
      e.sign = kSignVocalicRR;
      ++end;
    }
    if (NextIs(end + 1, IsModifierCode)) {
      e.modifier = At(end + 1);
      ++end;
    }
    return 1;
  }
  if (IsModifierCode(c)) {
    e.modifier = c;
    end = s;
    return 1;
  }
  return 0;
}

int CSyllableCodec::ParseStraySign(int pos, int& end) {
  if (!Exists(pos)) return 0;
  SyllableElement e;
  e.isSign = 1;
  uint8_t c = At(pos);
  bool nuktaNext = NextIs(pos + 1, [](uint8_t b) { return b == kNukta; });
  end = pos;
  if (c == kDandaCode) {
    e.base = c;
    if (nuktaNext) {
      e.nukta = 1;  // avagraha
      end = pos + 1;
    }
  } else if (IsNuktaModifier(c) && nuktaNext) {
    e.modifier = c;
    e.nukta = 1;  // OM
    end = pos + 1;
  } else if (IsVowelSignCode(c)) {
    e.sign = c;
    if (IsVocalicRSign(c) && nuktaNext) {
      e.sign = kSignVocalicRR;
      end = pos + 1;
    }
  } else if (IsModifierCode(c)) {
    e.modifier = c;
  } else if (c == kNukta) {
    e.nukta = 1;
  } else if (c == kHalant) {
    e.halant = 1;
  } else {
    return 0;
  }
  elements_.push_back(e);
  return 1;
}

// ---- rendering: shared -------------------------------------------------------

void CSyllableCodec::Render(Codes& output) {
  output.clear();
  out_ = &output;
  trailing_.clear();
  flags_ = 0;
  if (elements_.empty()) return;
  const SyllableElement& first = elements_[0];
  if (first.isSign)
    RenderStraySign();
  else if (first.isVowel)
    RenderVowelSyllable();
  else
    RenderConsonantSyllable();
}

void CSyllableCodec::RenderVowelSyllable() {}

bool CSyllableCodec::IsConsonantElement(int i) const {
  if (i < 0 || i >= Count()) return false;
  const SyllableElement& e = elements_[static_cast<size_t>(i)];
  return !e.isVowel && !e.isSign && e.base != 0;
}

bool CSyllableCodec::IsDeadConsonant(int i) const {
  return IsConsonantElement(i) && elements_[static_cast<size_t>(i)].halant;
}

// ---- Indic rules -------------------------------------------------------------

int CIndicSyllableCodec::ConsonantNuktaRow(uint8_t code) const {
  const ConsonantCells* table = GetConsonantTable();
  for (int row = kFirstNuktaConsonantRow; row <= kLastNuktaConsonantRow; ++row)
    if (table[row].code == code && code != 0) return row;
  return -1;
}

int CIndicSyllableCodec::VowelNuktaRow(uint8_t code) const {
  const VowelCells* table = GetVowelTable();
  for (int row = kFirstNuktaVowelRow; row < kEndNuktaVowelRow; ++row)
    if (table[row].code == code) return row;
  return -1;
}

const ModifierCells* CIndicSyllableCodec::ModifierRow(uint8_t code) const {
  for (const ModifierCells* row = GetModifierTable(); row->code; ++row)
    if (row->code == code) return row;
  return nullptr;
}

const ConjunctCells* CIndicSyllableCodec::FindConjunct(uint8_t first, uint8_t second) const {
  for (const ConjunctCells* row = GetConjunctTable(); row->first; ++row)
    if ((row->flags & kConjunctEnabled) && row->first == first && row->second == second) return row;
  return nullptr;
}

const SignCells* CIndicSyllableCodec::FindSign(const SignCells* table, uint8_t sign) const {
  for (const SignCells* row = table; row->sign; ++row)
    if (row->sign == sign) return row;
  return nullptr;
}

bool CIndicSyllableCodec::IsSilentInv(int i) {
  return i > 0 && IsConsonantElement(i - 1) && El(i - 1).base != kRA && El(i - 1).base != kINV;
}

bool CIndicSyllableCodec::IsReph(int i) {
  const SyllableElement& e = El(i);
  return e.base == kRA && !e.explicitHalant && !e.softHalant && i == 0 && Count() >= 2 && Count() <= maxConsonants_;
}

bool CIndicSyllableCodec::FormsConjunctWithNext(int i) {
  if (i < 0 || i >= Count() - 1) return false;
  if (El(i).base != kRA && El(i + 1).base == kRA) return true;  // rakaar
  return FindConjunct(El(i).base, El(i + 1).base) != nullptr;
}

bool CIndicSyllableCodec::StartsConjunct(int i) {
  return !El(i).softHalant && !El(i).explicitHalant && FormsConjunctWithNext(i);
}

bool CIndicSyllableCodec::UseNuktaHalfForm(int i) {
  bool rakaarInstead = Count() >= 2 && i + 1 == Count() - 1 && El(i + 1).base == kRA && !El(i).explicitHalant &&
                       FormsConjunctWithNext(i);
  return !rakaarInstead;
}

bool CIndicSyllableCodec::RenderConsonant(int i, Codes& trailing, int& step) {
  const ConsonantCells& row = GetConsonantTable()[ConsonantRow(El(i).base)];
  Append(row.full);
  trailing = row.trailing;
  step += 1;
  return false;
}

void CIndicSyllableCodec::RenderStraySign() {
  SyllableElement& e = El(0);
  if (e.base == kDandaCode) {
    Append(e.nukta ? kAvagraha : kDanda);
  } else if (e.modifier) {
    if (IsOm(e))
      Append(kOm);
    else
      RenderModifier(0);
  } else if (e.sign) {
    RenderVowelSign(0);
  } else if (e.halant) {
    RenderHalantMark(0);
  } else if (e.nukta) {
    RenderNuktaMark(0);
  }
}

void CIndicSyllableCodec::RenderVowelSyllable() {
  trailing_.clear();
  SyllableElement& e = El(0);
  int row = -1;
  if (e.nukta) row = VowelNuktaRow(e.base);
  if (row < 0) row = VowelRow(e.base);
  const VowelCells& cells = GetVowelTable()[row];
  bool nasalDrawn = false;
  if (e.modifier == kAnusvara && *cells.withAnusvara) {
    Append(cells.withAnusvara);
    nasalDrawn = true;
  } else if (e.modifier == kCandrabindu && *cells.withCandrabindu) {
    Append(cells.withCandrabindu);
    nasalDrawn = true;
  } else {
    Append(cells.plain);
  }
  trailing_ = cells.trailing;
  if (!nasalDrawn && e.modifier) RenderModifier(0);
  FlushTrailing(trailing_);
}

void CIndicSyllableCodec::RenderConsonantSyllable() {
  trailing_.clear();
  int sum = 0;
  int i = 0;
  const int last = Count() - 1;
  while (sum < maxConsonants_) {
    if (i > last || !IsDeadConsonant(i)) break;
    flags_ &= ~kConjunctDrawn;
    int step = 0;
    RenderDeadConsonant(i, step);
    step = std::max(step, 1);  // every rule draws at least one element
    sum += step;
    i += step;
  }
  bool signDone = false;
  if (i > last) {
    i = last;
  } else if (IsDeadConsonant(i)) {
    // More dead consonants than a syllable may hold: this one ends it.
    int step = 0;
    if (El(i).explicitHalant) {
      if (!RenderConsonant(i, trailing_, step)) RenderHalantMark(i);
      FlushTrailing(trailing_);
    } else {
      RenderHalfForm(i, step);
    }
    if (flags_ & kRephPending) {
      const ConsonantCells& ra = GetConsonantTable()[ConsonantRow(kRA)];
      Codes front = *ra.half ? ra.half : ra.full;
      if (!*ra.half) front.append(kHalantMark);
      InsertFront(front.c_str());
    }
    return;
  } else {
    int step = 0;
    signDone = RenderLiveConsonant(i, trailing_, step);
  }
  bool nasalDone = false;
  if (!signDone && El(i).sign) {
    RenderVowelSign(i);
    nasalDone = flags_ & kNasalDrawn;
  }
  if (flags_ & kRephPending) {
    RenderReph(El(i).modifier);
    nasalDone = flags_ & kNasalDrawn;
  }
  if (!nasalDone && El(i).modifier) RenderModifier(i);
  FlushTrailing(trailing_);
}

void CIndicSyllableCodec::RenderDeadConsonant(int i, int& step) {
  SyllableElement& e = El(i);
  if (i == Count() - 1 && i <= maxConsonants_ && !truncated_) {
    RenderFinalDeadConsonant(i, step);
  } else if (IsReph(i)) {
    flags_ |= kRephPending;
    step = 1;
  } else if (e.nukta && UseNuktaHalfForm(i) && !e.explicitHalant) {
    RenderDeadNuktaConsonant(i, step);
  } else if (!StartsConjunct(i)) {
    if (!e.explicitHalant) {
      RenderHalfForm(i, step);
    } else {
      bool ligature = e.nukta ? RenderNuktaConsonant(i, trailing_, step) : RenderConsonant(i, trailing_, step);
      if (!ligature) RenderHalantMark(i);
      FlushTrailing(trailing_);
    }
  } else {
    if (i + 1 == Count() - 1) {
      RenderConjunctFull(i, step);
      if (El(i + 1).halant) {
        RenderHalantMark(i + 1);
        FlushTrailing(trailing_);
      }
    } else {
      RenderConjunctHalf(i, step);
    }
    flags_ |= kConjunctDrawn;
  }
}

void CIndicSyllableCodec::RenderFinalDeadConsonant(int i, int& step) {
  truncated_ = 0;
  if (El(i).nukta) {
    RenderNuktaConsonant(i, trailing_, step);
    RenderHalantMark(i);
  } else if (!RenderConsonant(i, trailing_, step)) {
    RenderHalantMark(i);
  }
}

void CIndicSyllableCodec::RenderDeadNuktaConsonant(int i, int& step) {
  int row = ConsonantNuktaRow(El(i).base);
  if (row >= 0 && *GetConsonantTable()[row].half) {
    Append(GetConsonantTable()[row].half);
    step += 1;
  } else {
    RenderHalfForm(i, step);
    RenderNuktaMark(i);
  }
}

bool CIndicSyllableCodec::RenderLiveConsonant(int i, Codes& trailing, int& step) {
  return El(i).nukta ? RenderNuktaConsonant(i, trailing, step) : RenderConsonant(i, trailing, step);
}

bool CIndicSyllableCodec::RenderNuktaConsonant(int i, Codes& trailing, int& step) {
  int row = ConsonantNuktaRow(El(i).base);
  if (row >= 0) {
    Append(GetConsonantTable()[row].full);
    trailing = GetConsonantTable()[row].trailing;
    step += 1;
    return false;
  }
  bool ligature = RenderConsonant(i, trailing, step);
  RenderNuktaMark(i);
  return ligature;
}

void CIndicSyllableCodec::RenderConjunctFull(int i, int& step) {
  SyllableElement& e = El(i);
  SyllableElement& next = El(i + 1);
  if (!(e.base != kRA && next.base == kRA)) {
    const ConjunctCells* row = FindConjunct(e.base, next.base);
    if (row) {
      Append(row->full);
      trailing_ = row->trailing;
    }
    step += 2;
    return;
  }
  if ((next.sign == kSignU || next.sign == kSignUU) && UsesRakaarMark(e.base)) {
    // The RA is taken; the U sign is drawn together with the rakaar mark. A
    // nukta letter keeps its nukta form.
    RenderLiveConsonant(i, trailing_, step);
    step += 1;
    return;
  }
  const ConsonantCells& rakaar = GetConsonantTable()[RakaarRow(e.base)];
  Append(rakaar.full);
  // The nukta mark follows every nukta consonant's rakaar form, DDA's and
  // DDHA's too: without it they would draw, and read back, as the plain ones.
  if (e.nukta) RenderNuktaMark(i);
  trailing_ = rakaar.trailing;
  step += 2;
}

void CIndicSyllableCodec::RenderConjunctHalf(int i, int& step) {
  SyllableElement& e = El(i);
  SyllableElement& next = El(i + 1);
  if (e.base != kRA && next.base == kRA) {
    const ConsonantCells& rakaar = GetConsonantTable()[RakaarRow(e.base)];
    if (*rakaar.half) {
      Append(rakaar.half);
      step += 2;
      return;
    }
  } else if (const ConjunctCells* row = FindConjunct(e.base, next.base); row && *row->half) {
    Append(row->half);
    flags_ |= kConjunctDrawn;
    step += 2;
  }
  if (!(flags_ & kConjunctDrawn)) {
    RenderHalfForm(i, step);
    RenderHalfForm(i + 1, step);
  }
}

void CIndicSyllableCodec::RenderHalfForm(int i, int& step) {
  const ConsonantCells& row = GetConsonantTable()[ConsonantRow(El(i).base)];
  if (*row.half) {
    Append(row.half);
    step += 1;
    return;
  }
  Codes local;  // the trailing code follows at once
  if (!RenderConsonant(i, local, step)) RenderHalantMark(i);
  FlushTrailing(local);
}

void CIndicSyllableCodec::RenderHalantMark(int i) {
  if (El(i).base == 0) RenderPlaceholder();
  Append(kHalantMark);
}

void CIndicSyllableCodec::RenderNuktaMark(int i) {
  if (El(i).base == 0) RenderPlaceholder();
  Append(kNuktaMark);
}

void CIndicSyllableCodec::RenderModifier(int i) {
  const ModifierCells* row = ModifierRow(El(i).modifier);
  if (!row) return;
  if (El(i).base == 0) RenderPlaceholder();
  if (row->flushFirst) FlushTrailing(trailing_);
  Append(row->display);
}

void CIndicSyllableCodec::RenderReph(uint8_t modifier) {
  if (IsNasal(modifier)) {
    Append(kRephWithNasal);
    flags_ |= kNasalDrawn;
  } else {
    Append(kReph);
  }
}

void CIndicSyllableCodec::RenderUSign(const SignCells& row, int column) {
  if (row.flushFirst) FlushTrailing(trailing_);
  Append(row.columns[column]);
}

// Column by nasal and reph: plain, with nasal, with reph, with reph and nasal.
static int NasalRephColumn(bool nasal, bool reph) { return (reph ? 2 : 0) + (nasal ? 1 : 0); }

void CIndicSyllableCodec::RenderTopOrRightSign(const SignCells& row, bool nasal) {
  if (row.flushFirst) FlushTrailing(trailing_);
  Append(row.columns[NasalRephColumn(nasal, flags_ & kRephPending)]);
  flags_ &= ~kRephPending;
}

void CIndicSyllableCodec::RenderISign(int i, bool nasal) {
  bool reph = flags_ & kRephPending;
  bool longI = i > 0 && !FormsConjunctWithNext(i - 1) && (!reph || i > 1);
  const SignCells& row = kISigns[longI ? 1 : 0];
  if (row.flushFirst) FlushTrailing(trailing_);
  flags_ &= ~kRephPending;
  InsertFront(row.columns[NasalRephColumn(nasal, reph)]);
}

// ---- Devanagari rules ----------------------------------------------------------

bool CHindiSyllableCodec::RenderConsonant(int i, Codes& trailing, int& step) {
  SyllableElement& e = El(i);
  for (const LigatureCells& lig : kLigatures) {
    if (lig.consonant == e.base && lig.sign == e.sign) {
      Append(lig.display);
      trailing = lig.trailing;
      return true;  // the sign is drawn too
    }
  }
  if (e.base == kINV && IsSilentInv(i)) {
    step += 1;
    return false;
  }
  return CIndicSyllableCodec::RenderConsonant(i, trailing, step);
}

bool CHindiSyllableCodec::UsesRakaarMark(uint8_t code) const {
  return std::find(std::begin(kRakaarMarkConsonants), std::end(kRakaarMarkConsonants), code) !=
         std::end(kRakaarMarkConsonants);
}

bool CHindiSyllableCodec::UsesStackedUSign(int i) {
  SyllableElement& e = El(i);
  if (e.base == 0) return false;
  if ((e.base == kDDA || e.base == kDDHA) && e.nukta) return true;
  if (i == 0) return false;
  uint8_t a = El(i - 1).base, b = e.base;
  bool stackingPair = (a == kDDA && b == kDDA) || (a == kDDA && b == kDDHA) || (a == kTTA && b == kTTA) ||
                      (a == kTTA && b == kTTHA) || (a == kTTHA && b == kTTHA);
  return stackingPair && FormsConjunctWithNext(i - 1) && !El(i - 1).explicitHalant;
}

void CHindiSyllableCodec::RenderVowelSign(int i) {
  SyllableElement& e = El(i);
  bool noBase = e.base == 0;
  if (e.sign == kSignI) {
    bool nasal = IsNasal(e.modifier);
    RenderISign(i, nasal);
    if (noBase) RenderPlaceholder();
    if (nasal) flags_ |= kNasalDrawn;
    return;
  }
  if (noBase) RenderPlaceholder();
  if (const SignCells* row = FindSign(kTopOrRightSigns, e.sign)) {
    bool nasal = IsNasal(e.modifier);
    RenderTopOrRightSign(*row, nasal);
    if (nasal) flags_ |= kNasalDrawn;
    return;
  }
  if (e.sign == kSignU || e.sign == kSignUU) {
    bool rakaarMark = i > 0 && e.base == kRA && UsesRakaarMark(El(i - 1).base);
    bool afterNuktaRakaar =
        i > 0 && e.base == kRA && El(i - 1).halant && El(i - 1).nukta && FormsConjunctWithNext(i - 1);
    bool stacked = UsesStackedUSign(i);
    int column = stacked ? 0 : rakaarMark ? 2 : afterNuktaRakaar ? 1 : 3;
    if (const SignCells* row = FindSign(kUSigns, e.sign)) RenderUSign(*row, column);
  } else if (const SignCells* row = FindSign(kOtherSigns, e.sign)) {
    if (row->flushFirst) FlushTrailing(trailing_);
    Append(row->columns[0]);
  }
  if (flags_ & kRephPending) {
    flags_ &= ~kRephPending;
    RenderReph(e.modifier);
  }
}

}  // namespace hinplox
