// The terminal's cells and the bytes written for them: what is skipped where
// it repeats, and the nearest 256-colour code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/terminal_cells.h"

namespace glyphconsole::platform {
namespace {

const TermLayout kLayout = LayoutIn(3, 2, 10, 4, false);  // at column 3, row 1

std::string Write(CellWriter& writer, const std::vector<TermCell>& cells) {
  std::string out;
  writer.Write(cells, 3, kLayout, out);
  return out;
}

TEST(CellWriter, WritesOnlyWhatChangedWithRepeatsSkipped) {
  CellWriter writer;
  std::vector<TermCell> cells(6, TermCell{U'a', 0xFF0000, 0x000010});
  const std::string first = Write(writer, cells);
  EXPECT_TRUE(first.starts_with("\x1b[0m\x1b[2J"));
  // One colour code for all six cells, one position per row.
  EXPECT_EQ(first, "\x1b[0m\x1b[2J\x1b[2;4H\x1b[38;2;255;0;0;48;2;0;0;16maaa\x1b[3;4Haaa");
  EXPECT_EQ(Write(writer, cells), "");  // an unchanged frame writes nothing
  cells[2].ch = U'é';
  cells[5].fg = 0x00FF00;
  EXPECT_EQ(Write(writer, cells), "\x1b[2;6Hé\x1b[3;6H\x1b[38;2;0;255;0ma");
  // Forward on the same row with a shorter move; a space keeps the foreground.
  cells[3] = {U' ', 7, 0x000010};
  cells[5] = {U'b', 0x00FF00, 0x000010};
  EXPECT_EQ(Write(writer, cells), "\x1b[3;4H \x1b[Cb");
}

TEST(CellWriter, MarksFramesAndSpeaks256Colours) {
  CellWriter writer;
  writer.SetDirectColor(false);
  writer.SetSynchronized(true);
  std::vector<TermCell> cells(6, TermCell{U'x', 0xFFFFFF, 0});
  Write(writer, cells);
  cells[0].bg = 0x5F87AF;
  EXPECT_EQ(Write(writer, cells), "\x1b[?2026h\x1b[2;4H\x1b[48;5;67mx\x1b[?2026l");
  EXPECT_EQ(Write(writer, cells), "");  // no markers around nothing
}

TEST(CellFrame, FollowsTheDrawingIntoCells) {
  // Two sheets of three 8 x 8 glyphs; only identity matters to the cells.
  const PixelMap image{.width = 24, .height = 8, .argb = std::vector<std::uint32_t>(192, 0)};
  const auto fg = Sheet::Cut(image, 8, 8, 3, 1);
  const auto bg = Sheet::Cut(image, 8, 8, 3, 1);
  ASSERT_TRUE(fg && bg);
  CellFrame frame;
  CellLook look{.width = 16, .height = 16, .background = bg};
  look.characters[1] = U'\x1b';  // a control character is never written
  look.characters[2] = U'☺';
  frame.Describe(look);
  frame.Open(48, 32);                         // 3 x 2 cells of 16 x 16 (scale 2)
  frame.Filled(0, 0, 24, 8, 0x111111, 2, 2);  // the top row of cells
  frame.Glyph(*bg, 2, 16, 0, 0x222222, 2, 2);
  frame.Glyph(*fg, 2, 16, 0, 0x333333, 2, 2);
  frame.Glyph(*fg, 1, 39, 20, 0x444444, 2, 2);  // off the cells: the one under its middle
  frame.Lined(2, 18, 13, 18, 0x555555);         // inside one cell
  frame.Lined(0, 30, 47, 30, 0x666666);         // across cells: not shown
  const std::vector<TermCell> want = {{U' ', 0x111111, 0x111111},
                                      {U'☺', 0x333333, 0x222222},
                                      {U' ', 0x111111, 0x111111},
                                      {U' ', 0, 0x555555},
                                      {U' ', 0, 0},
                                      {U' ', 0x444444, 0}};
  EXPECT_EQ(frame.Cells(), want);
  frame.Cleared();
  EXPECT_EQ(frame.Cells(), std::vector<TermCell>(6));
}

TEST(Nearest256, TakesTheCubeOrTheGreyRamp) {
  struct Case {
    std::uint32_t rgb;
    int code;
  };
  for (const Case& c :
       {Case{0x000000, 16}, Case{0xFFFFFF, 231}, Case{0xFF0000, 196}, Case{0x5F87AF, 67},
        Case{0x808080, 244}, Case{0x121212, 233}, Case{0x0A0A0A, 232}, Case{0xEEEEEE, 255}}) {
    EXPECT_EQ(Nearest256(c.rgb), c.code) << std::hex << c.rgb;
  }
}

TEST(LayoutIn, CentresAndFallsBackToSingleCells) {
  struct Case {
    int columns, rows;
    bool square;
    TermLayout want;
  };
  for (const Case& c : {
           Case{10, 4, false, {10, 4, 3, 1, 1, true}},
           Case{11, 5, true, {11, 5, 2, 1, 2, true}},
           Case{5, 4, true, {5, 4, 1, 1, 1, true}},  // too narrow for two columns a cell
           Case{2, 4, false, {2, 4, 0, 0, 1, false}},
       }) {
    EXPECT_EQ(LayoutIn(3, 2, c.columns, c.rows, c.square), c.want) << c.columns;
  }
}

}  // namespace
}  // namespace glyphconsole::platform
