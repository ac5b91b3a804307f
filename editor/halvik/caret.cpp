// Caret moves by syllable, word, line, page and text; the selection and its
// highlight (inverted through the view, so showing and hiding are one
// operation); clicks, drags and double clicks.
#include <algorithm>

#include "halv_text_impl.h"

void HalvText::BeginMove(int kind, int sel[2], bool extend, int& before) {
  BeginOperation(kind, sel[1]);
  before = sel[1];
  if (kind == kOpSelectAll) {
    InvertRange(view_, sel[0], sel[1]);
  } else if (!extend && sel[0] != sel[1]) {
    InvertRange(view_, sel[0], sel[1]);
    sel[0] = sel[1];
    MakeVisible(sel[1], 4);
  }
  view_->HideCaret();
}

int HalvText::EndMove(int kind, int scrollKind, int sel[2], bool extend, int before) {
  FormatParagraphAt(sel[1]);
  if (kind == kOpSelectAll) {
    InvertRange(view_, sel[0], sel[1]);
  } else {
    if (extend)
      InvertRange(view_, before, sel[1]);  // exactly the part that changed
    else
      sel[0] = sel[1];
    EndOperation(kind, sel);
    CWPPoint point;
    CWPSize size;
    EnsureVisible(sel[1], scrollKind, point, size);
    point.y += ParagraphTop(sel[1]);
    const CWPSize caret(0, size.cy);
    view_->SetCaretPos(&point, &caret);
  }
  view_->ShowCaret();
  return view_->EnableCaret(sel[0] == sel[1]);
}

int HalvText::Move(CHalvView* view, BOOL extend, int kind, int scrollKind, int (HalvText::*target)(int caret)) {
  UseView(view);
  if (!initialised_ || !view_) return 0;
  int* sel = Selection();
  if (extend) kind += kOpExtend;
  int before;
  BeginMove(kind, sel, extend, before);
  sel[1] = (this->*target)(sel[1]);
  return EndMove(kind, scrollKind, sel, extend, before);
}

int HalvText::TargetCharLeft(int caret) { return SyllableStartBefore(caret); }

int HalvText::TargetCharRight(int caret) {
  if (caret >= text_.GetLength() - 1) return caret;
  if (text_[caret] == '\n') return caret + 1;
  Syllable s;
  MeasureSyllable(caret, 0, s);
  return caret + std::max(s.count, 1);
}

// The position at the caret's x on another line, rounded to the nearer
// syllable boundary.
int HalvText::TargetLineUp(int caret) {
  const int start = LineStartAbove(caret);
  if (start < 0) return caret;
  CWPPoint at;
  view_->GetCaretPos(&at);
  const int k = paras_.FindParagraph(start);
  return PositionInLine(k, paras_.FindLine(k, start), at.x, false);
}

int HalvText::TargetLineDown(int caret) {
  const int start = LineStartBelow(caret);
  if (start < 0) return caret;
  CWPPoint at;
  view_->GetCaretPos(&at);
  const int k = paras_.FindParagraph(start);
  FormatParagraphAt(start);
  return PositionInLine(k, paras_.FindLine(k, start), at.x, false);
}

int HalvText::TargetLineStart(int caret) {
  const int k = paras_.FindParagraph(caret);
  FormatParagraphAt(caret);
  return paras_.Para(k).lines.at(paras_.FindLine(k, caret)).start;
}

int HalvText::TargetLineEnd(int caret) {
  const int k = paras_.FindParagraph(caret);
  FormatParagraphAt(caret);
  return paras_.Para(k).lines.at(paras_.FindLine(k, caret) + 1).start - 1;
}

int HalvText::TargetTextStart(int) { return 0; }
int HalvText::TargetTextEnd(int) { return text_.GetLength() - 1; }

int HalvText::TargetWordLeft(int caret) {
  const int w = WordStart(caret);
  if (w != caret) return w;
  if (caret == paras_.ParaStart(paras_.FindParagraph(caret))) return caret - 1;
  return PrevWordStart(caret);
}

