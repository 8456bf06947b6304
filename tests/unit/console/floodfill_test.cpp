/*
 * Tests tilemap::FloodFill, which reads one tilemap, paints a separate target and returns a count.
 * Each parameterised case builds the source from text rows and paints '#' in colours 1 and 2 onto
 * a target filled with '.'. It then compares the count and the painted glyphs, and checks that the
 * source is unchanged. The cases show that tiles join only when glyph and both colours match, that
 * diagonal picks eight-way over four-way joining, that a lone cell counts and paints nothing, and
 * that paintall adds the cells bordering the region.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include "tests/unit/support/grid_text.h"

using namespace glyphconsole;

namespace {

using console::tilemap;
using test_support::GridFromText;
using test_support::TextRows;

// The target's glyphs ('#' where painted on a target filled with '.'), the
// painted cells checked for the fill's colours.
TextRows Painted(const tilemap& target) {
  for (int y = 0; y < target.tmaph; ++y)
    for (int x = 0; x < target.tmapw; ++x) {
      std::uint8_t g = 0, f = 0, b = 0;
      target.GrabTile(x, y, g, f, b);
      if (g == '#') {
        EXPECT_EQ(f, 1);
        EXPECT_EQ(b, 2);
      }
    }
  return test_support::GlyphRows(target);
}

struct FillCase {
  const char* name;
  TextRows map;
  int x, y, diagonal, paintall;
  int count;
  TextRows painted;
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class FloodFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillTest, CountsAndPaints) {
  const auto& c = GetParam();
  auto grid = GridFromText(c.map);
  // Kept so the test can show that FloodFill never writes to the grid it reads.
  const auto before = grid->tmap;
  auto target = tilemap::Create(grid->tmapw, grid->tmaph);
  target->Fill('.', 0, 0, 0);
  // Fills from (c.x, c.y) with glyph '#', foreground 1 and background 2. Painted checks for those
  // colours.
  EXPECT_EQ(grid->FloodFill(*target, c.x, c.y, '#', 1, 2, c.diagonal, c.paintall, 0), c.count);
  EXPECT_EQ(Painted(*target), c.painted);
  EXPECT_EQ(grid->tmap, before);
}

// A single 'b' at the centre, ringed by 'a'.
const TextRows kIsland = {"aaa", "aba", "aaa"};
// A 2x2 pond of 'a' in columns 2 and 3 of rows 1 and 2, surrounded by 'b'.
const TextRows kPond = {"bbbbbb", "bbaabb", "bbaabb", "bbbbbb", "bbbbbb"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Console, FloodFillTest,
    ::testing::Values(
        FillCase{"FourConnectedRegion", {"aab", "bab", "baa"}, 1, 1, 0, 0, 5,
                 {"##.", ".#.", ".##"}},
        FillCase{"LoneStartPaintsNothing", kIsland, 1, 1, 0, 0, 0, {"...", "...", "..."}},
        FillCase{"LoneStartPaintAllEdges", kIsland, 1, 1, 0, 1, 0, {".#.", "#.#", ".#."}},
        FillCase{"LoneStartPaintAllEightNeighbours", kIsland, 1, 1, 1, 1, 0,
                 {"###", "#.#", "###"}},
        FillCase{"CornerTouchSeparateWhenFourConnected", {"ab", "ba"}, 0, 0, 0, 0, 0,
                 {"..", ".."}},
        FillCase{"CornerTouchJoinedWhenEightConnected", {"ab", "ba"}, 0, 0, 1, 0, 2,
                 {"#.", ".#"}},
        FillCase{"NegativeDiagonalExaminesNothing", {"aa", "aa"}, 0, 0, -1, 1, 0,
                 {"..", ".."}},
        FillCase{"PaintAllBorderWithoutCorners", kPond, 2, 1, 0, 1, 4,
                 {"..##..", ".####.", ".####.", "..##..", "......"}},
        FillCase{"PaintAllBorderWithCorners", kPond, 2, 1, 1, 1, 4,
                 {".####.", ".####.", ".####.", ".####.", "......"}},
        FillCase{"StartOutsideSeedsBlank", {"0a", "00", "a0"}, -1, 1, 0, 0, 4,
                 {"#.", "##", ".#"}},
        FillCase{"StartFarOutsideFindsNothing", {"00", "00"}, 2147483647, -2147483647 - 1, 1, 1,
                 0, {"..", ".."}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FloodFill, WholeEqualGridIsOneRegion) {
  auto grid = tilemap::Create(32, 32);
  auto target = tilemap::Create(32, 32);
  auto small = tilemap::Create(2, 2);
  // A fresh grid has every tile equal, so the whole 32x32 map is one region of 1024 cells.
  EXPECT_EQ(grid->FloodFill(*target, 0, 0, 7, 8, 9, 0, 0, 0), 1024);
  auto expect = tilemap::Create(32, 32);
  expect->Fill(7, 8, 9, 0);
  EXPECT_EQ(target->tmap, expect->tmap);
  // A smaller target takes the part that fits.
  EXPECT_EQ(grid->FloodFill(*small, 31, 31, 7, 8, 9, 1, 1, 0), 1024);
  // The target is stored as planes, with four glyphs, then four foregrounds, then four
  // backgrounds. Only cells inside the smaller target are written.
  EXPECT_EQ(small->tmap, std::vector<std::uint8_t>({7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9}));
}

TEST(FloodFill, MatchesOnAllThreePlanes) {
  auto grid = tilemap::Create(4, 1);
  grid->SetTile(2, 0, 0, 0, 1, 0);
  auto target = tilemap::Create(4, 1);
  // Cell 2 differs only in its background, so it ends the region even with diagonal joining. Cell
  // 3 equals cell 0 but is cut off, which gives 2.
  EXPECT_EQ(grid->FloodFill(*target, 0, 0, 5, 5, 5, 1, 0, 0), 2);
  EXPECT_EQ(target->tmap[0], 5);
  EXPECT_EQ(target->tmap[2], 0);
  EXPECT_EQ(target->tmap[3], 0);
}

TEST(FloodFill, KeepValuesPaintNothingButStillCount) {
  auto grid = GridFromText({"aab", "aab"});
  auto target = tilemap::Create(3, 2);
  target->Fill(1, 2, 3, 0);
  const auto before = target->tmap;
  // With the last argument 0, paint values of 255 leave the target untouched, yet the region's
  // four cells are still counted.
  EXPECT_EQ(grid->FloodFill(*target, 0, 0, 255, 255, 255, 0, 1, 0), 4);
  EXPECT_EQ(target->tmap, before);
  EXPECT_EQ(grid->FloodFill(*target, 0, 0, 255, 255, 255, 0, 0, 1), 4);
  // With the last argument 1, 255 is written as a real glyph. tmap[2] is cell (2, 0), a 'b'
  // outside the region, so it keeps its 1.
  EXPECT_EQ(target->tmap[0], 255);
  EXPECT_EQ(target->tmap[2], 1);
}

}  // namespace
