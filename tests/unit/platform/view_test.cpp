// Showing the console in a window of another size: the whole-number fit,
// the mapping of window pixels back to console pixels, the scaled copy of
// changed rectangles, the border, the opening scale and the desktop's scale
// factor.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glyphconsole/platform/view.h>

namespace glyphconsole::platform {
namespace {

TEST(FitView, LargestWholeMultipleCentredOrOneTimesCut) {
  struct Case {
    int window_w, window_h;
    int scale, x, y;
  };
  // A console of 40 × 30 pixels.
  const std::vector<Case> cases = {
      {40, 30, 1, 0, 0},    // its own size
      {80, 60, 2, 0, 0},    // an exact multiple
      {83, 61, 2, 1, 0},    // not one: the odd pixels go right and down
      {130, 60, 2, 25, 0},  // wide: limited by the height
      {200, 95, 3, 40, 2},  // tall enough for 3, wide enough for 5
      {39, 29, 1, 0, 0},    // one pixel short: 1×, cut right and bottom
      {30, 20, 1, -5, -5},  // smaller: centred and cut on all sides
      {3840, 2160, 72, 480, 0},
      // Beyond the largest screens' 7680 × 4320 the picture stays within
      // them, black around.
      {7680, 4320, 144, 960, 0},
      {16000, 16000, 144, 5120, 5840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window_w << " x " << c.window_h);
    const View v = FitView(40, 30, c.window_w, c.window_h);
    EXPECT_EQ(v.scale, c.scale);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
  }
  EXPECT_EQ(FitView(576, 576, 16000, 16000).scale, 7);
  EXPECT_EQ(FitView(8000, 30, 16000, 16000).scale, 1);  // a console larger than that: 1×
  EXPECT_EQ(FitView(0, 0, 100, 100).scale, 1);
  EXPECT_EQ(FitView(40, 30, 0, 0).scale, 1);
}

TEST(ToConsole, WindowPixelsMapToTheConsolePixelUnderThem) {
  const View v = FitView(40, 30, 130, 100);  // scale 3 at (5, 5)
  ASSERT_EQ(v.scale, 3);
  ASSERT_EQ(v.x, 5);
  ASSERT_EQ(v.y, 5);
  struct Case {
    int wx, wy, cx, cy;
    bool border;
  };
  const std::vector<Case> cases = {
      {5, 5, 0, 0, false},  // the first window pixel of console pixel (0, 0)
      {7, 7, 0, 0, false},  // its last
      {8, 5, 1, 0, false},
      {124, 94, 39, 29, false},  // the last console pixel's last window pixel
      {4, 5, -1, 0, true},       // left border: below 0, not rounded up to 0
      {0, 0, -2, -2, true},
      {125, 50, 40, 15, true},  // right border
      {60, 95, 18, 30, true},   // bottom border
      {-1, 50, -2, 15, false},  // outside the window (a held button)
      {130, 50, 41, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wy);
    const ConsolePoint p = ToConsole(v, c.wx, c.wy);
    EXPECT_EQ(p.x, c.cx);
    EXPECT_EQ(p.y, c.cy);
    EXPECT_EQ(p.on_border, c.border);
  }
  // A window smaller than the console has no border: every pixel shows it.
  const View cut = FitView(40, 30, 30, 20);
  EXPECT_EQ(ToConsole(cut, 0, 0).x, 5);
  EXPECT_FALSE(ToConsole(cut, 29, 19).on_border);
}

// The console's pixels all differ, so a wrong source pixel shows.
std::vector<std::uint32_t> Numbered(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x010101u * (i + 1);
  return pixels;
}

// What the window should show: each window pixel looked up through the
// view, black where no console pixel is.
std::vector<std::uint32_t> Expected(const View& v, const std::vector<std::uint32_t>& console) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < v.window_height; ++y) {
    for (int x = 0; x < v.window_width; ++x) {
      const ConsolePoint p = ToConsole(v, x, y);
      const bool in = p.x >= 0 && p.y >= 0 && p.x < v.console_width && p.y < v.console_height;
      out.push_back(in ? console[p.y * v.console_width + p.x] : 0);
    }
  }
  return out;
}

