#include "para_list.h"

#include <algorithm>

#include "editor/geometry.h"

int CParaList::FindParagraph(int pos) {
  const int n = Count();
  auto holds = [&](int k) {
    if (k < 0 || k >= n) return false;
    if (k == n - 1) return pos == paras_[k].start;
    return paras_[k].start <= pos && pos < paras_[k + 1].start;
  };
  for (int k : {cached_, cached_ + 1, cached_ - 1}) {
    if (holds(k)) return cached_ = k;
  }
  auto after = std::upper_bound(paras_.begin(), paras_.end(), pos,
                                [](int p, const ParaRec& r) { return p < r.start; });
  const int k = static_cast<int>(after - paras_.begin()) - 1;
  if (!holds(k)) return n;
  return cached_ = k;
}

int CParaList::FindLine(int k, int pos) {
  ParaRec& p = paras_.at(k);
  const int real = static_cast<int>(p.lines.size()) - 1;
  if (real <= 0) return 0;
  auto holds = [&](int i) { return i >= 0 && i < real && p.lines[i].start <= pos && pos < p.lines[i + 1].start; };
  for (int i : {p.cachedLine, p.cachedLine + 1, p.cachedLine - 1}) {
    if (holds(i)) return p.cachedLine = i;
  }
  auto after = std::upper_bound(p.lines.begin(), p.lines.begin() + real, pos,
                                [](int q, const LineRec& l) { return q < l.start; });
  int i = static_cast<int>(after - p.lines.begin()) - 1;
  i = std::clamp(i, 0, real - 1);
  return p.cachedLine = i;
}

int CParaList::LineAtY(const ParaRec& p, float y) {
  const int real = static_cast<int>(p.lines.size()) - 1;
  if (real <= 0) return 0;
  // Lines go down the paragraph: the first that can answer is the first whose
  // y comes near y, found by halving; the scan on from there stops as soon as
  // the lines lie below y.
  auto first = std::lower_bound(p.lines.begin(), p.lines.begin() + real, y, [](const LineRec& l, float v) {
    return l.y < v - 2 * kWPTolerance;
  });
  int i = static_cast<int>(first - p.lines.begin());
  i = i > 0 ? i - 1 : 0;
  for (; i < real; ++i) {
    if (IsWPEqual(p.lines[i].y, y)) return i;
    if (IsWPLess(p.lines[i].y, y) && IsWPLess(y, p.lines[i + 1].y)) return i;
    if (IsWPGreater(p.lines[i].y, y)) break;
  }
  return real - 1;
}

int CParaList::FirstLineBelow(const ParaRec& p, float y) {
  const int real = static_cast<int>(p.lines.size()) - 1;
  if (real <= 0) return 0;
  auto below = std::upper_bound(p.lines.begin() + 1, p.lines.begin() + real + 1, y,
                                [](float v, const LineRec& l) { return v < l.y; });
  return std::min(static_cast<int>(below - p.lines.begin()) - 1, real - 1);
}

void CParaList::ShiftFrom(int k, int n) {
  for (int j = k; j < Count(); ++j) {
    paras_[j].start += n;
    for (LineRec& l : paras_[j].lines) l.start += n;
  }
}

void CParaList::SplitParagraph(int pos) {
  if (paras_.empty()) {
    paras_.resize(2);
    paras_[0].start = 0;
    paras_[1].start = 1;
    cached_ = 0;
    return;
  }
  const int k = FindParagraph(pos);
  paras_.at(k).Edited(pos, 1);
  paras_.at(k).Invalidate();  // its lines past pos now belong to the next paragraph
  ShiftFrom(k + 1, 1);
  ParaRec next;
  next.start = pos + 1;
  paras_.insert(paras_.begin() + k + 1, std::move(next));
}

void CParaList::GrowParagraph(int pos, int n) {
  const int k = FindParagraph(pos);
  ShiftFrom(k + 1, n);
  paras_.at(k).Edited(pos, n);
}

void CParaList::DeleteRange(int pos, int n) {
  if (n <= 0) return;
  const int q = pos + n - 1;
  const int k = FindParagraph(pos);
  const int r = FindParagraph(q + 1);  // the paragraph the text after the range lies in
  if (r == k) {
    paras_.at(k).Edited(pos, -n);
    ShiftFrom(k + 1, -n);
  } else if (pos > paras_.at(k).start) {
    // The range starts inside k and takes its "\n": what is left of the
    // paragraphs up to r joins k, to be laid out again.
    ShiftFrom(r + 1, -n);
    paras_.erase(paras_.begin() + k + 1, paras_.begin() + r + 1);
    paras_[k].Edited(pos, -n);
  } else {
    // Whole paragraphs from k go; r keeps what follows the range.
    ShiftFrom(r + 1, -n);
    ParaRec& last = paras_.at(r);
    if (last.start <= q) {
      last.lines.clear();  // its head went: lay it out anew
      last.partial = false;
      last.cachedLine = 0;
      last.LaidOut();
      last.marked = 1;
      last.start = pos;
    } else {
      last.start -= n;
      for (LineRec& l : last.lines) l.start -= n;
    }
    paras_.erase(paras_.begin() + k, paras_.begin() + r);
  }
  cached_ = 0;
}

void CParaList::MarkAll() {
  for (ParaRec& p : paras_) p.Invalidate();
}
