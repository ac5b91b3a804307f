// Painting through the view, the repaint after an edit, scrolling by text
// position, placing the caret and printing page by page.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/app_lsm.h"
#include "halv_text_impl.h"

namespace {
// One glyph buffer for every text object of the process, as drawing is done
// one line at a time on one thread. Destroying any text object frees it.
char* g_glyphs = nullptr;
int g_glyphCapacity = 0;

// Grows the buffer and never shrinks it. The glyphs already gathered survive, but the block may
// move, so they are reached through g_glyphs each time. When memory runs out, the old block and
// its capacity stay valid.
void EnsureGlyphs(int n) {
  if (n <= g_glyphCapacity) return;
  char* grown = static_cast<char*>(std::realloc(g_glyphs, static_cast<size_t>(n)));
  if (!grown) throw std::bad_alloc();
  g_glyphs = grown;
  g_glyphCapacity = n;
}
}  // namespace

// The capacity goes back to 0 with the pointer, so that the next EnsureGlyphs allocates again
// instead of trusting a freed block.
void FreeGlyphBuffer() {
  std::free(g_glyphs);
  g_glyphs = nullptr;
  g_glyphCapacity = 0;
}

float HalvText::ParagraphTop(int pos) {
  const int kf = paras_.FindParagraph(firstVisible_);
  const int k = paras_.FindParagraph(pos);
  // Paragraphs above the view are not measured: their 0 is no real offset.
  if (k < kf) return 0;
  FormatParagraphAt(firstVisible_);
  ParaRec& first = paras_.Para(kf);
  float y = first.lines.empty() ? 0 : -first.lines[paras_.FindLine(kf, firstVisible_)].y;
  for (int j = kf; j < k; ++j) {
    int a, b;
    float h;
    ParagraphExtent(paras_.ParaStart(j), a, b, h);
    y += h;
  }
  return y;
}

// Adds up syllable widths from the line's start to pos; with through, the syllable at pos is added
// too. The y is counted from the paragraph's top, so callers that need a view position add
// ParagraphTop.
void HalvText::CaretPointInParagraph(int pos, bool through, CWPPoint& point, CWPSize& size) {
  const int k = paras_.FindParagraph(pos);
  FormatParagraphAt(pos);
  const LineRec line = paras_.Para(k).lines.at(paras_.FindLine(k, pos));
  float x = line.x;
  Syllable s;
  for (int p = line.start; p < pos || (through && p == pos);) {
    MeasureSyllable(p, x - line.x, s);
    if (s.count == 0) break;  // the paragraph's "\n"
    x += s.width;
    p += s.count;
  }
  point = CWPPoint(x, line.y);
  size = CWPSize(0, line.Height());
}

// The last text position of the line above the one at this height, so a line cut by the height is
// left out. From a paragraph's first line the answer is the previous paragraph's end. The text's
// very first line has nothing above it and counts itself.
int HalvText::LastPositionAbove(int pos, float height) {
  const int k = paras_.FindParagraph(pos);
  FormatParagraphAt(pos);
  const ParaRec& p = paras_.Para(k);
  const int i = CParaList::LineAtY(p, height);
  if (i > 0) return p.lines[i].start - 1;
  if (k > 0) return p.start - 1;
  return p.lines.size() > 1 ? p.lines[1].start - 1 : p.start;
}

