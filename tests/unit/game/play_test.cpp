// The real game driven frame by frame on the headless backend, with the
// project's own data files, scripted mouse and keys and a fixed seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/random.h>
#include "game/colors.h"
#include "game/controls.h"
#include "game/frame.h"
#include "game/minecount.h"
#include "game/program.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/scratch_dir.h"

using namespace glyphconsole;

namespace {

using platform::HeadlessBackend;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 3;

std::uint8_t Glyph(const console::tilemap& grid, int x, int y) {
  return grid.tmap[static_cast<std::size_t>(y) * grid.tmapw + x];
}

std::u16string RowText(const console::tilemap& grid, int x, int y, int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) s += static_cast<char16_t>(Glyph(grid, x + i, y));
  return s;
}

int CountGlyph(const console::tilemap& grid, std::uint8_t glyph) {
  int n = 0;
  for (int i = 0; i < grid.tmapw * grid.tmaph; ++i) n += grid.tmap[i] == glyph;
  return n;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(SOURCE_DIR);
    // The game's records go to a scratch directory, never the user's.
    setenv("XDG_DATA_HOME", data_home_.Path().c_str(), 1);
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

  std::u16string ClockShown() { return RowText(*game::FrameGrid, 16, 2, 11); }

  HeadlessBackend* screen_ = nullptr;
  std::filesystem::path old_dir_;
  test_files::ScratchDir data_home_;
};

TEST_F(GameTest, NewRoundPlacesMinesAndDigits) {
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 64);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t g = Glyph(*game::BoardGrid, x, y);
      if (g == game::MineGlyph) continue;
      int n = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
          if ((i || j) && x + i >= 0 && x + i < 32 && y + j >= 0 && y + j < 32)
            n += Glyph(*game::BoardGrid, x + i, y + j) == game::MineGlyph;
      EXPECT_EQ(g, n == 0 ? game::EmptyGlyph : '0' + n) << x << "," << y;
    }
  }
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
}

TEST_F(GameTest, FirstFrameShowsTipCoveredBoardAndIdleClock) {
  Frame();
  EXPECT_GE(game::LastTip, 0);
  EXPECT_EQ(RowText(*game::FrameGrid, 2, 0, 32), game::TipList[game::LastTip].substr(0, 32));
  EXPECT_EQ(RowText(*game::FrameGrid, 2, 2, 14), u"Time elapsed: ");
  EXPECT_EQ(ClockShown(), u"--m --s    ");
}

TEST_F(GameTest, ClickOnMineLosesAtOnceAndShowsEveryMine) {
  Frame();
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  screen_->SetTime(screen_->Millisecs() + 5000);
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RoundLost, 1);
  EXPECT_EQ(OpenMines(), 64);
  EXPECT_EQ(ClockShown(), u"--m --s    ");
  // Nothing else is taken while the round is lost.
  int sx, sy;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g != game::MineGlyph; }, sx, sy));
  Click(sx, sy, kLeft);
  Click(sx, sy, kRight);
  EXPECT_EQ(Glyph(*game::CoverGrid, sx, sy), game::EmptyGlyph);
}

TEST_F(GameTest, EmptyCellOpensItsAreaAndCountsEachCellOnce) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::EmptyGlyph; }, bx, by));
  // A flag inside the area is opened with it.
  Click(bx, by, kRight);
  ASSERT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  Click(bx, by, kLeft);
  const int open = CountGlyph(*game::CoverGrid, game::OpenGlyph);
  EXPECT_GT(open, 1);
  EXPECT_EQ(game::RevealedCount, open);
  EXPECT_EQ(OpenMines(), 0);
  // Every open empty cell has all its neighbours open.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (Glyph(*game::CoverGrid, x, y) != game::OpenGlyph ||
          Glyph(*game::BoardGrid, x, y) != game::EmptyGlyph) {
        continue;
      }
      for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
          if (x + i >= 0 && x + i < 32 && y + j >= 0 && y + j < 32) {
            EXPECT_EQ(Glyph(*game::CoverGrid, x + i, y + j), game::OpenGlyph);
          }
        }
      }
    }
  }
  // A second click on an open cell changes nothing.
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RevealedCount, open);
}

