#include "menu_pictures.h"

#include <cmath>
#include <functional>

namespace artwork {
namespace {

// Where the menus put their controls, in pixels of the 640 x 480 picture.
struct Places {
  double entriesTop, entriesBottom;  // the entry column, x 48..340
  double numberX, numberY;           // the lesson number's centre
  double helpTop;                    // the help card, x 350..586, down to y 358
};

// A lesson menu: the course's name at the top, a card behind the entries, a
// badge for the lesson number and a card for the help text and the buttons
// beside it, and an emblem of the course in the free corner.
Image Menu(TextPainter& text, const std::string& title, const std::string& subtitle, const Places& at,
           const std::function<void(cairo_t*)>& emblem) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Circle(cr, 600, 440, 80, kTeal, 0.07);
  Circle(cr, 30, 450, 40, kAccent, 0.10);
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, 30, 40, 54, title);
  SetRgb(cr, kSoftInk);
  text.Draw(cr, Weight::Regular, 17, 42, 80, subtitle);
  AccentBar(cr, 40, 92, 72);
  Card(cr, 48, at.entriesTop - 34, 296, at.entriesBottom - at.entriesTop + 44, 0.8);
  // The lesson number's badge.
  Circle(cr, at.numberX, at.numberY, 44, kTeal, 0.12);
  Circle(cr, at.numberX, at.numberY, 36, 0xFFFFFF, 0.85);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, kAccent);
  cairo_arc(cr, at.numberX, at.numberY, 36, 0, 2 * M_PI);
  cairo_stroke(cr);
  Card(cr, 352, at.helpTop, 234, 358 - at.helpTop, 0.85);
  emblem(cr);
  return c.Take();
}

// Emblems, drawn in the lower left of the free area (x 360..600, y 370..420).
void KeysEmblem(cairo_t* cr) { KeycapRow(cr, 356, 376, 6, 30, {2, 3}); }

void SymbolEmblem(TextPainter& text, cairo_t* cr, const std::string& symbols) {
  KeycapRow(cr, 356, 376, 6, 30, {});
  SetRgb(cr, kInk);
  for (size_t i = 0; i < symbols.size(); ++i)
    text.DrawCentred(cr, Weight::Bold, 15, 356 + 15 + static_cast<double>(i) * 34, 397, std::string(1, symbols[i]));
}

void KeypadEmblem(TextPainter& text, cairo_t* cr) {
  const char* keys = "789456123";
  for (int i = 0; i < 9; ++i) {
    const double x = 364 + (i % 3) * 24.0, y = 366 + (i / 3) * 24.0;
    RoundedRect(cr, x, y, 20, 20, 4);
    SetRgb(cr, i % 3 == 1 ? kBoxColour : 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetRgb(cr, kLine);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SetRgb(cr, kInk);
    text.DrawCentred(cr, Weight::Bold, 12, x + 10, y + 14.5, std::string(1, keys[i]));
  }
}

// ---- Entry icons ----------------------------------------------------------------

constexpr int kIcon = 20;

// A round icon: a ring, or a filled disc, with a mark drawn over it.
Image Icon(bool filled, uint32_t colour, const std::function<void(cairo_t*)>& mark) {
  Canvas c(kIcon, kIcon);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 10, 10, 8, 0, 2 * M_PI);
  if (filled) {
    SetRgb(cr, colour);
    cairo_fill(cr);
  } else {
    SetRgb(cr, 0xFFFFFF, 0.9);
    cairo_fill_preserve(cr);
    SetRgb(cr, colour);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  if (mark) mark(cr);
  return c.Take();
}

void Arrow(cairo_t* cr, bool right, uint32_t colour) {
  const double d = right ? 1 : -1;
  cairo_move_to(cr, 10 - 3.5 * d, 5.5);
  cairo_line_to(cr, 10 + 2.5 * d, 10);
  cairo_line_to(cr, 10 - 3.5 * d, 14.5);
  SetRgb(cr, colour);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Tick(cairo_t* cr) {
  cairo_move_to(cr, 5.8, 10.4);
  cairo_line_to(cr, 8.8, 13.4);
  cairo_line_to(cr, 14.4, 6.8);
  SetRgb(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Dot(cairo_t* cr) {
  cairo_arc(cr, 10, 10, 3.2, 0, 2 * M_PI);
  SetRgb(cr, 0xFFFFFF);
  cairo_fill(cr);
}

constexpr uint32_t kDone = 0x3C9A5F;  // a calm green for what is finished

}  // namespace

void WriteMenuPictures(Output& out, TextPainter& text) {
  const std::string pi = "Gra/Pi/";
  const Places lesson{160, 397, 540, 134, 190};
  const Places special{162, 398, 538, 134, 190};
  const Places keypad{140, 399, 538, 134, 190};
  out.Bmp(pi + "TamLsn.bmp", Menu(text, "इनस्क्रिप्ट पाठ", "Inscript", lesson, KeysEmblem));
  out.Gif(pi + "TypLsn.gif", ForGif(Menu(text, "टाइपराइटर पाठ", "Typewriter", lesson, KeysEmblem)));
  out.Gif(pi + "EngLsn.gif", ForGif(Menu(text, "English Lessons", "QWERTY", lesson, KeysEmblem)));
  out.Gif(pi + "SplTam.gif", ForGif(Menu(text, "विशेष चिह्न", "Inscript", special,
                                          [&](cairo_t* cr) { SymbolEmblem(text, cr, ";:?/()"); })));
  out.Gif(pi + "SplTyp.gif", ForGif(Menu(text, "विशेष चिह्न", "Typewriter", special,
                                          [&](cairo_t* cr) { SymbolEmblem(text, cr, "()/=+?"); })));
  out.Gif(pi + "SplEng.gif", ForGif(Menu(text, "Special Characters", "English", special,
                                          [&](cairo_t* cr) { SymbolEmblem(text, cr, "@$%&*#"); })));
  auto pad = [&](cairo_t* cr) { KeypadEmblem(text, cr); };
  out.Jpeg(pi + "Num.jpg", Menu(text, "संख्या पाठ", "Numeric keypad", keypad, pad));
  out.Gif(pi + "Numbers.gif", ForGif(Menu(text, "Numeric Keypad", "Numbers", keypad, pad)));
  // The entries' icons: an open ring to do, a warm disc for the selected one,
  // a green tick for what is done, arrows for the previous and next lessons
  // (lit when selected).
  out.Bytes(pi + "High0.ico", EncodeIco(Icon(false, kTeal, nullptr)));
  out.Bytes(pi + "high1.ico", EncodeIco(Icon(true, kAccent, Dot)));
  out.Bytes(pi + "Finish.ico", EncodeIco(Icon(true, kDone, Tick)));
  for (int lit = 0; lit < 2; ++lit) {
    const uint32_t ring = lit ? kAccent : kTeal;
    out.Bytes(pi + "prev" + std::to_string(lit) + ".ico",
              EncodeIco(Icon(lit, ring, [lit, ring](cairo_t* cr) { Arrow(cr, false, lit ? 0xFFFFFF : ring); })));
    out.Bytes(pi + "Next" + std::to_string(lit) + ".ico",
              EncodeIco(Icon(lit, ring, [lit, ring](cairo_t* cr) { Arrow(cr, true, lit ? 0xFFFFFF : ring); })));
  }
}

}  // namespace artwork
