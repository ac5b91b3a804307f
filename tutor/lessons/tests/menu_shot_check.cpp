// menu_shot_check: checks that a label's text in a screenshot of the tutor is
// drawn in the font it names: the screenshot's ink inside the label matches a
// drawing of the same text, font, size and place by the tutor's own painter,
// and does not match the same text in a fallback face (which is what an
// unregistered font, or glyphs the font lacks, would show).
//
//   menu_shot_check SHOT.png FONT-FILE LEFT TOP WIDTH HEIGHT AUTOSIZE FACE SIZE BOLD RRGGBB HEXBYTES [ALIGNMENT]
//
// LEFT..HEIGHT are the label's place on the screen in pixels; ALIGNMENT is the
// label's (0 left, 1 right, 2 centred; 0 when not given). Exit 0 when it
// matches; otherwise a message and 1.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/gdi.h"
#include "platform/paint/paint.h"

namespace forms = platform::forms;
namespace paint = platform::paint;

namespace {

class Sheet : public forms::Form {
 public:
  Sheet() : Form("Sheet") {}
  forms::Label label{this, "label"};

 protected:
  void Design() override {
    BorderStyle(0);
    Move(0, 0);
    Width(forms::kScreenWidth);
    Height(forms::kScreenHeight);
    BackColor(0xFFFFFF);
  }

 private:
  void Move(int left, int top) {
    Left(left);
    Top(top);
  }
};

// Pixels close to the text's colour, inside the area (1 each, else 0: bytes,
// not packed bits, which cost a shift and a mask a look).
std::vector<unsigned char> Ink(const paint::Image& im, const paint::Rect& r, uint32_t rgb) {
  std::vector<unsigned char> mask(static_cast<size_t>(r.w * r.h));
  const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  for (int y = 0; y < r.h; ++y) {
    const int py = r.y + y;
    if (py < 0 || py >= im.height) continue;
    unsigned char* out = mask.data() + static_cast<size_t>(y) * r.w;
    for (int x = 0; x < r.w; ++x) {
      const int px = r.x + x;
      if (px < 0 || px >= im.width) continue;
      const uint32_t p = im.At(px, py);
      const int d = std::abs(static_cast<int>((p >> 16) & 0xFF) - red) +
                    std::abs(static_cast<int>((p >> 8) & 0xFF) - green) + std::abs(static_cast<int>(p & 0xFF) - blue);
      out[x] = d < 120;
    }
  }
  return mask;
}

double Overlap(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int* inkA) {
  int both = 0, either = 0, ink = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] & b[i];
    either += a[i] | b[i];
    ink += a[i];
  }
  *inkA = ink;
  return either ? static_cast<double>(both) / either : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 13 && argc != 14) {
    std::fprintf(stderr,
                 "usage: %s SHOT.png FONT-FILE LEFT TOP WIDTH HEIGHT AUTOSIZE FACE SIZE BOLD RRGGBB HEXBYTES [ALIGNMENT]\n",
                 argv[0]);
    return 2;
  }
  const paint::Rect place{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
  const bool autoSize = std::atoi(argv[7]) != 0;
  const std::string face = argv[8];
  const uint32_t rgb = static_cast<uint32_t>(std::strtoul(argv[11], nullptr, 16));
  std::string caption;
  for (const char* p = argv[12]; p[0] && p[1]; p += p[2] == ' ' ? 3 : 2)
    caption += static_cast<char>(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
  forms::Picture shot;
  if (forms::Trap([&] { shot = forms::LoadPicture(argv[1]); })) {
    std::fprintf(stderr, "menu_shot_check: cannot read %s\n", argv[1]);
    return 1;
  }
  const paint::Image screen = paint::DecodePicture(shot);
  AddFontResourceA(argv[2]);
  Sheet sheet;
  auto draw = [&](const std::string& font) {
    forms::Label& l = sheet.label;
    l.Left(place.x * forms::kTwipsPerPixel);
    l.Top(place.y * forms::kTwipsPerPixel);
    l.Width(place.w * forms::kTwipsPerPixel);
    l.Height(place.h * forms::kTwipsPerPixel);
    l.AutoSize(autoSize);
    l.Alignment(argc == 14 ? std::atoi(argv[13]) : 0);
    l.FontName(font);
    l.FontSize(static_cast<float>(std::atof(argv[9])));
    l.FontBold(std::atoi(argv[10]) != 0);
    l.ForeColor(forms::Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    l.Caption(caption);
    return paint::PaintScreen();
  };
  sheet.Show();
  const paint::Image same = draw(face), fallback = draw("DejaVu Sans");
  // The area the label's text may reach: its place, and room to its right
  // and below for a label sized to its text.
  const paint::Rect area{place.x - 2, place.y - 2, (autoSize ? 420 : place.w) + 4, (autoSize ? 60 : place.h) + 4};
  const std::vector<unsigned char> shown = Ink(screen, area, rgb), expected = Ink(same, area, rgb),
                          other = Ink(fallback, area, rgb);
  int inkShown = 0, inkExpected = 0, unused = 0;
  const double match = Overlap(shown, expected, &inkShown);
  Overlap(expected, expected, &inkExpected);
  const double fallbackMatch = Overlap(shown, other, &unused);
  std::printf("ink %d (drawn %d), matches %s %.2f, the fallback %.2f\n", inkShown, inkExpected, face.c_str(), match,
              fallbackMatch);
  if (inkShown < 30 || match < 0.85 || fallbackMatch > match - 0.2) {
    std::fprintf(stderr, "menu_shot_check: the text at %d,%d is not drawn in %s\n", place.x, place.y, face.c_str());
    return 1;
  }
  return 0;
}
