/*
 * Unit tests for the tilemap grid, which keeps glyph, foreground and background as three byte
 * planes of w × h bytes each, stored one after another. The tests cover creation, clipped
 * single-cell and rectangle writes, and the rule that a plane value of 255 leaves the cell's byte
 * alone unless the write is forced. They also cover colour codes and line breaks in string
 * insertion, the glyph and colour tables, and CopyRect's clipping, out-of-source reads and overlap
 * within one grid. At reads cells back and Filled builds uniform grids. WalkedCopy is a
 * cell-by-cell reference model that CopyRect's results are compared against.
 */
#include <glyphconsole/console/tilemap.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <glyphconsole/display/unicode.h>
#include "tests/unit/support/grid_text.h"

using namespace glyphconsole;

namespace {

using console::tilemap;
using Cell = std::array<int, 3>;  // glyph, fg, bg

// Reads a cell as ints through GrabTileInt. The outputs start at -1 because an outside read leaves
// them untouched, so a cell off the grid comes back as {-1, -1, -1}.
Cell At(const tilemap& m, int x, int y) {
  std::int32_t g = -1, f = -1, b = -1;
  m.GrabTileInt(x, y, g, f, b);
  return {g, f, b};
}

// A grid whose every cell is (g, f, b).
std::shared_ptr<tilemap> Filled(int w, int h, int g, int f, int b) {
  auto m = tilemap::Create(w, h);
  // The fill is forced so that passing 255 for a plane stores 255 rather than keeping the blank
  // grid's 0.
  m->Fill(g, f, b, 1);
  return m;
}

TEST(TilemapCreate, StartsBlankWithDefaultTransparency) {
  auto m = tilemap::Create(5, 4);
  EXPECT_EQ(m->tmapw, 5);
  EXPECT_EQ(m->tmaph, 4);
  // 5 × 4 cells times three planes gives 60 bytes, all zero.
  EXPECT_EQ(m->tmap, std::vector<std::uint8_t>(60, 0));
  EXPECT_EQ(m->drawtime, 0);
  EXPECT_EQ(m->transparentcolor, 9);
  EXPECT_TRUE(m->tplist.empty());
}

TEST(TilemapCreate, EmptyOrNegativeSizesHoldNoCellsAndDropWrites) {
  // A zero or negative width or height leaves tmap empty, and each later write must be dropped
  // without touching memory.
  for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-2, 3}, {-2, -3}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto m = tilemap::Create(w, h);
    EXPECT_TRUE(m->tmap.empty());
    // SetTile returns 1 only when the cell lies inside the grid and 0 when the write is clipped
    // away.
    EXPECT_EQ(m->SetTile(0, 0, 1, 1, 1, 1), 0);
    m->Fill(1, 2, 3, 1);
    m->InsertString(0, 0, u"AB", 1, 2, 0, 0, 0);
    EXPECT_TRUE(m->tmap.empty());
  }
}

