// The document's paragraphs and their line records. A paragraph runs from its
// start to the next record's start - 1, its "\n"; the list ends with a
// sentinel record whose start is the text length. A paragraph's lines end
// with a sentinel line whose start is the paragraph's end + 1 and whose y is
// the paragraph's height; a paragraph never laid out has no lines. Layout may
// stop below the view: then the last record is not a line but where the next
// line is to start, its y the bottom of the lines laid so far. Line
// coordinates are relative to the paragraph's top-left: no absolute y is
// stored anywhere.
#pragma once

#include <vector>

struct LineRec {
  int start;
  float x, y;  // y: top of the line from the top of its paragraph
  float ascent, descent;
  float width;  // sum of the advances of the line's units
  float Height() const { return ascent + descent; }
};

struct ParaRec {
  int start;
  std::vector<LineRec> lines;
  int cachedLine = 0;
  int marked = 1;  // needs layout
  // Its lines stop before its end (see above): the rest is laid out when
  // something asks for it.
  bool partial = false;
  // Since its last layout: the first position an edit touched, the bytes the
  // edits added (less those they removed), and where the edited text ended in
  // the line records' own positions (-1 before any edit). A line record that
  // starts past oldEnd starts on text no edit touched, netDelta further on;
  // layout starts no later than editFrom.
  int editFrom = kNoEdit;
  int netDelta = 0;
  int oldEnd = -1;
  static constexpr int kNoEdit = 0x7FFFFFFF;
  // pos in today's positions; delta > 0 bytes went in there, delta < 0 went.
  void Edited(int pos, int delta) {
    marked = 1;
    editFrom = pos < editFrom ? pos : editFrom;
    // Past every earlier edit, today's position less netDelta is the records'
    // position; inside them, the earlier edits' end already covers it.
    const int end = pos + (delta < 0 ? -delta : 0) - netDelta;
    oldEnd = end > oldEnd ? end : oldEnd;
    netDelta += delta;
  }
  // No line record can be trusted to start on unchanged text (the fonts or
  // the width changed, or the text after a split went to another paragraph).
  void Invalidate() {
    marked = 1;
    oldEnd = kNoEdit;
  }
  void LaidOut() {
    marked = 0;
    editFrom = kNoEdit;
    netDelta = 0;
    oldEnd = -1;
  }
};

class CParaList {
 public:
  int Count() const { return static_cast<int>(paras_.size()); }  // the sentinel included
  ParaRec& Para(int k) { return paras_.at(k); }
  bool Empty() const { return paras_.empty(); }

  // Index of the paragraph holding pos (the sentinel holds its own start).
  int FindParagraph(int pos);
  int ParaStart(int k) const { return paras_.at(k).start; }
  // The position of paragraph k's "\n".
  int ParaEnd(int k) const { return paras_.at(k + 1).start - 1; }
  // Index of the line of paragraph k holding pos (a position past the last
  // line gives the last line).
  int FindLine(int k, int pos);
  // First line whose y is y, or that y lies strictly between; else the last.
  static int LineAtY(const ParaRec& p, float y);
  // The first line whose bottom lies below y (the last line when none does).
  static int FirstLineBelow(const ParaRec& p, float y);

  // Upkeep by the edit primitives.
  void SplitParagraph(int pos);  // before a "\n" goes in at pos
  void GrowParagraph(int pos, int n);
  void DeleteRange(int pos, int n);
  void MarkAll();

 private:
  void ShiftFrom(int k, int n);

  int cached_ = 0;
  std::vector<ParaRec> paras_;
};
