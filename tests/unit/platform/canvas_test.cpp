// The compositor both backends share: a frame that repeats the previous one
// costs nothing, a frame that changes a little presents only that, a hidden
// window presents nothing and is presented whole when shown again, and
// reading what was drawn never changes what a frame shows; a frame composed
// in part gives exactly the pixels of a whole composition.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <glyphconsole/platform/canvas.h>

namespace glyphconsole::platform {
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

// One drawing call, kept so that it can be replayed.
struct Call {
  enum Kind { Glyph, Fill, Line } kind;
  std::uint32_t color;
  int sx, sy;
  int a, b, c, d;  // glyph: x, y, glyph; fill: x, y, w, h; line: x1, y1, x2, y2
};

void Replay(Canvas& canvas, const Sheet& sheet, const Call& call) {
  canvas.SetColor(static_cast<std::uint8_t>(call.color >> 16),
                  static_cast<std::uint8_t>(call.color >> 8),
                  static_cast<std::uint8_t>(call.color));
  canvas.SetScale(call.sx, call.sy);
  switch (call.kind) {
    case Call::Glyph: canvas.DrawGlyph(sheet, call.a, call.b, call.c); break;
    case Call::Fill: canvas.FillRect(call.a, call.b, call.c, call.d); break;
    case Call::Line: canvas.DrawLine(call.a, call.b, call.c, call.d); break;
  }
}

// Glyphs of 3 × 3: a block, a cross and dots in white, and a shape in two
// greys, so that both runs of the drawing colour and tinted pixels are drawn.
std::shared_ptr<const Sheet> FourGlyphs() {
  constexpr std::uint32_t W = 0xFFFFFFFF, G = 0xFF808080, D = 0xFF404040, o = 0;
  const std::array<std::array<std::uint32_t, 12>, 3> rows = {{
      {W, W, W, o, W, o, W, o, W, G, D, o},
      {W, W, W, W, W, W, o, o, o, o, G, G},
      {W, W, W, o, W, o, W, o, W, D, o, G},
  }};
  PixelMap image;
  image.width = 12;
  image.height = 3;
  image.has_alpha = true;
  for (const auto& row : rows) image.argb.insert(image.argb.end(), row.begin(), row.end());
  return Sheet::Cut(image, 3, 3, 4, 0);
}

// A grid of cells drawn as the console draws them: a block of one colour
// where foreground and background agree, else the background's block and the
// glyph over it.
struct Grid {
  int x, y, columns, rows, scale;
  std::vector<std::array<int, 3>> cells;  // glyph, foreground, background

  void Draw(std::vector<Call>& calls, const std::array<std::uint32_t, 6>& palette) const {
    const int step = 3 * scale;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        const auto& [glyph, fg, bg] =
            cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(i)];
        const int px = x + i * step, py = y + j * step;
        const auto pick = [&](int n) { return palette[static_cast<std::size_t>(n)]; };
        if (fg == bg) {
          calls.push_back({Call::Fill, pick(fg), scale, scale, px, py, 3, 3});
          continue;
        }
        calls.push_back({Call::Glyph, pick(bg), scale, scale, 0, px, py, 0});
        calls.push_back({Call::Glyph, pick(fg), scale, scale, glyph, px, py, 0});
      }
    }
  }
};