TEST(TilemapSetTile, ClipsAtEveryEdge) {
  struct Case {
    int x, y, result;
  };
  // On the 4 × 3 grid the first five positions are one step past an edge or corner and are
  // clipped. The last four are the grid's corners and are written.
  const Case cases[] = {{-1, 0, 0}, {0, -1, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0},
                        {0, 0, 1},  {3, 0, 1},  {0, 2, 1}, {3, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    auto m = tilemap::Create(4, 3);
    EXPECT_EQ(m->SetTile(c.x, c.y, 7, 8, 9, 0), c.result);
    int changed = 0;
    for (auto byte : m->tmap) changed += byte != 0;
    // Each written cell changes exactly three bytes, one per plane, because 7, 8 and 9 all differ
    // from the blank 0.
    EXPECT_EQ(changed, c.result * 3);
    if (c.result) {
      EXPECT_EQ(At(*m, c.x, c.y), (Cell{7, 8, 9}));
    }
  }
}

TEST(TilemapSetTile, LastCellIsLastByteOfEachPlane) {
  auto m = tilemap::Create(4, 3);
  m->SetTile(3, 2, 7, 8, 9, 0);
  // Cell (3, 2) is at index 2 × 4 + 3 = 11 within a plane of 12 bytes, so it sits at 11, 23 and 35
  // in the glyph, fg and bg planes.
  EXPECT_EQ(m->tmap[11], 7);
  EXPECT_EQ(m->tmap[23], 8);
  EXPECT_EQ(m->tmap[35], 9);
}

TEST(TilemapSetTile, PlaneValue255IsKeptUnlessForced) {
  struct Case {
    Cell write;
    int force;
    Cell expect;
  };
  // Without force, each plane given 255 keeps the existing 1, 2 or 3 while the other planes are
  // written. Any nonzero force, 5 included, stores 255. SetTile still returns 1 when a plane is
  // kept.
  const Case cases[] = {
      {{255, 255, 255}, 0, {1, 2, 3}},     {{255, 255, 255}, 1, {255, 255, 255}},
      {{255, 40, 255}, 0, {1, 40, 3}},     {{50, 255, 60}, 0, {50, 2, 60}},
      {{255, 40, 255}, 5, {255, 40, 255}},
  };
  for (const auto& c : cases) {
    auto m = Filled(2, 2, 1, 2, 3);
    EXPECT_EQ(m->SetTile(1, 1, c.write[0], c.write[1], c.write[2], c.force), 1);
    EXPECT_EQ(At(*m, 1, 1), c.expect);
    // Only the target cell changes; (0, 0) keeps the filled values.
    EXPECT_EQ(At(*m, 0, 0), (Cell{1, 2, 3}));
  }
}

TEST(TilemapGrabTile, OutsideLeavesOutputsUntouched) {
  auto m = Filled(2, 2, 4, 5, 6);
  std::uint8_t g = 11, f = 12, b = 13;
  // GrabTile returns 0 both for the outside cell (2, 0) and for the inside cell (1, 1), so its
  // result does not tell whether anything was read. Only the outputs show that.
  EXPECT_EQ(m->GrabTile(2, 0, g, f, b), 0);
  EXPECT_EQ((Cell{g, f, b}), (Cell{11, 12, 13}));
  EXPECT_EQ(m->GrabTile(1, 1, g, f, b), 0);
  EXPECT_EQ((Cell{g, f, b}), (Cell{4, 5, 6}));
  EXPECT_EQ(At(*m, -1, 0), (Cell{-1, -1, -1}));
}

TEST(TilemapFill, AllKeepValuesWithoutForceChangeNothing) {
  auto m = Filled(3, 2, 1, 2, 3);
  // Fill and FillColor return 0 and change nothing when every value they are given is 255 without
  // force. They return 1 once any plane is written.
  EXPECT_EQ(m->Fill(255, 255, 255, 0), 0);
  EXPECT_EQ(m->FillColor(255, 255, 0), 0);
  EXPECT_EQ(At(*m, 2, 1), (Cell{1, 2, 3}));

  EXPECT_EQ(m->FillColor(255, 30, 0), 1);
  EXPECT_EQ(At(*m, 2, 1), (Cell{1, 2, 30}));
  EXPECT_EQ(m->Fill(255, 255, 255, 1), 1);
  // 3 × 2 cells times three planes gives 18 bytes, each forced to 255.
  EXPECT_EQ(m->tmap, std::vector<std::uint8_t>(18, 255));
}

TEST(TilemapFill, WideValuesAreComparedWholeAndStoredLow) {
  auto m = Filled(2, 1, 1, 2, 3);
  // 511 is not 255, so it is written, as its low byte 255.
  EXPECT_EQ(m->Fill(0x107, 255, 511, 0), 1);
  // The glyph 0x107 is stored as its low byte 7, the fg of 255 is kept as 2, and the bg 511 is
  // stored as 255.
  EXPECT_EQ(At(*m, 1, 0), (Cell{7, 2, 255}));
  // -1 is not 255, so it is written, as its low byte 255; 256 is written as 0. The glyph stays at
  // 7.
  EXPECT_EQ(m->FillColor(-1, 256, 0), 1);
  EXPECT_EQ(At(*m, 0, 0), (Cell{7, 255, 0}));
}

TEST(TilemapRectangles, SetTilesAndSetColorsClipToTheGrid) {
  auto m = Filled(4, 3, 1, 2, 3);
  // The 3 × 3 rectangle at (-1, -1) covers -1..1 on both axes and clips to the top-left 2 × 2
  // cells. SetColors spans x 2..11 on row 1, clips to x 2..3, writes fg 40 and keeps bg because
  // 255 is unforced.
  m->SetTiles(-1, -1, 3, 3, 7, 8, 9, 0);
  m->SetColors(2, 1, 10, 1, 40, 255, 0);
  const std::vector<std::vector<Cell>> expect = {
      {{7, 8, 9}, {7, 8, 9}, {1, 2, 3}, {1, 2, 3}},
      {{7, 8, 9}, {7, 8, 9}, {1, 40, 3}, {1, 40, 3}},
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*m, x, y), expect[y][x]) << x << "," << y;
}

