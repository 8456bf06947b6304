// Boards that never need a guess: mines laid out so that every cell that is
// not a mine can be found from the first uncovering by reasoning alone, as
// the Solver reasons.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "board_size.h"

namespace game {

// A board's mines, row-major over BoardSize x BoardSize; true = mine.
using MineLayout = std::array<bool, static_cast<std::size_t>(BoardSize* BoardSize)>;

// Draws a layout of `mines` mines that a player can finish from a first
// uncovering at (`first_x`, `first_y`) by reasoning alone. No mine lies on
// the first cell, nor on its neighbours where the count leaves room for
// that. `random(n)` returns a uniform integer in [0, n). Gives up after
// `budget_ms` milliseconds of work (one layout is always tried in full) and
// returns std::nullopt; also at once when no such layout exists: a count
// outside 0..BoardSize * BoardSize - 1, a first cell off the board, or a
// count that leaves the first cell's neighbours no room but more than the
// first cell free (a guess among its neighbours is then unavoidable).
std::optional<MineLayout> NoGuessLayout(int mines, int first_x, int first_y,
                                        const std::function<int(int)>& random, int budget_ms);

}  // namespace game
