// The samples program's samples, each shown for a few frames on the headless
// backend: a cell that the sample draws shows what it should, so a sample
// that shows nothing, or the wrong thing, fails. The test sheets paint a
// glyph's foreground in the top half of its cell and its background in the
// bottom half (glyph 0 is all background).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/pixelmap.h>
#include "samples.h"
#include "tests/scratch_dir.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace {

using platform::HeadlessBackend;
using test_support::PaletteRgb;

constexpr int kGlyph = 8;

std::uint32_t Top(const HeadlessBackend& b, int cx, int cy) {
  return b.PixelAt(cx * kGlyph + 3, cy * kGlyph + 1);
}
std::uint32_t Bottom(const HeadlessBackend& b, int cx, int cy) {
  return b.PixelAt(cx * kGlyph + 3, cy * kGlyph + 6);
}

class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &test_support::UseHeadless(80, 50, kGlyph, kGlyph);
    browser_ = std::make_unique<samples::Browser>();
  }
  void TearDown() override { backend_->on_flip = nullptr; }

  // Chooses sample k (0-based) with its key and runs frames.
  void Show(int k, int frames = 3) {
    backend_->HitKey(samples::Browser::Key(k));
    Run(frames);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      backend_->Clear();
      browser_->Frame();
      backend_->Flip();
    }
  }
  // Puts the pointer in the middle of window cell (cx, cy).
  void Point(int cx, int cy) { backend_->MoveMouse(cx * kGlyph + 4, cy * kGlyph + 4); }

  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<samples::Browser> browser_;
};

// Window cells: the sample area starts at cell (22, 2).
struct Shown {
  int sample;
  int pointer_x, pointer_y;  // where the mouse points, -1 for nowhere
  int cx, cy;
  bool foreground;  // the cell's foreground (top half) or background (bottom)
  int colour;
  const char* what;
};

TEST_F(Samples, EachSampleShowsWhatItDraws) {
  const Shown cases[] = {
      {0, -1, -1, 38, 6, true, 14, "Text: the first colour-coded word in yellow"},
      {1, -1, -1, 60, 12, false, 100, "Tables: colour 100 in the colour table"},
      {2, -1, -1, 32, 16, false, 41, "Copies: the second CopyRect of the red stamp"},
      {3, -1, -1, 26, 6, true, 14, "Particles: the steady particle"},
      {4, -1, -1, 32, 12, false, 29, "Scan lines: the bright backdrop"},
      {6, -1, -1, 24, 4, true, 28, "Windows: the window's corner in the border colour"},
      {7, 27, 10, 27, 10, true, 28, "Buttons: the button under the pointer lights up"},
      {8, -1, -1, 24, 4, true, 0, "Dialogs: the list of keys"},
      {9, -1, -1, 54, 16, false, 50, "Grid files: colour 50 of the grid read back"},
      {11, -1, -1, 51, 27, true, 14, "Field of view: '@' in the middle of the map"},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pointer_x >= 0) Point(c.pointer_x, c.pointer_y);
    Show(c.sample);
    EXPECT_EQ(browser_->Chosen(), c.sample);
    const std::uint32_t pixel =
        c.foreground ? Top(*backend_, c.cx, c.cy) : Bottom(*backend_, c.cx, c.cy);
    EXPECT_EQ(pixel, PaletteRgb(c.colour));
  }
}

TEST_F(Samples, ScanLinesBlackenRowsOfTheBackdrop) {
  Show(4, 1);
  int black_rows = 0;
  for (int frame = 0; frame < 10; ++frame) {
    Run(1);
    // The backdrop covers window cells 26..75 and 8..43.
    for (int y = 8 * kGlyph; y < 44 * kGlyph; ++y)
      black_rows += backend_->PixelAt(40 * kGlyph, y) == 0 ? 1 : 0;
  }
  EXPECT_GT(black_rows, 0);
}

TEST_F(Samples, FloodFillSampleFillsTheRegionUnderALeftClick) {
  Show(5, 1);
  // A floor cell of the map (window cells 24..77, 7..46), found by colour.
  int fx = -1, fy = -1;
  for (int cy = 7; cy < 47 && fx < 0; ++cy)
    for (int cx = 24; cx < 78 && fx < 0; ++cx)
      if (Bottom(*backend_, cx, cy) == PaletteRgb(1)) fx = cx, fy = cy;
  ASSERT_GE(fx, 0);
  Point(fx, fy);
  backend_->Tap(1);
  Run(2);
  const std::uint32_t after = Bottom(*backend_, fx, fy);
  EXPECT_NE(after, PaletteRgb(1));
  EXPECT_NE(after, PaletteRgb(22)) << "a floor cell is not painted as a wall";
}

TEST_F(Samples, DialogsSampleRunsThePopUpAndComesBack) {
  Show(8, 1);
  bool popup_seen = false;
  int frame = 0;
  backend_->on_flip = [&](HeadlessBackend& b) {
    ++frame;
    if (frame > 100) throw std::runtime_error("the pop-up did not return");
    // The 38 x 8 pop-up is centred: its top-left corner glyph at (21, 21).
    if (Top(b, 21, 21) == PaletteRgb(28)) popup_seen = true;
    if (frame == 3) b.HitKey(platform::key::Enter);
  };
  backend_->HitKey('P');
  Run(1);
  backend_->on_flip = nullptr;
  EXPECT_TRUE(popup_seen);
  Run(1);
  EXPECT_NE(Top(*backend_, 21, 21), PaletteRgb(28)) << "the pop-up is gone";
}

TEST_F(Samples, F12SavesThisFramesPictureAndTheMenuSaysWhere) {
  // The screenshot goes to the working directory, the program's own.
  test_files::ScratchDir dir;
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  Show(0, 1);
  backend_->HitKey(platform::key::F12);
  Run(1);
  const auto shot = platform::LoadPng(samples::Browser::ScreenshotName);
  std::filesystem::current_path(was);

  ASSERT_TRUE(shot);
  std::vector<std::uint32_t> rgb(shot->argb.size());
  std::transform(shot->argb.begin(), shot->argb.end(), rgb.begin(),
                 [](std::uint32_t p) { return p & 0xFFFFFFu; });
  EXPECT_EQ(rgb, backend_->Framebuffer());
  // The menu's rows below its help show the outcome from the next frame on.
  const auto status_row = [this] {
    constexpr int kWidth = samples::AreaX * kGlyph;
    std::vector<std::uint32_t> row(kWidth);
    for (int x = 0; x < kWidth; ++x)
      row[static_cast<std::size_t>(x)] =
          backend_->PixelAt(x, (display::ConsoleRows - 4) * kGlyph + 1);
    return row;
  };
  const std::vector<std::uint32_t> before = status_row();
  Run(1);
  EXPECT_NE(status_row(), before);
}

}  // namespace
