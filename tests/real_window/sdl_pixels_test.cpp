// The real window shows exactly what the headless backend composes: the same
// grids, with the project's own glyph sheets and palette at the game's scale,
// are drawn through the SDL backend in a real X server, the window's pixels
// are read back from the server, and the pictures are compared pixel for
// pixel, for a first frame (presented whole) and for a second frame that
// changes a few cells (presented as changed rectangles).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/sdl_backend.h>
#include "tests/real_window/x_window_pixels.h"

#include <X11/Xlib.h>

using namespace glyphconsole;

namespace {

constexpr char kTitle[] = "real window pixels";

// A board of every glyph in many colours, a cover with transparent cells
// over part of it, cells of equal colours, and particles. The second frame
// moves the particles and changes a few cells.
void DrawSample(int frame) {
  auto& screen = platform::Get();
  screen.Clear();
  auto board = console::tilemap::Create(34, 34);
  for (int i = 0; i < 34 * 34; ++i) {
    const int x = i % 34, y = i / 34;
    board->SetTile(x, y, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i * 7 % 255),
                   static_cast<std::uint8_t>(i * 13 % 255), 1);
  }
  board->SetTiles(3, 3, 4, 4, 65, 12, 12, 1);  // equal colours: one filled rectangle
  board->AddParticle(10.5f, 10.5f, 0.5f, 0.25f, 0, 5, 42, 48, 26);
  board->AddParticle(20, 5, 0, 0, 4, 0, 255, 10, 255);
  board->AddParticle(5, 25, 0, 0, 0, 0, 159, 10, 1);
  if (frame == 1) board->SetTiles(30, 30, 2, 1, 42, 15, 1, 1);
  auto cover = console::tilemap::Create(34, 34);
  cover->Fill(249, 8, 1, 1);
  cover->SetTiles(0, 0, 20, 34, 255, 255, 255, 1);  // open: the board shows
  cover->SetTiles(20, 0, 5, 34, 0, 9, 9, 1);        // transparent colour
  if (frame == 1) cover->SetTile(26, 2, 255, 255, 255, 1);
  board->Draw(1, 1, 0, 0, -1, -1);
  cover->Draw(1, 1, 0, 0, -1, -1);
  for (int i = 0; i < frame; ++i) board->Draw(1, 1, 0, 0, -1, -1);  // particles moved and blinked
  board->Draw(1, 1, 0, 0, -1, -1);
}

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                      std::size_t& first) {
  std::size_t differing = 0;
  first = a.size();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      ++differing;
      if (first == a.size()) first = i;
    }
  }
  return differing;
}

TEST(SdlPixels, RealWindowMatchesHeadlessRendering) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  const auto old_dir = std::filesystem::current_path();
  std::filesystem::current_path(SOURCE_DIR);

  std::vector<std::uint32_t> real[2], headless[2];
  std::vector<platform::Rect> second_presented;
  platform::Install(platform::MakeSdlBackend());
  display::InitConsole();
  display::OpenConsole(u"data\\graphics.txt", u"real window pixels");
  XWindowPixels server(kTitle);
  for (int frame = 0; frame < 2; ++frame) {
    DrawSample(frame);
    platform::Get().Flip();
    real[frame] = server.Read(display::WindowWidth, display::WindowHeight);
  }

  auto owned = std::make_unique<platform::HeadlessBackend>();
  auto& screen = *owned;
  platform::Install(std::move(owned));
  display::OpenConsole(u"data\\graphics.txt", u"real window pixels");
  for (int frame = 0; frame < 2; ++frame) {
    DrawSample(frame);
    screen.Flip();
    headless[frame] = screen.Framebuffer();
    if (frame == 1) second_presented = screen.Presented();
  }
  platform::Install(nullptr);
  std::filesystem::current_path(old_dir);

  // The second frame is presented in pieces, not whole.
  ASSERT_FALSE(second_presented.empty());
  for (const auto& r : second_presented)
    EXPECT_LT(r.w * r.h, display::WindowWidth * display::WindowHeight / 4);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(real[frame].size(), headless[frame].size());
    // The sample shows many colours, so a match is not two blank pictures.
    EXPECT_GT(std::set<std::uint32_t>(real[frame].begin(), real[frame].end()).size(), 100u);
    std::size_t first = 0;
    EXPECT_EQ(Differing(real[frame], headless[frame], first), 0u)
        << "first at pixel " << first % display::WindowWidth << "," << first / display::WindowWidth;
  }
  EXPECT_NE(headless[0], headless[1]);
}

// With a server on this machine that offers shared memory, the pixels go
// through a segment attached to this process rather than over the
// connection, which would cost a copy into the socket and one out of it.
TEST(SdlSharedMemory, PixelsReachALocalServerThroughSharedMemory) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  {
    std::unique_ptr<Display, int (*)(Display*)> server(XOpenDisplay(nullptr), XCloseDisplay);
    int opcode = 0, event = 0, error = 0;
    if (!server || !XQueryExtension(server.get(), "MIT-SHM", &opcode, &event, &error)) {
      GTEST_SKIP() << "the server offers no shared memory";
    }
  }
  const auto old_dir = std::filesystem::current_path();
  std::filesystem::current_path(SOURCE_DIR);
  platform::Install(platform::MakeSdlBackend());
  display::InitConsole();
  display::OpenConsole(u"data\\graphics.txt", u"real window pixels");
  DrawSample(0);
  platform::Get().Flip();
  bool attached = false;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    attached = attached || line.find("/SYSV") != std::string::npos;
  }
  platform::Install(nullptr);
  std::filesystem::current_path(old_dir);
  EXPECT_TRUE(attached);
}

}  // namespace