TEST_F(GameTest, RightClicksThatDoNothing) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  Click(bx, by, kLeft);
  Click(bx, by, kRight);  // already open
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);

  const auto cover_before = game::CoverGrid->tmap;
  screen_->MoveMouse(1, 1);  // the top band, outside the board
  screen_->Tap(kRight);
  Frame();
  screen_->HitKey(game::HelpKey);
  Frame();
  ASSERT_EQ(game::HelpShown, 1);
  Click(12, 14, kRight);  // under the help window
  Click(0, 0, kRight);    // anywhere on the board while help shows
  EXPECT_EQ(game::CoverGrid->tmap, cover_before);
}

TEST_F(GameTest, BothButtonsInOneFrameUncoverWithoutFlagging) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->Tap(kLeft);
  screen_->Tap(kRight);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);
  EXPECT_EQ(game::RevealedCount, 1);
}

TEST_F(GameTest, SlowClickOverSeveralFramesActsOnRelease) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->SetButton(kRight, true);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::EmptyGlyph);
  screen_->SetButton(kRight, false);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
}

// A fast player flags on the top row and is at the bottom before the next
// frame: the flag goes where the button came up.
TEST_F(GameTest, ReleaseActsOnItsOwnCellWhenThePointerMovedOn) {
  PointAt(4, 0);
  screen_->SetButton(kRight, true);
  Frame();
  screen_->SetButton(kRight, false);
  PointAt(4, 31);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 0), game::FlagGlyph);
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 31), game::EmptyGlyph);

  // A tap on a digit opens that cell alone, wherever the pointer is next.
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->Tap(kLeft);
  PointAt((bx + 16) % 32, (by + 16) % 32);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);
  EXPECT_EQ(game::RevealedCount, 1);
}

TEST_F(GameTest, LastFreeCellWinsAndAMineAfterwardsAlsoLoses) {
  game::MineCount = 1023;
  game::NewRound(game::MineCount);
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g != game::MineGlyph; }, bx, by));
  EXPECT_GE(Glyph(*game::BoardGrid, bx, by), '3');
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RoundLost, 0);

  int mx, my;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  // Run to the first frame of a blink period, so both banners are due.
  while (game::FrameCount % 80 != 79) Frame();
  Click(mx, my, kLeft);
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RoundLost, 1);

  // The win banner is drawn over the lose banner.
  const int cell = CellPixels();
  std::vector<std::uint32_t> shown;
  for (int y = cell; y < 2 * cell; ++y)
    for (int x = 2 * cell; x < 34 * cell; ++x) shown.push_back(screen_->PixelAt(x, y));
  screen_->Clear();
  game::WinBanner->Draw(2, 1, 0, 0, -1, -1);
  std::vector<std::uint32_t> win;
  for (int y = cell; y < 2 * cell; ++y)
    for (int x = 2 * cell; x < 34 * cell; ++x) win.push_back(screen_->PixelAt(x, y));
  EXPECT_EQ(shown, win);
}

TEST_F(GameTest, BannersBlinkFortyFramesOnAndFortyOff) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  Click(bx, by, kLeft);
  ASSERT_EQ(game::RoundLost, 1);
  const int cell = CellPixels();
  // Column 2 of row 1 holds the banner's "Y" while it shows, and the blank
  // padding of a tip's second line otherwise; the banner's background is
  // painted, the tip's is not.
  const auto banner_bg = [&] { return screen_->PixelAt(2 * cell, cell + cell - 1) != 0; };
  for (int i = 0; i < 200; ++i) {
    Frame();
    EXPECT_EQ(banner_bg(), game::FrameCount % 80 < 40) << game::FrameCount;
  }
}

TEST_F(GameTest, RestartShowsOldClockForOneFrameAndNewBoard) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  Click(bx, by, kLeft);
  screen_->SetTime(screen_->Millisecs() + 75500);
  screen_->HitKey(game::RestartKey);
  Frame();
  EXPECT_EQ(ClockShown().substr(0, 7), u"1m 15s ");
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
  Frame();
  EXPECT_EQ(ClockShown(), u"--m --s    ");
}

