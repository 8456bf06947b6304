// The real game driven frame by frame on the headless backend, with the
// project's own data files, scripted mouse and keys and a fixed seed: the
// fixture the game's tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/random.h>
#include "game/controls.h"
#include "game/frame.h"
#include "game/options.h"
#include "game/program.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/scratch_dir.h"
#include "tests/unit/support/grid_text.h"

using namespace glyphconsole;

namespace game_test {

using platform::HeadlessBackend;

// Mouse buttons.
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 3;

inline std::uint8_t Glyph(const console::tilemap& grid, int x, int y) {
  return grid.tmap[static_cast<std::size_t>(y) * grid.tmapw + x];
}

inline int CountGlyph(const console::tilemap& grid, std::uint8_t glyph) {
  int n = 0;
  for (int i = 0; i < grid.tmapw * grid.tmaph; ++i) n += grid.tmap[i] == glyph;
  return n;
}

// The game started afresh for each test, its records in a scratch directory.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(SOURCE_DIR);
    // The game's records and options go to a scratch directory, never the user's.
    setenv("XDG_DATA_HOME", data_home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", data_home_.Path().c_str(), 1);
    game::ResetRecords();
    auto owned = std::make_unique<HeadlessBackend>();
    screen_ = owned.get();
    platform::Install(std::move(owned));
    platform::SeedRandom(20261216);
    game::ResetRules();
    game::ResetScreen();
    game::ResetFrameCount();
    display::ResetMouse();
    game::StartProgram();
  }
  void TearDown() override {
    platform::Install(nullptr);
    std::filesystem::current_path(old_dir_);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    game::ResetRecords();
  }

  int CellPixels() const { return display::GlyphWidth * display::ConsoleScale; }

  // Points at the middle of a board cell.
  void PointAt(int bx, int by) {
    const int cell = CellPixels();
    screen_->MoveMouse((bx + game::BoardLeft) * cell + cell / 2,
                       (by + game::BoardTop) * cell + cell / 2);
  }

  void Frame() { game::RunFrame(); }

  void Click(int bx, int by, int button) {
    PointAt(bx, by);
    screen_->Tap(button);
    Frame();
  }

  // The first board cell whose board glyph satisfies the test.
  bool Find(const std::function<bool(std::uint8_t)>& test, int& bx, int& by) {
    for (by = 0; by < game::BoardSize; ++by)
      for (bx = 0; bx < game::BoardSize; ++bx)
        if (test(Glyph(*game::BoardGrid, bx, by))) return true;
    return false;
  }

  // Mine cells whose cover is open.
  int OpenMines() {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        n += Glyph(*game::BoardGrid, x, y) == game::MineGlyph &&
             Glyph(*game::CoverGrid, x, y) == game::OpenGlyph;
    return n;
  }

  // The clock as the top band shows it.
  std::string ClockShown() { return test_support::RowGlyphs(*game::FrameGrid, 16, 2, 11); }

  HeadlessBackend* screen_ = nullptr;
  std::filesystem::path old_dir_;
  test_files::ScratchDir data_home_;
};

// The game with the options and the controls' state started afresh too.
class OptionsGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game::ResetControls();
  }
  void TearDown() override {
    game::ResetOptions();
    game::ResetControls();
    GameTest::TearDown();
  }
};

}  // namespace game_test
