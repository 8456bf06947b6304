// The real window draws exactly what the headless backend draws: the same
// grid, with the project's own glyph sheets and palette at the game's scale,
// is rendered through SDL in a real X server and through the headless
// backend, and the two pictures are compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "console/tilemap.h"
#include "display/settings.h"
#include "display/tileset.h"
#include "platform/headless_backend.h"
#include "platform/sdl_backend.h"

namespace {

// A board of every glyph in many colours, a cover with transparent cells
// over part of it, cells of equal colours, and particles.
std::vector<std::uint32_t> RenderSample() {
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
  auto cover = console::tilemap::Create(34, 34);
  cover->Fill(249, 8, 1, 1);
  cover->SetTiles(0, 0, 20, 34, 255, 255, 255, 1);  // open: the board shows
  cover->SetTiles(20, 0, 5, 34, 0, 9, 9, 1);        // transparent colour
  board->Draw(1, 1, 0, 0, -1, -1);
  cover->Draw(1, 1, 0, 0, -1, -1);
  board->Draw(1, 1, 0, 0, -1, -1);  // particles moved and blinked
  return screen.ReadPixels();
}

TEST(SdlPixels, RealWindowMatchesHeadlessRendering) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  const auto old_dir = std::filesystem::current_path();
  std::filesystem::current_path(SOURCE_DIR);

  platform::Install(platform::MakeSdlBackend());
  display::InitConsole();
  display::OpenConsole(u"data\\graphics.txt", u"pixels");
  const auto real = RenderSample();
  platform::Get().Flip();

  platform::Install(std::make_unique<platform::HeadlessBackend>());
  display::OpenConsole(u"data\\graphics.txt", u"pixels");
  const auto headless = RenderSample();
  platform::Install(nullptr);
  std::filesystem::current_path(old_dir);

  ASSERT_EQ(real.size(), headless.size());
  ASSERT_FALSE(real.empty());
  // The sample shows many colours, so a match is not two blank pictures.
  EXPECT_GT(std::set<std::uint32_t>(real.begin(), real.end()).size(), 100u);
  std::size_t differing = 0, first = real.size();
  for (std::size_t i = 0; i < real.size(); ++i) {
    if (real[i] != headless[i]) {
      ++differing;
      if (first == real.size()) first = i;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at pixel " << first % display::WindowWidth << ","
                           << first / display::WindowWidth;
}

}  // namespace