TEST_F(GameTest, TipsChangeEvery512FramesNeverRepeating) {
  int last = -1;
  bool seen[8] = {};
  for (int n = 0; n < 64; ++n) {
    game::FrameCount = n * 512;
    Frame();
    EXPECT_NE(game::LastTip, last);
    last = game::LastTip;
    seen[last] = true;
    EXPECT_EQ(RowText(*game::FrameGrid, 2, 1, 32), game::TipList[last].substr(33, 32));
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(GameTest, HelpToggledByF1) {
  screen_->HitKey(game::HelpKey);
  Frame();
  EXPECT_EQ(game::HelpShown, 1);
  screen_->HitKey(game::HelpKey, 2);  // any number of hits acts once
  Frame();
  EXPECT_EQ(game::HelpShown, 0);
}

// On a 3840 × 2160 screen the 576-pixel window goes fullscreen at three
// times its size, centred at (1056, 216), and clicks still land on the
// board cell under the pointer.
TEST_F(GameTest, F11AndAltEnterToggleFullscreenAndClicksFollow) {
  EXPECT_EQ(screen_->Mode(), platform::WindowMode::Resizable);
  screen_->SetDesktop({3840, 2160, 3840, 2100, 1});
  Frame();
  screen_->HitKey(game::FullscreenKey);
  Frame();
  ASSERT_TRUE(screen_->Fullscreen());
  EXPECT_EQ(screen_->Shown().scale, 3);
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  const int cell = CellPixels() * 3;
  screen_->MoveMouse(1056 + (bx + game::BoardLeft) * cell + 1, 216 + (by + game::BoardTop) * cell);
  screen_->Tap(kRight);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  // Both keys in one frame toggle once; Alt+Enter alone toggles back.
  screen_->HitKey(game::FullscreenKey);
  screen_->HitKey(platform::key::AltEnter);
  Frame();
  EXPECT_FALSE(screen_->Fullscreen());
  screen_->HitKey(platform::key::AltEnter);
  Frame();
  EXPECT_TRUE(screen_->Fullscreen());
  EXPECT_EQ(display::WindowWidth, 576);
}

// Whatever escapes start-up or the frame loop ends the program the same way
// as a fault in the data files: one line on stderr and -1.
TEST(Guarded, EveryFaultEndsInOneLineAndMinusOne) {
  struct Case {
    const char* what;
    std::function<void()> body;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"returns", [] {}, 0, ""},
      {"data file", [] { throw display::FatalError("Failed to read data\\graphics.txt"); }, -1,
       "Failed to read data\\graphics.txt\n"},
      {"no display", [] { throw platform::WindowError("No display available: x"); }, -1,
       "No display available: x\n"},
      {"allocation", [] { throw std::bad_alloc(); }, -1, "Not enough memory to run the game\n"},
      {"several lines", [] { throw std::runtime_error("one\ntwo\n"); }, -1, "one two \n"},
      {"not an exception class", [] { throw 42; }, -1, "The game stopped on an unexpected fault\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream err;
    EXPECT_EQ(game::Guarded(c.body, err), c.status);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(ClockText, MinutesAndSeconds) {
  const struct {
    std::int32_t ms;
    const char16_t* text;
  } cases[] = {
      {-1, u"--m --s    "},     {0, u"--m --s    "},       {1, u"0m 0s    "},
      {75500, u"1m 15s    "},   {3599999, u"59m 59s    "}, {3600000, u"60m 0s    "},
      {3723000, u"62m 3s    "},
  };
  display::text out;  // one buffer for all, as the frame reuses it
  for (const auto& c : cases) {
    game::ClockText(c.ms, out);
    EXPECT_EQ(out, c.text) << c.ms;
  }
}

TEST(MineCountText, ClampedAndConverted) {
  const struct {
    const char16_t* typed;
    std::int32_t mines;
  } cases[] = {{u"", 1},      {u"abc", 1},  {u"0", 1},   {u"5000", 1023},
               {u"12ab", 12}, {u"$10", 16}, {u"%11", 3}, {u"+12", 12}};
  for (const auto& c : cases) EXPECT_EQ(game::MinesFromText(c.typed), c.mines);
}

// Types the text into the prompt one character per frame, then Enter.
class PromptScript {
 public:
  PromptScript(HeadlessBackend& screen, std::u16string text) : text_(std::move(text)) {
    screen.on_flip = [this](HeadlessBackend& s) { Step(s); };
  }
  int frames = 0;

 private:
  void Step(HeadlessBackend& s) {
    ++frames;
    if (pos_ < text_.size()) {
      s.TypeChar(text_[pos_++]);
    } else if (!done_) {
      done_ = true;
      s.PressKey(13, 13);
    }
  }
  std::u16string text_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

TEST_F(GameTest, MineKeyPromptsAndStartsRound) {
  const struct {
    const char16_t* typed;
    std::int32_t mines;
  } cases[] = {{u"", 1},    {u"0", 1},    {u"5000", 1023}, {u"12ab", 12}, {u"$10", 16},
               {u"%11", 3}, {u"+12", 12}, {u"-7", 7},      {u"1 0", 10}};
  for (const auto& c : cases) {
    PromptScript script(*screen_, c.typed);
    screen_->PressKey(game::MineKey, 'm');  // its character must not be typed
    Frame();
    screen_->on_flip = nullptr;
    EXPECT_EQ(game::MineCount, c.mines);
    EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), c.mines);
  }
}

TEST_F(GameTest, PromptBackspaceAndLostKeys) {
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0:
        s.TypeChar('9');
        s.TypeChar('9');
        break;  // one character per frame
      case 2: s.PressKey(8, 8); break;
      case 3:
        s.HitKey(game::RestartKey);
        s.HitKey(game::HelpKey);
        break;
      case 4: s.TypeChar('7'); break;
      case 5: s.PressKey(13, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  EXPECT_EQ(game::MineCount, 97);
  Frame();
  EXPECT_EQ(game::HelpShown, 0);
}

TEST_F(GameTest, ClickAndMineKeyInOneFrameApplyTheClickFirst) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  int revealed_in_prompt = -1;
  screen_->on_flip = [&](HeadlessBackend& s) {
    if (revealed_in_prompt >= 0) return;  // the game's own flip after the prompt
    revealed_in_prompt = game::RevealedCount;
    s.TypeChar('5');
    s.PressKey(13, 13);
  };
  PointAt(bx, by);
  screen_->Tap(kLeft);
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  EXPECT_EQ(revealed_in_prompt, 1);
  EXPECT_EQ(game::MineCount, 5);
  EXPECT_EQ(game::RevealedCount, 0);
}

// Clicks on the board while the prompt is open belong to the prompt, which
// ignores the mouse: the new round starts untouched, whether the button was
// tapped or held and let go over several of the prompt's frames.
TEST_F(GameTest, ClicksMadeInThePromptDoNotReachTheNextRound) {
  screen_->on_flip = [step = 0, this](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0: s.TypeChar('1'); break;
      case 1:
        PointAt(3, 3);
        s.Tap(kLeft);
        s.Tap(kRight);
        break;
      case 2:
        PointAt(6, 6);
        s.SetButton(kLeft, true);
        break;
      case 4:
        s.SetButton(kLeft, false);
        s.Tap(kRight);
        break;
      case 5: s.PressKey(13, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  ASSERT_EQ(game::MineCount, 1);
  Frame();
  Frame();
  EXPECT_EQ(game::RevealedCount, 0);
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
  EXPECT_EQ(game::RoundLost + game::RoundWon, 0);
}

TEST_F(GameTest, ScreenshotsOfWonAndLostBoards) {
  const auto dir = std::filesystem::path(BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  // A lost round after some play.
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::EmptyGlyph; }, bx, by));
  Click(bx, by, kLeft);
  int fx, fy;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, fx, fy));
  Click(fx, fy, kRight);
  for (int y = 0, flags = 0; y < 32 && flags < 6; ++y)
    for (int x = 0; x < 32 && flags < 6; ++x)
      if (Glyph(*game::BoardGrid, x, y) == game::MineGlyph &&
          Glyph(*game::CoverGrid, x, y) == game::EmptyGlyph && (x + y) % 3 == 0) {
        Click(x, y, kRight);
        ++flags;
      }
  int mx, my;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  while (game::FrameCount % 80 != 79) Frame();
  Click(mx, my, kLeft);
  EXPECT_TRUE(screen_->SaveScreenshot((dir / "lost.png").string()));

  game::MineCount = 40;
  screen_->HitKey(game::RestartKey);
  Frame();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Glyph(*game::BoardGrid, x, y) != game::MineGlyph &&
          Glyph(*game::CoverGrid, x, y) != game::OpenGlyph)
        Click(x, y, kLeft);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x * 7 + y) % 5 == 0 && Glyph(*game::CoverGrid, x, y) == game::EmptyGlyph)
        Click(x, y, kRight);
  ASSERT_EQ(game::RoundWon, 1);
  while (game::FrameCount % 80 != 79) Frame();
  Frame();
  EXPECT_TRUE(screen_->SaveScreenshot((dir / "won.png").string()));
}

}  // namespace

