// The rules a round is played under, which its records are counted apart by.
#pragma once

#include <cstdint>

namespace game {

enum class Rules : std::uint8_t {
  Old,             // mines laid when the round starts; the first click may find one
  SafeFirstClick,  // mines laid at the first uncovering, never under it
  NoGuess,         // as SafeFirstClick, and the board is solved by reasoning alone
};

}  // namespace game
