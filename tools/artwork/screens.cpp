#include "screens.h"

#include <cmath>
#include <string>
#include <vector>

#include "keys.h"

namespace artwork {
namespace {

// A place on a screen, in pixels (the twips of the screen's tables over 15).
struct Box {
  double x, y, w, h;
};

// A frame round a control: the card it stands on, a little larger than it.
void Frame(cairo_t* cr, const Box& b, double margin = 7, uint32_t fill = 0xFFFFFF) {
  for (int i = 3; i >= 1; --i) {
    RoundedRect(cr, b.x - margin - i + 1, b.y - margin - i + 3, b.w + 2 * (margin + i) - 2, b.h + 2 * (margin + i) - 2,
                9 + i);
    SetRgb(cr, 0x3A5A62, 0.05);
    cairo_fill(cr);
  }
  RoundedRect(cr, b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin, 9);
  SetRgb(cr, fill);
  cairo_fill_preserve(cr);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A screen's title at the top left, with the accent bar under it.
void Title(cairo_t* cr, TextPainter& text, const std::string& title, double size = 30) {
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, size, 30, 24 + size, title);
  AccentBar(cr, 32, 36 + size, 70);
}

void Decoration(cairo_t* cr) {
  Circle(cr, 600, 52, 46, kTeal, 0.08);
  Circle(cr, 560, 96, 16, kAccent, 0.14);
}

// A stopwatch: the timed test's emblem.
void Stopwatch(cairo_t* cr, double x, double y, double r) {
  Circle(cr, x, y, r + 3, kTeal, 0.18);
  Circle(cr, x, y, r, 0xFFFFFF, 1);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRgb(cr, kTeal);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, x - 6, y - r - 9, 12, 7, 2);
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    cairo_move_to(cr, x + std::cos(a) * (r - 3), y + std::sin(a) * (r - 3));
    cairo_line_to(cr, x + std::cos(a) * (r - (i % 3 ? 6 : 9)), y + std::sin(a) * (r - (i % 3 ? 6 : 9)));
  }
  SetRgb(cr, kSoftInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + r * 0.55, y - r * 0.3);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - r * 0.75);
  SetRgb(cr, kAccent);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Bars of a chart: the report's emblem.
void ChartEmblem(cairo_t* cr, double x, double y) {
  const double heights[] = {18, 30, 24, 40};
  for (int i = 0; i < 4; ++i) {
    RoundedRect(cr, x + i * 14, y - heights[i], 10, heights[i], 2);
    SetRgb(cr, i == 3 ? kAccent : kTeal, i == 3 ? 1 : 0.7);
    cairo_fill(cr);
  }
}

// A little invader of keycaps.
void Invader(cairo_t* cr, double x, double y, double unit, uint32_t rgb) {
  static const char* rows[] = {"..X.....X..", "...X...X...", "..XXXXXXX..", ".XX.XXX.XX.",
                               "XXXXXXXXXXX", "X.XXXXXXX.X", "X.X.....X.X", "...XX.XX..."};
  SetRgb(cr, rgb);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 11; ++c)
      if (rows[r][c] == 'X') cairo_rectangle(cr, x + c * unit, y + r * unit, unit - 0.6, unit - 0.6);
  cairo_fill(cr);
}

// A night sky with stars, for the Invader game.
void NightSky(cairo_t* cr, int w, int h) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(p, 0, 0x0B1A2E);
  AddStop(p, 1, 0x1C3550);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  unsigned seed = 12345;
  for (int i = 0; i < 90; ++i) {
    seed = seed * 1103515245 + 12345;
    const double sx = (seed >> 8) % w;
    seed = seed * 1103515245 + 12345;
    const double sy = (seed >> 8) % (h - 60);
    Circle(cr, sx, sy, (seed >> 4) % 3 == 0 ? 1.2 : 0.7, 0xFFFFFF, 0.35 + ((seed >> 12) % 50) / 100.0);
  }
}

void Paragraph(cairo_t* cr, TextPainter& text, const std::vector<std::string>& lines, double x, double y,
               double size, uint32_t rgb, double width) {
  SetRgb(cr, rgb);
  for (const std::string& paragraph : lines) {
    for (const std::string& line : text.Wrap(Weight::Regular, size, paragraph, width)) {
      text.Draw(cr, Weight::Regular, size, x, y, line);
      y += size * 1.55;
    }
    y += size * 0.5;
  }
}

// ---- The typing screen ----------------------------------------------------------