void HalvText::DrawLine(const CWPPoint& origin, int k, int i) {
  const ParaRec& para = paras_.Para(k);
  const LineRec line = para.lines.at(i);
  // The list of lines ends with an extra entry that is no line: its start is one past the last
  // line's end and its y is the bottom of the lines. Three lines make four entries, so the last
  // line is at size() - 2.
  const int end = para.lines.at(i + 1).start - 1;  // the line's last position
  EnsureGlyphs(5 * (end - line.start + 1) + 1);
  view_->BeginTextOut();
  const float baseline = origin.y + line.y + line.ascent;
  float x = origin.x;
  Syllable s;
  for (int p = line.start; p <= end && text_[p] != '\n';) {
    int lang, runFirst, runLast;
    runs_.RunAt(p, lang, runFirst, runLast);
    const int pieceEnd = std::min(runLast, end);
    view_->SelectLanguageFont(lang);
    float ascent = 0;
    view_->GetSelectedFontAscent(&ascent);
    const float top = baseline - ascent;  // every piece on the line's baseline
    const bool indian = manager_->IsILLanguage(lang, FontOf(lang)) != 0;
    const float* widths = indian ? nullptr : view_->GetCharWidths(lang);
    // Where the glyphs waiting in the buffer begin. x runs ahead while they are gathered, and
    // flush draws them here in one call.
    float stretchX = x;
    int n = 0;
    auto flush = [&] {
      if (n == 0) return;
      g_glyphs[n] = 0;
      view_->TextOut(stretchX, top, g_glyphs);
      n = 0;
    };
    for (; p <= pieceEnd; ) {
      const char ch = text_[p];
      if (ch == '\n') break;
      if (ch == '\t') {
        // A tab is only a gap: the glyphs before it are drawn first, and the next stretch begins
        // after it.
        flush();
        x += TabWidth(x - origin.x);
        stretchX = x;
        ++p;
      } else if (indian) {
        MeasureSyllable(p, x - origin.x, s);
        EnsureGlyphs(n + s.glyphLength + 1);
        std::memcpy(g_glyphs + n, s.glyphs, static_cast<size_t>(s.glyphLength));
        n += s.glyphLength;
        x += s.width;
        // At least one position, so that a syllable measured as empty cannot hold up the loop.
        p += std::max(s.count, 1);
      } else {
        // One byte for the character and one for the terminator that flush writes.
        EnsureGlyphs(n + 2);
        g_glyphs[n++] = ch;
        x += widths ? widths[static_cast<unsigned char>(ch)] : 0;
        ++p;
      }
    }
    // The next piece may use another font, so nothing is carried over to it.
    flush();
  }
  view_->EndTextOut();
}

// Draws the lines holding positions from to to, within from's paragraph only; origin is the top of
// that paragraph, not of the first line drawn.
void HalvText::DrawLines(const CWPPoint& origin, int from, int to, const CWPRect* clip) {
  const int k = paras_.FindParagraph(from);
  if (paras_.ParaStart(k) == paras_.ParaEnd(k)) return;  // only its "\n"
  FormatParagraphAt(from);
  const ParaRec& p = paras_.Para(k);
  int a = paras_.FindLine(k, from);
  const int b = paras_.FindLine(k, std::min(to, paras_.ParaEnd(k)));
  // Lines outside the area being painted cost nothing: a long paragraph is
  // drawn as far as it shows.
  if (clip) a = std::max(a, CParaList::FirstLineBelow(p, clip->top - origin.y));
  for (int i = a; i <= b; ++i) {
    if (clip && IsWPAtLeast(origin.y + p.lines[i].y, clip->bottom)) break;
    DrawLine(origin, k, i);
  }
}

void HalvText::Draw(CHalvView* view, int, const CWPRect* update) {
  if (!initialised_ || !update) return;
  UseView(view);
  float y = ParagraphTop(firstVisible_);
  // The last entry of the paragraph list is not a paragraph with text to draw, so the walk stops
  // before it.
  for (int k = paras_.FindParagraph(firstVisible_); k < paras_.Count() - 1; ++k) {
    const int first = paras_.ParaStart(k), last = paras_.ParaEnd(k);
    // A long paragraph is laid out as far as the area goes down, no further.
    LayOutThrough(std::max(first, firstVisible_), update->bottom - y);
    const ParaRec& p = paras_.Para(k);
    const float height = p.lines.empty() ? 0 : p.lines.back().y;
    const CWPRect band(update->left, y, update->right, y + height);
    if (band.IntersectRect(*update)) {
      view_->BeginDrawBand(&band);
      DrawLines(CWPPoint(0, y), std::max(first, firstVisible_), last, update);
      view_->EndDrawBand();
    }
    // A partial layout already reaches the bottom of the area, and past the last visible position
    // there is nothing to show.
    if (p.partial || last + 1 >= firstVisible_ + visibleCount_ - 1) break;
    y += height;
  }
}