TEST(TilemapRectangles, EmptyOrHugeRectanglesAreSafe) {
  auto m = Filled(3, 3, 1, 2, 3);
  // These calls give a zero-width rectangle, a negative-height rectangle and unforced 255 colours;
  // none of them may change the grid.
  m->SetTiles(0, 0, 0, 5, 7, 7, 7, 0);
  m->SetColors(0, 0, 5, -1, 7, 7, 0);
  m->SetColors(0, 0, 3, 3, 255, 255, 0);
  EXPECT_EQ(m->tmap, Filled(3, 3, 1, 2, 3)->tmap);
  // Corners far outside the grid: only the grid's cells are visited.
  m->SetTiles(-2000000000, -2000000000, 2147483647, 2147483647, 7, 8, 9, 0);
  // A rectangle starting at x = INT_MAX lies wholly right of the grid, so the comparison below
  // shows it wrote nothing.
  m->SetColors(2147483647, 0, 2147483647, 3, 5, 5, 0);
  EXPECT_EQ(m->tmap, Filled(3, 3, 7, 8, 9)->tmap);
}

struct TextCase {
  const char* name;
  std::u16string s;
  // codes turns on @…@ colour codes, force stores 255 values, and breaks makes character 255 a
  // line break.
  int x, y, codes, force, breaks;
  test_support::TextRows glyphs;  // rows of the 5x3 grid, '.' untouched
  std::vector<std::string> fgs;   // '-' untouched (1), 'f' the fg argument (4), else hex digit
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class InsertStringTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(InsertStringTest, WritesGlyphsAndColours) {
  const auto& c = GetParam();
  // The grid starts with glyph '.', fg 1 and bg 2, while the string is drawn with fg 4 and bg 3.
  // Every drawn cell should therefore show bg 3, and every undrawn cell should show fg 1 and bg 2.
  auto m = Filled(5, 3, '.', 1, 2);
  // InsertString returns 0 in every case, clipped or not.
  EXPECT_EQ(m->InsertString(c.x, c.y, c.s, 4, 3, c.codes, c.force, c.breaks), 0);
  EXPECT_EQ(test_support::GlyphRows(*m), c.glyphs);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const Cell cell = At(*m, x, y);
      const char f = c.fgs[y][x];
      if (f == '-') {
        EXPECT_EQ(cell[1], 1);
        EXPECT_EQ(cell[2], 2);
      } else {
        // A hex digit in fgs names the code's colour, so 'c' expects fg 12.
        EXPECT_EQ(cell[1], f == 'f' ? 4 : std::stoi(std::string(1, f), nullptr, 16));
        EXPECT_EQ(cell[2], 3);
      }
    }
  }
}

