// Whatever size the window is given (a window manager may choose any), it
// shows the console centred: the middle part that fits when it is smaller,
// all of it with black around when it is larger, and never what the screen
// held there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/sdl_backend.h>
#include "tests/real_window/x_window_pixels.h"

using namespace glyphconsole;

namespace {

constexpr char kTitle[] = "window sizes";
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A frame whose shade differs from the last one's, with a yellow corner and
// a white diagonal that tell where each part of the console lands.
void DrawFrame(std::uint8_t shade) {
  auto& screen = platform::Get();
  screen.Clear();
  screen.SetColor(shade, 40, 200);
  screen.FillRect(0, 0, kWidth, kHeight);
  screen.SetColor(255, 255, 0);
  screen.FillRect(kWidth - 10, kHeight - 10, 10, 10);
  screen.SetColor(255, 255, 255);
  screen.DrawLine(0, 0, kWidth - 1, kHeight - 1);
}

// What a width × height window must show of the console's pixels: none of
// the sizes below holds twice the console, so it is shown at 1×, centred
// (an odd pixel left over goes right or down).
std::vector<std::uint32_t> Expected(const std::vector<std::uint32_t>& console, int width,
                                    int height) {
  const int left = (width - kWidth) / 2, top = (height - kHeight) / 2;
  std::vector<std::uint32_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cx = x - left, cy = y - top;
      const bool in = cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight;
      out.push_back(in ? console[cy * kWidth + cx] : 0u);
    }
  }
  return out;
}

TEST(SdlWindowSize, EverySizeShowsTheConsoleAndNothingElse) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  XWindowPixels server(kTitle);
  server.PaintBackground(0xFF0000);  // what no window paints shows red
  platform::Install(platform::MakeSdlBackend());
  auto& screen = platform::Get();
  screen.OpenWindow(kWidth, kHeight, kTitle);
  DrawFrame(0);
  screen.Flip();

  struct Size {
    int w, h;
  };
  const Size sizes[] = {{100, 80}, {300, 200}, {90, 200}, {240, 60}, {kWidth, kHeight}};
  std::uint8_t shade = 0;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    ASSERT_TRUE(server.Resize(size.w, size.h));
    // A new frame after the resize, then frames until the window shows it
    // (the resize reaches the program a few frames later).
    shade = static_cast<std::uint8_t>(shade + 40);
    std::vector<std::uint32_t> shown, expect;
    for (int frame = 0; frame < 120; ++frame) {
      DrawFrame(shade);
      screen.Flip();
      expect = Expected(screen.ReadPixels(), size.w, size.h);
      shown = server.Read(size.w, size.h);
      if (shown == expect) break;
    }
    ASSERT_EQ(shown.size(), expect.size());
    int wrong = 0, first = -1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == expect[i]) continue;
      if (wrong++ == 0) first = static_cast<int>(i);
    }
    EXPECT_EQ(wrong, 0) << "first at " << first % size.w << "," << first / size.w << std::hex << " "
                        << (first >= 0 ? shown[first] : 0) << " "
                        << (first >= 0 ? expect[first] : 0);
  }
  platform::Install(nullptr);
  server.PaintBackground(0);
}

// The screen's usable area, as SDL tells it, lies within the screen, and a
// console asked to fit it opens at the largest whole scale that does.
TEST(SdlWindowSize, FitScreenTakesTheLargestScaleOfTheUsableArea) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  XWindowPixels server("fit screen");
  const auto [screen_width, screen_height] = server.ScreenSize();
  platform::Install(platform::MakeSdlBackend());
  const auto area = platform::Get().UsableArea();
  ASSERT_TRUE(area.has_value());
  EXPECT_GT(area->width, 0);
  EXPECT_GT(area->height, 0);
  EXPECT_LE(area->width, screen_width);
  EXPECT_LE(area->height, screen_height);
  display::ResetSettings();
  display::OpenConsole({.columns = 20, .rows = 10, .fit_screen = true, .title = "fit screen"});
  const int scale = std::min(area->width / 160, area->height / 80);
  EXPECT_EQ(display::ConsoleScale, std::max(scale, 1));
  EXPECT_EQ(platform::Get().WindowWidth(), 160 * display::ConsoleScale);
  platform::Install(nullptr);
  display::ResetSettings();
}

}  // namespace
