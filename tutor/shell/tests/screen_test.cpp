// The start screen and the English main menu as a person sees them: painted
// headless with the tutor's real fonts and pictures, and checked region by
// region against where the screens put their controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "display_font.h"
#include "lsan_suppressions.h"
#include "platform/paint/paint.h"
#include "shell_fixture.h"

namespace vorpel {
namespace {

namespace fs = std::filesystem;
namespace paint = platform::paint;
using paint::Rect;

class Screens : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (!paint::Available()) GTEST_SKIP() << "this build has no painter";
    // The display fonts and the pictures the installation ships.
    std::string stage = VORPEL_STAGE_DIR;
    for (const char* f : {"ZR23.ttf", "ZR3.ttf", "ZR39.ttf", "ZR34.ttf"})
      fs::copy_file(stage + "/root/windows/Fonts/" + f, Path("windows/Fonts/") + f,
                    fs::copy_options::overwrite_existing);
    if (fs::exists(stage + "/vorpel/Gra")) fs::create_directory_symlink(stage + "/vorpel/Gra", Path("tutor/Gra"));
  }

  // The pixels that change on the screen when `change` is applied, as their
  // bounding box and count; `change` is undone by `undo` afterwards.
  struct Difference {
    int count = 0;
    Rect box;
    bool Within(const Rect& r) const {
      return box.x >= r.x && box.y >= r.y && box.x + box.w <= r.x + r.w && box.y + box.h <= r.y + r.h;
    }
  };
  static Difference Diff(const std::function<void()>& change, const std::function<void()>& undo) {
    paint::Image before = paint::PaintScreen();
    change();
    paint::Image after = paint::PaintScreen();
    undo();
    Difference d;
    int x0 = after.width, y0 = after.height, x1 = -1, y1 = -1;
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < after.width; ++x)
        if (before.At(x, y) != after.At(x, y)) {
          ++d.count;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (d.count) d.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return d;
  }
  // A caption is drawn where its control is: taking it away changes pixels,
  // and only inside the control.
  static void ExpectCaptionInside(forms::Control& c, const std::function<std::string()>& get,
                                  const std::function<void(const std::string&)>& set) {
    std::string caption = get();
    Difference d = Diff([&] { set(""); }, [&] { set(caption); });
    Rect r = paint::ScreenRect(c);
    EXPECT_GT(d.count, 20) << c.Name() << ": no caption drawn";
    EXPECT_TRUE(d.Within(r)) << c.Name() << ": caption pixels at " << d.box.x << "," << d.box.y << " " << d.box.w
                             << "x" << d.box.h << " outside " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  template <class C>
  static void ExpectCaptionInside(C& c) {
    ExpectCaptionInside(
        c, [&] { return c.Caption(); }, [&](const std::string& s) { c.Caption(s); });
  }
  // Every pixel outside the picture box shows the window's black background.
  static void ExpectBlackOutside(const paint::Image& im, const Rect& box) {
    int stray = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (!box.Contains(x, y) && (im.At(x, y) & 0xFFFFFFu) != 0) ++stray;
    EXPECT_EQ(stray, 0) << "pixels drawn outside the picture box";
  }
  // Dark pixels in the mark area (the left end) of an option button.
  static int DarkInMark(const paint::Image& im, const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + std::min(r.w, r.h); ++x) {
        uint32_t p = im.At(x, y);
        if (((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64) ++n;
      }
    return n;
  }
  static const Rect kPictureBox;
};

// 640 x 480 pixels, centred on the 800 x 600 screen.
const Rect Screens::kPictureBox{80, 60, 640, 480};

TEST_F(Screens, StartScreenShowsTheUserPanelCentredWithItsCaptions) {
  script_.Do([&] {
    paint::Image im = paint::PaintScreen();
    ASSERT_EQ(im.width, 800);
    ASSERT_EQ(im.height, 600);
    Rect box = paint::ScreenRect(tutor.Picture1);
    EXPECT_EQ(box.x, kPictureBox.x);
    EXPECT_EQ(box.y, kPictureBox.y);
    EXPECT_EQ(box.w, kPictureBox.w);
    EXPECT_EQ(box.h, kPictureBox.h);
    ExpectBlackOutside(im, kPictureBox);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &tutor.pnlOpen, &tutor.OptTamil, &tutor.OptEnglish, &tutor.Label1, &tutor.txtName, &tutor.File1,
             &tutor.ChkSound, &tutor.cmdOpenNxt, &tutor.cmdExit}) {
      Rect r = paint::ScreenRect(*c);
      EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w &&
                  r.y + r.h <= box.y + box.h)
          << c->Name() << " is not on the picture box";
    }
    ExpectCaptionInside(tutor.Label1);
    ExpectCaptionInside(tutor.OptTamil);
    ExpectCaptionInside(tutor.OptEnglish);
    ExpectCaptionInside(tutor.ChkSound);
    // The Hindi option is the selected one: its mark carries the dot.
    int hindi = DarkInMark(im, paint::ScreenRect(tutor.OptTamil));
    int english = DarkInMark(im, paint::ScreenRect(tutor.OptEnglish));
    EXPECT_GT(hindi, english + 4);
    // A typed name shows in the name box only.
    Difference d = Diff([&] { tutor.txtName.Text("Asha"); }, [&] { tutor.txtName.Text(""); });
    EXPECT_GT(d.count, 20);
    EXPECT_TRUE(d.Within(paint::ScreenRect(tutor.txtName)));
  });
  script_.Click(tutor.OptEnglish).Do([&] {
    paint::Image im = paint::PaintScreen();
    EXPECT_GT(DarkInMark(im, paint::ScreenRect(tutor.OptEnglish)),
              DarkInMark(im, paint::ScreenRect(tutor.OptTamil)) + 4);
    ExpectCaptionInside(tutor.Label1);  // "Register Your Name" in Arial now
  });
  script_.Do([&] { tutor.Unload(); });
  Run();
}