// The UTF-8 form draws a text's characters as the text form draws its
// glyphs, "\n" being the line break.
TEST_P(InsertStringTest, Utf8FormDrawsTheSameCells) {
  // Each case's string is drawn once in its UTF-16 form and once converted with Utf8Text, and both
  // grids must end up byte for byte the same.
  const auto& c = GetParam();
  auto want = Filled(5, 3, '.', 1, 2);
  auto got = Filled(5, 3, '.', 1, 2);
  want->InsertString(c.x, c.y, c.s, 4, 3, c.codes, c.force, c.breaks);
  EXPECT_EQ(got->InsertString(c.x, c.y, display::Utf8Text(c.s), 4, 3, c.codes, c.force, c.breaks),
            0);
  EXPECT_EQ(got->tmap, want->tmap);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tilemap, InsertStringTest,
    ::testing::Values(
        TextCase{"StopsAtRightEdge", u"ABCD", 3, 0, 0, 0, 0, {"...AB", ".....", "....."},
                 {"---ff", "-----", "-----"}},
        TextCase{"LineBreakReturnsToStartColumn", u"AB\u00ffCD\u00ffE", 2, 0, 0, 0, 1,
                 {"..AB.", "..CD.", "..E.."}, {"--ff-", "--ff-", "--f--"}},
        TextCase{"LineBreakPastBottomStops", u"A\u00ffB\u00ffC\u00ffD", 0, 0, 0, 0, 1,
                 {"A....", "B....", "C...."}, {"f----", "f----", "f----"}},
        TextCase{"Char255WithoutBreaksKeepsGlyph", u"A\u00ffB", 0, 0, 0, 0, 0,
                 {"A.B..", ".....", "....."}, {"fff--", "-----", "-----"}},
        TextCase{"Char255ForcedIsAGlyph", u"A\u00ffB", 0, 0, 0, 1, 0,
                 {"A\xff" "B..", ".....", "....."}, {"fff--", "-----", "-----"}},
        TextCase{"CodeThenBackToFg", u"@7@A@@B", 0, 0, 1, 0, 0, {"AB...", ".....", "....."},
                 {"7f---", "-----", "-----"}},
        TextCase{"AdjacentCodesJoinDigits", u"@1@@2@X", 1, 1, 1, 0, 0,
                 {".....", ".X...", "....."}, {"-----", "-c---", "-----"}},
        TextCase{"DigitsStartAfreshAfterAGlyph", u"@1@A@2@B", 0, 0, 1, 0, 0,
                 {"AB...", ".....", "....."}, {"12---", "-----", "-----"}},
        TextCase{"CodeAppliesUntilNextAt", u"@12@AB", 0, 2, 1, 0, 0, {".....", ".....", "AB..."},
                 {"-----", "-----", "cc---"}},
        TextCase{"HexCode", u"@$b@A", 0, 0, 1, 0, 0, {"A....", ".....", "....."},
                 {"b----", "-----", "-----"}},
        TextCase{"MinusOneKeepsFg", u"@-1@A", 0, 0, 1, 0, 0, {"A....", ".....", "....."},
                 {"1----", "-----", "-----"}},
        TextCase{"AtIsAGlyphWithoutCodes", u"@1A", 0, 0, 0, 0, 0, {"@1A..", ".....", "....."},
                 {"fff--", "-----", "-----"}},
        TextCase{"HighCharacterUsesLowByte", u"\u0141\u0242", 0, 0, 0, 0, 0,
                 {"AB...", ".....", "....."}, {"ff---", "-----", "-----"}},
        TextCase{"StartOutsideWritesNothing", u"ABC", -1, 0, 0, 0, 0,
                 {".....", ".....", "....."}, {"-----", "-----", "-----"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TilemapInsertString, MinusOneCodeForcedStores255) {
  auto m = Filled(2, 1, '.', 1, 2);
  // The code -1 normally keeps fg, but forced it is stored as its low byte 255, while bg 3 is
  // written as usual.
  m->InsertString(0, 0, u"@-1@A", 4, 3, 1, 1, 0);
  EXPECT_EQ(At(*m, 0, 0), (Cell{'A', 255, 3}));
}

TEST(TilemapInsertString, Utf8CharactersBecomeCodePage437Glyphs) {
  auto m = Filled(8, 2, '.', 1, 2);
  // The string has seven characters, so cells 0..6 are drawn and cell 7 keeps '.'.
  m->InsertString(0, 0, "é€→ ╔═╗", 4, 3, console::PlainText, console::NoForce,
                  console::NoLineBreaks);
  // Bytes that are not UTF-8 are replaced; a colour code and a line break
  // work as in the text form.
  m->InsertString(0, 1, "\xE2\x82@5@\xFFé\nX", 4, 3, console::ColorCodes, console::NoForce,
                  console::LineBreaks);
  const std::vector<Cell> want = {{130, 4, 3}, {'?', 4, 3}, {26, 4, 3},  {' ', 4, 3},
                                  {201, 4, 3}, {205, 4, 3}, {187, 4, 3}, {'.', 1, 2}};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*m, x, 0), want[static_cast<std::size_t>(x)]) << x;
  EXPECT_EQ(At(*m, 0, 1), (Cell{'?', 4, 3}));
  EXPECT_EQ(At(*m, 1, 1), (Cell{'?', 5, 3}));
  EXPECT_EQ(At(*m, 2, 1), (Cell{130, 5, 3}));
  EXPECT_EQ(At(*m, 3, 1), (Cell{'.', 1, 2}));
}

TEST(TilemapTables, CharAndColorTablesLeaveTheLastCell) {
  auto chars = Filled(16, 16, 1, 2, 3);
  chars->InsertCharTable(0, 0);
  auto colors = Filled(16, 16, 1, 2, 3);
  colors->InsertColorTable(0, 0);
  // Only indices 0..254 are checked, placed row by row at (i % 16, i / 16). The char table keeps
  // fg and bg, and the colour table sets glyph 0 and bg i while keeping fg.
  for (int i = 0; i < 255; ++i) {
    EXPECT_EQ(At(*chars, i % 16, i / 16), (Cell{i, 2, 3}));
    EXPECT_EQ(At(*colors, i % 16, i / 16), (Cell{0, 2, i}));
  }
  EXPECT_EQ(At(*chars, 15, 15), (Cell{1, 2, 3}));
  // Index 255 at (15, 15) is never written as a glyph or colour, yet the colour grid's last cell
  // still reads glyph 0 with its fg and bg kept.
  EXPECT_EQ(At(*colors, 15, 15), (Cell{0, 2, 3}));
}

TEST(TilemapTables, ClipWhenPlacedOffset) {
  auto m = Filled(4, 4, 1, 2, 3);
  m->InsertCharTable(-14, -14);
  // Glyph i lands on (i % 16 - 14, i / 16 - 14): cell (1, 1) gets 15 * 16 + 15.
  EXPECT_EQ(At(*m, 0, 0), (Cell{14 * 16 + 14, 2, 3}));
  EXPECT_EQ(At(*m, 1, 0), (Cell{14 * 16 + 15, 2, 3}));
  // Cell (1, 1) would need glyph 255, which the table never writes, so it keeps its fill.
  EXPECT_EQ(At(*m, 1, 1), (Cell{1, 2, 3}));
  EXPECT_EQ(At(*m, 2, 0), (Cell{1, 2, 3}));
}

TEST(TilemapCopyRect, BetweenGridsFollowsTheKeepRule) {
  auto src = Filled(2, 2, 5, 6, 7);
  // Forced, so the source really holds 255 in glyph and fg at (1, 0).
  src->SetTile(1, 0, 255, 255, 8, 1);
  for (int force : {0, 1}) {
    SCOPED_TRACE(force);
    auto dst = Filled(3, 3, 1, 2, 3);
    // The 2 × 2 source lands on destination x 1..2, y 0..1. Unforced, the source's 255 planes keep
    // the destination's 1 and 2 at (2, 0).
    tilemap::CopyRect(*src, 0, 0, 2, 2, *dst, 1, 0, force);
    EXPECT_EQ(At(*dst, 0, 0), (Cell{1, 2, 3}));
    EXPECT_EQ(At(*dst, 1, 0), (Cell{5, 6, 7}));
    EXPECT_EQ(At(*dst, 2, 0), force ? (Cell{255, 255, 8}) : (Cell{1, 2, 8}));
    EXPECT_EQ(At(*dst, 2, 1), (Cell{5, 6, 7}));
    EXPECT_EQ(At(*dst, 1, 2), (Cell{1, 2, 3}));
  }
}

TEST(TilemapCopyRect, DestinationIsClipped) {
  auto src = Filled(3, 3, 5, 6, 7);
  auto dst = Filled(2, 2, 1, 2, 3);
  // The copy covers destination x -2..0 and y 1..3. Only (0, 1) is inside, and it takes source
  // cell (2, 0).
  tilemap::CopyRect(*src, 0, 0, 3, 3, *dst, -2, 1, 0);
  EXPECT_EQ(At(*dst, 0, 1), (Cell{5, 6, 7}));
  EXPECT_EQ(At(*dst, 1, 1), (Cell{1, 2, 3}));
  EXPECT_EQ(At(*dst, 0, 0), (Cell{1, 2, 3}));
}

// The source is 1 × 2, so a 2 × 3 copy reads past it. An outside read leaves the last values read
// in place, and reading goes column by column, so every outside cell repeats (0, 1)'s 8, 9, 10.
TEST(TilemapCopyRect, SourceOutsideRepeatsTheLastValuesRead) {
  auto src = Filled(1, 2, 5, 6, 7);
  src->SetTile(0, 1, 8, 9, 10, 0);
  auto dst = tilemap::Create(2, 3);
  tilemap::CopyRect(*src, 0, 0, 2, 3, *dst, 0, 0, 1);
  EXPECT_EQ(At(*dst, 0, 2), (Cell{8, 9, 10}));
  EXPECT_EQ(At(*dst, 1, 0), (Cell{8, 9, 10}));
}

TEST(TilemapCopyRect, OverlapWithinOneGridMatchesASnapshot) {
  // A numbered grid; offsets in -4..4 overlap, touch or clear the rectangle.
  for (int dx = -4; dx <= 4; ++dx) {
    for (int dy = -4; dy <= 4; ++dy) {
      SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
      auto m = tilemap::Create(7, 6);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) m->SetTile(x, y, x + 10 * y, 100 + x, 200 - y, 0);
      // Copying out of an unchanged snapshot gives the result that an in-place overlapping copy
      // must also produce.
      const auto snapshot = m->Copy();
      auto expect = m->Copy();
      tilemap::CopyRect(*snapshot, 2, 1, 3, 3, *expect, 2 + dx, 1 + dy, 0);
      tilemap::CopyRect(*m, 2, 1, 3, 3, *m, 2 + dx, 1 + dy, 0);
      EXPECT_EQ(m->tmap, expect->tmap);
    }
  }
}

