// A screen built the way the tutor's screens are, painted headless and looked
// at as a person would: its size, the centred picture, where text lands, the
// selected option's colour and the HINtarv0 caption's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/forms/forms.h"
#include "platform/gdi.h"
#include "platform/paint/paint.h"
#include "lsan_suppressions.h"
#include "picture_files.h"
#include "probe.h"
#include "temp_root.h"


namespace {

using namespace platform::forms;
using painttest::Bmp;
using painttest::Cur;
namespace paint = platform::paint;

constexpr uint32_t kSky = 0x0A78C8;  // the background picture's colour

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class FrmScreen : public Form {
 public:
  FrmScreen() : Form("frmScreen") {}
  PictureBox Picture1{this, "Picture1"};
  Label LblHead{this, "LblHead"};
  Label LblBody{this, "LblBody"};
  OptionButton Opt0{this, "Opt0"};
  OptionButton Opt1{this, "Opt1"};
  Label LblHindi{this, "LblHindi"};
  TextBox txtName{this, "txtName"};
  // The screens centre their picture box at activation.
  void Form_Activate() override {
    Picture1.Move((ScaleWidth() - Picture1.Width()) / 2, (ScaleHeight() - Picture1.Height()) / 2);
  }

 protected:
  void Design() override {
    WindowState(vbMaximized);
    BackColor(0x80000008u);
    Picture1.Move(0, 0, 9600, 7200);
    Picture1.BorderStyle(0);
    for (Control* c : std::initializer_list<Control*>{&LblHead, &LblBody, &Opt0, &Opt1, &LblHindi, &txtName})
      c->Container(&Picture1);
    LblHead.Move(1500, 600, 6600, 600);
    LblHead.Caption("Welcome to the typing tutor");
    LblHead.FontName("Times New Roman");
    LblHead.FontSize(18);
    LblHead.FontBold(true);
    LblHead.Alignment(2);
    LblBody.Move(1500, 1500, 3000, 900);
    LblBody.Caption("Type the letters you see and press Enter when done");
    LblBody.FontName("Arial");
    LblBody.FontSize(10);
    Opt0.Move(1500, 3000, 3000, 450);
    Opt0.Caption("Lesson 1");
    Opt1.Move(1500, 3600, 3000, 450);
    Opt1.Caption("Lesson 2");
    LblHindi.Move(5400, 3000, 3000, 900);
    LblHindi.Caption("kmlx");
    LblHindi.FontName("HINtarv0");
    LblHindi.FontSize(24);
    txtName.Move(1500, 4800, 3000, 360);
    txtName.FontName("MS Sans Serif");
  }
};

using PaintTest = painttest::ScreenFixture;

int Ink(const paint::Image& im, const paint::Rect& r, uint32_t back) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += (im.At(x, y) & 0xFFFFFF) != back;
  return n;
}