// Many random frames drawn into one canvas, as a program draws them: most
// change a few cells of two overlapping grids, some change every cell, some
// move the grid on top or take it away, particles between the grids and
// lines over them come and go,
// some frames draw over the last one without Clear, some are hidden, and the
// pixels are sometimes read mid-frame. After every frame the canvas's pixels
// must be those of the same drawing composed whole in a fresh canvas, and
// the rectangles it presented must bring the screen to them.
// The reference is the same drawing replayed into a fresh canvas as one
// frame without Clear, which draws each call at once over the window. The
// larger windows are composed whole band by band, the largest by two
// threads.
void CheckRandomFrames(int kWidth, int kHeight, int scale, int frames) {
  const auto sheet = FourGlyphs();
  const std::array<std::uint32_t, 6> palette = {0x000000, 0xFFFFFF, 0xFF0000,
                                                0x00FF80, 0x2040C0, 0x808000};
  std::mt19937 random(18);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto random_cell = [&] { return std::array<int, 3>{below(4), below(6), below(6)}; };
  Grid under{0, 0, 10, 8, 2 * scale, {}};
  Grid over{7 * scale, 5 * scale, 5, 4, 3 * scale, {}};
  for (Grid* g : {&under, &over}) {
    for (int k = 0; k < g->columns * g->rows; ++k) g->cells.push_back(random_cell());
  }
  bool over_shown = true;

  Canvas canvas;
  canvas.Open(kWidth, kHeight);
  std::vector<std::uint32_t> screen(
      static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(kHeight), 0);
  std::vector<Call> since_clear, frame;
  const auto whole = [&] {
    Canvas fresh;
    fresh.Open(kWidth, kHeight);
    for (const Call& call : since_clear) Replay(fresh, *sheet, call);
    return fresh.Pixels();
  };
  const auto particles = [&] {  // anywhere, partly outside
    for (int n = below(3); n > 0; --n) {
      frame.push_back({Call::Glyph, palette[static_cast<std::size_t>(below(6))], 1 + below(3),
                       1 + below(3), below(4), below(kWidth + 10) - 5, below(kHeight + 10) - 5, 0});
    }
  };
  const auto lines = [&] {
    for (int n = below(2); n > 0; --n) {
      frame.push_back({Call::Line, palette[static_cast<std::size_t>(below(6))], 1, 1,
                       below(kWidth + 40) - 20, below(kHeight + 40) - 20, below(kWidth + 40) - 20,
                       below(kHeight + 40) - 20});
    }
  };

  for (int n = 0; n < frames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    frame.clear();
    const int kind = below(20);
    const bool clear = kind != 0;
    if (clear) {
      if (kind == 1) {
        for (Grid* g : {&under, &over}) {
          for (auto& cell : g->cells) cell = random_cell();
        }
      } else if (kind == 2) {
        over_shown = !over_shown;
      } else if (kind == 3) {
        over.x = below(kWidth / 3) - 3;
        over.y = below(kHeight / 3) - 3;
      } else {
        for (int k = below(4); k > 0; --k) {
          Grid& g = below(2) == 0 ? under : over;
          g.cells[static_cast<std::size_t>(below(g.columns * g.rows))] = random_cell();
        }
      }
      under.Draw(frame, palette);
      particles();
      if (over_shown) over.Draw(frame, palette);
      lines();
      canvas.Clear();
      since_clear.clear();
    } else {
      particles();
      lines();
      frame.push_back({Call::Fill, palette[static_cast<std::size_t>(below(6))], 2, 1, below(kWidth),
                       below(kHeight), below(8), below(8)});
    }
    const std::size_t read_at =
        below(20) == 0 ? static_cast<std::size_t>(below(static_cast<int>(frame.size()) + 1))
                       : frame.size() + 1;
    for (std::size_t k = 0; k < frame.size(); ++k) {
      if (k == read_at) {
        ASSERT_EQ(canvas.Pixels(), whole());
      }
      Replay(canvas, *sheet, frame[k]);
      since_clear.push_back(frame[k]);
    }
    const bool shown = below(20) != 0;
    const auto& presented = canvas.Present(shown);
    if (!shown) continue;
    const auto& pixels = canvas.Pixels();
    for (const Rect& r : presented) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const auto from = static_cast<std::size_t>(y) * static_cast<std::size_t>(kWidth) +
                          static_cast<std::size_t>(r.x);
        std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(from),
                  pixels.begin() + static_cast<std::ptrdiff_t>(from) + r.w,
                  screen.begin() + static_cast<std::ptrdiff_t>(from));
      }
    }
    const auto expected = whole();
    ASSERT_EQ(pixels, expected);
    ASSERT_EQ(screen, expected);
  }
}

TEST(CanvasComposition, PartialCompositionEqualsWholeComposition) {
  struct Case {
    int width, height, scale, frames;
  };
  for (const Case& c : {Case{61, 47, 1, 600}, Case{300, 200, 4, 200}, Case{1024, 1024, 12, 80}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    CheckRandomFrames(c.width, c.height, c.scale, c.frames);
    if (HasFatalFailure()) return;
  }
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
    std::vector<std::uint32_t> expect(std::size_t{16} * 8, 0);
    for (int i : c.lit) expect[static_cast<std::size_t>(i)] = 0xFFFFFF;
    EXPECT_EQ(canvas.Pixels(), expect);
  }
}

}  // namespace
}  // namespace glyphconsole::platform
