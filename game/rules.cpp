#include "rules.h"

#include <array>
#include <cstddef>
#include <vector>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>

#include "colors.h"
#include "library.h"
#include "noguess.h"
#include "options.h"
#include "records_window.h"

namespace game {
namespace {

// A covered cell shows a dot in the open colour on the cover colour.
void CoverCell(console::tilemap& cover, int x, int y) {
  cover.SetTile(x, y, EmptyGlyph, color::Open, color::Cover, console::NoForce);
}

void OpenCell(console::tilemap& cover, int x, int y) {
  cover.SetTile(x, y, OpenGlyph, OpenGlyph, OpenGlyph, console::Force);
}

std::uint8_t GlyphAt(const console::tilemap& grid, int x, int y) {
  std::uint8_t glyph = 0, fg = 0, bg = 0;
  grid.GrabTile(x, y, glyph, fg, bg);
  return glyph;
}

constexpr int kCells = BoardSize * BoardSize;
using Layout = MineLayout;

constexpr int Index(int x, int y) { return y * BoardSize + x; }

// Calls act(nx, ny) for each neighbour of (x, y) on the board.
template <typename Act>
void EachNeighbour(int x, int y, Act act) {
  for (int nx = x - 1; nx <= x + 1; ++nx) {
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < BoardSize && ny < BoardSize) {
        act(nx, ny);
      }
    }
  }
}

// `mines` mines on random cells, each of its own and none on an excluded
// cell; callers leave room for them. Cells are drawn as the game always
// has, so with nothing excluded a seed lays out the board it always did.
Layout RandomLayout(std::int32_t mines, const Layout& excluded) {
  Layout taken = excluded;
  Layout mine{};
  for (std::int32_t m = 0; m < mines; ++m) {
    console::cellpoint p;
    do {
      p = console::cellpoint::Create(platform::Rand(0, BoardSize - 1),
                                     platform::Rand(0, BoardSize - 1));
    } while (taken[static_cast<std::size_t>(Index(p.x, p.y))]);
    taken[static_cast<std::size_t>(Index(p.x, p.y))] = true;
    mine[static_cast<std::size_t>(Index(p.x, p.y))] = true;
  }
  return mine;
}

// The board for `mine`: the mines, the digits counting them and the empty
// cells.
void WriteBoard(const Layout& mine) {
  const auto at = [&](int x, int y) { return mine[static_cast<std::size_t>(Index(x, y))]; };
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (at(x, y)) {
        BoardGrid->SetTile(x, y, MineGlyph, color::Mine, color::MineBackground, console::NoForce);
        continue;
      }
      int n = 0;
      EachNeighbour(x, y, [&](int nx, int ny) { n += at(nx, ny) ? 1 : 0; });
      if (n == 0) {
        BoardGrid->SetTile(x, y, EmptyGlyph, color::Cover, color::Open, console::NoForce);
      } else {
        BoardGrid->SetTile(x, y, static_cast<std::uint8_t>('0' + n), color::Digits[n], color::Open,
                           console::NoForce);
      }
    }
  }
}

// The round's mines laid at its first uncovering, at (x, y): never there,
// and never on its neighbours when the other cells have room for them all,
// so that the first click opens an area. A round to be played without
// guessing gets such a board when one is found within NoGuessBudget, and
// is played with a safe first click only when none is.
void LayMinesAround(int x, int y) {
  const std::int32_t mines = MinesToLay;
  MinesToLay = 0;
  if (RoundRules == Rules::NoGuess) {
    auto& clock = platform::Get();
    const std::int32_t start = clock.Millisecs();
    const auto layout = NoGuessLayout(
        mines, x, y, [](int n) { return platform::Rand(0, n - 1); }, NoGuessBudget);
    // The search is no part of the player's time.
    RoundStart = static_cast<std::int32_t>(static_cast<std::uint32_t>(RoundStart) +
                                           static_cast<std::uint32_t>(clock.Millisecs()) -
                                           static_cast<std::uint32_t>(start));
    if (layout) {
      WriteBoard(*layout);
      return;
    }
    RoundRules = Rules::SafeFirstClick;
    NoGuessMissed = true;
    RoundMissedNoGuess = true;
  }
  Layout excluded{};
  excluded[static_cast<std::size_t>(Index(x, y))] = true;
  int neighbours = 0;
  EachNeighbour(x, y, [&](int, int) { ++neighbours; });
  if (mines <= kCells - 1 - neighbours) {
    EachNeighbour(
        x, y, [&](int nx, int ny) { excluded[static_cast<std::size_t>(Index(nx, ny))] = true; });
  }
  WriteBoard(RandomLayout(mines, excluded));
}

}  // namespace

void CoverBoard() { CoverGrid->Fill(EmptyGlyph, color::Open, color::Cover, console::NoForce); }