int HalvText::TargetWordRight(int caret) {
  if (caret >= text_.GetLength() - 1) return caret;
  if (text_[caret] == '\n') return caret + 1;
  return WordEnd(caret);
}

void HalvText::MoveCharLeft(CHalvView* view, BOOL extend) {
  UseView(view);
  if (view_ && Selection()[1] == 0) return;  // at the start nothing at all happens
  Move(view, extend, kOpCharLeft, 0, &HalvText::TargetCharLeft);
}
int HalvText::MoveCharRight(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpCharRight, 1, &HalvText::TargetCharRight);
}
int HalvText::MoveLineUp(CHalvView* view, BOOL extend) { return Move(view, extend, kOpLineUp, 0, &HalvText::TargetLineUp); }
int HalvText::MoveLineDown(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpLineDown, 1, &HalvText::TargetLineDown);
}
int HalvText::MoveLineStart(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpLineStart, 0, &HalvText::TargetLineStart);
}
int HalvText::MoveLineEnd(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpLineEnd, 1, &HalvText::TargetLineEnd);
}
int HalvText::MoveTextStart(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpTextStart, 6, &HalvText::TargetTextStart);
}
int HalvText::MoveTextEnd(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpTextEnd, 7, &HalvText::TargetTextEnd);
}
void HalvText::MoveWordLeft(CHalvView* view, BOOL extend) {
  UseView(view);
  if (view_ && Selection()[1] == 0) return;
  Move(view, extend, kOpWordLeft, 0, &HalvText::TargetWordLeft);
}
int HalvText::MoveWordRight(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpWordRight, 1, &HalvText::TargetWordRight);
}

// Page moves keep the caret's place in the window: the position under its old
// point after the scroll.
int HalvText::TargetPage(int scroll) {
  CWPPoint at;
  view_->GetCaretPos(&at);
  Scroll(view_, Selection(), scroll, 0);
  return PositionFromPoint(at);
}
int HalvText::TargetPageUp(int) { return TargetPage(2); }
int HalvText::TargetPageDown(int) { return TargetPage(3); }

int HalvText::MovePageUp(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpPageUp, 0, &HalvText::TargetPageUp);
}
int HalvText::MovePageDown(CHalvView* view, BOOL extend) {
  return Move(view, extend, kOpPageDown, 1, &HalvText::TargetPageDown);
}

int HalvText::SelectAll(CHalvView* view) {
  UseView(view);
  if (!initialised_ || !view_) return 0;
  int* sel = Selection();
  int before;
  BeginMove(kOpSelectAll, sel, false, before);
  sel[0] = 0;
  sel[1] = text_.GetLength() - 1;  // the final "\n" is not selected
  FormatParagraphAt(sel[1]);
  InvertRange(view_, sel[0], sel[1]);
  view_->ShowCaret();
  return view_->EnableCaret(0);
}

