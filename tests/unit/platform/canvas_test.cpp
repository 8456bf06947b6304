// The compositor both backends share: a frame that repeats the previous one
// costs nothing, a frame that changes a little presents only that, a hidden
// window presents nothing and is presented whole when shown again, and
// reading what was drawn never changes what a frame shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {
namespace {

// Glyph 0 fills its 2 × 2 cell; glyph 1 is its top-left pixel only, in grey.
std::shared_ptr<const Sheet> TwoGlyphs() {
  PixelMap image;
  image.width = 4;
  image.height = 2;
  image.has_alpha = true;
  image.argb = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080, 0x00000000,
                0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000};
  return Sheet::Cut(image, 2, 2, 2, 0);
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { canvas.Open(16, 8); }

  // One frame: a red 2 × 2 glyph at (x, 0) scaled 2, on black.
  const std::vector<Rect>& GlyphFrame(int x, bool shown = true) {
    canvas.Clear();
    canvas.SetColor(255, 0, 0);
    canvas.SetScale(2, 2);
    canvas.DrawGlyph(*sheet, 0, x, 0);
    return canvas.Present(shown);
  }

  std::shared_ptr<const Sheet> sheet = TwoGlyphs();
  Canvas canvas;
};

TEST_F(CanvasTest, RepeatedFrameComposesAndPresentsNothing) {
  EXPECT_EQ(GlyphFrame(0), (std::vector<Rect>{{0, 0, 16, 8}}));  // the first frame is whole
  EXPECT_EQ(canvas.Compositions(), 1);
  EXPECT_TRUE(GlyphFrame(0).empty());
  EXPECT_EQ(canvas.Compositions(), 1);
  EXPECT_EQ(canvas.Pixels()[3 * 16 + 3], 0xFF0000u);
}

TEST_F(CanvasTest, ChangedFramePresentsOnlyTheChangedPixels) {
  GlyphFrame(0);
  // The glyph moves right by 6 pixels: columns 0-3 go black, 6-9 go red.
  EXPECT_EQ(GlyphFrame(6), (std::vector<Rect>{{0, 0, 10, 4}}));
  EXPECT_EQ(canvas.Pixels()[0], 0u);
  EXPECT_EQ(canvas.Pixels()[6], 0xFF0000u);
  // Drawing the same pixels another way changes nothing that shows.
  canvas.Clear();
  canvas.SetColor(255, 0, 0);
  canvas.FillRect(6, 0, 2, 2);  // scaled 2
  EXPECT_TRUE(canvas.Present(true).empty());
  EXPECT_EQ(canvas.Compositions(), 3);
}

TEST_F(CanvasTest, HiddenWindowComposesNothingAndIsPresentedWholeWhenShown) {
  GlyphFrame(0);
  EXPECT_TRUE(GlyphFrame(6, false).empty());
  EXPECT_TRUE(GlyphFrame(8, false).empty());
  EXPECT_EQ(canvas.Compositions(), 1);
  EXPECT_EQ(GlyphFrame(8), (std::vector<Rect>{{0, 0, 16, 8}}));
  EXPECT_EQ(canvas.Compositions(), 2);
  EXPECT_EQ(canvas.Pixels()[8], 0xFF0000u);
  EXPECT_EQ(canvas.Pixels()[0], 0u);
}

TEST_F(CanvasTest, FrameWithoutClearDrawsOverTheLastOne) {
  GlyphFrame(0);
  canvas.SetColor(0, 0, 255);
  canvas.SetScale(1, 1);
  canvas.DrawLine(0, 7, 15, 7);
  EXPECT_EQ(canvas.Present(true), (std::vector<Rect>{{0, 7, 16, 1}}));
  EXPECT_EQ(canvas.Pixels()[0], 0xFF0000u);
  EXPECT_EQ(canvas.Pixels()[7 * 16 + 15], 0x0000FFu);
  EXPECT_TRUE(canvas.Present(true).empty());  // nothing drawn: nothing changes
}

TEST_F(CanvasTest, ReadingMidFrameThenClearingStartsAgainOnBlack) {
  GlyphFrame(0);
  canvas.Clear();
  canvas.SetColor(0, 255, 0);
  canvas.FillRect(12, 4, 4, 4);
  EXPECT_EQ(canvas.Pixels()[7 * 16 + 15], 0x00FF00u);
  // Then the frame starts over and draws exactly the previous frame.
  EXPECT_TRUE(GlyphFrame(0).empty());
  EXPECT_EQ(canvas.Pixels()[7 * 16 + 15], 0u);
  EXPECT_EQ(canvas.Pixels()[0], 0xFF0000u);
}

