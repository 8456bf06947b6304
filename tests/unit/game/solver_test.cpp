// The solver against every placement of the mines on boards small enough to
// try them all, and the boards without guessing against a fresh solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "game/board_size.h"
#include "game/noguess.h"
#include "game/solver.h"

namespace game_test {
namespace {

// Calls `visit` with every placement of `mines` mines on `cells` cells, as a
// mask of cells.
template <typename Visit>
void EachPlacement(int cells, int mines, Visit visit) {
  std::uint32_t placed = (1U << mines) - 1;
  while (placed < 1U << cells) {
    visit(placed);
    // The next mask with as many bits (Gosper's hack).
    const std::uint32_t low = placed & -placed, ripple = placed + low;
    placed = (((ripple ^ placed) >> 2) / low) | ripple;
  }
}

// A small board: the solver on it, the mines as a mask, and what a placement
// shows on an open cell.
struct SmallBoard {
  SmallBoard(int w, int h, int mines, std::mt19937& rng) : solver(w, h), cells(w * h) {
    for (int c = 0; c < cells; ++c)
      for (const int nb : solver.Neighbours(c)) near[c] |= 1U << nb;
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int c = 0; c < cells; ++c) order[c] = c;
    std::shuffle(order.begin(), order.end(), rng);
    for (int m = 0; m < mines; ++m) truth |= 1U << order[m];
    first = order[mines];
    for (int c = 0; c < cells; ++c) layout[c] = (truth >> c & 1U) != 0;
  }
  [[nodiscard]] int Digit(std::uint32_t placed, int cell) const {
    return std::popcount(placed & near[cell]);
  }
  // Whether `placed` could be the board, seen from the cells of `open`.
  [[nodiscard]] bool Fits(std::uint32_t placed, std::uint32_t open) const {
    if (placed & open) return false;
    for (std::uint32_t rest = open; rest; rest &= rest - 1) {
      const int c = std::countr_zero(rest);
      if (Digit(placed, c) != Digit(truth, c)) return false;
    }
    return true;
  }

  game::Solver solver;
  int cells, first = 0;
  std::uint32_t truth = 0;
  std::array<std::uint32_t, 32> near{};
  std::array<bool, 32> layout{};
};

TEST(Solver, AgreesWithEveryPlacementAndStopsWhereAGuessIsNeeded) {
  std::mt19937 rng(30);
  int finished = 0, guess_needed = 0;
  // clang-format off
  const struct { int w, h, mines; } boards[] = {
      {5, 5, 3}, {5, 5, 4}, {5, 5, 5}, {5, 5, 6}, {6, 4, 3}, {6, 4, 4}, {6, 4, 6}, {4, 6, 5}};
  // clang-format on
  for (const auto& b : boards) {
    for (int round = 0; round < 12; ++round) {
      SmallBoard board(b.w, b.h, b.mines, rng);
      const bool solved = board.solver.Solve(
          {board.layout.data(), static_cast<std::size_t>(board.cells)}, board.first);
      const auto decided = board.solver.Decided();
      ASSERT_FALSE(decided.empty());
      ASSERT_EQ(decided[0], board.first);
      // Each decision holds in every placement that fits the cells open
      // before it (the first cell is given as safe).
      std::uint32_t wrong = 0;
      EachPlacement(board.cells, b.mines, [&](std::uint32_t placed) {
        if (placed >> board.first & 1U) return;
        for (const int c : decided) {
          const bool mine = (placed >> c & 1U) != 0;
          if (board.solver.At(c) == game::Solver::Cell::Mine) {
            if (!mine) wrong |= 1U << c;
          } else if (mine) {
            wrong |= 1U << c;
            return;
          } else if (board.Digit(placed, c) != board.Digit(board.truth, c)) {
            return;
          }
        }
      });
      EXPECT_EQ(wrong, 0U) << "cells decided wrongly, board " << board.truth << " first "
                           << board.first;

      // What a perfect player reaches: every cell safe in each placement
      // that fits what is open, opened, until none is.
      std::uint32_t open = 1U << board.first;
      for (;;) {
        std::uint32_t may_be_mine = 0;
        EachPlacement(board.cells, b.mines, [&](std::uint32_t placed) {
          if (board.Fits(placed, open)) may_be_mine |= placed;
        });
        const std::uint32_t safe = ~may_be_mine & ~open & ((1U << board.cells) - 1);
        if (!safe) break;
        open |= safe;
      }
      if (std::popcount(open) < board.cells - b.mines) {
        ++guess_needed;
        EXPECT_FALSE(solved) << "board " << board.truth << " first " << board.first;
      }
      finished += solved;
    }
  }
  // The boards drawn hold both kinds.
  EXPECT_GT(finished, 0);
  EXPECT_GT(guess_needed, 0);
}

TEST(NoGuessLayout, SolvedFromTheFirstClickWithItsAreaFree) {
  std::mt19937 rng(64);
  const std::function<int(int)> random = [&rng](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
  };
  constexpr int kCells = game::BoardSize * game::BoardSize;
  // clang-format off
  const struct { int mines, x, y; } cases[] = {
      {0, 4, 4}, {1, 0, 0}, {64, 16, 16}, {200, 31, 0}, {200, 5, 9}, {400, 20, 3},
      {1015, 10, 10}, {1018, 0, 7}, {1020, 31, 31}, {1023, 7, 30}};
  // clang-format on
  for (const auto& c : cases) {
    for (int round = 0; round < 3; ++round) {
      const auto layout = game::NoGuessLayout(c.mines, c.x, c.y, random, 20000);
      ASSERT_TRUE(layout) << c.mines << " mines at " << c.x << "," << c.y;
      const int first = c.x + c.y * game::BoardSize;
      EXPECT_EQ(std::count(layout->begin(), layout->end(), true), c.mines);
      game::Solver fresh(game::BoardSize, game::BoardSize);
      EXPECT_TRUE(fresh.Solve(*layout, first)) << c.mines << " mines";
      EXPECT_FALSE((*layout)[first]);
      const auto near = fresh.Neighbours(first);
      if (c.mines <= kCells - 1 - static_cast<int>(near.size())) {
        for (const int nb : near) EXPECT_FALSE((*layout)[nb]) << c.mines << " mines";
      }
    }
  }
}

TEST(NoGuessLayout, NoneWhereNoneCanExist) {
  const std::function<int(int)> random = [](int) { return 0; };
  // clang-format off
  const struct { int mines, x, y; } cases[] = {
      // Some of the first cell's neighbours must hold mines, and more than
      // the first cell is free: a guess among them is left.
      {1016, 10, 10}, {1022, 10, 10}, {1019, 0, 7}, {1021, 0, 0},
      // Off the board's range.
      {-1, 0, 0}, {1024, 0, 0}, {10, 32, 0}, {10, 0, -1}};
  // clang-format on
  for (const auto& c : cases)
    EXPECT_FALSE(game::NoGuessLayout(c.mines, c.x, c.y, random, 1000))
        << c.mines << " mines at " << c.x << "," << c.y;
}

}  // namespace
}  // namespace game_test