// Lays out and paints from pos down to the view's bottom, then recounts the visible positions.
// Only the first paragraph uses incremental and delta; those after it are formatted in full from
// their start.
void HalvText::RedrawFrom(int pos, bool incremental, int delta) {
  visibleCount_ = pos > firstVisible_ ? pos - firstVisible_ : 1;
  CWPRect client;
  view_->GetClientRect(&client);
  const float bottom = client.Height();
  const CWPRect shown(client.left, 0, client.right, bottom);  // the view's top is y = 0
  int lastVisible = text_.GetLength() - 1;
  float textBottom = -1;
  bool repaint = true;
  for (int k = paras_.FindParagraph(pos); k < paras_.Count() - 1; ++k) {
    int first = pos, last = pos;
    FormatParagraph(pos, incremental, delta, first, last);
    const float y = ParagraphTop(first);
    // Laid out as far as the view goes down: a key in a long paragraph costs
    // the lines in view, not those below it.
    LayOutThrough(first, bottom - y);
    if (repaint) {
      ParaRec& p = paras_.Para(k);
      const LineRec& a = p.lines.at(paras_.FindLine(k, first));
      const LineRec& b = p.lines.at(paras_.FindLine(k, std::min(last, paras_.ParaEnd(k))));
      // Only the lines that formatting reported as changed are painted, not the whole paragraph.
      const CWPRect band(client.left, y + a.y, client.right, y + b.y + b.Height());
      view_->BeginDrawBand(&band);
      DrawLines(CWPPoint(0, y), first, last, &shown);
      view_->EndDrawBand();
    }
    // An insertion whose lines re-synchronised moved nothing below them: the
    // paragraphs further down are only counted, not painted again.
    if (incremental && last < paras_.ParaEnd(k)) repaint = false;
    const int start = paras_.ParaStart(k), end = paras_.ParaEnd(k);
    const ParaRec& laid = paras_.Para(k);
    const float height = laid.lines.back().y;
    if (laid.partial || IsWPAtLeast(y + height, bottom)) {
      // A line cut by the bottom edge does not count as visible.
      lastVisible = LastPositionAbove(start, bottom - y);
      textBottom = -1;  // the text goes on below the view
      break;
    }
    textBottom = y + height;
    pos = end + 1;
    incremental = false;
    delta = 0;
  }
  visibleCount_ = lastVisible >= firstVisible_ ? lastVisible - firstVisible_ + 1 : 1;
  // Text that ends above the view's bottom may have left old lines below it, so the rest is filled
  // with background.
  if (textBottom >= 0 && IsWPLess(textBottom, bottom)) {
    const CWPRect rest(client.left, textBottom, client.right, client.bottom);
    view_->BeginDrawBand(&rest);
    view_->FillBackground(&rest);
    view_->EndDrawBand();
  }
}

void HalvText::MakeVisible(int pos, int kind) {
  CWPPoint point;
  CWPSize size;
  EnsureVisible(pos, kind, point, size);
}

void HalvText::BeginVisible(int kind, int pos) {
  BeginOperation(kind, pos);
  MakeVisible(pos, 4);
}

int HalvText::PageUpTarget(float height, int from) {
  int k = paras_.FindParagraph(from);
  FormatParagraphAt(from);
  int i = paras_.FindLine(k, from);
  int result = paras_.Para(k).lines.at(i).start;
  float left = height;
  for (;;) {
    left -= paras_.Para(k).lines.at(i).Height();
    if (IsWPAtMost(left, 0)) break;
    result = paras_.Para(k).lines[i].start;
    if (i > 0) {
      --i;
    } else if (k > 0) {
      --k;
      // Its last line is needed next, so the paragraph must be laid out to its end.
      LayOutThrough(paras_.ParaStart(k), kWholeParagraph);
      i = static_cast<int>(paras_.Para(k).lines.size()) - 2;
    } else {
      return 0;  // the walk reached the start of the text
    }
  }
  return result;
}

// Scrolls only when pos is out of view, then measures the caret. The point's y stays relative to
// the paragraph.
void HalvText::EnsureVisible(int pos, int kind, CWPPoint& point, CWPSize& size) {
  FormatParagraphAt(pos);
  if (!IsVisible(pos)) {
    int* sel = Selection();
    if (kind == 4) {
      CWPRect client;
      view_->GetClientRect(&client);
      // Puts pos about halfway down the view, so that text shows on both sides of it.
      Scroll(view_, sel, 4, PageUpTarget(client.Height() / 2, pos));
    } else {
      Scroll(view_, sel, kind, pos);
    }
  }
  CaretPointInParagraph(pos, false, point, size);
  CWPRect client;
  view_->GetClientRect(&client);
  const float cx = point.x;
  float target = 0;
  // A caret past the right edge is brought to three quarters of the width, one past the left edge
  // to a quarter. In a view from 0 to 400, a caret at 500 gets target 300 and the view scrolls by
  // 200.
  if (IsWPGreater(cx, client.right))
    target = client.left + client.Width() * 0.75f;
  else if (IsWPLess(cx, client.left))
    target = client.left + client.Width() * 0.25f;
  else
    return;
  const CWPPoint by(cx - target, 0);
  view_->HideCaret();
  view_->ScrollBy(&by, 0);
  view_->ShowCaret();
}

