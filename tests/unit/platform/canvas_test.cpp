// The compositor both backends share: a frame that repeats the previous one
// costs nothing, a frame that changes a little presents only that, a hidden
// window presents nothing and is presented whole when shown again, and
// reading what was drawn never changes what a frame shows.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
