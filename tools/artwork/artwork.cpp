// Draws the tutor's pictures and writes them into the program's Gra/Pi folder.
// Usage: artwork <output folder> <typewriter rule source>
#include <cairo.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawing.h"
#include "keyboard.h"
#include "layouts.h"
#include "picture_files.h"
#include "text.h"

namespace artwork {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The palette: calm blue-green paper, deep teal ink, one warm accent.
constexpr uint32_t kPaperTop = 0xEEF5F6;
constexpr uint32_t kPaperBottom = 0xD6E7EB;
constexpr uint32_t kInk = 0x1F4F57;
constexpr uint32_t kSoftInk = 0x4D6A73;
constexpr uint32_t kTeal = 0x2F7F86;
constexpr uint32_t kAccent = 0xE3963E;
constexpr uint32_t kLine = 0xB4CBD1;
// The main screen keeps its top band one flat colour, so the Close button's
// bitmap, which has no transparency, can carry the same colour round its disc.
constexpr uint32_t kMainTop = 0xE9F3F5;

class Canvas {
 public:
  Canvas(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {}
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() { return cr_; }
  Image Take() { return ToImage(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void Paper(cairo_t* cr, double from_y = 0, uint32_t top = kPaperTop) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, from_y, 0, kScreenHeight);
  AddStop(p, 0, top);
  AddStop(p, 1, kPaperBottom);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void Circle(cairo_t* cr, double x, double y, double r, uint32_t rgb, double alpha) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRgb(cr, rgb, alpha);
  cairo_fill(cr);
}

// A light card with a soft shadow, for text the program draws in black.
void Card(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.9) {
  for (int i = 3; i >= 1; --i) {
    RoundedRect(cr, x - i + 1, y - i + 3, w + 2 * i - 2, h + 2 * i - 2, 12 + i);
    SetRgb(cr, 0x3A5A62, 0.05);
    cairo_fill(cr);
  }
  RoundedRect(cr, x, y, w, h, 12);
  SetRgb(cr, 0xFFFFFF, alpha);
  cairo_fill_preserve(cr);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A row of blank keycaps, a few of them tinted: the tutor's emblem.
void KeycapRow(cairo_t* cr, double x, double y, int count, double size, const std::vector<int>& tinted) {
  for (int i = 0; i < count; ++i) {
    bool tint = false;
    for (int t : tinted) tint = tint || t == i;
    double kx = x + i * (size + size / 6);
    RoundedRect(cr, kx, y, size, size, size / 6);
    SetRgb(cr, tint ? 0x86B7AE : 0xA7B6BE);
    cairo_fill(cr);
    RoundedRect(cr, kx + size / 10, y + size / 14, size - size / 5, size - size / 4, size / 8);
    SetRgb(cr, tint ? 0xD7EFE9 : 0xF7F9FA);
    cairo_fill(cr);
  }
}

// A stylised keyboard with no labels, for decoration.
void BlankKeyboard(cairo_t* cr, double x, double y, double unit) {
  RoundedRect(cr, x - unit / 3, y - unit / 3, 12 * unit * 7 / 6 + unit / 2, 4 * unit * 7 / 6 + unit / 2, unit / 2);
  SetRgb(cr, kTeal, 0.16);
  cairo_fill(cr);
  KeycapRow(cr, x, y, 12, unit, {});
  KeycapRow(cr, x + unit * 0.4, y + unit * 7 / 6, 11, unit, {});
  KeycapRow(cr, x + unit * 0.7, y + 2 * unit * 7 / 6, 11, unit, {0, 1, 2, 3, 6, 7, 8, 9});
  KeycapRow(cr, x + unit * 1.1, y + 3 * unit * 7 / 6, 10, unit, {});
}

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

Image InscriptPage(TextPainter& text) {
  Canvas c(kScreenWidth, kScreenHeight);
  PlainPage(c.cr());
  DrawKeyboard(c.cr(), text, 80, 232, InscriptLabels);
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

Image EnglishKeyboard(TextPainter& text) {
  Canvas c(kKeyboardWidth, kKeyboardHeight);
  DrawKeyboard(c.cr(), text, 0, 0, UsLabels);
  return c.Take();
}

Image TypewriterKeyboard(TextPainter& text, const std::map<char, std::string>& keys) {
  Canvas c(kKeyboardWidth, kKeyboardHeight);
  DrawKeyboard(c.cr(), text, 0, 0, [&keys](const PhysicalKey& k) { return TypewriterLabels(keys, k); });
  return c.Take();
}

// ---- Buttons and the pointer -------------------------------------------------

enum class Symbol { Next, Back, Tick, Cross };

void DrawSymbol(cairo_t* cr, Symbol symbol) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (symbol) {
    case Symbol::Next:
    case Symbol::Back: {
      const double d = symbol == Symbol::Next ? 1 : -1;
      cairo_move_to(cr, 14 - 6.5 * d, 14);
      cairo_line_to(cr, 14 + 6 * d, 14);
      cairo_move_to(cr, 14 + 1 * d, 8.5);
      cairo_line_to(cr, 14 + 6.5 * d, 14);
      cairo_line_to(cr, 14 + 1 * d, 19.5);
      break;
    }
    case Symbol::Tick:
      cairo_move_to(cr, 8.2, 14.5);
      cairo_line_to(cr, 12.2, 18.8);
      cairo_line_to(cr, 19.8, 9.2);
      break;
    case Symbol::Cross:
      cairo_move_to(cr, 9.5, 9.5);
      cairo_line_to(cr, 18.5, 18.5);
      cairo_move_to(cr, 18.5, 9.5);
      cairo_line_to(cr, 9.5, 18.5);
      break;
  }
  cairo_stroke(cr);
}

// A round 28 x 28 button; lit, it is brighter and wears a warm halo.
Image DrawButton(Symbol symbol, uint32_t light, uint32_t dark, bool lit, const uint32_t* background) {
  Canvas c(28, 28);
  cairo_t* cr = c.cr();
  if (background) {
    SetRgb(cr, *background);
    cairo_paint(cr);
  }
  if (lit) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(14, 14, 10.5, 14, 14, 14);
    AddStop(glow, 0, 0xFFC04D, 1.0);
    AddStop(glow, 1, 0xFFC04D, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 14, 14, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  const double r = lit ? 11.2 : 12.5;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 14 - r, 0, 14 + r);
  auto brighten = [lit](uint32_t rgb) {
    if (!lit) return rgb;
    uint32_t out = 0;
    for (int s = 16; s >= 0; s -= 8) out = (out << 8) | (((rgb >> s) & 0xFF) + (255 - ((rgb >> s) & 0xFF)) / 4);
    return out;
  };
  AddStop(body, 0, brighten(light));
  AddStop(body, 1, brighten(dark));
  cairo_arc(cr, 14, 14, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetRgb(cr, dark, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A highlight across the upper half.
  cairo_save(cr);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, 14, (14 - r * 0.45) / 0.55, r * 0.72, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, 0xFFFFFF, 0.18);
  cairo_fill(cr);
  DrawSymbol(cr, symbol);
  return c.Take();
}

// A GIF has one transparent colour and no partial alpha: edge pixels are laid
// on the background they will sit on, faint ones dropped.
Image ForGif(const Image& image, uint32_t background = kPaperTop) {
  Image out = image;
  for (uint32_t& p : out.pixels) {
    const uint32_t a = p >> 24;
    if (a < 96) {
      p = 0;
      continue;
    }
    uint32_t rgb = 0;
    for (int s = 16; s >= 0; s -= 8) {
      uint32_t fg = (p >> s) & 0xFF, bg = (background >> s) & 0xFF;
      rgb = (rgb << 8) | ((fg * a + bg * (255 - a) + 127) / 255);
    }
    p = 0xFF000000 | rgb;
  }
  return out;
}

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

bool Save(const std::string& folder, const std::string& name, const std::string& bytes, std::string* error) {
  return WriteFile(folder + "/" + name, bytes, error);
}

int Run(const std::string& folder, const std::string& typewriter) {
  std::string error;
  std::map<char, std::string> typewriter_keys;
  TextPainter text;
  if (!ReadTypewriterKeys(typewriter, &typewriter_keys, &error) || !text.Load(&error)) {
    std::fprintf(stderr, "artwork: %s\n", error.c_str());
    return 1;
  }
  const Image plain = Plain();
  struct ButtonKind {
    const char* name;
    Symbol symbol;
    uint32_t light, dark;
  } const buttons[] = {{"next", Symbol::Next, 0x48A7AF, 0x2A7178},
                       {"cancel", Symbol::Back, 0x8A9BA6, 0x5A6B76},
                       {"ok", Symbol::Tick, 0x5DB278, 0x33804D}};
  bool ok = WriteJpeg(MainScreen(text, "Typing Tutor"), folder + "/Main.jpg", 92, &error) &&
            Save(folder, "InfoEng.gif", EncodeGif(MainScreen(text, "Main Menu")), &error) &&
            WriteJpeg(MainScreen(text, "मुख्य मेनू"), folder + "/Info.jpg", 92, &error) &&
            Save(folder, "Welcome.gif",
                 EncodeGif(Welcome(text, "Welcome to Vorpel",
                                   {"Learn to type with all ten fingers: lessons, drills, timed tests and games.",
                                    "Press Next to open the main menu."},
                                   21)),
                 &error) &&
            WriteJpeg(Welcome(text, "स्वागत है", {"दसों उँगलियों से टाइप करना सीखें"}, 25), folder + "/NewUser.jpg", 92,
                      &error) &&
            WriteJpeg(plain, folder + "/Plain.jpg", 92, &error) && Save(folder, "Plain.gif", EncodeGif(plain), &error) &&
            WriteJpeg(InscriptPage(text), folder + "/tamlyt.jpg", 94, &error) &&
            Save(folder, "help.gif", EncodeGif(Help()), &error) &&
            Save(folder, "ChngLsn.gif", EncodeGif(Chooser(LessonEmblem)), &error) &&
            Save(folder, "ChngLyt.gif", EncodeGif(Chooser(LayoutEmblem)), &error) &&
            Save(folder, "EngLyt.gif", EncodeGif(EnglishKeyboard(text)), &error) &&
            Save(folder, "TypLyt.gif", EncodeGif(TypewriterKeyboard(text, typewriter_keys)), &error) &&
            Save(folder, "Hand.cur", EncodeCur(Hand(), 12, 1), &error);
  for (const ButtonKind& b : buttons)
    for (int lit = 0; ok && lit < 2; ++lit)
      ok = Save(folder, std::string(b.name) + std::to_string(lit) + ".gif",
                EncodeGif(ForGif(DrawButton(b.symbol, b.light, b.dark, lit, nullptr))), &error);
  const std::pair<const char*, IconKind> icons[] = {{"Icon16.gif", IconKind::Critical},
                                                    {"Icon32.gif", IconKind::Question},
                                                    {"Icon48.gif", IconKind::Warning},
                                                    {"Icon64.gif", IconKind::Information}};
  for (const auto& [name, kind] : icons)
    ok = ok && Save(folder, name, EncodeGif(ForGif(MessageIcon(text, kind), kMessageGrey)), &error);
  for (int lit = 0; ok && lit < 2; ++lit)
    ok = Save(folder, "Exit" + std::to_string(lit) + ".bmp",
              EncodeBmp(DrawButton(Symbol::Cross, 0xD86B5E, 0xA8443A, lit, &kMainTop)), &error);
  if (!ok) {
    std::fprintf(stderr, "artwork: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace artwork

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artwork <output folder> <typewriter rule source>\n");
    return 2;
  }
  return artwork::Run(argv[1], argv[2]);
}