// Kinds 0 and 1 move a line up or down, 2 and 3 a page; 4 and 5 go to pos, which the others
// ignore; 6 goes to the start and 7 to the last line.
void HalvText::Scroll(CHalvView* view, int sel[2], int kind, int pos) {
  if (!initialised_ || kind < 0 || kind > 7) return;
  UseView(view);
  const int length = text_.GetLength();
  const int kf = paras_.FindParagraph(firstVisible_);
  FormatParagraphAt(firstVisible_);
  const int i = paras_.FindLine(kf, firstVisible_);
  const bool firstLine = kf == 0 && i == 0;
  const int lastPara = paras_.Count() - 2;
  const bool lastLine = kf == lastPara && i == static_cast<int>(paras_.Para(kf).lines.size()) - 2;
  int target = firstVisible_;
  switch (kind) {
    case 0:
      if (firstLine) return;
      target = LineStartAbove(firstVisible_);
      break;
    case 1:
      if (lastLine) return;
      target = LineStartBelow(firstVisible_);
      break;
    case 2: {
      if (firstLine) return;
      CWPRect client;
      view_->GetClientRect(&client);
      target = PageUpTarget(client.Height(), firstVisible_);
      break;
    }
    case 3: {
      if (lastLine) return;
      const int lastVisible = std::min(firstVisible_ + visibleCount_ - 1, length - 1);
      const int k = paras_.FindParagraph(lastVisible);
      FormatParagraphAt(lastVisible);
      // The last visible line becomes the first, so one line stays in view from page to page.
      target = paras_.Para(k).lines.at(paras_.FindLine(k, lastVisible)).start;
      break;
    }
    case 4:
    case 5:
      target = std::clamp(pos, 0, length - 1);
      break;
    case 6:
      if (firstLine) return;
      target = 0;
      break;
    case 7: {
      if (lastLine) return;
      LayOutThrough(paras_.ParaStart(lastPara), kWholeParagraph);
      const ParaRec& p = paras_.Para(lastPara);
      target = p.lines.at(p.lines.size() - 2).start;
      break;
    }
  }
  // LineStartAbove and LineStartBelow give -1 when there is no such line; the view then stays as
  // it is.
  if (target < 0) return;
  firstVisible_ = target;
  view_->HideCaret();
  RedrawFrom(firstVisible_, false, 0);
  // The repaint drew the text without its selection, so the selection is inverted again.
  if (sel && sel[0] != sel[1]) InvertRange(view_, sel[0], sel[1]);
  PlaceCaret(view_, sel ? std::min(sel[0], sel[1]) : 0);
  view_->ShowCaret();
  view_->SetVertScrollPos(firstVisible_, 1);
}

int HalvText::PlaceCaret(CHalvView* view, int pos) {
  UseView(view);
  if (text_.GetLength() == 0 || !view_) return 0;
  pos = std::clamp(pos, 0, text_.GetLength() - 1);
  CWPPoint point;
  CWPSize size;
  CaretPointInParagraph(pos, false, point, size);
  point.y += ParagraphTop(pos);
  const CWPSize caret(0, size.cy);
  view_->SetCaretPos(&point, &caret);
  const int* sel = Selection();
  // The caret is enabled only while the selection is empty.
  return view_->EnableCaret(sel[0] == sel[1]);
}

int HalvText::EndEdit(int kind, int sel[2], int editType, int n) {
  const bool incremental = editType == 2;
  // The change in length: n for type 2, -n for types 3 and 5, and 0 for the others, whose repaint
  // relies on no shift.
  const int delta = editType == 2 ? n : (editType == 3 || editType == 5) ? -n : 0;
  view_->HideCaret();
  // Taken before the selection is collapsed below, since the repaint must start at its lower end.
  const int m = std::min(sel[0], sel[1]);
  if (IsVisible(m)) RedrawFrom(m, incremental, delta);
  sel[0] = sel[1];
  CWPPoint point;
  CWPSize size;
  // May scroll, so ParagraphTop is asked for only afterwards.
  EnsureVisible(sel[1], 4, point, size);
  point.y += ParagraphTop(sel[1]);
  const CWPSize caret(0, size.cy);
  view_->SetCaretPos(&point, &caret);
  anchor_ = sel[0];
  EndOperation(kind, sel);
  view_->ShowCaret();
  view_->EnableCaret(sel[0] == sel[1]);
  view_->SetVertScrollRange(0, text_.GetLength(), 0);
  view_->SetVertScrollPos(firstVisible_, 1);
  return 1;
}