Image Typing(bool keyboard) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  // The run title stands at the top centre (LblHeader, 3585,270).
  RoundedRect(cr, 150, 10, 340, 46, 12);
  SetRgb(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  if (keyboard) {
    // The two boxes (645,1125 and 4920,1125, 4000 x 1300), the keyboard
    // (165,2700, 9300 x 3060) and the hands (150,5745, 9300 x 1245).
    Frame(cr, {43, 75, 267, 87}, 6, kBoxColour);
    Frame(cr, {328, 75, 267, 87}, 6, kBoxColour);
    RoundedRect(cr, 5, 174, 632, 216, 12);
    SetRgb(cr, kKeyboardBack);
    cairo_fill(cr);
    RoundedRect(cr, 5, 392, 632, 86, 12);
    SetRgb(cr, 0xFFFFFF, 0.45);
    cairo_fill(cr);
  } else {
    // The two boxes (818,1200, 3840 x 4850 and 4915,1190). The strip below
    // stays plain: the clock (585,6405) and the notice that any key ends the
    // text (2250,6510) are drawn there.
    Frame(cr, {54.5, 80, 256, 323.3}, 8, kBoxColour);
    Frame(cr, {327.7, 79.3, 256, 323.3}, 8, kBoxColour);
  }
  return c.Take();
}

// ---- Test options ---------------------------------------------------------------

Image TestOptions(TextPainter& text, const std::string& title) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Decoration(cr);
  Title(cr, text, title);
  Stopwatch(cr, 540, 100, 34);
  // The title and list (900,2565; 885,2880, 4275 x 2190) and the duration with
  // its help (5790,3255 to 8430,5265) stand on one card.
  Card(cr, 44, 152, 552, 234, 0.92);
  SetRgb(cr, kLine);
  cairo_rectangle(cr, 352, 172, 1.2, 194);
  cairo_fill(cr);
  return c.Take();
}

// ---- Report ---------------------------------------------------------------------

Image Report(TextPainter& text, const std::string& title) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Decoration(cr);
  Title(cr, text, title);
  ChartEmblem(cr, 520, 110);
  // The chart (1080,1830, 3495 x 3135) and the labels (6615..9300, 1800..4900).
  // The chart's frame stays clear of the grade's box below it, and the card
  // of the labels holds the widest caption ("Accuracy :") whole.
  Frame(cr, {72, 122, 233, 209}, 4);
  Card(cr, 338, 110, 274, 226, 0.92);
  // The grade again, large (2160,5040), and the OK button (6690,5400).
  RoundedRect(cr, 120, 338, 230, 38, 12);
  SetRgb(cr, 0xFFFFFF, 0.6);
  cairo_fill(cr);
  return c.Take();
}

// ---- Games ----------------------------------------------------------------------

Image GameChoice(TextPainter& text, const std::string& title) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Decoration(cr);
  Title(cr, text, title);
  // The two options (5925,2880 and 5925,3525) on a card; the games' emblems left.
  Card(cr, 378, 176, 196, 104, 0.92);
  Invader(cr, 90, 190, 9, kTeal);
  KeycapRow(cr, 80, 300, 6, 30, {1, 4});
  KeycapRow(cr, 95, 336, 5, 30, {2});
  return c.Take();
}

Image InvaderStart(TextPainter& text, const std::string& title, const std::vector<std::string>& lines) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  NightSky(cr, kScreenWidth, kScreenHeight);
  SetRgb(cr, 0xFFFFFF);
  text.Draw(cr, Weight::Bold, 34, 40, 70, title);
  AccentBar(cr, 42, 84, 70);
  Invader(cr, 440, 120, 12, 0x7FE0C9);
  Invader(cr, 470, 250, 7, kAccent);
  Paragraph(cr, text, lines, 40, 130, 17, 0xE8F1F5, 360);
  // The ground and the Cancel and Start buttons' corner stay clear.
  cairo_rectangle(cr, 0, 400, kScreenWidth, 80);
  SetRgb(cr, 0x2A4A5E);
  cairo_fill(cr);
  return c.Take();
}

Image InvaderField() {
  // 9570 x 7170 twips; the score (4035,0) on a light band, four lanes the texts
  // fall down, and the ground they land on.
  Canvas c(638, 478);
  cairo_t* cr = c.cr();
  NightSky(cr, 638, 478);
  for (int lane = 0; lane < 4; ++lane) {
    cairo_rectangle(cr, 18 + lane * 152, 28, 144, 410);
    SetRgb(cr, 0xFFFFFF, 0.04);
    cairo_fill(cr);
  }
  RoundedRect(cr, 252, -8, 196, 28, 8);
  SetRgb(cr, 0xE8F1F5);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 440, 638, 38);
  SetRgb(cr, 0x3B5B4A);
  cairo_fill(cr);
  return c.Take();
}

Image KeyrobicsStart(TextPainter& text, const std::string& title, const std::vector<std::string>& lines,
                     const std::string& key) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Decoration(cr);
  Title(cr, text, title, 34);
  Paragraph(cr, text, lines, 40, 140, 17, kSoftInk, 330);
  // A grid of keys with one lit, as the game shows them.
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 5; ++col) {
      const double x = 410 + col * 40, y = 140 + r * 40;
      const bool blocked = (r * 5 + col) % 7 == 3, lit = r == 2 && col == 3;
      RoundedRect(cr, x, y, 34, 34, 5);
      SetRgb(cr, blocked ? kTeal : 0xFFFFFF, blocked ? 0.7 : 1);
      cairo_fill_preserve(cr);
      SetRgb(cr, kLine);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      if (lit) {  // the key to type, in red as the game shows it
        SetRgb(cr, 0xD0342C);
        text.DrawCentred(cr, Weight::Bold, 20, x + 17, y + 25, key);
      }
    }
  return c.Take();
}