TEST(TilemapCopyRect, SameGridWithoutAGapTurnsKeptPlanesToZero) {
  // Overlapping or touching rectangles go through a blank snapshot, so an
  // unforced 255 arrives as 0; with a gap between them it keeps the cell.
  struct Case {
    int w, dx;
    Cell expect;
  };
  // Width 2 moved by 1 overlaps, width 2 moved by 2 touches, and width 1 moved by 2 leaves a
  // one-cell gap.
  const Case cases[] = {{2, 1, {0, 0, 0}}, {2, 2, {0, 0, 0}}, {1, 2, {5, 6, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " to " + std::to_string(c.dx));
    auto m = Filled(5, 1, 5, 6, 7);
    m->SetTile(0, 0, 255, 255, 255, 1);
    tilemap::CopyRect(*m, 0, 0, c.w, 1, *m, c.dx, 0, 0);
    EXPECT_EQ(At(*m, c.dx, 0), c.expect);
    EXPECT_EQ(At(*m, 4, 0), (Cell{5, 6, 7}));
  }
}

// A copy as the grid's rules describe it, walked cell by cell: the result
// clipped copies must keep.
void WalkedCopy(tilemap& src, int x, int y, int w, int h, tilemap& dst, int dx, int dy, int force) {
  // The offsets are taken in 64 bits so that dx - x cannot overflow for extreme coordinates. The
  // rectangles count as separate only when an offset exceeds the size, so touching rectangles go
  // through the temporary grid.
  const std::int64_t gap_x = std::int64_t{dx} - x, gap_y = std::int64_t{dy} - y;
  const bool separate = gap_x > w || -gap_x > w || gap_y > h || -gap_y > h;
  if (&src == &dst && !separate) {
    // The temporary grid starts blank, so an unforced 255 in the source keeps that blank 0 and
    // then carries it to the destination.
    auto tmp = tilemap::Create(w, h);
    WalkedCopy(src, x, y, w, h, *tmp, 0, 0, force);
    WalkedCopy(*tmp, 0, 0, w, h, dst, dx, dy, force);
    return;
  }
  // These values persist across the loop and start at 0. A read outside the source leaves them
  // unchanged, so that cell is written with the last values read.
  std::uint8_t g = 0, f = 0, b = 0;
  // Columns are walked in the outer loop, which fixes which earlier cell an outside read repeats.
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      src.GrabTile(x + i, y + j, g, f, b);
      dst.SetTile(dx + i, dy + j, g, f, b, force);
    }
  }
}

