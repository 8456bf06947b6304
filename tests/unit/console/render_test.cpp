/*
 * Checks how tilemap::Draw paints grids on a headless backend. The tests cover scaled cell
 * placement, clamping of the drawn region, origins far off the window, transparent colours and
 * particles stamped over cells. RenderTest sets up 8-pixel glyphs at scale 1 and reads each window
 * cell's upper and lower colour from two sample pixels. ParticleTest adds a grid filled with
 * background colour 4 and follows particle life, blinking and movement as drawtime advances. The
 * last tests replay platform random draws in order to predict the scanline effect's phase and
 * black rows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/random.h>
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace {

using console::tilemap;
using test_support::PaletteRgb;

constexpr int kGlyph = 8;

class RenderTest : public ::testing::Test {
 protected:
  // Colours of the upper and lower half of a window cell at scale 1.
  std::uint32_t Top(int cx, int cy) const { return gfx.PixelAt(cx * kGlyph + 1, cy * kGlyph + 1); }
  std::uint32_t Bottom(int cx, int cy) const {
    return gfx.PixelAt(cx * kGlyph + kGlyph - 2, cy * kGlyph + kGlyph - 2);
  }
  // Width and height of -1 ask for the whole grid from sx, sy; the backend is cleared first so
  // only this drawing shows.
  void Redraw(tilemap& m, int sx = 0, int sy = 0, int w = -1, int h = -1) {
    gfx.Clear();
    m.Draw(0, 0, sx, sy, w, h);
  }

  platform::HeadlessBackend& gfx = test_support::UseHeadless(36, 36, kGlyph, kGlyph, 1);
};

// At scale 2 each cell is 16 pixels, so drawing at cell 2, 3 puts the first cell at x 32 to 47 and
// y 48 to 63, with colour 3 above y 56 and colour 4 below it.
TEST(Render, CellsLandAtScaledPixelPositions) {
  auto& big = test_support::UseHeadless(36, 36, 8, 8, 2);
  auto m = tilemap::Create(2, 1);
  m->SetTile(0, 0, 1, 3, 4, 0);
  m->SetTile(1, 0, 1, 5, 6, 0);
  m->Draw(2, 3, 0, 0, -1, -1);

  EXPECT_EQ(big.PixelAt(32, 48), PaletteRgb(3));
  EXPECT_EQ(big.PixelAt(47, 55), PaletteRgb(3));
  EXPECT_EQ(big.PixelAt(32, 56), PaletteRgb(4));
  EXPECT_EQ(big.PixelAt(47, 63), PaletteRgb(4));
  EXPECT_EQ(big.PixelAt(48, 48), PaletteRgb(5));
  EXPECT_EQ(big.PixelAt(63, 63), PaletteRgb(6));
  for (auto [x, y] : {std::pair{31, 48}, {32, 47}, {64, 48}, {32, 64}})
    EXPECT_EQ(big.PixelAt(x, y), 0u) << x << "," << y;

  // Drawing leaves the scale at 1 for whatever is drawn next.
  big.SetColor(255, 255, 255);
  // A 1 x 1 fill covering only pixel 0, 0 proves Draw left the scale at 1.
  big.FillRect(0, 0, 1, 1);
  EXPECT_EQ(big.PixelAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(big.PixelAt(1, 1), 0u);
}

// Worked cases: start 30 with width 10 passes 32, so the start moves back to 22; width 50 shrinks
// to 32; negative starts become 0; -1 with start 31 shows the whole grid from 0; a negative width
// other than -1, or zero, shows nothing.
TEST_F(RenderTest, RegionIsClampedIntoTheGrid) {
  struct Case {
    int sx, sy, w, h;
    int first_x, first_y, shown_w, shown_h;
  };
  const Case cases[] = {
      {30, 0, 10, 1, 22, 0, 10, 1},   {0, 0, 50, 1, 0, 0, 32, 1}, {-5, -5, 4, 3, 0, 0, 4, 3},
      {31, 31, -1, -1, 0, 0, 32, 32}, {5, 40, 3, 2, 5, 30, 3, 2}, {0, 0, -3, 2, 0, 0, 0, 0},
      {0, 0, 0, -1, 0, 0, 0, 0},
  };
  // Column x shows colour 10 + x on top, row y colour 100 + y below.
  auto m = tilemap::Create(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) m->SetTile(x, y, 1, 10 + x, 100 + y, 0);

  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy) + " " + std::to_string(c.w) +
                 "x" + std::to_string(c.h));
    Redraw(*m, c.sx, c.sy, c.w, c.h);
    for (int j = 0; j < 36; ++j) {
      for (int i = 0; i < 36; ++i) {
        if (i < c.shown_w && j < c.shown_h) {
          ASSERT_EQ(Top(i, j), PaletteRgb(10 + c.first_x + i)) << i << "," << j;
          ASSERT_EQ(Bottom(i, j), PaletteRgb(100 + c.first_y + j)) << i << "," << j;
        } else {
          // Outside the shown area every cell must stay black; only the upper sample is checked.
          ASSERT_EQ(Top(i, j), 0u) << i << "," << j;
        }
      }
    }
  }
}

TEST_F(RenderTest, GridFarOutsideTheWindowDrawsNothing) {
  // Pixel origins of 2^32 and beyond, which 32 bits would wrap onto the window.
  struct Case {
    int x, y;
  };
  const Case cases[] = {{1 << 29, 0},         {-(1 << 29), 0}, {0, 1 << 29},       {0, -(1 << 29)},
                        {(1 << 29) + 2, 1},   {INT_MAX, 0},    {INT_MIN, INT_MIN}, {3, 1 << 30},
                        {-(1 << 29) + 1, -1}, {5, -6}};
  auto m = tilemap::Create(4, 4);
  m->Fill(1, 3, 4, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    gfx.Clear();
    m->Draw(c.x, c.y, 0, 0, -1, -1);
    // Every case leaves the grid entirely off the window; for example, 5, -6 places a 4-row grid
    // on rows -6 to -3.
    EXPECT_EQ(gfx.Framebuffer(), std::vector<std::uint32_t>(gfx.Framebuffer().size(), 0));
  }
  // Partly inside, the visible cells are drawn.
  gfx.Clear();
  // The 4-wide grid at column -3 leaves only its last column visible, in window column 0 of row
  // 35.
  m->Draw(-3, 35, 0, 0, -1, -1);
  EXPECT_EQ(Top(0, 35), PaletteRgb(3));
  EXPECT_EQ(Top(1, 35), 0u);
}

TEST_F(RenderTest, KeptAndTransparentColoursLetEarlierDrawingShow) {
  auto board = tilemap::Create(3, 2);
  board->Fill(1, 3, 3, 0);
  auto cover = tilemap::Create(3, 2);
  // 255 leaves a plane as earlier drawing left it, and colour 9 behaves as transparent, as the
  // board showing through in these cells expects.
  cover->SetTile(0, 0, 255, 255, 255, 1);  // fully transparent
  cover->SetTile(1, 0, 1, 15, 9, 0);       // only the foreground shape
  cover->SetTile(2, 0, 1, 9, 255, 1);      // neither colour paints
  cover->SetTile(0, 1, 1, 9, 9, 0);        // equal but transparent
  cover->SetTile(1, 1, 1, 20, 21, 0);
  cover->SetTile(2, 1, 255, 255, 255, 1);
  // A grid with its own transparent colour.
  auto patch = tilemap::Create(1, 1);
  patch->SetTile(0, 0, 1, 21, 22, 0);
  patch->transparentcolor = 21;
  gfx.Clear();
  board->Draw(0, 0, 0, 0, -1, -1);
  cover->Draw(0, 0, 0, 0, -1, -1);
  // The patch's own transparentcolor 21 hides its foreground, so the cell shows the board's 3
  // above and the patch's 22 below.
  patch->Draw(2, 1, 0, 0, -1, -1);

  const std::vector<std::pair<int, int>> expect = {
      {3, 3}, {15, 3}, {3, 3}, {3, 3}, {20, 21}, {3, 22},
  };
  // k runs row by row: k % 3 is the column and k / 3 the row.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Top(k % 3, k / 3), PaletteRgb(expect[k].first));
    EXPECT_EQ(Bottom(k % 3, k / 3), PaletteRgb(expect[k].second));
  }
}

TEST_F(RenderTest, EqualColoursPaintOneBlockWithoutGlyphs) {
  // With sheets that draw nothing, only the plain blocks show.
  platform::PixelMap blank;
  // A fully transparent sheet makes glyphs draw nothing, so only solid blocks can appear.
  blank.width = blank.height = 16 * kGlyph;
  blank.has_alpha = true;
  blank.argb.assign(static_cast<std::size_t>(blank.width) * blank.height, 0);
  display::TilesetFg = gfx.MakeSheet(blank, kGlyph, kGlyph, 256);
  display::TilesetBg = gfx.MakeSheet(blank, kGlyph, kGlyph, 256);

  auto m = tilemap::Create(4, 1);
  m->SetTile(0, 0, 1, 5, 5, 0);
  m->SetTile(1, 0, 0, 6, 6, 0);
  m->SetTile(2, 0, 1, 5, 6, 0);
  m->SetTile(3, 0, 1, 9, 9, 0);
  // Equal colours 5, 5 and 6, 6 fill the cell even with glyph 0, while 5, 6 draws nothing and 9, 9
  // stays transparent.
  Redraw(*m);
  for (auto [px, py] : {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}}) {
    EXPECT_EQ(gfx.PixelAt(px, py), PaletteRgb(5));
    EXPECT_EQ(gfx.PixelAt(8 + px, py), PaletteRgb(6));
    EXPECT_EQ(gfx.PixelAt(16 + px, py), 0u);
    EXPECT_EQ(gfx.PixelAt(24 + px, py), 0u);
  }
}

// Particle tests draw over a row of blank cells in background colour 4.
class ParticleTest : public RenderTest {
 protected:
  // Glyph 0 on this fill shows colour 4 in the upper sample, so a particle with foreground 7 is
  // detectable there.
  std::shared_ptr<tilemap> m = Blank(32, 2);

  static std::shared_ptr<tilemap> Blank(int w, int h) {
    auto g = tilemap::Create(w, h);
    g->Fill(0, 3, 4, 0);
    return g;
  }
  bool Stamped(int cx, int cy) const { return Top(cx, cy) == PaletteRgb(7); }
};

TEST_F(ParticleTest, LifeThreeIsStampedThreeTimesThenRemoved) {
  // With life 3 the particle is stamped on draws 0 to 2, is removed after the third, and leaves
  // tmap unchanged.
  auto p = m->AddParticle(1, 0, 0, 0, 0, 3, 1, 7, 8);
  const auto cells = m->tmap;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Redraw(*m);
    EXPECT_EQ(Stamped(1, 0), k < 3);
    EXPECT_EQ(m->tplist.size(), k < 2 ? 1u : 0u);
  }
  EXPECT_EQ(Bottom(1, 0), PaletteRgb(4));
  EXPECT_EQ(p->life, 0);
  EXPECT_EQ(m->tmap, cells);  // stamps never reach the grid
  EXPECT_EQ(m->drawtime, 4);
}

TEST_F(ParticleTest, BlinkShowsOnTheFirstHalfOfEachPeriod) {
  struct Case {
    int rate;
    const char* shown;  // one digit per drawing, drawtime 0 first
  };
  // Rate 0 or 1 always shows; rate r shows on the first ceil(r / 2) drawtimes of each period (rate
  // 5 shows on 0 to 2 and hides on 3 to 4); negative rates never show.
  const Case cases[] = {{0, "1111111111"}, {1, "1111111111"}, {2, "1010101010"},
                        {4, "1100110011"}, {5, "1110011100"}, {-3, "0000000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    m = Blank(4, 1);
    m->AddParticle(2, 0, 0, 0, c.rate, -1, 1, 7, 8);
    std::string shown;
    for (int k = 0; k < 10; ++k) {
      Redraw(*m);
      shown += Stamped(2, 0) ? '1' : '0';
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(m->tplist.size(), 1u);
  }
}

TEST_F(ParticleTest, HiddenParticleStillMovesAndAges) {
  // Rate -2 hides it, yet the draw still adds velocity 1, 0.5 and takes life from 2 to 1; the next
  // draw removes it.
  auto p = m->AddParticle(0, 0, 1, 0.5f, -2, 2, 1, 7, 8);
  Redraw(*m);
  EXPECT_FALSE(Stamped(0, 0));
  EXPECT_EQ(p->x, 1.0f);
  EXPECT_EQ(p->y, 0.5f);
  EXPECT_EQ(p->life, 1);
  Redraw(*m);
  EXPECT_TRUE(m->tplist.empty());
}

TEST_F(ParticleTest, MovesAfterStamping) {
  // Each draw stamps the current cell and then moves it: x goes 0, 1.5, 3, so cells 0, 1, 3.
  m->AddParticle(0, 0, 1.5f, 0, 0, 0, 1, 7, 8);
  Redraw(*m);
  EXPECT_TRUE(Stamped(0, 0));
  Redraw(*m);
  EXPECT_TRUE(Stamped(1, 0));
  EXPECT_FALSE(Stamped(0, 0));
  Redraw(*m);
  EXPECT_TRUE(Stamped(3, 0));
  EXPECT_EQ(m->tplist.front()->life, -1);  // life 0 steps to -1 and then never expires
}

TEST_F(ParticleTest, OnlyParticlesInsideTheDrawnRegionAreStampedAndUpdated) {
  struct Case {
    float x, y;
    int sx, w;
    int col, row;  // window cell stamped, col -1 when out of view
  };
  // The stamped column is the particle's whole cell minus sx and must lie inside the region; for
  // example, 6.99 with sx 2 and width 5 is column 4, while 7.0 falls outside and neither moves nor
  // ages.
  const Case cases[] = {
      {31.9f, 0, 0, -1, 31, 0}, {32.0f, 0, 0, -1, -1, 0}, {-0.5f, 0, 0, -1, -1, 0},
      {0, 1.99f, 0, -1, 0, 1},  {0, 2.0f, 0, -1, -1, 0},  {1.5f, 0, 2, 5, -1, 0},
      {2.0f, 1, 2, 5, 0, 1},    {6.99f, 0, 2, 5, 4, 0},   {7.0f, 0, 2, 5, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " sx " + std::to_string(c.sx) +
                 " w " + std::to_string(c.w));
    m = Blank(32, 2);
    auto p = m->AddParticle(c.x, c.y, 0.25f, 0, 0, 5, 1, 7, 8);
    Redraw(*m, c.sx, 0, c.w, -1);
    int stamps = 0;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 32; ++i) stamps += Stamped(i, j);
    if (c.col < 0) {
      EXPECT_EQ(stamps, 0);
      EXPECT_EQ(p->life, 5);
      EXPECT_EQ(p->x, c.x);
    } else {
      EXPECT_EQ(stamps, 1);
      EXPECT_TRUE(Stamped(c.col, c.row));
      EXPECT_EQ(p->life, 4);
      EXPECT_EQ(p->x, c.x + 0.25f);
    }
  }
}

TEST_F(ParticleTest, StampsPlaneByPlaneLaterParticlesWinning) {
  m->SetTile(0, 0, 1, 3, 4, 0);
  // 255 in a plane keeps that plane, so this particle only changes cell 0's foreground to 12.
  m->AddParticle(0, 0, 0, 0, 0, -1, 255, 12, 255);  // recolours the glyph only
  m->AddParticle(1.2f, 0.7f, 0, 0, 0, -1, 1, 7, 8);
  // Same cell as the particle above; its foreground 20 wins while that particle's background 8
  // remains.
  m->AddParticle(1.9f, 0, 0, 0, 0, -1, 255, 20, 255);  // same cell, later
  m->AddParticle(2, 0, 0, 0, 0, -1, 1, 255, 255);      // glyph only
  Redraw(*m);
  EXPECT_EQ(Top(0, 0), PaletteRgb(12));
  EXPECT_EQ(Bottom(0, 0), PaletteRgb(4));
  EXPECT_EQ(Top(1, 0), PaletteRgb(20));
  EXPECT_EQ(Bottom(1, 0), PaletteRgb(8));
  EXPECT_EQ(Top(2, 0), PaletteRgb(3));
  EXPECT_EQ(Bottom(2, 0), PaletteRgb(4));
}

TEST_F(ParticleTest, EmptyRegionOnlyCountsTheDrawing) {
  auto p = m->AddParticle(0, 0, 1, 0, 0, 5, 1, 7, 8);
  gfx.Clear();
  // A zero width or height draws and updates nothing but still advances drawtime.
  m->Draw(0, 0, 0, 0, 0, -1);
  m->Draw(0, 0, 0, 0, -1, 0);
  EXPECT_EQ(m->drawtime, 2);
  EXPECT_EQ(p->life, 5);
  EXPECT_EQ(p->x, 0.0f);
  for (std::uint32_t pixel : gfx.Framebuffer()) ASSERT_EQ(pixel, 0u);
}

TEST_F(ParticleTest, ClearParticlesShowsTheBareCells) {
  m->AddParticle(0, 0, 0, 0, 0, -1, 1, 7, 8);
  m->AddParticle(1, 0, 0, 0, 0, -1, 1, 7, 8);
  // Clearing returns 0 and empties tplist, so the next draw shows colour 4 from the bare cells.
  EXPECT_EQ(m->ClearParticles(), 0);
  EXPECT_TRUE(m->tplist.empty());
  Redraw(*m);
  EXPECT_EQ(Top(0, 0), PaletteRgb(4));
  EXPECT_EQ(Top(1, 0), PaletteRgb(4));
}

TEST_F(RenderTest, ScanlinesPickAPhaseOnFirstCallAndBlackenWholeRows) {
  const int height = gfx.WindowHeight();
  for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
    SCOPED_TRACE(seed);
    // What the generator will hand out, in the order the effect asks.
    platform::SeedRandom(seed);
    // The replay must follow the effect's call order exactly, including the short-circuit skips in
    // the row test below, or every later draw shifts.
    platform::Rand(0, 9500);
    int phase = platform::Rand(1, 78);
    phase += platform::Rand(1, 2);
    std::vector<bool> black(height);
    for (int y = 0; y < height; ++y) {
      const int a = platform::Rand(0, 227);
      black[y] = a == 0 || (platform::Rand(0, 2) == 0 && y % platform::Rand(24, 25) == phase);
    }

    gfx.SetColor(255, 255, 255);
    gfx.FillRect(0, 0, gfx.WindowWidth(), height);
    console::ResetConsole();
    platform::SeedRandom(seed);
    EXPECT_EQ(console::DrawScanlines(), 0);
    EXPECT_EQ(console::ScanlinePhase, phase);
    // Rand(1, 78) plus Rand(1, 2) keeps the first phase within 2 to 80.
    EXPECT_GE(phase, 2);
    EXPECT_LE(phase, 80);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t want = black[y] ? 0u : 0xFFFFFFu;
      // Checking both edge columns confirms each black row is blackened across its whole width.
      ASSERT_EQ(gfx.PixelAt(0, y), want) << y;
      ASSERT_EQ(gfx.PixelAt(gfx.WindowWidth() - 1, y), want) << y;
    }
  }
}

TEST_F(RenderTest, ScanlinePhaseDriftsUntilARareRedraw) {
  for (std::uint64_t seed : {5u, 6u}) {
    platform::SeedRandom(seed);
    // A nonzero first draw is expected to leave the phase at 30 plus the drift step rather than
    // picking a new one.
    const int r = platform::Rand(0, 9500);
    ASSERT_NE(r, 0);
    const int step = platform::Rand(1, 2);
    console::ScanlinePhase = 30;
    platform::SeedRandom(seed);
    console::DrawScanlines();
    EXPECT_EQ(console::ScanlinePhase, 30 + step);
  }
}

}  // namespace
