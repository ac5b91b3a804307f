#include "run_list.h"

#include <algorithm>

#include "engine/app_lsm.h"

bool CRunList::Holds(int i, int pos) const {
  const int n = Count();
  if (i < 0 || i >= n) return false;
  if (i == n - 1) return pos == runs_[i].start;
  return runs_[i].start <= pos && pos < runs_[i + 1].start;
}

int CRunList::FindRun(int pos) {
  // The caret, drawing and typing ask for the same or a neighbouring run again
  // and again: the cached run and its neighbours first.
  for (int i : {cached_, cached_ + 1, cached_ - 1}) {
    if (Holds(i, pos)) return cached_ = i;
  }
  auto after = std::upper_bound(runs_.begin(), runs_.end(), pos,
                                [](int p, const LangRun& r) { return p < r.start; });
  const int i = static_cast<int>(after - runs_.begin()) - 1;
  if (!Holds(i, pos)) return Count();
  return cached_ = i;
}

void CRunList::GetRunRange(int i, int& first, int& last) const {
  first = runs_.at(i).start;
  last = i + 1 < Count() ? runs_[i + 1].start - 1 : first;
}

void CRunList::RunAt(int pos, int& language, int& first, int& last) {
  const int i = FindRun(pos);
  language = runs_.at(i).language;
  GetRunRange(i, first, last);
}

void CRunList::ShiftFrom(int i, int n) {
  for (int j = i; j < Count(); ++j) runs_[j].start += n;
}

void CRunList::InsertBreakAt(int pos) {
  if (runs_.empty()) {
    runs_ = {{0, pending_}, {1, pending_}};
    cached_ = 0;
    pending_ = -1;
    return;
  }
  InsertAt(pos, 1);
}

void CRunList::InsertAt(int pos, int n) {
  const int d = FindRun(pos > 0 ? pos - 1 : 0);
  const int language = pending_ != -1 ? pending_ : runs_.at(d).language;
  int first, last;
  GetRunRange(d, first, last);
  // The document is still only its "\n": the first typed language replaces the
  // one it was made with.
  if (first == 0 && last == 0 && Count() == 2) runs_[0].language = runs_[1].language = language;
  if (language == runs_[d].language) {
    ShiftFrom(d + 1, n);
  } else if (pos == last + 1 && d + 1 < Count() - 1 && runs_[d + 1].language == language) {
    ShiftFrom(d + 2, n);  // the next run grows at its front
  } else {
    int c = FindRun(pos);
    if (pos != runs_.at(c).start) {
      runs_.insert(runs_.begin() + c + 1, LangRun{pos, runs_[c].language});
      ++c;
    }
    runs_.insert(runs_.begin() + c, LangRun{pos, language});
    ShiftFrom(c + 1, n);
    cached_ = c;
  }
  pending_ = -1;
}

void CRunList::DeleteAt(int pos, int n) {
  if (n <= 0) return;
  const int q = pos + n - 1;
  // A run inside the range goes; one that starts inside it and goes on starts
  // at pos; later runs move down by n.
  std::vector<LangRun> kept;
  kept.reserve(runs_.size());
  for (int i = 0; i < Count(); ++i) {
    int first, last;
    GetRunRange(i, first, last);
    LangRun r = runs_[i];
    if (i < Count() - 1 && first >= pos && last <= q) continue;
    if (first > q) {
      r.start -= n;
    } else if (first >= pos) {
      r.start = pos;
    }
    kept.push_back(r);
  }
  runs_.swap(kept);
  cached_ = 0;
  // Merge equal neighbours at the joint.
  const int c = FindRun(pos);
  if (c >= Count() - 1) return;
  if (c + 1 < Count() - 1 && runs_[c + 1].language == runs_[c].language) runs_.erase(runs_.begin() + c + 1);
  if (c > 0 && runs_[c - 1].language == runs_[c].language) runs_.erase(runs_.begin() + c);
  cached_ = 0;
}

void CRunList::ReplaceIndianLanguages(CAppLSM* manager, int language) {
  for (LangRun& r : runs_) {
    if (manager->IsILLanguageID(r.language)) r.language = language;
  }
}

int CRunList::HasIndianText(CAppLSM* manager, const CSmartString& text) const {
  for (int i = 0; i + 1 < Count(); ++i) {
    if (!manager->IsILLanguageID(runs_[i].language)) continue;
    int first, last;
    GetRunRange(i, first, last);
    for (int p = first; p <= last && p < text.GetLength(); ++p) {
      const char ch = text[p];
      if (ch != ' ' && ch != '\n' && ch != '\t') return 1;
    }
  }
  return 0;
}