// 5 × 4 cells, each different, two of them holding 255s.
std::shared_ptr<tilemap> Numbered() {
  auto m = tilemap::Create(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) m->SetTile(x, y, 10 * y + x, 100 + x, 200 + y, 0);
  // Two cells hold forced 255s so that the keep rule is exercised in copies.
  m->SetTile(1, 1, 255, 255, 7, 1);
  m->SetTile(3, 2, 8, 255, 255, 1);
  return m;
}

TEST(TilemapCopyRect, ClippedCopiesMatchTheCellByCellWalk) {
  // Rectangles inside, across and beyond both grids, between two grids and
  // within one, with and without force.
  const int origins[] = {-3, 0, 2, 4}, sizes[] = {0, 1, 3, 7}, places[] = {-4, -1, 0, 2, 5};
  // These loops give 2 × 2 × 4 × 4 × 4 × 4 × 5 × 5 = 25600 copies, from grids of various sizes and
  // offsets.
  for (int force : {0, 1})
    for (bool same : {false, true})
      for (int x : origins)
        for (int y : origins)
          for (int w : sizes)
            for (int h : sizes)
              for (int dx : places)
                for (int dy : places) {
                  auto src = Numbered();
                  // In the same-grid case src and dst share one object, just as expect_src and
                  // expect_dst do.
                  auto dst = same ? src : Filled(6, 5, 1, 2, 3);
                  auto expect_src = src->Copy();
                  auto expect_dst = same ? expect_src : dst->Copy();
                  WalkedCopy(*expect_src, x, y, w, h, *expect_dst, dx, dy, force);
                  tilemap::CopyRect(*src, x, y, w, h, *dst, dx, dy, force);
                  // ASSERT stops at the first mismatch instead of reporting thousands of them.
                  ASSERT_EQ(dst->tmap, expect_dst->tmap)
                      << x << "," << y << " " << w << "x" << h << " to " << dx << "," << dy
                      << (same ? " in one grid" : "") << " force " << force;
                }
}

