// The pictures of the tutor's shell in Gra/Pi: the main window, the welcome
// and course pages, the help page, the chooser, the keyboard pictures of the
// course pages, the picture buttons, the message-box icons and the pointer.
#include "shell_pictures.h"

#include <functional>
#include <utility>

#include "drawing.h"

namespace artwork {
namespace {

// The main window's background: the tutor's title with a line under it, and a
// card behind the user panel and the menu the program draws.
Image MainScreen(TextPainter& text, const std::string& subtitle) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr, 60, kMainTop);
  // Soft shapes left and right of the user panel.
  Circle(cr, 78, 250, 64, kTeal, 0.10);
  Circle(cr, 128, 160, 30, kAccent, 0.16);
  Circle(cr, 52, 372, 26, kAccent, 0.12);
  Circle(cr, 566, 212, 70, kTeal, 0.08);
  Circle(cr, 598, 338, 34, kAccent, 0.14);
  Circle(cr, 520, 128, 18, kTeal, 0.12);
  // The user panel and the menu use x 180..460, y 90..430: the card reaches past them.
  Card(cr, 172, 84, 296, 354, 0.92);
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, 40, 24, 48, "Vorpel");
  SetRgb(cr, kSoftInk);
  text.Draw(cr, Weight::Regular, 19, 26, 72, subtitle);
  SetRgb(cr, kAccent);
  RoundedRect(cr, 160, 38, 60, 5, 2.5);
  cairo_fill(cr);
  KeycapRow(cr, 14, 440, 15, 34, {4, 5, 6, 7, 9, 10, 11, 12});
  return c.Take();
}

// The welcome page in either language: heading, lines, and a keyboard emblem,
// leaving the lower right corner to the buttons.
Image Welcome(TextPainter& text, const std::string& heading, const std::vector<std::string>& paragraphs,
              double size) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Circle(cr, 590, 70, 52, kTeal, 0.09);
  Circle(cr, 540, 120, 22, kAccent, 0.15);
  SetRgb(cr, kInk);
  text.Draw(cr, Weight::Bold, 36, 48, 92, heading);
  SetRgb(cr, kAccent);
  RoundedRect(cr, 48, 110, 96, 5, 2.5);
  cairo_fill(cr);
  double baseline = 156;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    SetRgb(cr, i == 0 ? kInk : kSoftInk);
    for (const std::string& line : text.Wrap(Weight::Regular, size, paragraphs[i], 520)) {
      text.Draw(cr, Weight::Regular, size, 48, baseline, line);
      baseline += size * 1.5;
    }
    baseline += 12;
  }
  BlankKeyboard(cr, 64, 300, 26);
  return c.Take();
}

// The page behind a heading, its text and a keyboard picture: paper and a frame.
void PlainPage(cairo_t* cr) {
  Paper(cr);
  RoundedRect(cr, 8.5, 8.5, kScreenWidth - 17, kScreenHeight - 17, 14);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RoundedRect(cr, 20, 14, kScreenWidth - 40, 44, 10);
  SetRgb(cr, 0xFFFFFF, 0.45);
  cairo_fill(cr);
  SetRgb(cr, kAccent, 0.9);
  RoundedRect(cr, 20, 60, 64, 3, 1.5);
  cairo_fill(cr);
}

Image Plain() {
  Canvas c(kScreenWidth, kScreenHeight);
  PlainPage(c.cr());
  return c.Take();
}

// A keyboard of the course in the 480 x 180 place of a course page's
// keyboard picture: the keys as the key-practice screen shows them, scaled.
Image CourseKeyboard(TextPainter& text, const KeyboardSet& set) {
  Canvas c(480, 180);
  cairo_t* cr = c.cr();
  const double scale = 480.0 / 620;
  cairo_translate(cr, 0, (180 - 204 * scale) / 2);
  cairo_scale(cr, scale, scale);
  PaintImage(cr, AssembledKeyboard(text, set, 'b'), 0, 0);
  return c.Take();
}

Image InscriptPage(TextPainter& text, const KeyboardSet& inscript) {
  Canvas c(kScreenWidth, kScreenHeight);
  PlainPage(c.cr());
  PaintImage(c.cr(), CourseKeyboard(text, inscript), 80, 232);
  return c.Take();
}

