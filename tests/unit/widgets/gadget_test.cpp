/*
 * Tests for the gadget widgets drawn onto a tilemap: windows, word-wrapped labels, buttons, the
 * parent-child tree, and the DrawWindow and DrawLabel shortcuts on tilemap. Most tests fill a grid
 * with kPaper, draw, then read cells back through At, so any cell a gadget leaves alone still
 * equals kPaper. The checks pin exact glyph and colour values, clipping at the grid edges, zero,
 * negative and extreme sizes, and that redrawing gives the same cells. Row-text helpers come from
 * the shared grid_text support header.
 */
#include <glyphconsole/widgets/gadget.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include "tests/unit/support/grid_text.h"

using namespace glyphconsole;

namespace {

using console::tilemap;
using test_support::DrawnText;
using test_support::RowGlyphs;
using widgets::gadget;

// One tile widened to ints so EXPECT_EQ can compare whole cells and print them on failure; the
// defaulted == compares glyph, fg and bg.
struct Cell {
  int glyph, fg, bg;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "{" << c.glyph << ", " << c.fg << ", " << c.bg << "}";
}

// GrabTile fills three byte out-parameters; copying them into int fields lets checks compare
// against plain int literals such as 214.
Cell At(const tilemap& grid, int x, int y) {
  std::uint8_t g = 0, f = 0, b = 0;
  grid.GrabTile(x, y, g, f, b);
  return {g, f, b};
}

// Starting tile for every Paper grid; its glyph and colours differ from the values gadgets write
// here, so a touched cell never passes as paper.
const Cell kPaper{7, 3, 4};

// A grid whose every cell holds kPaper, so untouched cells are easy to spot.
std::shared_ptr<tilemap> Paper(int w, int h) {
  auto grid = tilemap::Create(w, h);
  grid->Fill(kPaper.glyph, kPaper.fg, kPaper.bg, 0);
  return grid;
}

// A 10x4 window at the origin of a 12x6 grid. Corners and sides take border colour 28 and keep the
// grid's background 4. The top row between the corners is the title bar with bg 28. The interior,
// column 10 and row 4 stay paper.
TEST(GadgetWindow, MenuExampleWritesBorderTitleBarAndTitleOnly) {
  auto grid = Paper(12, 6);
  grid->DrawWindow(u"Menu", 0, 0, 10, 4);

  EXPECT_EQ(At(*grid, 0, 0), (Cell{214, 28, 4}));
  EXPECT_EQ(At(*grid, 9, 0), (Cell{183, 28, 4}));
  EXPECT_EQ(At(*grid, 0, 3), (Cell{211, 28, 4}));
  EXPECT_EQ(At(*grid, 9, 3), (Cell{189, 28, 4}));
  for (int y : {1, 2}) {
    EXPECT_EQ(At(*grid, 0, y), (Cell{186, 28, 4})) << y;
    EXPECT_EQ(At(*grid, 9, y), (Cell{186, 28, 4})) << y;
    for (int x = 1; x <= 8; ++x) EXPECT_EQ(At(*grid, x, y), kPaper) << x << "," << y;
  }
  const std::string title = "Menu";
  for (int x = 1; x <= 8; ++x) {
    // The title starts two cells right of the left corner, so x 2..5 hold its four letters in
    // colour 0. The other bar cells are glyph 0 in bar colour 28.
    const int glyph = x >= 2 && x <= 5 ? title[x - 2] : 0;
    const int fg = x >= 2 && x <= 5 ? 0 : 28;
    EXPECT_EQ(At(*grid, x, 0), (Cell{glyph, fg, 28})) << x;
  }
  // Only the bottom corners are drawn; the cells between them keep the paper.
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(At(*grid, x, 3), kPaper) << x;
  for (int y = 0; y < 6; ++y) EXPECT_EQ(At(*grid, 10, y), kPaper) << y;
  for (int x = 0; x < 12; ++x) EXPECT_EQ(At(*grid, x, 4), kPaper) << x;
}

// With an empty title no bar is drawn, so the top row between the corners stays paper. Border
// cells take the gadget's bordercolor and bgcolor, not the grid's background.
TEST(GadgetWindow, EmptyTitleLeavesTopEdgeAlone) {
  auto grid = Paper(8, 5);
  auto g = gadget::CreateWindow(u"", 1, 1, 5, 3, nullptr);
  g->bordercolor = 40;
  g->bgcolor = 41;
  g->draw(*grid, 0, 0);

  EXPECT_EQ(At(*grid, 1, 1), (Cell{214, 40, 41}));
  EXPECT_EQ(At(*grid, 5, 1), (Cell{183, 40, 41}));
  EXPECT_EQ(At(*grid, 1, 2), (Cell{186, 40, 41}));
  EXPECT_EQ(At(*grid, 5, 2), (Cell{186, 40, 41}));
  EXPECT_EQ(At(*grid, 1, 3), (Cell{211, 40, 41}));
  EXPECT_EQ(At(*grid, 5, 3), (Cell{189, 40, 41}));
  for (int x = 2; x <= 4; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(At(*grid, x, y), kPaper) << x << "," << y;
}

// With height 1 the ends become glyphs 91 and 93 at the first and last column. The bar and the
// title fill the cells between them, and rows 0 and 2 are untouched.
TEST(GadgetWindow, HeightOneIsBracketsAroundTheTitleBar) {
  auto grid = Paper(10, 3);
  grid->DrawWindow(u"Hi", 0, 1, 8, 1);

  EXPECT_EQ(At(*grid, 0, 1), (Cell{91, 28, 4}));
  EXPECT_EQ(At(*grid, 7, 1), (Cell{93, 28, 4}));
  EXPECT_EQ(RowGlyphs(*grid, 2, 1, 2), "Hi");
  EXPECT_EQ(At(*grid, 2, 1), (Cell{'H', 0, 28}));
  EXPECT_EQ(At(*grid, 1, 1), (Cell{0, 28, 28}));
  EXPECT_EQ(At(*grid, 6, 1), (Cell{0, 28, 28}));
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(At(*grid, x, 0), kPaper) << x;
    EXPECT_EQ(At(*grid, x, 2), kPaper) << x;
  }
}

// Height 2 puts the bottom corners directly under the top ones, with no side cells; row 2 stays
// paper.
TEST(GadgetWindow, HeightTwoHasCornersButNoSides) {
  auto grid = Paper(6, 4);
  grid->DrawWindow(u"", 0, 0, 4, 2);

  EXPECT_EQ(At(*grid, 0, 0).glyph, 214);
  EXPECT_EQ(At(*grid, 3, 0).glyph, 183);
  EXPECT_EQ(At(*grid, 0, 1).glyph, 211);
  EXPECT_EQ(At(*grid, 3, 1).glyph, 189);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(At(*grid, x, 2), kPaper) << x;
}

// A title gets w - 4 letters. At w 5 that is one letter, so 'T' sits at x 2 and x 3 is bar. At w 4
// or less no text fits, and at w 2 no bar cells lie between the corners.
TEST(GadgetWindow, NarrowWindowsDropTitleTextThenTitleBar) {
  struct Case {
    int w;
    bool text;
  };
  for (const Case c : {Case{2, false}, Case{3, false}, Case{4, false}, Case{5, true}}) {
    auto grid = Paper(8, 4);
    grid->DrawWindow(u"Title", 0, 0, c.w, 3);
    EXPECT_EQ(At(*grid, 0, 0), (Cell{214, 28, 4})) << c.w;
    EXPECT_EQ(At(*grid, c.w - 1, 0), (Cell{183, 28, 4})) << c.w;
    for (int x = 1; x <= c.w - 2; ++x) {
      const bool title_cell = c.text && x == 2;
      EXPECT_EQ(At(*grid, x, 0), (title_cell ? Cell{'T', 0, 28} : Cell{0, 28, 28}))
          << c.w << " " << x;
    }
    EXPECT_EQ(At(*grid, c.w, 0), kPaper) << c.w;
  }
}

// Width 8 allows 8 - 4 = 4 letters at x 2..5; x 6 is bar and x 7 is the right corner.
TEST(GadgetWindow, TitleIsCutToWidthLessFour) {
  auto grid = Paper(12, 3);
  grid->DrawWindow(u"abcdefghij", 0, 0, 8, 3);
  EXPECT_EQ(RowGlyphs(*grid, 2, 0, 4), "abcd");
  EXPECT_EQ(At(*grid, 6, 0), (Cell{0, 28, 28}));
  EXPECT_EQ(At(*grid, 7, 0).glyph, 183);
}

// Text that fits is copied cell for cell, including leading, doubled and trailing spaces, in
// TextColor on bgcolor. Row 2 stays paper even though h is 2.
TEST(GadgetLabel, ShortTextIsWrittenAsIsWithLabelColours) {
  auto grid = Paper(12, 3);
  auto g = gadget::CreateLabel(u" a  b ", 2, 1, 6, 2, nullptr);
  g->TextColor = 12;
  g->bgcolor = 13;
  g->draw(*grid, 0, 0);
  const std::string expected = " a  b ";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At(*grid, 2 + i, 1), (Cell{expected[i], 12, 13})) << i;
  EXPECT_EQ(At(*grid, 8, 1), kPaper);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(At(*grid, x, 2), kPaper) << x;

