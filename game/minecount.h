// The M key: asks for the number of mines and starts a round with it.
#pragma once

#include <cstdint>

#include <glyphconsole/display/strings.h>

#include "library.h"

namespace game {

inline constexpr int MineKey = 'M';

// The typed text as a mine count, clamped to 1..1023.
std::int32_t MinesFromText(const display::text& typed);
// Handles the key once per frame.
void MineCountKey();

}  // namespace game