Image KeyrobicsField(TextPainter& text, const std::string& title) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, 30, 108, 70, title);
  AccentBar(cr, 110, 82, 70);
  // The grid (1620,1630, 6330 x 3960) and the status bar under it (1620,5580,
  // 6345 x 405), whose labels are white.
  Frame(cr, {108, 108.7, 422, 264}, 8);
  RoundedRect(cr, 104, 368, 431, 35, 8);
  SetRgb(cr, kTeal);
  cairo_fill(cr);
  return c.Take();
}

Image ScoreTable() {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Decoration(cr);
  // A cup at the top right, clear of the title, which begins at 3000 or 4080
  // twips (200 or 272 pixels) on the line at 1095 (73) and ends before 470.
  const double cx = 500;
  cairo_move_to(cr, cx - 18, 30);
  cairo_line_to(cr, cx + 18, 30);
  cairo_curve_to(cr, cx + 18, 58, cx + 8, 70, cx, 72);
  cairo_curve_to(cr, cx - 8, 70, cx - 18, 58, cx - 18, 30);
  SetRgb(cr, kAccent);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 4, 72, 8, 10);
  cairo_rectangle(cr, cx - 12, 82, 24, 5);
  cairo_fill(cr);
  // Ten rows 390 twips apart from 1605: number (2610), name (3045) and score
  // (from 6840, ending by 7740: 516 pixels), on alternate stripes of a card
  // that holds them all.
  Card(cr, 160, 96, 376, 272, 0.92);
  for (int k = 0; k < 10; ++k) {
    if (k % 2) continue;
    RoundedRect(cr, 166, 105 + 26 * k, 364, 24, 5);
    SetRgb(cr, kTeal, 0.08);
    cairo_fill(cr);
  }
  return c.Take();
}

}  // namespace

void WriteScreenPictures(Output& out, TextPainter& text) {
  const std::string pi = "Gra/Pi/";
  out.Jpeg(pi + "KyBrd0.jpg", Typing(false));
  out.Gif(pi + "KyBrd1.gif", Typing(true));
  out.Jpeg(pi + "TamTest.jpg", TestOptions(text, "टाइपिंग टेस्ट"));
  out.Gif(pi + "TypTest.gif", TestOptions(text, "टाइपिंग टेस्ट"));
  out.Gif(pi + "EngTest.gif", TestOptions(text, "Typing Test"));
  out.Jpeg(pi + "Report.jpg", Report(text, "आपका परिणाम"));
  out.Gif(pi + "ReportEng.gif", Report(text, "Your Result"));
  out.Jpeg(pi + "GameOpt.jpg", GameChoice(text, "खेल"));
  out.Gif(pi + "GameEng.gif", GameChoice(text, "Games"));
  out.Jpeg(pi + "Invader.jpg",
           InvaderStart(text, "इनवेडर",
                        {"अक्षर चार कतारों में ऊपर से गिरते हैं।", "हर अक्षर को ज़मीन पर पहुँचने से पहले टाइप कीजिए: हर सही अक्षर के 10 अंक।",
                         "चारों कतारें भर जाने पर खेल ख़त्म हो जाता है।"}));
  out.Gif(pi + "InvEng.gif",
          InvaderStart(text, "Invader",
                       {"Letters fall down four columns.", "Type each one before it lands: 10 points for every hit.",
                        "When all four columns are full, the game is over."}));
  out.Jpeg(pi + "InvdrTam.jpg", InvaderField());
  out.Jpeg(pi + "InvdrEng.jpg", InvaderField());
  out.Jpeg(pi + "Keyrobic.jpg",
           KeyrobicsStart(text, "कीरोबिक्स",
                          {"जाल के किसी खाने में एक कुंजी लाल रंग में दिखती है।", "समय रहते उसे टाइप कीजिए: हर सही कुंजी का एक अंक।",
                           "25 चूकों पर खेल ख़त्म हो जाता है।"},
                          "क"));
  out.Gif(pi + "KeyEng.gif",
          KeyrobicsStart(text, "Keyrobics",
                         {"A key shows in red in one cell of the grid.", "Type it in time: one point for every right key.",
                          "After 25 misses the game is over."},
                         "K"));
  out.Jpeg(pi + "KeyRob.jpg", KeyrobicsField(text, "कीरोबिक्स"));
  out.Jpeg(pi + "KeyREng.jpg", KeyrobicsField(text, "Keyrobics"));
  out.Jpeg(pi + "Border.jpg", ScoreTable());
}

}  // namespace artwork