  // The default background 255 keeps the grid's.
  auto plain = Paper(12, 1);
  // DrawLabel leaves TextColor at 0, so 'a' is drawn in colour 0 on the paper's background 4.
  plain->DrawLabel(u"ab", 0, 0, 5, 1);
  EXPECT_EQ(At(*plain, 0, 0), (Cell{'a', 0, 4}));
}

// Each case gives W, H and the text DrawnText must read back from each row, with rows past the
// list blank. Character 255 in the text starts a new row. The table pins the wrapper's exact
// output, including hyphen splits of long words and empty rows.
TEST(GadgetLabel, WordWrap) {
  const std::u16string nl(1, char16_t{255});
  struct Case {
    int w, h;
    std::u16string text;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {10, 8, u"aaa bbb ccc ddd", {"aaa bbb", "ccc ddd"}},
      {10, 8, u"aaaa bbbbb cc", {"aaaa", "bbbbb cc"}},
      {10, 8, u"ab cdefghijklmnop", {"ab cdefgh-", "ijklmnop"}},
      {10, 8, u"aaaa bbb cccccccccccc", {"aaaa bbb -", "ccccccccc-", "ccc"}},
      {10, 8, u"aaaa bbb ccccc" + nl + u"dd", {"aaaa bbb ccccc", "dd"}},
      {5, 4, u"abcdefghijkl", {"abcd-", "efgh-", "", "ijkl"}},
      {4, 5, u"abcdefgh", {"abc-", "def-", "gh"}},
      {36, 8, u"Hello" + nl + u"world", {" Hello", "world"}},
      {36, 8, u"ab cd" + nl + u"ef", {"ab cd", "ef"}},
      {36, 8, nl + u"ab", {" ", "ab"}},
      // A word of W - 1 letters first in the text gets an empty row before it.
      {5, 8, u"abcd efg", {"", "abcd", "efg"}},
      {5, 8, u"  ab cd", {"ab", "cd"}},
      // Rows from H on are not drawn.
      {4, 2, u"aa bb cc dd", {"aa", "bb"}},
      {10, 1, u"aaa bbb ccc ddd", {"aaa bbb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " w=" + std::to_string(c.w));
    auto grid = tilemap::Create(40, 10);
    auto g = gadget::CreateLabel(c.text, 0, 0, c.w, c.h, nullptr);
    g->draw(*grid, 0, 0);
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(DrawnText(*grid, static_cast<int>(r)), c.rows[r]) << r;
    for (int r = static_cast<int>(c.rows.size()); r < 10; ++r)
      EXPECT_EQ(DrawnText(*grid, r), "") << r;
    // Drawing leaves title exactly as given; the rows are derived from it on each draw.
    EXPECT_EQ(g->title, c.text);
  }
}

// Wrapped rows start at the label's own x. With x 3 and w 8, "aaa bbb" ends at x 9 and x 10 stays
// paper. "ccc" starts the next row back at x 3.
TEST(GadgetLabel, WrappedRowsStartAtTheLabelWithItsColours) {
  auto grid = Paper(20, 6);
  auto g = gadget::CreateLabel(u"aaa bbb ccc", 3, 2, 8, 3, nullptr);
  g->TextColor = 5;
  g->bgcolor = 6;
  g->draw(*grid, 0, 0);
  EXPECT_EQ(At(*grid, 3, 2), (Cell{'a', 5, 6}));
  EXPECT_EQ(At(*grid, 9, 2), (Cell{'b', 5, 6}));
  EXPECT_EQ(At(*grid, 10, 2), kPaper);
  EXPECT_EQ(At(*grid, 3, 3), (Cell{'c', 5, 6}));
  EXPECT_EQ(At(*grid, 2, 3), kPaper);
}

// Height 0 or below draws nothing, not even for text that opens with a break character.
TEST(GadgetLabel, NoRowsWithoutPositiveHeight) {
  const std::u16string nl(1, char16_t{255});
  for (int h : {-1, 0}) {
    for (const std::u16string& text : {std::u16string(u"aaa bbb ccc ddd"), nl + u"ab"}) {
      auto grid = Paper(20, 4);
      grid->DrawLabel(text, 0, 0, 10, h);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
          ASSERT_EQ(At(*grid, x, y), kPaper) << h << " " << x << "," << y;
    }
  }
}

TEST(GadgetLabel, WidthTooSmallToCutAWordEndsAtTheGridBottom) {
  // With W = 1 no letter of the word ever fits, so only H or the grid ends it.
  auto grid = tilemap::Create(4, 3);
  // INT_MAX height leaves the grid's three rows as the only limit, and each row receives just a
  // hyphen.
  grid->DrawLabel(u"abc", 0, 0, 1, INT_MAX);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(DrawnText(*grid, y), "-") << y;
}

TEST(GadgetLabel, WidthTooSmallToCutAWordFromFarAboveTheGrid) {
  // Two thousand million rows above the grid must not be walked one by one.
  auto grid = tilemap::Create(4, 3);
  grid->DrawLabel(u"abc", 1, -2000000000, 1, INT_MAX);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(DrawnText(*grid, y, 1), "-") << y;
  auto above = Paper(4, 3);
  // Width 0 starting at INT_MIN with INT_MAX height must also finish, and it leaves column 0 as
  // paper.
  above->DrawLabel(u"abc", 0, INT_MIN, 0, INT_MAX);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(At(*above, 0, y), kPaper) << y;
}

// The label drawn over its own output and onto fresh paper must give identical tiles, so draw
// carries nothing over between calls. The 's' at row 5 shows the sixth row was reached.
TEST(GadgetLabel, DrawingTwiceWritesTheSameRows) {
  auto g = gadget::CreateLabel(u"one two three four five six", 0, 0, 7, 6, nullptr);
  auto first = Paper(10, 8);
  g->draw(*first, 0, 0);
  auto again = first->Copy();
  g->draw(*again, 0, 0);
  auto fresh = Paper(10, 8);
  g->draw(*fresh, 0, 0);
  EXPECT_EQ(again->tmap, first->tmap);
  EXPECT_EQ(fresh->tmap, first->tmap);
  EXPECT_EQ(At(*first, 0, 5).glyph, 's');
}

// The UTF-8 forms keep a title as its glyphs, so a window, a wrapped label
// and a button draw as the glyph text would.
TEST(GadgetUtf8, TitlesAreKeptAsTheirGlyphs) {
  // The UTF-8 forms store one u16 glyph per character, '?' for a character with no glyph, so three
  // characters give three glyphs.
  EXPECT_EQ(gadget::CreateWindow("╔é€", 0, 0, 5, 3, nullptr)->title,
            (std::u16string{201, 130, '?'}));
  auto label = gadget::CreateLabel("naïve café\nß", 0, 0, 6, 4, nullptr);
  EXPECT_EQ(label->title, u"na\x8Bve caf\x82\xFF\xE1");
  auto want = tilemap::Create(8, 4);
  auto got = tilemap::Create(8, 4);
  want->DrawLabel(label->title, 0, 0, 6, 4);
  got->DrawLabel("naïve café\nß", 0, 0, 6, 4);
  // Drawing from UTF-8 must match drawing the stored u16 form tile for tile, for both label
  // wrapping and the window title.
  EXPECT_EQ(got->tmap, want->tmap);
  want->DrawWindow(u"\x90t\x82", 0, 0, 8, 4);
  got->DrawWindow("Été", 0, 0, 8, 4);
  EXPECT_EQ(got->tmap, want->tmap);
}

// A button writes its title from x in TextColor and keeps each cell's existing background 4. All
// eight letters appear although w is 2. y stays 0, so row 1 comes only from the draw offset.
TEST(GadgetButton, CaptionKeepsTheBackground) {
  auto grid = Paper(10, 2);
  auto g = std::make_shared<gadget>();
  g->kind = gadget::BUTTON;
  g->title = u"Go go go";
  g->x = 1;
  g->w = 2;
  g->TextColor = 8;
  g->bgcolor = 30;
  g->draw(*grid, 0, 1);
  EXPECT_EQ(RowGlyphs(*grid, 1, 1, 8), "Go go go");
  EXPECT_EQ(At(*grid, 1, 1), (Cell{'G', 8, 4}));
  EXPECT_EQ(At(*grid, 0, 1), kPaper);
}

// Create calls append each new gadget to the parent's child vector in call order. Other fields get
// defaults: bordercolor 28, TextColor 0, bgcolor 255, hidden and active 0, and no nextactive.
TEST(GadgetTree, CreateAppendsToParentInOrderWithDefaults) {
  auto parent = gadget::CreateWindow(u"P", 5, 3, 20, 10, nullptr);
  auto a = gadget::CreateLabel(u"A", 1, 2, 3, 4, parent);
  auto b = gadget::CreateWindow(u"B", 0, 0, 2, 2, parent);
  ASSERT_EQ(parent->child.size(), 2u);
  EXPECT_EQ(parent->child[0], a);
  EXPECT_EQ(parent->child[1], b);

  EXPECT_EQ(a->kind, gadget::LABEL);
  EXPECT_EQ(b->kind, gadget::WINDOW);
  EXPECT_EQ(a->title, u"A");
  EXPECT_EQ(std::vector<int>({a->x, a->y, a->w, a->h}), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(a->bordercolor, 28);
  EXPECT_EQ(a->TextColor, 0);
  EXPECT_EQ(a->bgcolor, 255);
  EXPECT_EQ(a->hidden, 0);
  EXPECT_EQ(a->active, 0);
  EXPECT_EQ(a->nextactive, nullptr);
  EXPECT_TRUE(a->child.empty());
}

// Each child's x and y add to its parent's absolute position. The window at (5,3) puts the label's
// 'x' at (6,4) and the inner window's corner at (7,6). The inner window then puts 'z' at (8,7).
TEST(GadgetTree, ChildrenDrawRelativeToTheirParent) {
  auto grid = Paper(20, 12);
  auto win = gadget::CreateWindow(u"", 5, 3, 10, 8, nullptr);
  auto label = gadget::CreateLabel(u"xy", 1, 1, 4, 1, win);
  auto inner = gadget::CreateWindow(u"", 2, 3, 3, 3, win);
  gadget::CreateLabel(u"z", 1, 1, 1, 1, inner);
  win->draw(*grid, 0, 0);

  EXPECT_EQ(At(*grid, 6, 4).glyph, 'x');
  EXPECT_EQ(At(*grid, 7, 4).glyph, 'y');
  EXPECT_EQ(At(*grid, 7, 6).glyph, 214);
  EXPECT_EQ(At(*grid, 8, 7).glyph, 'z');

  // The offset argument moves the whole tree.
  auto moved = Paper(20, 12);
  // The offset (-5,-3) moves the window's corner to (0,0) and the label's 'x' to (1,1).
  win->draw(*moved, -5, -3);
  EXPECT_EQ(At(*moved, 1, 1).glyph, 'x');
  EXPECT_EQ(At(*moved, 0, 0).glyph, 214);
}

TEST(GadgetTree, HiddenParentHidesEveryChild) {
  auto win = gadget::CreateWindow(u"W", 0, 0, 10, 5, nullptr);
  auto label = gadget::CreateLabel(u"text", 1, 1, 6, 1, win);
  auto other = gadget::CreateLabel(u"more", 1, 2, 6, 1, win);

  // Any nonzero hidden on the parent skips the whole subtree, whatever the children's own flags,
  // so the grid equals fresh paper.
  win->hidden = 1;
  label->hidden = 0;
  auto grid = Paper(12, 6);
  win->draw(*grid, 0, 0);
  EXPECT_EQ(grid->tmap, Paper(12, 6)->tmap);

  // A hidden child hides only itself and what it holds.
  win->hidden = 0;
  // Any nonzero value counts as hidden, even -3.
  label->hidden = -3;
  gadget::CreateLabel(u"q", 0, 0, 1, 1, label);
  win->draw(*grid, 0, 0);
  EXPECT_EQ(At(*grid, 1, 1), kPaper);
  EXPECT_EQ(RowGlyphs(*grid, 1, 2, 4), "more");
}

// A kind outside the known ones draws nothing itself, not even its title. Its children are still
// drawn offset by its position, so the label lands at x 2 + 1 = 3 and on row 1 from the draw
// offset.
TEST(GadgetTree, UnknownKindDrawsOnlyItsChildren) {
  auto holder = std::make_shared<gadget>();
  holder->kind = 7;
  holder->title = u"ignored";
  holder->x = 2;
  holder->w = 8;
  holder->h = 3;
  gadget::CreateLabel(u"in", 1, 0, 3, 1, holder);
  auto grid = Paper(12, 4);
  holder->draw(*grid, 0, 1);
  EXPECT_EQ(At(*grid, 2, 1), kPaper);
  EXPECT_EQ(RowGlyphs(*grid, 3, 1, 2), "in");
  EXPECT_EQ(At(*grid, 5, 1), kPaper);
}

// The shortcuts return the gadget they drew, with its geometry and title and no children. Drawing
// those gadgets onto fresh paper reproduces the shortcut's tiles exactly.
TEST(GadgetShortcuts, ReturnAParentlessGadgetThatRedrawsTheSameCells) {
  auto grid = Paper(16, 8);
  auto win = grid->DrawWindow(u"Box", 1, 2, 9, 4);
  auto label = grid->DrawLabel(u"a long label text", 2, 3, 7, 2);
  EXPECT_EQ(win->kind, gadget::WINDOW);
  EXPECT_EQ(label->kind, gadget::LABEL);
  EXPECT_EQ(std::vector<int>({win->x, win->y, win->w, win->h}), std::vector<int>({1, 2, 9, 4}));
  EXPECT_EQ(label->title, u"a long label text");
  EXPECT_TRUE(win->child.empty());

  auto redrawn = Paper(16, 8);
  win->draw(*redrawn, 0, 0);
  label->draw(*redrawn, 0, 0);
  EXPECT_EQ(redrawn->tmap, grid->tmap);
}

TEST(GadgetShortcuts, PartlyOutsideTheGridIsClipped) {
  auto grid = Paper(6, 4);
  grid->DrawWindow(u"Clipped title", -2, -1, 20, 10);
  grid->DrawLabel(u"word wrap goes off the edge", 4, 2, 9, 9);
  // Sizes up to INT_MAX and positions off the grid only write in-grid cells. This last window
  // overwrites the earlier ones at the checked cells: its corner, a side, a bar cell and the 'h'
  // of its title.
  grid->DrawWindow(u"huge", 0, 0, INT_MAX, INT_MAX);
  EXPECT_EQ(At(*grid, 0, 0).glyph, 214);
  EXPECT_EQ(At(*grid, 0, 3).glyph, 186);
  EXPECT_EQ(At(*grid, 1, 0), (Cell{0, 28, 28}));
  EXPECT_EQ(At(*grid, 2, 0), (Cell{'h', 0, 28}));
}

}  // namespace
