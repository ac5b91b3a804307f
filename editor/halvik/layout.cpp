// Words, syllables and the wrap of paragraphs into lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app_lsm.h"
#include "halv_text_impl.h"

int HalvText::IsBlank(int lang, char ch) {
  const char* font = FontOf(lang);
  if (lang < 0 || lang >= kBlankTables) return manager_->IsBlankCharOfLanguage(lang, ch, font);
  // The manager's answer depends only on the language, the byte and the font:
  // asked once per language and font, since layout asks for every byte.
  BlankTable& table = blanks_[lang];
  if (!table.filled || table.manager != manager_ || table.font != (font ? font : "")) {
    for (int b = 0; b < 256; ++b) table.blank[b] = manager_->IsBlankCharOfLanguage(lang, static_cast<char>(b), font) != 0;
    table.font = font ? font : "";
    table.manager = manager_;
    table.filled = true;
  }
  return table.blank[static_cast<unsigned char>(ch)];
}

int HalvText::IsBlankAt(int pos) { return IsBlank(runs_.LanguageAt(pos), text_[pos]); }

int HalvText::WordStart(int pos) { return WordStartAbove(pos, 0); }

int HalvText::WordStartAbove(int pos, int floor) {
  const int ps = std::max(paras_.ParaStart(paras_.FindParagraph(pos)), floor);
  if (pos <= ps || text_[pos] == '\t' || text_[pos - 1] == '\t') return std::max(pos, floor);
  int p = pos;
  if (IsBlankAt(p)) {
    while (p > ps && text_[p - 1] != '\t' && IsBlankAt(p - 1)) --p;
  }
  while (p > ps && text_[p - 1] != '\t' && !IsBlankAt(p - 1)) --p;
  return p;
}

int HalvText::WordEnd(int pos) { return WordEndWithin(pos, text_.GetLength()); }

int HalvText::WordEndWithin(int pos, int limit) {
  const int length = std::min(text_.GetLength(), limit);
  if (pos >= length || text_[pos] == '\n') return pos;
  if (text_[pos] == '\t') return pos + 1;
  int p = pos;
  while (p < length && text_[p] != '\n' && text_[p] != '\t' && !IsBlankAt(p)) ++p;
  while (p < length && text_[p] != '\n' && text_[p] != '\t' && IsBlankAt(p)) ++p;
  return p;
}

// A blank position always has its word before it; a non-blank starts its word
// when a blank comes before it.
bool HalvText::IsWordStartAt(int pos) {
  const int ps = paras_.ParaStart(paras_.FindParagraph(pos));
  if (pos <= ps || text_[pos] == '\t' || text_[pos - 1] == '\t') return true;
  return !IsBlankAt(pos) && IsBlankAt(pos - 1);
}

int HalvText::PrevWordStart(int pos) {
  const int w = WordStart(pos);
  return w > 0 ? WordStart(w - 1) : w;
}

float HalvText::TabWidth(float x) {
  const double k = 1.0 / 720;
  const double w = (std::trunc(x * k) + 1) * 720 - x;
  return IsWPLess(w, 0) ? 0.0f : static_cast<float>(w);
}

// The codec is shown a syllable's text up to its word's end. In a long word a
// window of the word serves as well, as long as the syllable ends well inside
// it (checked after the call): so a key or a caret move in a word of a
// megabyte reads a few hundred bytes of it, not the rest of the word.
int HalvText::WordCut(int pos, bool& exact) {
  constexpr int kWindow = 512;
  WordCutCache& c = wordCut_;
  if (c.version == textVersion_ && c.from <= pos && pos < c.end && (c.exact || c.end - pos >= kWordCutMargin)) {
    exact = c.exact;
    return c.end;
  }
  const int limit = pos + kWindow;
  const int end = WordEndWithin(pos, limit);
  // The walk stopped short of the window: at the word's end or the text's.
  exact = end < limit || end >= text_.GetLength();
  c.version = textVersion_;
  c.from = pos;
  c.end = end;
  c.exact = exact;
  return end;
}

