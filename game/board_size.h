// The board's side, in cells, apart from the rules so that code which only
// reasons about mines (the no-guess generator) can use it alone.
#pragma once

namespace game {

inline constexpr int BoardSize = 32;

}  // namespace game