void NewRound(std::int32_t mines) {
  EndRound();
  ++RoundsStarted;
  RoundLost = 0;
  RoundWon = 0;
  RevealedCount = 0;
  NoGuessMissed = false;
  RoundMissedNoGuess = false;
  CoverBoard();
  RoundRules = ChosenRules();
  if (RoundRules == Rules::Old) {
    MinesToLay = 0;
    WriteBoard(RandomLayout(mines, {}));
  } else {
    // Nothing is known until the first uncovering; the cover hides the board.
    MinesToLay = mines;
    WriteBoard({});
  }
  RoundStart = platform::Get().Millisecs();
}

void Uncover(std::int32_t x, std::int32_t y) {
  if (MinesToLay > 0) LayMinesAround(x, y);
  auto& cover = *CoverGrid;
  if (GlyphAt(cover, x, y) == OpenGlyph) return;
  OpenCell(cover, x, y);
  ++RevealedCount;

  const std::uint8_t glyph = GlyphAt(*BoardGrid, x, y);
  if (glyph == EmptyGlyph) {
    // Count what the fill opens by comparing the cover's glyph plane before
    // and after, so a cell is never counted twice.
    const std::size_t plane = static_cast<std::size_t>(cover.tmapw) * cover.tmaph;
    const std::vector<std::uint8_t> before(cover.tmap.begin(),
                                           cover.tmap.begin() + static_cast<std::ptrdiff_t>(plane));
    BoardGrid->FloodFill(cover, x, y, OpenGlyph, OpenGlyph, OpenGlyph, console::EightWay,
                         console::PaintBorder, console::Force);
    for (std::size_t i = 0; i < plane; ++i) {
      if (before[i] != OpenGlyph && cover.tmap[i] == OpenGlyph) ++RevealedCount;
    }
  } else if (glyph == MineGlyph) {
    RoundLost = 1;
    FrozenTime = ElapsedTime;
    for (int cx = 0; cx < BoardSize; ++cx) {
      for (int cy = 0; cy < BoardSize; ++cy) {
        if (GlyphAt(*BoardGrid, cx, cy) == MineGlyph) OpenCell(cover, cx, cy);
      }
    }
  }
}

void MarkCell(std::int32_t x, std::int32_t y) {
  auto& cover = *CoverGrid;
  const std::uint8_t glyph = GlyphAt(cover, x, y);
  if (glyph == FlagGlyph && OptionOn(QuestionMarks)) {
    cover.SetTile(x, y, QuestionGlyph, color::Question, color::Cover, console::NoForce);
  } else if (glyph == FlagGlyph || glyph == QuestionGlyph) {
    CoverCell(cover, x, y);
  } else if (glyph == EmptyGlyph) {
    cover.SetTile(x, y, FlagGlyph, color::Flag, color::Cover, console::NoForce);
  }
}

void Chord(std::int32_t x, std::int32_t y) {
  const auto& cover = *CoverGrid;
  const std::uint8_t digit = GlyphAt(*BoardGrid, x, y);
  if (GlyphAt(cover, x, y) != OpenGlyph || digit < '1' || digit > '8') return;
  int flags = 0;
  EachNeighbour(x, y,
                [&](int nx, int ny) { flags += GlyphAt(cover, nx, ny) == FlagGlyph ? 1 : 0; });
  if (flags != digit - '0') return;
  EachNeighbour(x, y, [&](int nx, int ny) {
    const std::uint8_t glyph = GlyphAt(cover, nx, ny);
    if (RoundLost == 0 && (glyph == EmptyGlyph || glyph == QuestionGlyph)) Uncover(nx, ny);
  });
}

void WinTest() {
  if (RevealedCount == BoardSize * BoardSize - MineCount && RoundLost == 0) RoundWon = 1;
}

void UpdateClock() {
  const std::int32_t now = platform::Get().Millisecs();
  // The clock wraps around in 32 bits; the difference is taken modulo 2^32.
  ElapsedTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                          static_cast<std::uint32_t>(RoundStart));
  if (RevealedCount == 0) {
    ElapsedTime = -1;
    RoundStart = now;
  }
}

void HoldClockIfLost() {
  if (RoundLost == 1) ElapsedTime = FrozenTime;
}

std::optional<std::int32_t> NextClockChange() {
  if (RevealedCount == 0) {
    // A round restarted after the frame wrote its clock: from the round's
    // start the clock shows "--m --s".
    if (ElapsedTime >= 1) return RoundStart;
    return std::nullopt;
  }
  if (RoundLost == 1) return std::nullopt;
  // ClockText shows "--m --s" below 1 ms and whole seconds from there.
  const std::int32_t shown_until = ElapsedTime < 1 ? 1 : (ElapsedTime / 1000 + 1) * 1000;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(RoundStart) +
                                   static_cast<std::uint32_t>(shown_until));
}

}  // namespace game