void HalvText::MeasureSyllable(int pos, float x, Syllable& out) {
  const int lang = runs_.LanguageAt(pos);
  out.ascent = view_->GetFontAscent(lang);
  out.descent = view_->GetFontDescent(lang);
  out.glyphLength = 0;
  out.glyphs[0] = 0;
  out.width = 0;
  const char ch = pos < text_.GetLength() ? text_[pos] : '\n';
  if (ch == '\n') {
    out.count = 0;
    return;
  }
  if (ch == '\t') {
    out.count = 1;
    out.width = TabWidth(x);
    return;
  }
  const int wordStart = IsWordStartAt(pos);
  int consumed = 0, glyphLength = 0;
  auto convert = [&](int end) {
    const char saved = text_[end];
    text_.SetAt(end, 0);
    int flags = 0;
    consumed = glyphLength = 0;
    manager_->SC2FCSyllableOfLanguage(lang, static_cast<const char*>(text_) + pos, out.glyphs, &consumed,
                                      &glyphLength, &flags, wordStart, FontOf(lang));
    text_.SetAt(end, saved);
    return end;
  };
  bool exact = false;
  int end = convert(WordCut(pos, exact));
  // A syllable reaching near the window's edge might have gone on, or been
  // shaped by, what lies beyond: it is converted again up to the word's end.
  if (!exact && pos + consumed + kWordCutMargin / 2 > end) end = convert(WordEnd(pos));
  out.count = std::clamp(consumed, 1, end - pos);
  out.glyphLength = std::clamp(glyphLength, 0, kAppLSMSyllableOutputSize - 1);
  out.glyphs[out.glyphLength] = 0;
  char* scratch = glyphScratch_.GetBuffer(sizeof out.glyphs);
  std::memcpy(scratch, out.glyphs, out.glyphLength + 1);
  glyphScratch_.ReleaseBuffer(out.glyphLength);
  out.width = view_->GetTextWidth(lang, &glyphScratch_, out.glyphLength);
}

// Syllables are cut from the start of their word, and each ends where the next
// begins: every word start is a cut, and so is every line start (a line
// starts at a word or, in a word too long for a line, after a syllable). The
// syllables before pos are therefore measured from the nearer of the start of
// pos - 1's word and the start of its line: a caret step costs one line,
// however long the word.
int HalvText::SyllableStartBefore(int pos) {
  if (pos <= 0) return 0;
  const int k = paras_.FindParagraph(pos);
  if (pos == paras_.ParaStart(k)) return pos - 1;
  FormatParagraphAt(pos - 1);
  const ParaRec& para = paras_.Para(k);
  int floor = para.start;
  if (!para.marked && para.lines.size() >= 2) floor = para.lines[paras_.FindLine(k, pos - 1)].start;
  int p = WordStartAbove(pos - 1, floor);
  int before = p;
  Syllable s;
  while (p < pos) {
    before = p;
    MeasureSyllable(p, 0, s);
    p += std::max(s.count, 1);
  }
  return before;
}

WordSize HalvText::MeasureWord(int pos, float x, bool limited, float limit, float beyond) {
  const int e = paras_.ParaEnd(paras_.FindParagraph(pos));
  WordSize w;
  Syllable s;
  if (text_[pos] == '\t') {
    MeasureSyllable(pos, x, s);
    w.count = pos + 1 == e ? 2 : 1;  // the "\n" joins a tab before it
    w.width = s.width;
    w.ascent = s.ascent;
    w.descent = s.descent;
    return w;
  }
  const bool startsBlank = IsBlankAt(pos);
  bool blankTaken = false;
  for (;;) {
    MeasureSyllable(pos, x + w.width, s);
    if (limited && w.count > 0 && IsWPAtLeast(w.width + s.width, limit)) break;
    w.count += s.count;
    w.width += s.width;
    w.ascent = std::max(w.ascent, s.ascent);
    w.descent = std::max(w.descent, s.descent);
    pos += s.count;
    if (!limited && beyond >= 0 && IsWPGreater(x + w.width, beyond)) break;
    if (pos > e || text_[pos] == '\t') break;
    if (pos == e) {
      w.count += 1;  // the "\n", of width 0
      break;
    }
    if (s.count > 0 && IsBlankAt(pos - 1)) blankTaken = true;
    // A word is non-blanks with the blanks after them, or blanks that begin a line.
    if ((startsBlank || blankTaken) && !IsBlankAt(pos)) break;
  }
  return w;
}