TEST_F(Screens, EnglishMainMenuShowsItsGroupsAndItemsInOrder) {
  SignInEnglish();
  script_.Do([&] {
    ASSERT_TRUE(tutor.lbrMenuEng.Visible());
    paint::Image im = paint::PaintScreen();
    EXPECT_EQ(im.width, 800);
    ExpectBlackOutside(im, kPictureBox);
    Rect bar = paint::ScreenRect(tutor.lbrMenuEng);
    // The panel is gone: hiding the menu leaves nothing of the panel behind.
    Difference menu = Diff([&] { tutor.lbrMenuEng.Visible(false); }, [&] { tutor.lbrMenuEng.Visible(true); });
    EXPECT_TRUE(menu.Within(bar));
    EXPECT_GT(menu.count, bar.w * bar.h / 2);  // the bar is painted over its whole area
    // Each item of the open group is drawn inside the bar, one under the other.
    auto& items = tutor.lbrMenuEng.GroupAt(0).items;
    ASSERT_EQ(items.size(), 4u);
    int lastTop = -1;
    for (auto& item : items) {
      std::string caption = item.caption;
      Difference d = Diff([&] { item.caption = ""; }, [&] { item.caption = caption; });
      EXPECT_GT(d.count, 10) << caption;
      EXPECT_TRUE(d.Within(bar)) << caption;
      EXPECT_GT(d.box.y, lastTop) << caption << " is not under the item before it";
      lastTop = d.box.y + d.box.h - 1;
    }
    // The group captions are drawn inside the bar too.
    for (int g = 0; g < 3; ++g) {
      std::string caption = tutor.lbrMenuEng.GroupAt(g).caption;
      Difference d = Diff([&] { tutor.lbrMenuEng.GroupAt(g).caption = ""; },
                          [&] { tutor.lbrMenuEng.GroupAt(g).caption = caption; });
      EXPECT_GT(d.count, 10) << caption;
      EXPECT_TRUE(d.Within(bar)) << caption;
    }
  });
  // The English layout chosen from the menu is drawn in the bar's second colour.
  script_.Do([&] { tutor.lbrMenuEng.CurrentGroup(1); });
  Item(tutor.lbrMenuEng, 1, " English");
  script_.Do([&] {
    ASSERT_EQ(Marks(tutor.lbrMenuEng), "01");
    paint::Image im = paint::PaintScreen();
    Rect bar = paint::ScreenRect(tutor.lbrMenuEng);
    auto& english = tutor.lbrMenuEng.GroupAt(1).items[1];
    std::string caption = english.caption;
    Difference d = Diff([&] { english.caption = ""; }, [&] { english.caption = caption; });
    ASSERT_GT(d.count, 0);
    int green = 0;
    for (int y = d.box.y; y < d.box.y + d.box.h; ++y)
      for (int x = bar.x; x < bar.x + bar.w; ++x)
        if ((im.At(x, y) & 0xFFFFFFu) == 0x339966u) ++green;  // RGB(51,153,102)
    EXPECT_GT(green, bar.w / 2);
  });
  script_.Do([&] { tutor.Unload(); });
  Run();
}