// An open book in the corner: the help pages' mark.
void BookMark(cairo_t* cr, double x, double y, double w) {
  const double h = w * 0.62;
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, x, y + h * 0.12);
    cairo_curve_to(cr, x + side * w * 0.2, y - h * 0.05, x + side * w * 0.38, y, x + side * w * 0.5, y + h * 0.06);
    cairo_line_to(cr, x + side * w * 0.5, y + h);
    cairo_curve_to(cr, x + side * w * 0.38, y + h * 0.92, x + side * w * 0.2, y + h * 0.88, x, y + h * 1.04);
    cairo_close_path(cr);
    SetRgb(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetRgb(cr, kTeal);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (int i = 1; i <= 3; ++i) {
      const double ly = y + h * (0.12 + 0.2 * i);
      cairo_move_to(cr, x + side * w * 0.1, ly);
      cairo_line_to(cr, x + side * w * 0.4, ly + (side > 0 ? -2 : -2));
      SetRgb(cr, kTeal, 0.45);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }
  SetRgb(cr, kAccent);
  cairo_rectangle(cr, x + w * 0.26, y + h * 0.02, 5, h * 0.36);
  cairo_fill(cr);
}

Image Help() {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Circle(cr, 596, 44, 40, kTeal, 0.08);
  BookMark(cr, 590, 22, 60);
  SetRgb(cr, kLine);
  cairo_rectangle(cr, 24, 68, 500, 1.5);
  cairo_fill(cr);
  SetRgb(cr, kAccent);
  RoundedRect(cr, 24, 66, 64, 5, 2.5);
  cairo_fill(cr);
  return c.Take();
}

// The chooser: a framed area round the title and the three options, and an
// emblem of what is chosen on its left.
Image Chooser(const std::function<void(cairo_t*)>& emblem) {
  Canvas c(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr();
  Paper(cr);
  Circle(cr, 60, 380, 70, kTeal, 0.07);
  Circle(cr, 86, 300, 22, kAccent, 0.12);
  // The title runs from x 133 at y 80..120, the options lie at x 240..480,
  // y 160..280; the emblem sits right of them.
  Card(cr, 116, 62, 488, 248, 0.75);
  SetRgb(cr, kLine);
  cairo_rectangle(cr, 140, 134, 440, 1.2);
  cairo_fill(cr);
  SetRgb(cr, kAccent);
  RoundedRect(cr, 140, 132, 56, 5, 2.5);
  cairo_fill(cr);
  Circle(cr, 546, 220, 48, kTeal, 0.08);
  emblem(cr);
  return c.Take();
}

void LessonEmblem(cairo_t* cr) {
  // A stack of lesson cards with lines of text on the top one.
  for (int i = 2; i >= 0; --i) {
    cairo_save(cr);
    cairo_translate(cr, 546, 220);
    cairo_rotate(cr, (i - 1) * 0.12);
    cairo_scale(cr, 0.62, 0.62);
    RoundedRect(cr, -44, -54, 88, 108, 8);
    SetRgb(cr, i == 0 ? 0xFFFFFF : 0xF1F6F7);
    cairo_fill_preserve(cr);
    SetRgb(cr, kLine);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (i == 0) {
      for (int l = 0; l < 5; ++l) {
        RoundedRect(cr, -30, -36 + l * 16, l == 0 ? 40 : 60 - (l % 2) * 14, 5, 2.5);
        SetRgb(cr, l == 0 ? kAccent : kTeal, l == 0 ? 1 : 0.4);
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
  }
}

void LayoutEmblem(cairo_t* cr) { BlankKeyboard(cr, 504, 206, 6); }

// ---- Message-box icons ----------------------------------------------------------

// The message box's face, which the icons' edges are laid on.
constexpr uint32_t kMessageGrey = 0xC0C0C0;

enum class IconKind { Critical, Question, Warning, Information };

// A 32 x 32 icon: a disc (a rounded triangle for a warning) with a mark in it.
Image MessageIcon(TextPainter& text, IconKind kind) {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  const bool warning = kind == IconKind::Warning;
  const uint32_t light = kind == IconKind::Critical ? 0xEC6A5E : warning ? 0xFFD45C : 0x5A9BE0;
  const uint32_t dark = kind == IconKind::Critical ? 0xB3261E : warning ? 0xE0951A : 0x1F5FAE;
  if (warning) {
    cairo_move_to(cr, 16, 3.5);
    cairo_line_to(cr, 29.5, 27.5);
    cairo_line_to(cr, 2.5, 27.5);
    cairo_close_path(cr);
  } else {
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
  }
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 2, 0, 30);
  AddStop(body, 0, light);
  AddStop(body, 1, dark);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  if (warning) {
    // A wide round-joined stroke in the body's own colours rounds the triangle's corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
  } else {
    SetRgb(cr, dark, 0.9);
    cairo_set_line_width(cr, 1);
  }
  cairo_stroke(cr);
  cairo_pattern_destroy(body);
  const uint32_t mark = warning ? 0x3A2A08 : 0xFFFFFF;
  SetRgb(cr, mark);
  switch (kind) {
    case IconKind::Critical:
      cairo_set_line_width(cr, 3.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, 10.5, 10.5);
      cairo_line_to(cr, 21.5, 21.5);
      cairo_move_to(cr, 21.5, 10.5);
      cairo_line_to(cr, 10.5, 21.5);
      cairo_stroke(cr);
      break;
    case IconKind::Question:
      text.DrawCentred(cr, Weight::Bold, 22, 16, 24, "?");
      break;
    case IconKind::Warning:
      RoundedRect(cr, 14.3, 10, 3.4, 11, 1.7);
      cairo_fill(cr);
      Circle(cr, 16, 24, 1.9, mark, 1);
      break;
    case IconKind::Information:
      Circle(cr, 16, 9.5, 2.2, mark, 1);
      RoundedRect(cr, 14.2, 13, 3.6, 11.5, 1.2);
      cairo_fill(cr);
      break;
  }
  return c.Take();
}

// A pointing hand, its fingertip at (12, 1).
Image Hand() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto shape = [cr] {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  };
  // Thumb, palm, the three folded fingers, then the pointing finger in front.
  cairo_save(cr);
  cairo_translate(cr, 8.5, 20);
  cairo_rotate(cr, -0.7);
  RoundedRect(cr, -5.5, -2.6, 11, 5.2, 2.6);
  cairo_restore(cr);
  shape();
  RoundedRect(cr, 9, 13, 18.5, 17.5, 5);
  shape();
  for (int i = 0; i < 3; ++i) {
    RoundedRect(cr, 14.8 + i * 4.2, 11.5 + i * 0.6, 4.6, 8, 2.3);
    shape();
  }
  RoundedRect(cr, 9.2, 1, 5.6, 19, 2.8);
  shape();
  return c.Take();
}

}  // namespace