TEST(ScaleInto, WholePictureMatchesPixelByPixelLookupAtEverySize) {
  const int cw = 7, ch = 5;
  const auto console = Numbered(cw, ch);
  for (const auto& [ww, wh] : std::vector<std::pair<int, int>>{
           {7, 5}, {14, 10}, {17, 12}, {23, 11}, {22, 16}, {4, 3}, {6, 9}, {9, 2}}) {
    SCOPED_TRACE(testing::Message() << ww << " x " << wh);
    const View v = FitView(cw, ch, ww, wh);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(ww * wh), 0);
    ScaleInto(v, console.data(), {0, 0, cw, ch}, window.data(), ww);
    EXPECT_EQ(window, Expected(v, console));
  }
}

TEST(ScaleInto, ChangedRectangleWritesOnlyItsWindowPixels) {
  const int cw = 7, ch = 5;
  const auto console = Numbered(cw, ch);
  for (const auto& [ww, wh] : std::vector<std::pair<int, int>>{{23, 17}, {5, 4}}) {
    SCOPED_TRACE(testing::Message() << ww << " x " << wh);
    const View v = FitView(cw, ch, ww, wh);
    const Rect r{2, 1, 3, 3};
    const Rect out = ToWindow(v, r);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(ww * wh), 0xABCDEFu);
    ScaleInto(v, console.data(), r, window.data(), ww);
    const auto expected = Expected(v, console);
    for (int y = 0; y < wh; ++y) {
      for (int x = 0; x < ww; ++x) {
        const bool inside = x >= out.x && x < out.x + out.w && y >= out.y && y < out.y + out.h;
        const std::size_t i = y * ww + x;
        EXPECT_EQ(window[i], inside ? expected[i] : 0xABCDEFu) << x << ", " << y;
      }
    }
  }
  // A rectangle wholly cut off writes nothing.
  const View v = FitView(cw, ch, 3, 3);  // shows columns 2..4, rows 1..3
  EXPECT_EQ(ToWindow(v, {0, 0, 2, 1}), Rect{});
}

TEST(BorderOf, CoversExactlyTheWindowOutsideThePicture) {
  for (const auto& [ww, wh] :
       std::vector<std::pair<int, int>>{{7, 5}, {23, 17}, {30, 11}, {8, 40}, {4, 3}}) {
    SCOPED_TRACE(testing::Message() << ww << " x " << wh);
    const View v = FitView(7, 5, ww, wh);
    std::vector<int> covered(static_cast<std::size_t>(ww * wh), 0);
    const Rect picture = ToWindow(v, {0, 0, 7, 5});
    const Border border = BorderOf(v);
    std::vector<Rect> all(border.rects.begin(), border.rects.begin() + border.count);
    all.push_back(picture);
    for (const Rect& r : all) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) ++covered[y * ww + x];
      }
    }
    EXPECT_EQ(covered, std::vector<int>(covered.size(), 1));
  }
}

TEST(OpeningScale, DesktopFactorLoweredToTheUsableArea) {
  EXPECT_EQ(OpeningScale(576, 576, 2, 1920, 1080), 1);  // 1152 is too tall
  EXPECT_EQ(OpeningScale(576, 576, 2, 2560, 1400), 2);
  EXPECT_EQ(OpeningScale(576, 576, 3, 3840, 1400), 2);  // falls back one step
  EXPECT_EQ(OpeningScale(576, 576, 1, 100, 100), 1);    // never below 1
  EXPECT_EQ(OpeningScale(576, 576, 0, 3840, 2160), 1);
  EXPECT_EQ(OpeningScale(576, 576, 2, 0, 0), 2);  // unknown area: no limit
}

TEST(ScaleFromXResources, XftDpiOver96RoundedDown) {
  struct Case {
    const char* resources;
    int scale;
  };
  const std::vector<Case> cases = {
      {"Xft.dpi:\t192\n", 2},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1},
      {"Xft.dpi: 288", 3},
      {"Xft.dpi:\t96.0\n", 1},
      {"Xft.dpi:\t72\n", 1},
      {"Xft.dpi:\tlarge\n", 1},
      {"Xft.dpiX:\t192\n", 1},
      {"Xcursor.size:\t48\n", 1},
      {"Xft.dpi:\t99999999999999999999\n", 16},
      {"", 1},
      {nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "(none)");
    EXPECT_EQ(ScaleFromXResources(c.resources), c.scale);
  }
}

}  // namespace
}  // namespace glyphconsole::platform