namespace {

namespace key = platform::key;

// Keyboard play and chords, on a board whose mines the test reads.
class ControlsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game::ResetControls();
  }
  void TearDown() override {
    game::ResetControls();
    GameTest::TearDown();
  }

  static std::uint32_t PaletteRgb(int n) {
    const auto& p = display::Palette;
    return (std::uint32_t{p[n]} << 16) | (std::uint32_t{p[256 + n]} << 8) | p[512 + n];
  }
  bool Mine(int x, int y) { return Glyph(*game::BoardGrid, x, y) == game::MineGlyph; }
  bool Open(int x, int y) { return Glyph(*game::CoverGrid, x, y) == game::OpenGlyph; }

  // The keys that take the cursor from where it is to (x, y), in one frame.
  void MoveCursorTo(int x, int y) {
    for (int dx = x - game::CursorX; dx != 0; dx -= dx > 0 ? 1 : -1) {
      screen_->PressKey(dx > 0 ? key::Right : key::Keypad4);
    }
    for (int dy = y - game::CursorY; dy != 0; dy -= dy > 0 ? 1 : -1) {
      screen_->PressKey(dy > 0 ? key::Keypad2 : key::Up);
    }
    Frame();
  }

  // The neighbours of (x, y) on the board.
  template <typename Each>
  void Neighbours(int x, int y, Each each) {
    for (int nx = x - 1; nx <= x + 1; ++nx)
      for (int ny = y - 1; ny <= y + 1; ++ny)
        if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < 32 && ny < 32) each(nx, ny);
  }

  // An uncovered digit with at least one covered neighbour that holds no
  // mine; opened by a click.
  bool OpenDigitWithSafeNeighbour(int& dx, int& dy) {
    for (dy = 1; dy < 31; ++dy) {
      for (dx = 1; dx < 31; ++dx) {
        const std::uint8_t g = Glyph(*game::BoardGrid, dx, dy);
        if (g < '1' || g > '8' || Open(dx, dy)) continue;
        int safe = 0;
        Neighbours(dx, dy, [&](int x, int y) { safe += !Mine(x, y) && !Open(x, y); });
        if (safe == 0) continue;
        Click(dx, dy, kLeft);
        return Open(dx, dy);
      }
    }
    return false;
  }

  void FlagMinesAround(int x, int y) {
    Neighbours(x, y, [&](int nx, int ny) {
      if (Mine(nx, ny) && Glyph(*game::CoverGrid, nx, ny) != game::FlagGlyph) {
        Click(nx, ny, kRight);
      }
    });
  }

  bool NeighboursOpenSafely(int x, int y) {
    bool all = game::RoundLost == 0;
    Neighbours(x, y, [&](int nx, int ny) { all = all && (Mine(nx, ny) || Open(nx, ny)); });
    return all;
  }
};