void HalvText::InvertRange(CHalvView* view, int from, int to) {
  UseView(view);
  const int length = text_.GetLength();
  if (from == to || length == 0 || !view_) return;
  int lo = std::clamp(std::min(from, to), 0, length - 1);
  int hi = std::clamp(std::max(from, to), 0, length - 1);
  const int lastVisible = firstVisible_ + visibleCount_ - 1;
  // Only the lines that show are inverted: a scroll paints the view again and
  // inverts what then shows, so a selection over a long paragraph costs the
  // lines in the view.
  CWPRect client;
  view_->GetClientRect(&client);
  const float bottom = client.Height();
  for (int k = paras_.FindParagraph(lo), kh = paras_.FindParagraph(hi); k <= kh; ++k) {
    const int start = paras_.ParaStart(k), end = paras_.ParaEnd(k);
    if (end < firstVisible_ || start > lastVisible) continue;
    const int a = std::max(lo, start);
    // A part that goes on into the next paragraph holds this one's "\n".
    const bool withBreak = hi > end;
    const int b = withBreak ? end : hi;
    const float top = ParagraphTop(start);
    LayOutThrough(a, bottom - top);
    const ParaRec& p = paras_.Para(k);
    const int la = paras_.FindLine(k, a), lb = paras_.FindLine(k, b);
    for (int i = std::max(la, CParaList::FirstLineBelow(p, -top)); i <= lb; ++i) {
      const LineRec line = p.lines.at(i);
      if (IsWPAtLeast(top + line.y, bottom)) break;
      CWPPoint point;
      CWPSize size;
      float x1 = line.x, x2 = line.x + line.width;
      if (i == la) CaretPointInParagraph(a, false, point, size), x1 = point.x;
      if (i == lb) CaretPointInParagraph(b, false, point, size), x2 = point.x;
      if (i == lb && withBreak) x2 += 100;
      const CWPRect r(x1, top + line.y, x2, top + line.y + line.Height());
      view_->InvertRect(&r);
    }
  }
}

int HalvText::PositionInLine(int k, int i, float x, bool exact) {
  const ParaRec& p = paras_.Para(k);
  const LineRec line = p.lines.at(i);
  const int last = p.lines.at(i + 1).start - 1;
  if (IsWPAtMost(x, line.x)) return line.start;
  if (IsWPAtLeast(x, line.x + line.width)) return last;
  float cx = line.x;
  int pos = line.start;
  Syllable s;
  while (pos < last && text_[pos] != '\t') {
    MeasureSyllable(pos, cx - line.x, s);
    if (s.count == 0) break;
    if (IsWPAtLeast(cx + s.width, x)) {
      if (!exact && IsWPAtLeast(x, cx + s.width / 2)) pos += s.count;
      break;
    }
    cx += s.width;
    pos += s.count;
  }
  return std::min(pos, last);
}

int HalvText::PositionFromPoint(const CWPPoint& pt) {
  int k = paras_.FindParagraph(firstVisible_);
  FormatParagraphAt(firstVisible_);
  float top = -paras_.Para(k).lines.at(paras_.FindLine(k, firstVisible_)).y;
  int first, last;
  float height;
  if (pt.y >= top) {
    for (;;) {
      // Laid out down to the point: lines below it are not needed.
      LayOutThrough(paras_.ParaStart(k), pt.y - top);
      const ParaRec& p = paras_.Para(k);
      height = p.lines.back().y;
      if (p.partial || pt.y < top + height || k + 1 >= paras_.Count() - 1) break;
      top += height;
      ++k;
    }
  } else {
    while (k > 0 && pt.y < top) {
      --k;
      ParagraphExtent(paras_.ParaStart(k), first, last, height);
      top -= height;
    }
  }
  const ParaRec& p = paras_.Para(k);
  const float y = std::max(pt.y - top, p.lines.front().y);
  return PositionInLine(k, CParaList::LineAtY(p, y), pt.x, false);
}

bool HalvText::EmptyParagraphAt(int pos) {
  const int k = paras_.FindParagraph(pos);
  return paras_.ParaStart(k) == paras_.ParaEnd(k);
}

// Equal, or b inside a's word in a's paragraph. The walks go no further than
// b: a drag step in a long word costs the distance it moved.
bool HalvText::SameWord(int a, int b) {
  if (a == b) return true;
  if (paras_.FindParagraph(a) != paras_.FindParagraph(b)) return false;
  return b > a ? WordEndWithin(a, b) >= b : WordStartAbove(a, b) <= b;
}

void HalvText::OnLButtonDown(CHalvView* view, int flags, const CWPPoint* pt) {
  UseView(view);
  if (!initialised_ || !pt) return;
  if (flags & 4) {
    ExtendSelectionToPoint(view, pt);
    FollowPoint(view, pt, kOpButtonDown);
  } else {
    CollapseSelectionAtPoint(view, pt);
    FinishClick(view, pt, kOpButtonDown);
    anchor_ = Selection()[0];
  }
}

