#include "syllable.h"

#include <cstring>

#include "iscii.h"

namespace {

using namespace iscii;

constexpr int kMaxDeadConsonants = 3;

class CSyllableScan {
 public:
  explicit CSyllableScan(const char* text) : s_(text), n_(static_cast<int>(std::strlen(text))) {}

  bool Parse(int& end) {
    if (n_ == 0) return false;
    if (IsVowel(At(0))) {
      end = Usable(1) && IsModifier(At(1)) ? 1 : 0;
      return true;
    }
    if (ParseConsonantSyllable(end)) return true;
    return ParseStraySign(end);
  }

 private:
  unsigned char At(int i) const { return static_cast<unsigned char>(s_[i]); }
  bool IsBlank(int i) const { return At(i) == 0x20 || (At(i) >= 0x09 && At(i) <= 0x0D); }
  // The byte exists and is not blank.
  bool Usable(int i) const { return i < n_ && !IsBlank(i); }
  static bool IsAnySign(unsigned char c) { return IsVowelSign(c) || (c >= 0xEB && c <= 0xEE); }

  bool ParseConsonant(int q, int& end) const {
    if (q >= n_ || !IsConsonant(At(q))) return false;
    end = Usable(q + 1) && At(q + 1) == kNukta ? q + 1 : q;
    return true;
  }

  // Consonant, halant, and a second halant or a nukta when there is one.
  bool ParseDeadConsonant(int q, int& end, bool& explicitHalant) const {
    int e;
    if (!ParseConsonant(q, e) || !Usable(e + 1) || At(e + 1) != kHalant) return false;
    end = e + 1;
    explicitHalant = false;
    if (Usable(end + 1)) {
      if (At(end + 1) == kHalant) {
        explicitHalant = true;
        ++end;
      } else if (At(end + 1) == kNukta) {
        ++end;
      }
    }
    return true;
  }

  // Bit 0: dead consonants were parsed; bit 1: they end the syllable.
  int ParseCluster(int& end) const {
    int result = 4, count = 0, firstEnd = 0, q = 0;
    bool filled = false;
    for (int i = 0; i <= kMaxDeadConsonants; ++i) {
      int e;
      bool explicitHalant;
      if (!ParseDeadConsonant(q, e, explicitHalant)) {
        if (count == 0) return 4;
        break;
      }
      if (++count == 1) firstEnd = e;
      end = e;
      if (!Usable(e + 1) || explicitHalant) {
        result = 6;
        break;
      }
      q = e + 1;
      if (i == kMaxDeadConsonants) filled = true;
    }
    if (filled) {  // too many dead consonants in a row: the syllable is the first alone
      end = firstEnd;
      return result | 3;
    }
    return result | 1;
  }

  bool ParseConsonantSyllable(int& end) const {
    int clusterEnd = 0, p = 0;
    int r = ParseCluster(clusterEnd);
    if (r & 1) {
      end = clusterEnd;
      p = clusterEnd + 1;
    }
    if (r & 2) return true;
    int e;
    if (!ParseConsonant(p, e)) return (r & 1) != 0;
    if (Usable(e + 1)) ParseSigns(e + 1, e);
    end = e;
    return true;
  }

  void ParseSigns(int s, int& end) const {
    if (IsAnySign(At(s))) {
      end = s;
      if (At(s) == 0xDF && Usable(s + 1) && At(s + 1) == kNukta) ++end;
      if (Usable(end + 1) && IsModifier(At(end + 1))) ++end;
    } else if (IsModifier(At(s))) {
      end = s;
    }
  }

  bool ParseStraySign(int& end) const {
    unsigned char c = At(0);
    if (IsAnySign(c)) {
      end = c == 0xDF && 1 < n_ && At(1) == kNukta ? 1 : 0;
      return true;
    }
    end = 0;
    return IsModifier(c) || c == kNukta || c == kHalant;
  }

  const char* s_;
  int n_;
};

}  // namespace

bool FindFirstSyllable(const char* text, int& end) {
  if (!text) return false;
  return CSyllableScan(text).Parse(end);
}