TEST_F(ControlsTest, TheKeyboardAloneWinsARound) {
  game::MineCount = 1;
  game::NewRound(1);
  int mx = 0, my = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  // A cell two away from the mine in each direction opens all but the mine.
  const int x = mx < 16 ? mx + 2 : mx - 2, y = my < 16 ? my + 2 : my - 2;

  // Before a movement key, the keys that act on the cursor do nothing.
  screen_->PressKey(key::Space);
  screen_->PressKey(key::Enter, 13);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);

  MoveCursorTo(x, y);
  EXPECT_EQ(game::CursorShown, 1);
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(x, y));
  screen_->PressKey(key::Space);
  Frame();
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RevealedCount, 1023);
}

TEST_F(ControlsTest, TheCursorShowsOnlyFromAMovementKeyToTheNextClick) {
  Frame();
  const std::vector<std::uint32_t> plain = screen_->Framebuffer();
  screen_->PressKey(key::Keypad3);  // down and right, to cell (1, 1)
  Frame();
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(1, 1));
  const int cell = CellPixels();
  const int left = (game::BoardLeft + 1) * cell, top = (game::BoardTop + 1) * cell;
  EXPECT_EQ(screen_->PixelAt(left, top), PaletteRgb(game::color::Cursor));
  EXPECT_EQ(screen_->PixelAt(left + cell - 1, top + cell / 2), PaletteRgb(game::color::Cursor));
  EXPECT_NE(screen_->Framebuffer(), plain);

  // Clamped at the board's edge.
  for (int n = 0; n < 40; ++n) screen_->PressKey(key::Left);
  Frame();
  EXPECT_EQ(game::CursorX, 0);

  // A click hides it, and it moves on from the clicked cell.
  Click(7, 9, kRight);
  Click(7, 9, kRight);
  EXPECT_EQ(game::CursorShown, 0);
  EXPECT_EQ(screen_->Framebuffer(), plain);
  screen_->PressKey(key::Down);
  Frame();
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(7, 10));
}