// The help pages and the typewriter course's page show their Hindi bodies in
// their labels. VORPEL_PAGE_SHOTS names a folder to keep the pictures in.
TEST_F(Screens, HelpAndCoursePagesShowTheirBodies) {
  const char* shots = std::getenv("VORPEL_PAGE_SHOTS");
  auto shot = [&](const std::string& name) {
    if (shots) paint::Screenshot(std::string(shots) + "/" + name + ".png");
  };
  for (const char* tag : {"1", "2", "3", "4", "5", "6", "7"}) {
    FrmHelp& help = TheHelp();
    script_.Do([&] {
      SCOPED_TRACE(tag);
      shot(std::string("help") + tag);
      ExpectCaptionInside(help.LblHead);
      ExpectCaptionInside(help.LblTamCap);
    });
    script_.Key(27);
    help.Tag(tag);
    help.Show(forms::vbModal);
  }
  FrmInfo& info = TheInfo();
  script_.Do([&] {
    shot("typinfo");
    ExpectCaptionInside(info.LblHead);
    ExpectCaptionInside(info.LblHelpInfo);
  });
  script_.Do([&] { info.Unload(); });
  App().LayoutKind = kLayoutTypewriter;
  info.Tag("TYPINFO");
  info.Show(forms::vbModal);
}

// The tutor's start-up registers its fonts: texts of the typewriter code are
// drawn with the typewriter course's fonts (its keys alone on their panels
// with the keys' font), every other Hindi text with HINtarv0.
TEST_F(Screens, EachKindOfHindiTextFindsItsFont) {
  script_.Do([&] {
    // ZR34 is the typewriter font, ZR23 its keys' font; ZR3 and ZR39 carry
    // HINtarv0.
    const struct {
      HindiText kind;
      const char* files;
    } kinds[] = {
        {HindiText::kInterface, "ZR3.ttf ZR39.ttf"},
        {HindiText::kTypewriterKeyCaption, "ZR23.ttf"},
        {HindiText::kTypewriterPracticeText, "ZR34.ttf"},
        {HindiText::kTypewriterComposedText, "ZR34.ttf"},
    };
    for (const auto& [kind, files] : kinds) {
      const fs::path file = paint::FontFile(DisplayFontFor(kind));
      EXPECT_NE(std::string(files).find(file.filename().string()), std::string::npos) << DisplayFontFor(kind) << ": " << file;
      EXPECT_EQ(file.parent_path(), fs::path(Path("windows/Fonts"))) << DisplayFontFor(kind) << ": " << file;
    }
    tutor.Unload();
  });
  Run();
}

}  // namespace
}  // namespace vorpel