void WriteShellPictures(Output& out, TextPainter& text, const KeyboardSet& inscript, const KeyboardSet& typewriter,
                        const KeyboardSet& english) {
  const std::string pi = "Gra/Pi/";
  const Image plain = Plain();
  out.Jpeg(pi + "Main.jpg", MainScreen(text, "Typing Tutor"));
  out.Gif(pi + "InfoEng.gif", MainScreen(text, "Main Menu"));
  out.Jpeg(pi + "Info.jpg", MainScreen(text, "मुख्य मेनू"));
  out.Gif(pi + "Welcome.gif",
          Welcome(text, "Welcome to Vorpel",
                  {"Learn to type with all ten fingers: lessons, drills, timed tests and games.",
                   "Press Next to open the main menu."},
                  21));
  out.Jpeg(pi + "NewUser.jpg", Welcome(text, "स्वागत है", {"दसों उँगलियों से टाइप करना सीखें"}, 25));
  out.Jpeg(pi + "Plain.jpg", plain);
  out.Gif(pi + "Plain.gif", plain);
  out.Jpeg(pi + "tamlyt.jpg", InscriptPage(text, inscript), 94);
  out.Gif(pi + "help.gif", Help());
  out.Gif(pi + "ChngLsn.gif", Chooser(LessonEmblem));
  out.Gif(pi + "ChngLyt.gif", Chooser(LayoutEmblem));
  out.Gif(pi + "EngLyt.gif", CourseKeyboard(text, english));
  out.Gif(pi + "TypLyt.gif", CourseKeyboard(text, typewriter));
  out.Bytes(pi + "Hand.cur", EncodeCur(Hand(), 12, 1));
  for (const ButtonKind* b : {&kNextButton, &kBackButton, &kCancelButton, &kOkButton})
    for (int lit = 0; lit < 2; ++lit)
      out.Gif(pi + b->name + std::to_string(lit) + ".gif", ForGif(DrawButton(b->symbol, b->light, b->dark, lit, nullptr)));
  const std::pair<const char*, IconKind> icons[] = {{"Icon16.gif", IconKind::Critical},
                                                    {"Icon32.gif", IconKind::Question},
                                                    {"Icon48.gif", IconKind::Warning},
                                                    {"Icon64.gif", IconKind::Information}};
  for (const auto& [name, kind] : icons) out.Gif(pi + name, ForGif(MessageIcon(text, kind), kMessageGrey));
  for (int lit = 0; lit < 2; ++lit)
    out.Bmp(pi + "Exit" + std::to_string(lit) + ".bmp", DrawButton(Symbol::Cross, 0xD86B5E, 0xA8443A, lit, &kMainTop));
}

}  // namespace artwork