TEST(TilemapCopyRect, HugeRectanglesCostOnlyTheCellsTheyReach) {
  // Walked cell by cell these take seconds or never end.
  for (bool same : {false, true}) {
    SCOPED_TRACE(same ? "in one grid" : "between grids");
    // The whole plane from (0, 0): the cells beyond the source's repeat its
    // last column's last cell, as a copy of exactly the source's size does.
    auto src = Numbered();
    auto dst = same ? src : Filled(6, 5, 1, 2, 3);
    auto expect_src = Numbered();
    auto expect_dst = same ? expect_src : Filled(6, 5, 1, 2, 3);
    // Copying from (0, 0) with INT_MAX × INT_MAX must match a walk of just the 5 × 4 source,
    // because the later cells only repeat (4, 3).
    tilemap::CopyRect(*src, 0, 0, INT_MAX, INT_MAX, *dst, 1, 1, 0);
    WalkedCopy(*expect_src, 0, 0, 5, 4, *expect_dst, 1, 1, 0);
    EXPECT_EQ(dst->tmap, expect_dst->tmap);
  }
  // 30000 × 30000 cells whose last ones land on the destination: all of
  // them read past the source, so they hold its last cell (4, 3).
  auto src = Numbered();
  auto dst = Filled(6, 5, 1, 2, 3);
  // Destination x 0..4 takes source columns 29995..29999 and y 0..3 takes rows 29996..29999, all
  // outside the source. Cell (4, 3) of Numbered is {34, 104, 203}. Column 5 and row 4 would need
  // index 30000, past the rectangle.
  tilemap::CopyRect(*src, 0, 0, 30000, 30000, *dst, -29995, -29996, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(*dst, x, y), (x < 5 && y < 4 ? Cell{34, 104, 203} : Cell{1, 2, 3})) << x << y;
  // A source rectangle that never reaches the source writes the three
  // values' start, 0; one that never reaches the destination writes nothing.
  tilemap::CopyRect(*src, INT_MIN, INT_MIN, INT_MAX, INT_MAX, *dst, 0, 0, 0);
  EXPECT_EQ(dst->tmap, std::vector<std::uint8_t>(std::size_t{6} * 5 * 3, 0));
  // A destination origin at INT_MIN places every cell off the grid, so the zeros written above
  // remain.
  tilemap::CopyRect(*src, 0, 0, INT_MAX, INT_MAX, *dst, INT_MIN, INT_MIN, 1);
  EXPECT_EQ(dst->tmap, std::vector<std::uint8_t>(std::size_t{6} * 5 * 3, 0));
}