void HalvText::Reformat(CHalvView* view) {
  if (!initialised_) return;
  UseView(view);
  paras_.MarkAll();
  TextChanged();
  int* sel = Selection();
  view_->HideCaret();
  RedrawFrom(firstVisible_, false, 0);
  if (sel[0] != sel[1]) InvertRange(view_, sel[0], sel[1]);
  PlaceCaret(view_, std::min(sel[0], sel[1]));
  view_->ShowCaret();
  view_->SetVertScrollPos(firstVisible_, 1);
}

// Prints from *pos and returns nonzero when text remains, with *pos at the next page's start. When
// the rest fits, it returns 0 and leaves *pos alone, so the caller must go by the result.
BOOL HalvText::PrintPage(CHalvView* printerView, int* pos, const CWPPoint* origin) {
  if (!initialised_ || !printerView || !pos || !origin) return 0;
  CHalvView* const screen = view_;
  // Formatting and drawing go through view_, so the printer's view stands in until the page is
  // done. TextChanged follows each switch, before anything is measured for the other view.
  view_ = printerView;
  TextChanged();
  CWPRect page;
  view_->GetClientRect(&page);
  view_->BeginDrawBand(&page);
  int p = std::clamp(*pos, 0, text_.GetLength() - 1);
  float y = origin->y;
  int k = paras_.FindParagraph(p);
  if (p != 0) {
    FormatParagraphAt(p);
    y -= paras_.Para(k).lines.at(paras_.FindLine(k, p)).y;  // the page starts with p's line
  }
  BOOL full = 0;
  for (bool firstOnPage = true; k < paras_.Count() - 1; ++k, firstOnPage = false) {
    int first, last;
    float height;
    ParagraphExtent(paras_.ParaStart(k), first, last, height);
    if (y + height > page.bottom) {
      int fits = LastPositionAbove(first, page.bottom - y);
      if (fits < p && firstOnPage) {
        // Not even p's line fits on an empty page: it is printed cut, on a
        // page of its own, so that printing always moves on.
        const ParaRec& para = paras_.Para(k);
        fits = para.lines.at(paras_.FindLine(k, p) + 1).start - 1;
      }
      // A paragraph whose first line does not fit below others draws nothing: if it starts at 120,
      // fits is 119 and the next page starts at 120.
      if (fits >= p) DrawLines(CWPPoint(origin->x, y), p, fits);
      *pos = fits + 1;
      full = *pos < text_.GetLength();
      break;
    }
    DrawLines(CWPPoint(origin->x, y), p, last);
    y += height;
    p = last + 1;
  }
  view_->EndDrawBand();
  view_ = screen;
  TextChanged();
  return full;
}

int HalvText::LineStartAbove(int pos) {
  const int k = paras_.FindParagraph(pos);
  FormatParagraphAt(pos);
  const int i = paras_.FindLine(k, pos);
  if (i > 0) return paras_.Para(k).lines[i - 1].start;
  if (k == 0) return -1;
  LayOutThrough(paras_.ParaStart(k - 1), kWholeParagraph);
  const ParaRec& p = paras_.Para(k - 1);
  return p.lines.at(p.lines.size() - 2).start;
}

int HalvText::LineStartBelow(int pos) {
  const int k = paras_.FindParagraph(pos);
  FormatParagraphAt(pos);
  const int i = paras_.FindLine(k, pos);
  const ParaRec& p = paras_.Para(k);
  // The closing entry is no line: with 3 lines and 4 entries, i = 1 has a line below it, while i =
  // 2 goes on to the next paragraph.
  if (i + 2 < static_cast<int>(p.lines.size())) return p.lines[i + 1].start;
  if (k + 1 >= paras_.Count() - 1) return -1;
  return paras_.ParaStart(k + 1);
}
