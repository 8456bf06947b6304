// The game's set-up and its frame: input, rules, screen texts and drawing,
// in a fixed order.
#pragma once

#include <cstdint>

namespace game {

inline std::int32_t FrameCount = 0;

inline constexpr int RestartKey = 82;  // R
inline constexpr int HelpKey = 112;    // F1

// Where the board and the help window lie in the window, in cells.
inline constexpr int BoardLeft = 2;
inline constexpr int BoardTop = 3;

void SetUp();
void Frame();

}  // namespace game
