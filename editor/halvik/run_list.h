// The language of every character of the document, as runs {start, language}
// in increasing start order. The first run starts at 0; the last element is a
// sentinel whose start is the text length and which carries a language too.
// Equal neighbours are merged after deletions, not after insertions.
#pragma once

#include <vector>

#include "common/smart_string.h"

class CAppLSM;

struct LangRun {
  int start;
  int language;
};

class CRunList {
 public:
  int Count() const { return static_cast<int>(runs_.size()); }
  const LangRun& Run(int i) const { return runs_.at(i); }

  // Index of the run holding pos (the sentinel holds its own start); the run
  // count when no run holds it. The found run is cached for the next lookup.
  int FindRun(int pos);
  // First and last position of run i; the sentinel's range is its start.
  void GetRunRange(int i, int& first, int& last) const;
  int LanguageAt(int pos) { return runs_.at(FindRun(pos)).language; }
  // The language the next inserted characters take at pos.
  int InsertLanguageAt(int pos) { return pending_ != -1 ? pending_ : LanguageAt(pos); }
  void RunAt(int pos, int& language, int& first, int& last);

  int Pending() const { return pending_; }
  void SetPending(int language) { pending_ = language; }
  void ClearPending() { pending_ = -1; }

  // n characters inserted before pos take the pending language, or else the
  // language of the character before pos.
  void InsertAt(int pos, int n);
  // The first break (the document's final "\n") makes the first run and the
  // sentinel, in the pending language.
  void InsertBreakAt(int pos);
  void DeleteAt(int pos, int n);

  // Every run whose language is an Indian language, the sentinel included,
  // takes language.
  void ReplaceIndianLanguages(CAppLSM* manager, int language);
  // 1 when an Indian-language run holds a character other than a space, a tab
  // or "\n".
  int HasIndianText(CAppLSM* manager, const CSmartString& text) const;

 private:
  bool Holds(int i, int pos) const;
  void ShiftFrom(int i, int n);

  int cached_ = 0;
  std::vector<LangRun> runs_;
  int pending_ = -1;
};
