#include "rules.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>

#include "colors.h"
#include "library.h"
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

}  // namespace

void CoverBoard() { CoverGrid->Fill(EmptyGlyph, color::Open, color::Cover, console::NoForce); }

void NewRound(std::int32_t mines) {
  EndRound();
  RoundLost = 0;
  RoundWon = 0;
  RevealedCount = 0;
  CoverBoard();

  // Each mine takes a cell of its own; callers never ask for more than 1023.
  std::vector<console::cellpoint> placed;
  placed.reserve(static_cast<std::size_t>(std::max(mines, 0)));
  for (std::int32_t m = 0; m < mines; ++m) {
    console::cellpoint p;
    do {
      p = console::cellpoint::Create(platform::Rand(0, BoardSize - 1),
                                     platform::Rand(0, BoardSize - 1));
    } while (std::any_of(placed.begin(), placed.end(),
                         [&](const console::cellpoint& q) { return q.x == p.x && q.y == p.y; }));
    placed.push_back(p);
  }

  bool mine[BoardSize][BoardSize] = {};
  for (const auto& p : placed) mine[p.x][p.y] = true;
  for (int x = 0; x < BoardSize; ++x) {
    for (int y = 0; y < BoardSize; ++y) {
      if (mine[x][y]) {
        BoardGrid->SetTile(x, y, MineGlyph, color::Mine, color::MineBackground, console::NoForce);
        continue;
      }
      int n = 0;
      for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
          const int nx = x + i, ny = y + j;
          if ((i || j) && nx >= 0 && ny >= 0 && nx < BoardSize && ny < BoardSize && mine[nx][ny])
            ++n;
        }
      }
      if (n == 0) {
        BoardGrid->SetTile(x, y, EmptyGlyph, color::Cover, color::Open, console::NoForce);
      } else {
        BoardGrid->SetTile(x, y, static_cast<std::uint8_t>('0' + n), color::Digits[n], color::Open,
                           console::NoForce);
      }
    }
  }
  RoundStart = platform::Get().Millisecs();
}

void Uncover(std::int32_t x, std::int32_t y) {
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

void ToggleFlag(std::int32_t x, std::int32_t y) {
  auto& cover = *CoverGrid;
  const std::uint8_t glyph = GlyphAt(cover, x, y);
  if (glyph == FlagGlyph) {
    CoverCell(cover, x, y);
  } else if (glyph == EmptyGlyph) {
    cover.SetTile(x, y, FlagGlyph, color::Flag, color::Cover, console::NoForce);
  }
}

void Chord(std::int32_t x, std::int32_t y) {
  const auto& cover = *CoverGrid;
  const std::uint8_t digit = GlyphAt(*BoardGrid, x, y);
  if (GlyphAt(cover, x, y) != OpenGlyph || digit < '1' || digit > '8') return;
  const auto each_neighbour = [x, y](auto act) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < BoardSize && ny < BoardSize) {
          act(nx, ny);
        }
      }
    }
  };
  int flags = 0;
  each_neighbour([&](int nx, int ny) { flags += GlyphAt(cover, nx, ny) == FlagGlyph ? 1 : 0; });
  if (flags != digit - '0') return;
  each_neighbour([&](int nx, int ny) {
    if (RoundLost == 0 && GlyphAt(cover, nx, ny) == EmptyGlyph) Uncover(nx, ny);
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
