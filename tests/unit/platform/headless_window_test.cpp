// The headless backend's window at sizes other than the console's: what it
// shows after a resize, in fullscreen and after small changes, and the size
// a resizable window opens at on a scaled desktop.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glyphconsole/platform/headless_backend.h>

namespace glyphconsole::platform {
namespace {

constexpr int kWidth = 12;  // the console, in pixels
constexpr int kHeight = 8;

// A colour of its own for every console pixel.
std::uint32_t ColorAt(int x, int y) { return 0x100000u * (x + 1) + 0x000100u * (y + 1) + 7; }

void DrawPattern(HeadlessBackend& b) {
  b.Clear();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t c = ColorAt(x, y);
      b.SetColor(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                 static_cast<std::uint8_t>(c));
      b.FillRect(x, y, 1, 1);
    }
  }
}

// The window as it should look: the console pixel (x, y) as a scale ×
// scale block at (left + x × scale, top + y × scale), black elsewhere.
std::vector<std::uint32_t> Picture(int window_w, int window_h, int scale, int left, int top) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(window_w * window_h), 0);
  for (int y = 0; y < kHeight * scale; ++y) {
    for (int x = 0; x < kWidth * scale; ++x) {
      const int wx = left + x, wy = top + y;
      if (wx < 0 || wy < 0 || wx >= window_w || wy >= window_h) continue;
      out[wy * window_w + wx] = ColorAt(x / scale, y / scale);
    }
  }
  return out;
}

class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.OpenWindow(kWidth, kHeight, "t");
    DrawPattern(backend);
    backend.Flip();
  }
  HeadlessBackend backend;
};

TEST_F(HeadlessWindow, ResizedWindowShowsTheWholeMultipleCentredWithBlackAround) {
  struct Case {
    int w, h, scale, left, top;
  };
  const std::vector<Case> cases = {
      {24, 16, 2, 0, 0},  // a multiple
      {40, 20, 2, 8, 2},  // not one
      {50, 33, 4, 1, 0},  // limited by the width
      {12, 8, 1, 0, 0},   // back to its own size
      {9, 5, 1, -1, -1},  // smaller: 1x, centred, cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    backend.SetWindowSize(c.w, c.h);
    DrawPattern(backend);  // the same frame: only the resize presents it
    backend.Flip();
    EXPECT_EQ(backend.Presented(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
    EXPECT_EQ(backend.Shown().scale, c.scale);
    EXPECT_EQ(backend.WindowPixels(), Picture(c.w, c.h, c.scale, c.left, c.top));
    // The console itself keeps its size.
    EXPECT_EQ(backend.WindowWidth(), kWidth);
    EXPECT_EQ(backend.WindowHeight(), kHeight);
  }
}

TEST_F(HeadlessWindow, ChangesAfterAResizeArePresentedAloneAndScaled) {
  backend.SetWindowSize(40, 20);  // scale 2 at (8, 2)
  DrawPattern(backend);
  backend.Flip();
  DrawPattern(backend);
  backend.SetColor(255, 255, 255);
  backend.FillRect(3, 2, 2, 1);
  backend.Flip();
  EXPECT_EQ(backend.Presented(), (std::vector<Rect>{{3, 2, 2, 1}}));
  auto expected = Picture(40, 20, 2, 8, 2);
  for (int y = 6; y < 8; ++y) {
    for (int x = 14; x < 18; ++x) expected[y * 40 + x] = 0xFFFFFF;
  }
  EXPECT_EQ(backend.WindowPixels(), expected);
  // Hidden, the window costs nothing; shown again, it is presented whole.
  backend.SetShown(false);
  DrawPattern(backend);
  backend.Flip();
  EXPECT_TRUE(backend.Presented().empty());
  backend.SetShown(true);
  DrawPattern(backend);
  backend.Flip();
  EXPECT_EQ(backend.Presented(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
  EXPECT_EQ(backend.WindowPixels(), Picture(40, 20, 2, 8, 2));
}

TEST_F(HeadlessWindow, FullscreenCoversTheScreenAndLeavingRestoresTheWindow) {
  backend.SetDesktop({100, 50, 100, 40, 1});
  backend.SetWindowSize(30, 20);
  backend.SetFullscreen(true);
  EXPECT_TRUE(backend.Fullscreen());
  DrawPattern(backend);
  backend.Flip();
  EXPECT_EQ(backend.Shown().window_width, 100);
  EXPECT_EQ(backend.Shown().scale, 6);
  EXPECT_EQ(backend.WindowPixels(), Picture(100, 50, 6, 14, 1));
  backend.SetFullscreen(false);
  EXPECT_FALSE(backend.Fullscreen());
  DrawPattern(backend);
  backend.Flip();
  EXPECT_EQ(backend.WindowPixels(), Picture(30, 20, 2, 3, 2));
}

TEST(HeadlessDesktop, ResizableWindowOpensAtTheDesktopScaleWithinTheUsableArea) {
  struct Case {
    WindowMode mode;
    int scale, usable_w, usable_h;
    int window_w, window_h;
  };
  const std::vector<Case> cases = {
      {WindowMode::Resizable, 2, 1920, 1080, 200, 100},
      {WindowMode::Resizable, 3, 1920, 1080, 300, 150},
      {WindowMode::Resizable, 3, 250, 1080, 200, 100},  // 3x does not fit: 2x
      {WindowMode::Resizable, 2, 150, 80, 100, 50},     // nor does 2x: 1x
      {WindowMode::Fixed, 2, 1920, 1080, 100, 50},      // a fixed window keeps its size
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    backend.SetDesktop({1920, 1080, c.usable_w, c.usable_h, c.scale});
    backend.SetWindowMode(c.mode);
    backend.OpenWindow(100, 50, "t");
    EXPECT_EQ(backend.Shown().window_width, c.window_w);
    EXPECT_EQ(backend.Shown().window_height, c.window_h);
    EXPECT_EQ(backend.WindowWidth(), 100);
  }
}

}  // namespace
}  // namespace glyphconsole::platform