int HalvText::LayoutLine(int k, LineRec& line, const CWPRect& area, int& next) {
  const int e = paras_.ParaEnd(k);
  const float width = area.Width();
  line.ascent = line.descent = line.width = 0;
  line.x = area.left;
  line.y = area.top;
  next = line.start;
  auto add = [&line](const WordSize& w) {
    line.ascent = std::max(line.ascent, w.ascent);
    line.descent = std::max(line.descent, w.descent);
    line.width += w.width;
  };
  int c = line.start;
  float x = 0;
  bool placed = false;
  while (c <= e) {
    // Widths only grow, so a word is given up on once it passes the edge: an
    // over-long word is not measured to its end for every line it fills.
    WordSize w = MeasureWord(c, x, false, 0, width);
    if (IsWPGreater(x + w.width, width)) {
      if (placed) {
        next = c;
        return 0;
      }
      // The word alone is too wide: what fits, at least one syllable.
      w = MeasureWord(c, x, true, width);
      add(w);
      next = c + w.count;
      return next > e;
    }
    add(w);
    c += w.count;
    x += w.width;
    placed = true;
    next = c;
  }
  return 1;
}

void HalvText::FormatParagraph(int pos, bool incremental, int delta, int& first, int& last, float reach) {
  first = last = pos;
  const int k = paras_.FindParagraph(pos);
  if (k >= paras_.Count() - 1 || !view_ || !manager_) return;
  ParaRec& p = paras_.Para(k);
  const int ps = p.start;
  const int e = paras_.ParaEnd(k);
  last = e;
  // Unedited and laid out as far as it goes, or a part of it: what is left
  // goes on from where the lines stop.
  const bool resume = !p.marked && p.partial;
  if (!p.marked && !resume) return;

  CWPPoint origin(0, 0);
  int i = 0;
  // The old line records from o on may be taken over (the sentinel never).
  size_t o = 0, oldCount = 0;
  int shift = 0;
  if (resume) {
    i = static_cast<int>(p.lines.size()) - 1;
    origin = CWPPoint(p.lines[i].x, p.lines[i].y);
  } else {
    // Layout starts at the first edit since the last layout, wherever the
    // caller asks from: the lines before it stand (an import that hands its
    // text over in pieces lays each piece out once). Lines that no longer
    // hold (other fonts or width) are laid out from where the caller asks,
    // or from an earlier edit.
    const bool stale = p.oldEnd == ParaRec::kNoEdit || p.editFrom == ParaRec::kNoEdit;
    const int from = std::max(stale ? std::min(pos, p.editFrom) : p.editFrom, ps);
    const bool hadLines = p.lines.size() >= 2;
    if (hadLines) {
      i = paras_.FindLine(k, from);
      origin = CWPPoint(p.lines[i].x, p.lines[i].y);
    }
    if (e == ps) {
      // Only its "\n": one line of its language's height.
      const int lang = runs_.LanguageAt(ps);
      const float a = view_->GetFontAscent(lang), d = view_->GetFontDescent(lang);
      p.lines = {LineRec{ps, origin.x, origin.y, a, d, 0}, LineRec{e + 1, origin.x, origin.y + a + d, 0, 0, 0}};
      p.LaidOut();
      p.partial = false;
      p.cachedLine = 0;
      first = std::min(pos, ps);
      return;
    }
    if (!hadLines) {
      p.lines = {LineRec{ps, 0, 0, 0, 0, 0}, LineRec{e + 1, 0, 0, 0, 0, 0}};
      p.partial = false;
    }
    // The old line records after the edits are netDelta off.
    shift = p.netDelta;

    // The first word of the edited line may now fit on the line above. The
    // last line laid of a part is not known to end where it did: it is laid
    // again from the line above.
    if (i > 0) {
      const LineRec& line = p.lines[i];
      const int oldNext = i + 1 < static_cast<int>(p.lines.size()) - 1 ? p.lines[i + 1].start + shift : e + 1;
      const int lineEnd = std::min(e, std::max(oldNext - 1, line.start));
      bool restart = line.start >= e || (p.partial && i + 2 >= static_cast<int>(p.lines.size()));
      if (!restart) {
        int blank = -1;
        for (int q = line.start; q <= lineEnd && blank < 0; ++q)
          if (IsBlankAt(q)) blank = q;
        restart = blank < 0 || from <= blank;
      }
      if (restart) {
        --i;
        origin = CWPPoint(p.lines[i].x, p.lines[i].y);
      }
    }
    o = static_cast<size_t>(i) + 1;
    oldCount = p.lines.size();
  }

  CWPRect area;
  view_->GetFormatRect(&origin, &area);
  if (!resume) {
    // An edit lays out at least a view's height of lines before it stops, so
    // that old lines further on can be met again and kept.
    CWPRect client;
    view_->GetClientRect(&client);
    reach = std::max(reach, origin.y + client.Height());
  }
  int start = p.lines[i].start;
  first = std::min(pos, start);  // the caller repaints from pos in any case
  float y = origin.y;
  // The new lines from line i on; the old ones after i stay in place until
  // the new lines meet one of them again (o walks them, the sentinel last).
  std::vector<LineRec> fresh;
  for (;;) {
    LineRec line{start, 0, 0, 0, 0, 0};
    CWPRect lineArea = area;
    lineArea.top = y;
    int next = start;
    const int ends = LayoutLine(k, line, lineArea, next);
    fresh.push_back(line);
    const float bottom = line.y + line.Height();
    if (ends) {
      p.lines.erase(p.lines.begin() + i, p.lines.end());
      p.lines.insert(p.lines.end(), fresh.begin(), fresh.end());
      p.lines.push_back(LineRec{e + 1, area.left, bottom, 0, 0, 0});
      p.partial = false;
      last = e;
      break;
    }
    // A line is laid out from its start and the text after it alone. When the
    // next line starts on the same character as an old line that began on
    // text no edit touched (the character before it included), the old lines
    // from there on stand as they are, only moved, however many lines the
    // new ones before them took.
    while (o + 1 < oldCount && p.lines[o].start + shift < next) ++o;
    if (o + 1 < oldCount && p.lines[o].start + shift == next && p.lines[o].start > p.oldEnd) {
      const float dy = bottom - p.lines[o].y;
      for (size_t j = o; j < oldCount; ++j) {
        p.lines[j].y += dy;
        p.lines[j].start += shift;
      }
      p.lines.erase(p.lines.begin() + i, p.lines.begin() + static_cast<long>(o));
      p.lines.insert(p.lines.begin() + i, fresh.begin(), fresh.end());
      // Only an insertion's repaint may stop at the re-laid lines.
      last = incremental && IsWPEqual(dy, 0) ? line.start : e;
      break;
    }
    // Far enough: the lines below wait, and no old record past here is kept
    // (none of them is known to start a line any more).
    if (line.start > pos && IsWPAtLeast(line.y, reach)) {
      p.lines.erase(p.lines.begin() + i, p.lines.end());
      p.lines.insert(p.lines.end(), fresh.begin(), fresh.end());
      p.lines.push_back(LineRec{next, area.left, bottom, 0, 0, 0});
      p.partial = true;
      last = e;
      break;
    }
    start = next;
    y = bottom;
  }
  p.LaidOut();
  p.cachedLine = 0;
}

void HalvText::LayOutThrough(int pos, float y) {
  const int k = paras_.FindParagraph(pos);
  if (k >= paras_.Count() - 1 || !view_ || !manager_) return;
  for (;;) {
    const ParaRec& p = paras_.Para(k);
    if (!p.marked) {
      if (!p.partial) return;
      const int n = static_cast<int>(p.lines.size());
      if (n >= 3 && paras_.FindLine(k, pos) + 2 < n && IsWPAtLeast(p.lines[n - 2].y, y)) return;
    }
    int first, last;
    FormatParagraph(pos, false, 0, first, last, y);
  }
}

void HalvText::ParagraphExtent(int pos, int& first, int& last, float& height) {
  const int k = paras_.FindParagraph(pos);
  LayOutThrough(pos, kWholeParagraph);
  first = paras_.ParaStart(k);
  last = paras_.ParaEnd(k);
  const ParaRec& p = paras_.Para(k);
  height = p.lines.empty() ? 0 : p.lines.back().y;
}