TEST_F(ControlsTest, FAndEnterFlagAndUncoverAtTheCursor) {
  MoveCursorTo(4, 4);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 4), game::FlagGlyph);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 4), game::EmptyGlyph);
  // Alt+Enter toggles fullscreen and uncovers nothing.
  screen_->PressKey(key::Enter, 13, platform::mod::Alt);
  Frame();
  EXPECT_TRUE(screen_->Fullscreen());
  EXPECT_FALSE(Open(4, 4));
  screen_->PressKey(key::KeypadEnter, 13);
  Frame();
  EXPECT_TRUE(Open(4, 4));
}

TEST_F(ControlsTest, EachChordOpensTheNeighboursOfASatisfiedDigit) {
  // Space at the cursor, a middle click, and both buttons down together
  // released one after the other.
  const std::vector<std::function<void(int, int)>> chords = {
      [&](int x, int y) {
        MoveCursorTo(x, y);
        screen_->PressKey(key::Space);
        Frame();
      },
      [&](int x, int y) { Click(x, y, kMiddle); },
      [&](int x, int y) {
        PointAt(x, y);
        screen_->SetButton(kRight, true);
        screen_->SetButton(kLeft, true);
        Frame();
        screen_->SetButton(kLeft, false);
        Frame();
        screen_->SetButton(kRight, false);
        Frame();
      },
  };
  for (std::size_t n = 0; n < chords.size(); ++n) {
    int x = 0, y = 0;
    ASSERT_TRUE(OpenDigitWithSafeNeighbour(x, y)) << n;
    const int revealed = game::RevealedCount;
    // Not satisfied yet: nothing happens.
    chords[n](x, y);
    EXPECT_EQ(game::RevealedCount, revealed) << n;
    FlagMinesAround(x, y);
    chords[n](x, y);
    EXPECT_TRUE(NeighboursOpenSafely(x, y)) << n;
    EXPECT_GT(game::RevealedCount, revealed) << n;
    // No flag came or went with the chord's second release.
    Neighbours(x, y, [&](int nx, int ny) {
      EXPECT_EQ(Glyph(*game::CoverGrid, nx, ny) == game::FlagGlyph, Mine(nx, ny)) << n;
    });
  }
  // On a covered cell a chord does nothing.
  int cx = 0, cy = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, cx, cy));
  while (Open(cx, cy) || Mine(cx, cy)) cx = (cx + 1) % 32;
  const int revealed = game::RevealedCount;
  Click(cx, cy, kMiddle);
  EXPECT_EQ(game::RevealedCount, revealed);
  EXPECT_FALSE(Open(cx, cy));
}

TEST_F(ControlsTest, AChordOverAWrongFlagLoses) {
  int x = 0, y = 0;
  ASSERT_TRUE(OpenDigitWithSafeNeighbour(x, y));
  // As many flags as the digit counts, on its safe cells first.
  int flags = Glyph(*game::BoardGrid, x, y) - '0';
  Neighbours(x, y, [&](int nx, int ny) {
    if (flags > 0 && !Mine(nx, ny) && !Open(nx, ny)) {
      Click(nx, ny, kRight);
      --flags;
    }
  });
  Neighbours(x, y, [&](int nx, int ny) {
    if (flags > 0 && Mine(nx, ny)) {
      Click(nx, ny, kRight);
      --flags;
    }
  });
  Click(x, y, kMiddle);
  EXPECT_EQ(game::RoundLost, 1);
  EXPECT_EQ(OpenMines(), game::MineCount);
}

TEST_F(ControlsTest, TheCursorKeysDoNothingWhileThePromptReadsKeys) {
  MoveCursorTo(5, 5);
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0: s.PressKey(key::Down); break;
      case 1: s.PressKey(key::Space, ' '); break;
      case 2: s.PressKey('5', '5'); break;
      case 3: s.PressKey(key::Enter, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  Frame();
  EXPECT_EQ(game::MineCount, 5);
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(5, 5));
  EXPECT_EQ(game::RevealedCount, 0);
}

}  // namespace