TEST_F(CanvasTest, ColouredGlyphPixelsAreMultipliedAndClipped) {
  canvas.Clear();
  canvas.SetColor(255, 128, 0);
  canvas.SetScale(3, 1);
  canvas.DrawGlyph(*sheet, 1, 14, 7);  // 3 pixels wide from x 14: one is cut off
  canvas.DrawGlyph(*sheet, 2, 0, 0);   // no such glyph: nothing
  canvas.Present(true);
  const std::uint32_t grey_tinted = (0x80u << 16) | (0x40u << 8);  // 128 × (1, 0.5, 0), rounded
  EXPECT_EQ(canvas.Pixels()[7 * 16 + 14], grey_tinted);
  EXPECT_EQ(canvas.Pixels()[7 * 16 + 15], grey_tinted);
  EXPECT_EQ(canvas.Pixels()[6 * 16 + 14], 0u);
  EXPECT_EQ(canvas.Pixels()[0], 0u);
}

// The pixels of the line from (x0, y0) to (x1, y1) that fall in a width ×
// height window, found by walking every point of it with Bresenham's error
// term in 64 bits: the picture clipped lines must keep.
std::vector<std::uint32_t> WalkedLine(int width, int height, std::int64_t x0, std::int64_t y0,
                                      std::int64_t x1, std::int64_t y1) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
  const std::int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  const std::int64_t step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
  std::int64_t err = dx + dy;
  for (std::int64_t x = x0, y = y0;;) {
    if (x >= 0 && y >= 0 && x < width && y < height) out[y * width + x] = 0xFFFFFF;
    if (x == x1 && y == y1) break;
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += step_x;
    }
    if (e2 <= dx) {
      err += dx;
      y += step_y;
    }
  }
  return out;
}

TEST_F(CanvasTest, LinesClippedToTheWindowKeepTheirWalkedPixels) {
  // Every direction and slope, inside, across the edges and outside the 16 × 8 window,
  // and a long one crossing it at a shallow slope.
  struct Line {
    int x0, y0, x1, y1;
  };
  std::vector<Line> lines = {
      {3, 3, 3, 3},     {-1, -1, -1, -1}, {0, 0, 15, 7},        {15, 7, 0, 0},
      {-5, 2, 20, 5},   {20, 5, -5, 2},   {4, -10, 9, 20},      {9, 20, 4, -10},
      {-3, -9, 18, 12}, {-30, 8, 40, -1}, {17, 0, 17, 7},       {-2, 3, 40, 3},
      {0, 8, 15, 8},    {5, -3, 5, 30},   {-999, -3, 1001, 11}, {-500000, -3, 500003, 11}};
  for (int x0 = -3; x0 <= 18; x0 += 7)
    for (int y1 = -4; y1 <= 11; y1 += 5) lines.push_back({x0, 9 - y1, 19 - x0, y1});
  for (const Line& l : lines) {
    SCOPED_TRACE(std::to_string(l.x0) + "," + std::to_string(l.y0) + " to " + std::to_string(l.x1) +
                 "," + std::to_string(l.y1));
    canvas.Clear();
    canvas.SetColor(255, 255, 255);
    canvas.DrawLine(l.x0, l.y0, l.x1, l.y1);
    EXPECT_EQ(canvas.Pixels(), WalkedLine(16, 8, l.x0, l.y0, l.x1, l.y1));
  }
}

TEST_F(CanvasTest, LinesOfAnyLengthCostOnlyWhatTheyShow) {
  // Walked pixel by pixel these would take seconds or, with 32-bit error
  // terms, overflow and never end.
  struct Case {
    int x0, y0, x1, y1;
    std::vector<int> lit;  // pixel indices, row by row
  };
  const Case cases[] = {
      {0, 5, 1073741824, 5, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0, 17, 34, 51, 68, 85, 102, 119}},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN, {0, 17, 34, 51, 68, 85, 102, 119}},
      {INT_MIN, 3, INT_MAX, 3, {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
      {2, INT_MAX, 2, INT_MIN, {2, 18, 34, 50, 66, 82, 98, 114}},
      {-1000000000, -1000000000, -1000000000, 1000000000, {}},
      {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}},  // crosses far below the window's corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) +
                 "," + std::to_string(c.y1));
    canvas.Clear();
    canvas.SetColor(255, 255, 255);
    canvas.DrawLine(c.x0, c.y0, c.x1, c.y1);
    std::vector<std::uint32_t> expect(16 * 8, 0);
    for (int i : c.lit) expect[static_cast<std::size_t>(i)] = 0xFFFFFF;
    EXPECT_EQ(canvas.Pixels(), expect);
  }
}

}  // namespace
}  // namespace platform
