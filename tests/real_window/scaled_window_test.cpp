// The real window at sizes other than the console's: resized by the X
// server as a user or a window manager would, fullscreen and back, covered
// and uncovered. What the server holds is read back and compared with the
// headless backend's window at the same size, pixel for pixel; clicks sent
// to the real window land on the cells the picture shows under them.
// gtest first: Xlib defines None and other plain names as macros.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/sdl_backend.h>
#include "tests/real_window/x_client.h"
#include "tests/real_window/x_window_pixels.h"
#include "tests/scratch_dir.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace glyphconsole;

namespace {

constexpr char kTitle[] = "scaled window";

// Every glyph in many colours, the same at every frame.
void DrawSample() {
  auto& screen = platform::Get();
  screen.Clear();
  auto grid = console::tilemap::Create(36, 36);
  for (int i = 0; i < 36 * 36; ++i) {
    grid->SetTile(i % 36, i / 36, static_cast<std::uint8_t>(i % 256),
                  static_cast<std::uint8_t>(i * 7 % 255), static_cast<std::uint8_t>(i * 13 % 255),
                  1);
  }
  grid->Draw(0, 0, 0, 0, -1, -1);
}

class ScaledWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(SOURCE_DIR);
    platform::Install(platform::MakeSdlBackend());
    platform::Get().SetWindowMode(platform::WindowMode::Resizable);
    display::InitConsole();
    // The game's 36 × 36 cells of 8 pixels at scale 1: 288 pixels square,
    // so that three times that fits the screen.
    const std::string settings = scratch_.Write(
        "graphics.txt",
        "width 36\nheight 36\ntileset data\\image\\curses.png\npallet data\\image\\pallet.png\n"
        "scale 1\n");
    display::OpenConsole(display::FromBytes(settings), u"scaled window");
    ASSERT_EQ(display::WindowWidth, 288);
    Frame();
    x_.reset(XOpenDisplay(nullptr));
    ASSERT_NE(x_, nullptr);
    window_ = FindWindowByTitle(x_.get(), DefaultRootWindow(x_.get()), kTitle);
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    platform::Install(nullptr);
    if (!old_dir_.empty()) std::filesystem::current_path(old_dir_);
  }

  static void Frame() {
    DrawSample();
    platform::Get().Flip();
  }

  // Frames until the backend shows the console in a window of w × h, and
  // two more, so that what the last events asked for has been presented.
  bool FramesUntilSize(int w, int h) {
    for (int i = 0; i < 300; ++i) {
      Frame();
      const platform::View& v = platform::Get().Shown();
      if (v.window_width == w && v.window_height == h) {
        Frame();
        Frame();
        return true;
      }
    }
    return false;
  }

  // At the screen's top left, so that all of it can be read back.
  void Resize(int w, int h) {
    XMoveResizeWindow(x_.get(), window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(x_.get(), False);
    ASSERT_TRUE(FramesUntilSize(w, h)) << w << " x " << h;
  }

  // The window as the server holds it against the console's own picture
  // scaled by `scale` with its top-left at (left, top), black around.
  void ExpectPicture(int scale, int left, int top) {
    const platform::View view = platform::Get().Shown();
    const int w = view.window_width, h = view.window_height;
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    EXPECT_EQ(view.scale, scale);
    const auto console = platform::Get().ReadPixels();
    const int cw = display::WindowWidth, ch = display::WindowHeight;
    const auto real = XWindowPixels(kTitle).Read(w, h);
    ASSERT_EQ(real.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    EXPECT_GT(std::set<std::uint32_t>(real.begin(), real.end()).size(), 50u);
    std::size_t differing = 0;
    int first_x = 0, first_y = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int cx = x - left, cy = y - top;
        const bool in = cx >= 0 && cy >= 0 && cx < cw * scale && cy < ch * scale;
        const std::uint32_t want = in ? console[cy / scale * cw + cx / scale] : 0;
        if (real[y * w + x] != want && differing++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    }
    EXPECT_EQ(differing, 0u) << "first at " << first_x << ", " << first_y;
  }

  // The pointer moved to window pixel (x, y) and a button pressed and
  // released there, as the server sends them (SDL takes a button's place
  // from the motion before it), then frames until the console layer reads
  // the release: the cell it reads.
  std::pair<int, int> ClickAt(int x, int y) {
    SendMotion(x_.get(), window_, x, y);
    SendButton(x_.get(), window_, ButtonPress, Button1, x, y);
    SendButton(x_.get(), window_, ButtonRelease, Button1, x, y);
    XSync(x_.get(), False);
    for (int i = 0; i < 50; ++i) {
      Frame();
      display::UpdateMouse();
      if (display::MouseLeftReleased == 1) return {display::MouseCellX, display::MouseCellY};
    }
    return {-1000, -1000};
  }

  test_files::ScratchDir scratch_;
  std::filesystem::path old_dir_;
  DisplayPtr x_;
  Window window_ = 0;
};

// The 288-pixel console in windows that are and are not multiples of it,
// smaller than it (a window manager that ignores the smallest size), and
// back at its own size.
TEST_F(ScaledWindow, ResizedWindowShowsTheWholeMultipleCentredBlackAround) {
  struct Case {
    int w, h, scale, left, top;
  };
  // The window asks for the console's size as its smallest, and for no
  // largest.
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(x_.get(), window_, &hints, &supplied), 0);
  EXPECT_NE(hints.flags & PMinSize, 0);
  EXPECT_EQ(hints.min_width, 288);
  EXPECT_EQ(hints.min_height, 288);
  EXPECT_FALSE((hints.flags & PMaxSize) != 0 && hints.max_width <= 288);
  const std::vector<Case> cases = {
      {576, 576, 2, 0, 0},    {700, 600, 2, 62, 12},   {1000, 900, 3, 68, 18},
      {500, 280, 1, 106, -4}, {200, 150, 1, -44, -69}, {288, 288, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Resize(c.w, c.h);
    ExpectPicture(c.scale, c.left, c.top);
  }
}

// Covered by another window and uncovered, the scaled window is repainted
// whole: nothing of the cover stays.
TEST_F(ScaledWindow, ExposeAfterResizeRepaintsTheWholeWindow) {
  Resize(1000, 900);
  ExpectPicture(3, 68, 18);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(x_.get(), DefaultScreen(x_.get()));
  const Window cover =
      XCreateWindow(x_.get(), DefaultRootWindow(x_.get()), 0, 0, 1000, 900, 0, CopyFromParent,
                    InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(x_.get(), cover);
  XSync(x_.get(), False);
  for (int i = 0; i < 5; ++i) Frame();
  XDestroyWindow(x_.get(), cover);
  XSync(x_.get(), False);
  for (int i = 0; i < 5; ++i) Frame();
  ExpectPicture(3, 68, 18);
}

// Fullscreen covers the 1280 × 1024 screen with the picture at 3x centred;
// leaving gives the window back its size. The window manager that carries
// out the request on a desktop is played by the test (the X server runs
// none): it gives the window the screen, and its old size back.
TEST_F(ScaledWindow, FullscreenInAndOut) {
  Resize(700, 600);
  auto& screen = platform::Get();
  screen.SetFullscreen(true);
  EXPECT_TRUE(screen.Fullscreen());
  Resize(1280, 1024);
  ExpectPicture(3, 208, 80);
  screen.SetFullscreen(false);
  EXPECT_FALSE(screen.Fullscreen());
  Resize(700, 600);
  ExpectPicture(2, 62, 12);
}

// Where no window manager carries out fullscreen (none runs here, and the
// test plays none), the window keeps its size: the picture stays as it was
// for the window as it is, clicks land on the cells they show, and leaving
// fullscreen leaves exactly the same picture.
TEST_F(ScaledWindow, FullscreenThatNoWindowManagerCarriesOutKeepsThePicture) {
  Resize(700, 600);
  auto& screen = platform::Get();
  for (const bool on : {true, false, true, false}) {
    SCOPED_TRACE(on ? "asked for fullscreen" : "asked to leave fullscreen");
    screen.SetFullscreen(on);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(screen.Shown().window_width, 700);
    EXPECT_EQ(screen.Shown().window_height, 600);
    ExpectPicture(2, 62, 12);
    EXPECT_EQ(ClickAt(62 + 2 * 8 * 5 + 1, 12 + 2 * 8 * 7 + 1), std::make_pair(5, 7));
  }
}

// In a window of 1000 × 900 the console is shown three times its size at
// (68, 18), a cell 24 pixels: clicks in the corner cells land there, clicks
// on the border beside them are outside the console.
TEST_F(ScaledWindow, ClicksInCornerCellsAndOnTheBorder) {
  Resize(1000, 900);
  const int left = 68, top = 18, right = left + 864, bottom = top + 864;
  using P = std::pair<int, int>;
  const std::vector<std::pair<P, P>> cases = {
      {{left, top}, {0, 0}},         {{right - 1, top}, {35, 0}},
      {{left, bottom - 1}, {0, 35}}, {{right - 1, bottom - 1}, {35, 35}},
      {{left - 1, top}, {-1, 0}},    {{left, top - 1}, {0, -1}},
      {{right, top}, {36, 0}},       {{right - 1, bottom}, {35, 36}},
  };
  for (const auto& [pixel, cell] : cases) {
    SCOPED_TRACE(testing::Message() << pixel.first << ", " << pixel.second);
    EXPECT_EQ(ClickAt(pixel.first, pixel.second), cell);
  }
}

}  // namespace