TEST(TilemapInsertMapImage, PastesWholeSource) {
  auto src = Filled(2, 2, 5, 6, 255);
  auto m = Filled(4, 4, 1, 2, 3);
  // The 2 × 2 source placed at (3, 3) is clipped to one cell, and its unforced bg 255 keeps the
  // destination's 3.
  m->InsertMapImage(*src, 3, 3, 0);
  EXPECT_EQ(At(*m, 3, 3), (Cell{5, 6, 3}));
  EXPECT_EQ(At(*m, 2, 3), (Cell{1, 2, 3}));
  m->InsertMapImage(*src, 0, 0, 1);
  // Forced, the bg 255 is stored.
  EXPECT_EQ(At(*m, 1, 1), (Cell{5, 6, 255}));
}

TEST(TilemapCopy, IsIndependentAndKeepsEveryField) {
  auto m = Filled(3, 2, 1, 2, 3);
  m->drawtime = 17;
  m->transparentcolor = 40;
  m->AddParticle(1.5f, 0.25f, -0.5f, 2.0f, 4, 9, 65, 7, 255);
  // A particle with life -1, used to check that negative values are copied as well.
  m->AddParticle(0, 0, 0, 0, 0, -1, 1, 2, 3);

  auto c = m->Copy();
  EXPECT_EQ(c->tmapw, 3);
  EXPECT_EQ(c->tmaph, 2);
  EXPECT_EQ(c->tmap, m->tmap);
  EXPECT_EQ(c->drawtime, 17);
  EXPECT_EQ(c->transparentcolor, 40);
  ASSERT_EQ(c->tplist.size(), 2u);
  const auto& p = *c->tplist.front();
  const auto& q = *m->tplist.front();
  // The copy owns new particle objects with equal fields rather than sharing the original's.
  EXPECT_NE(&p, &q);
  EXPECT_EQ(std::tie(p.x, p.y, p.xv, p.yv, p.blinkrate, p.life, p.char_, p.color, p.bgcolor),
            std::tie(q.x, q.y, q.xv, q.yv, q.blinkrate, q.life, q.char_, q.color, q.bgcolor));
  EXPECT_EQ(c->tplist.back()->life, -1);

  // Changing the copy's cells and particles and then clearing its particles must leave the
  // original's cells, particle count and particle x unchanged.
  c->SetTile(0, 0, 9, 9, 9, 0);
  c->tplist.front()->x = 2;
  c->ClearParticles();
  EXPECT_EQ(At(*m, 0, 0), (Cell{1, 2, 3}));
  EXPECT_EQ(m->tplist.size(), 2u);
  EXPECT_EQ(m->tplist.front()->x, 1.5f);
}

}  // namespace