void HalvText::OnLButtonUp(CHalvView*, int, const CWPPoint*) { wordSelect_ = 0; }

void HalvText::OnMouseDrag(CHalvView* view, int, const CWPPoint* pt, BOOL buttonDown) {
  if (!initialised_ || !pt || !buttonDown || wordSelect_) return;
  ExtendSelectionToPoint(view, pt);
  FollowPoint(view, pt, kOpDrag);
}

int HalvText::OnLButtonDblClk(CHalvView* view, int, const CWPPoint* pt) {
  UseView(view);
  if (!initialised_ || !pt) return 0;
  wordSelect_ = 1;
  int* sel = Selection();
  const int p = PositionFromPoint(*pt);
  view_->HideCaret();
  InvertRange(view_, sel[0], sel[1]);
  const bool empty = EmptyParagraphAt(p);
  sel[0] = empty ? p : WordStart(p);
  sel[1] = empty ? p : WordEnd(p);
  InvertRange(view_, sel[0], p);
  InvertRange(view_, p, sel[1]);
  anchor_ = p;
  return FollowPoint(view, pt, kOpDoubleClick);
}

int HalvText::CollapseSelectionAtPoint(CHalvView* view, const CWPPoint* pt) {
  UseView(view);
  if (!initialised_ || !pt) return 0;
  int* sel = Selection();
  InvertRange(view_, sel[0], sel[1]);
  sel[0] = sel[1] = PositionFromPoint(*pt);
  return sel[1];
}

int HalvText::FinishClick(CHalvView* view, const CWPPoint* pt, int kind) { return FollowPoint(view, pt, kind); }

int HalvText::FollowPoint(CHalvView* view, const CWPPoint* pt, int kind) {
  UseView(view);
  if (!initialised_ || !pt) return 0;
  int* sel = Selection();
  EndOperation(kind, sel);
  FormatParagraphAt(sel[1]);
  CWPRect client;
  view_->GetClientRect(&client);
  if (!client.PtInRect(*pt)) {
    // Outside the view the caret is kept visible: centred when the point is
    // beside it, a line at a time when above or below.
    MakeVisible(sel[1], (pt->x < client.left || pt->x > client.right) ? 4 : pt->y > client.bottom ? 1 : 0);
  }
  return PlaceCaret(view, sel[1]);
}

int HalvText::ExtendSelectionToPoint(CHalvView* view, const CWPPoint* pt) {
  UseView(view);
  if (!initialised_ || !pt) return 0;
  int* sel = Selection();
  const int p = PositionFromPoint(*pt);
  const int a = anchor_;
  const bool byWords = !(SameWord(a, sel[0]) && SameWord(a, sel[1]));
  if (SameWord(a, p)) {
    if (byWords) {
      // Back into the anchor's word: character-wise again.
      InvertRange(view_, sel[0], sel[1]);
      sel[0] = a;
      sel[1] = p;
      InvertRange(view_, a, p);
    } else {
      InvertRange(view_, sel[1], p);
      sel[1] = p;
    }
    return sel[1];
  }
  // Whole words from the anchor's word to p's.
  int from, to;
  if (p > a) {
    from = EmptyParagraphAt(a) ? a : WordStart(a);
    to = EmptyParagraphAt(p) ? p : WordEnd(p);
  } else {
    from = EmptyParagraphAt(a) ? a : WordEnd(a);
    to = EmptyParagraphAt(p) ? p : WordStart(p);
  }
  if (byWords && sel[0] == from) {
    InvertRange(view_, sel[1], to);  // the same side: only the caret end moves
  } else {
    InvertRange(view_, sel[0], sel[1]);
    InvertRange(view_, from, to);
  }
  sel[0] = from;
  sel[1] = to;
  return sel[1];
}