TEST_F(PaintTest, ScreenShowsCentredPictureCaptionsAndSelectedOption) {
  const std::string zr3 = std::string(VORPEL_STAGE_DIR) + "/root/windows/Fonts/ZR3.ttf";
  if (!std::filesystem::exists(zr3)) GTEST_SKIP() << "the HINtarv0 font was not built";
  ASSERT_EQ(AddFontResourceA(zr3.c_str()), 1);
  Write(dir / "back.bmp", Bmp(640, 480, kSky));

  FrmScreen f;
  f.Picture1.BoxPicture(LoadPicture(dir / "back.bmp"));
  f.Opt1.Value(true);
  f.Opt0.BackColor(Rgb(255, 231, 179));
  f.Opt1.BackColor(Rgb(255, 192, 128));
  f.txtName.Text("Student");
  f.Show();
  std::string png = dir / "screen.png";
  ASSERT_TRUE(paint::Screenshot(png));
  paint::Image im = paint::PaintScreen();

  // The PNG holds the whole screen.
  std::ifstream in(png, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), 24);
  ASSERT_EQ(head.substr(1, 3), "PNG");
  auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 800);
  EXPECT_EQ(be32(20), 600);

  // The 640 x 480 picture lies in the middle, black around it.
  paint::Rect box = paint::ScreenRect(f.Picture1);
  EXPECT_EQ(box.x, 80);
  EXPECT_EQ(box.y, 60);
  EXPECT_EQ(box.w, 640);
  EXPECT_EQ(box.h, 480);
  EXPECT_EQ(Ink(im, {0, 0, 800, 60}, 0) + Ink(im, {0, 540, 800, 60}, 0) + Ink(im, {0, 60, 80, 480}, 0) +
                Ink(im, {720, 60, 80, 480}, 0),
            0);
  for (auto [x, y] : {std::pair{80, 60}, {719, 60}, {80, 539}, {719, 539}}) EXPECT_EQ(im.At(x, y) & 0xFFFFFF, kSky);

  // Text inside each label, and nothing on the picture outside the controls.
  for (Label* l : {&f.LblHead, &f.LblBody, &f.LblHindi}) EXPECT_GT(Ink(im, paint::ScreenRect(*l), kSky), 40) << l->Name();
  int stray = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool inControl = false;
      for (Control* c : f.Controls())
        if (c != &f.Picture1 && paint::ScreenRect(*c).Contains(x, y)) inControl = true;
      stray += !inControl && (im.At(x, y) & 0xFFFFFF) != kSky;
    }
  EXPECT_EQ(stray, 0);

  // The selected option in its selected colour with its dot; the other not.
  paint::Rect o0 = paint::ScreenRect(f.Opt0), o1 = paint::ScreenRect(f.Opt1);
  EXPECT_EQ(im.At(o1.x + o1.w - 3, o1.y + o1.h / 2) & 0xFFFFFF, 0xFFC080u);
  EXPECT_EQ(im.At(o0.x + o0.w - 3, o0.y + o0.h / 2) & 0xFFFFFF, 0xFFE7B3u);
  EXPECT_EQ(im.At(o1.x + 7, o1.y + o1.h / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(im.At(o0.x + 7, o0.y + o0.h / 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT(Ink(im, {o1.x + 20, o1.y, o1.w - 20, o1.h}, 0xFFC080), 20);

  // The typed name shows in the text box.
  paint::Rect t = paint::ScreenRect(f.txtName);
  EXPECT_GT(Ink(im, {t.x + 3, t.y + 3, t.w - 6, t.h - 6}, 0xFFFFFF), 20);

  // The HINtarv0 caption comes from the registered font file, and looks
  // unlike the same bytes in a Latin face.
  EXPECT_TRUE(std::filesystem::equivalent(paint::FontFile("HINtarv0"), zr3));
  EXPECT_NE(paint::FontFile("Arial").find("LiberationSans"), std::string::npos);
  EXPECT_NE(paint::FontFile("Times New Roman", true).find("LiberationSerif-Bold"), std::string::npos);
  paint::Rect h = paint::ScreenRect(f.LblHindi);
  f.LblHindi.FontName("Arial");
  paint::Image latin = paint::PaintScreen();
  int differ = 0;
  for (int y = h.y; y < h.y + h.h; ++y)
    for (int x = h.x; x < h.x + h.w; ++x) differ += ((im.At(x, y) ^ latin.At(x, y)) & 0xFFFFFF) != 0;
  EXPECT_GT(differ, 100);
  RemoveFontResourceA(zr3.c_str());
}

// A font taken away with RemoveFontResourceA is no longer drawn from: when the
// same face comes back from another file, that file is the one used.
TEST_F(PaintTest, ARemovedFontResourceLeavesTheFaceToTheFileAddedAfterIt) {
  const std::string zr3 = std::string(VORPEL_STAGE_DIR) + "/root/windows/Fonts/ZR3.ttf";
  if (!std::filesystem::exists(zr3)) GTEST_SKIP() << "the HINtarv0 font was not built";
  const std::string first = dir / "first.ttf", second = dir / "second.ttf";
  std::filesystem::copy_file(zr3, first);
  std::filesystem::copy_file(zr3, second);
  ASSERT_EQ(AddFontResourceA(first.c_str()), 1);
  EXPECT_TRUE(std::filesystem::equivalent(paint::FontFile("HINtarv0"), first));
  ASSERT_TRUE(RemoveFontResourceA(first.c_str()));
  std::filesystem::remove(first);
  ASSERT_EQ(AddFontResourceA(second.c_str()), 1);
  EXPECT_EQ(paint::FontFile("HINtarv0"), second);
  ASSERT_TRUE(RemoveFontResourceA(second.c_str()));
  EXPECT_NE(paint::FontFile("HINtarv0"), second);
}

// A font added from a file since deleted is still listed as added: the
// screen is drawn from another file of the same face, and nothing after its
// text goes undrawn.
TEST_F(PaintTest, AFontWhoseFileIsGoneLeavesTheFaceToAnotherFile) {
  const std::string zr3 = std::string(VORPEL_STAGE_DIR) + "/root/windows/Fonts/ZR3.ttf";
  if (!std::filesystem::exists(zr3)) GTEST_SKIP() << "the HINtarv0 font was not built";
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const std::string gone = dir / "a/ZR3.ttf", kept = dir / "b/ZR3.ttf";
  std::filesystem::copy_file(zr3, gone);
  std::filesystem::copy_file(zr3, kept);
  ASSERT_EQ(AddFontResourceA(gone.c_str()), 1);
  FrmScreen f;
  f.txtName.Text("Student");
  f.Show();
  const paint::Image before = paint::PaintScreen();
  std::filesystem::remove(gone);
  ASSERT_EQ(AddFontResourceA(kept.c_str()), 1);
  f.LblHindi.FontSize(30);  // a size not drawn before
  f.LblHindi.FontSize(24);
  const paint::Image after = paint::PaintScreen();
  EXPECT_TRUE(before.pixels == after.pixels);
  f.Unload();
  RemoveFontResourceA(gone.c_str());
  RemoveFontResourceA(kept.c_str());
}

TEST_F(PaintTest, PictureFilesDecode) {
  Write(dir / "one.bmp", Bmp(3, 2, 0x112233));
  static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0,
                                       0,    0,    0,    0x2C, 0,    0,    0, 0, 1, 0, 1,    0, 0, 2,    2, 0x44,
                                       1,    0,    0x3B};
  Write(dir / "dot.gif", std::string(reinterpret_cast<const char*>(kGif), sizeof kGif));
  Write(dir / "hand.cur", Cur());
  paint::Image bmp = paint::DecodePicture(LoadPicture(dir / "one.bmp"));
  ASSERT_EQ(bmp.width, 3);
  ASSERT_EQ(bmp.height, 2);
  EXPECT_EQ(bmp.At(2, 1), 0xFF112233u);
  paint::Image gif = paint::DecodePicture(LoadPicture(dir / "dot.gif"));
  ASSERT_EQ(gif.width, 1);
  EXPECT_EQ(gif.At(0, 0) & 0xFFFFFF, 0xFF0000u);
  paint::Image cur = paint::DecodePicture(LoadPicture(dir / "hand.cur"));
  ASSERT_EQ(cur.width, 4);
  EXPECT_EQ(cur.At(3, 3), 0xFF00FF00u);
  EXPECT_EQ(paint::DecodePicture(LoadPicture(dir / "hand.cur")).height, 4);
  Write(dir / "not.gif", "GIF89a broken");
  EXPECT_EQ(paint::DecodePicture(LoadPicture(dir / "not.gif")).width, 0);
}

}  // namespace

// The text check names the labels whose drawn text leaves their box, and only
// those: a box that holds its text passes, one too narrow or too low for it
// is named, and a label that sizes itself holds its text whole, marks above
// and below the letters (HINtarv0's vowel signs) included.
class FrmLabels : public Form {
 public:
  FrmLabels() : Form("frmLabels") {}
  Label Lbl0{this, "Lbl", 0};
  Label Lbl1{this, "Lbl", 1};
  Label Lbl2{this, "Lbl", 2};
  Label Lbl3{this, "Lbl", 3};

 protected:
  void Design() override { WindowState(vbMaximized); }
};

TEST_F(PaintTest, CutTextsNameTheLabelsWhoseTextLeavesTheBox) {
  const std::string zr3 = std::string(VORPEL_STAGE_DIR) + "/root/windows/Fonts/ZR3.ttf";
  if (!std::filesystem::exists(zr3)) GTEST_SKIP() << "the HINtarv0 font was not built";
  ASSERT_EQ(AddFontResourceA(zr3.c_str()), 1);
  struct Case {
    const char* caption;
    const char* face;
    bool autoSize;
    int width, height;  // twips
    bool cut;
  };
  // The HINtarv0 caption holds vowel signs drawn above and below the letters.
  const Case cases[] = {
      {"Lesson Practice", "Arial", false, 3000, 600, false},
      {"Practice", "Arial", false, 300, 600, true},
      {"Lesson", "Arial", false, 3000, 90, true},
      {"btvKt G\xE7\xF2 Yt\xE2u\xC6\xF2", "HINtarv0", true, 15, 15, false},
  };
  FrmLabels f;
  Label* labels[] = {&f.Lbl0, &f.Lbl1, &f.Lbl2, &f.Lbl3};
  for (size_t i = 0; i < std::size(cases); ++i) {
    labels[i]->Move(600, 600 + 1500 * static_cast<int>(i), cases[i].width, cases[i].height);
    labels[i]->FontName(cases[i].face);
    labels[i]->FontSize(14);
    labels[i]->AutoSize(cases[i].autoSize);
    labels[i]->Caption(cases[i].caption);
  }
  f.Show();
  // Found alone, and found while a screenshot is painted.
  std::vector<paint::CutText> alone = paint::CutTexts(), withShot;
  ASSERT_TRUE(paint::Screenshot(dir / "cut.png", &withShot));
  for (const auto* cut : {&alone, &withShot})
    for (size_t i = 0; i < std::size(cases); ++i) {
      bool named = false;
      for (const paint::CutText& c : *cut) named = named || c.control == labels[i];
      EXPECT_EQ(named, cases[i].cut) << cases[i].caption << (cut == &withShot ? " (with a screenshot)" : "");
    }
  f.Unload();
  RemoveFontResourceA(zr3.c_str());
}

// Each Windows face the screens name draws with the free face of its kind
// installed with the program (fonts-liberation, fonts-dejavu-core): a sans
// face with a sans, a serif one with a serif, a fixed-pitch one with a mono.
// None is left to the machine's default, which may be of another kind.
TEST_F(PaintTest, WindowsFacesDrawWithTheFreeFaceOfTheirKind) {
  struct Case {
    const char* face;
    bool bold;
    const char* file;  // the installed font's file name
  } cases[] = {
      {"Arial", false, "LiberationSans-Regular.ttf"},
      {"MS Sans Serif", true, "LiberationSans-Bold.ttf"},
      {"Ms Sans Serif", false, "LiberationSans-Regular.ttf"},
      {"Microsoft Sans Serif", false, "LiberationSans-Regular.ttf"},
      {"System", false, "LiberationSans-Regular.ttf"},
      {"Times New Roman", false, "LiberationSerif-Regular.ttf"},
      {"Courier New", false, "LiberationMono-Regular.ttf"},
      {"Tahoma", true, "DejaVuSans-Bold.ttf"},
      {"Tahoma", false, "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    const std::string file = paint::FontFile(c.face, c.bold);
    EXPECT_EQ(std::filesystem::path(file).filename(), c.file) << c.face << (c.bold ? " bold" : "");
  }
}

// A grid's cells are checked as texts are: a control lying over a cell is
// named with it, one beside the grid is not.
class FrmGrid : public Form {
 public:
  FrmGrid() : Form("frmGrid") {}
  Grid Cells{this, "Cells"};
  TextBox Over{this, "Over"};
  TextBox Beside{this, "Beside"};

 protected:
  void Design() override {
    WindowState(vbMaximized);
    Cells.Move(600, 600, 1800, 900);
    Cells.Size(3, 3);
    Cells.ColWidth(600);
    Cells.RowHeight(300);
    // Over the middle cell only; beside the grid, touching its right edge.
    Over.Move(600 + 600 + 90, 600 + 300 + 60, 420, 180);
    Beside.Move(600 + 1800, 600, 900, 300);
  }
};

TEST_F(PaintTest, CutTextsNameTheGridCellsAControlLiesOver) {
  FrmGrid f;
  f.Show();
  std::vector<std::string> covered;
  for (const paint::CutText& c : paint::CutTexts())
    if (c.control == &f.Cells) covered.push_back(c.text + " by " + (c.over ? c.over->Name() : "nothing"));
  EXPECT_EQ(covered, std::vector<std::string>{"cell 2,2 by Over"});
  f.Unload();
}

// Two transparent labels whose texts run into each other are told: a label
// painted over another's ink by two pixels is named with it (the pixel of
// anti-aliasing allowed on each side leaves one), a label a clear pixel below
// it is not.
class FrmStacked : public Form {
 public:
  FrmStacked() : Form("frmStacked") {}
  Label Upper{this, "Upper"};
  Label Lower{this, "Lower"};

 protected:
  void Design() override {
    WindowState(vbMaximized);
    for (Label* l : {&Upper, &Lower}) {
      l->AutoSize(true);
      l->FontName("Arial");
      l->FontSize(14);
      l->Caption("Hg");
    }
    Upper.Move(600, 600, 900, 450);
  }
};

TEST_F(PaintTest, CutTextsNameATextRunIntoAnothersInk) {
  FrmStacked f;
  f.Show();
  // The ink's rows of the upper text, as the screen shows it alone.
  f.Lower.Visible(false);
  const paint::Rect box = paint::ScreenRect(f.Upper);
  const paint::Image alone = paint::PaintScreen();
  int top = -1, bottom = -1;
  for (int y = box.y - 5; y < box.y + box.h + 5; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      if ((alone.At(x, y) & 0xFFFFFF) != (alone.At(box.x + box.w + 20, box.y) & 0xFFFFFF)) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  ASSERT_GT(bottom, top);
  f.Lower.Visible(true);
  const int px = kTwipsPerPixel;
  struct Case {
    int overlap;  // pixels of the lower text's ink on the upper's
    bool named;
  } cases[] = {{2, true}, {4, true}, {-1, false}, {-3, false}};
  for (const Case& c : cases) {
    // The lower text's ink starts where the upper's would, one ink height on,
    // less the overlap.
    f.Lower.Move(600, 600 + (bottom - top + 1 - c.overlap) * px);
    bool named = false;
    for (const paint::CutText& cut : paint::CutTexts())
      named = named || (cut.over && ((cut.control == &f.Upper && cut.over == &f.Lower) ||
                                     (cut.control == &f.Lower && cut.over == &f.Upper)));
    EXPECT_EQ(named, c.named) << "inks " << c.overlap << " pixels into each other";
  }
  f.Unload();
}

