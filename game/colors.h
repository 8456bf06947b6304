// The game's colours: entries of the palette (data/image/pallet.png), whose
// tool keeps every pair drawn together readable.
#pragma once

#include <cstdint>

namespace game::color {

inline constexpr std::uint8_t Text = 5;    // text on the frame, the help window and banners
inline constexpr std::uint8_t Frame = 22;  // the frame round the board
inline constexpr std::uint8_t Panel = 12;  // the help window and the banners
inline constexpr std::uint8_t Tip = 29;    // the tips above the board
// The grids' transparent colour: the frame's cells of it let the board and
// the banners drawn over them show.
inline constexpr std::uint8_t Clear = 9;

inline constexpr std::uint8_t Cover = 1;  // a covered cell
inline constexpr std::uint8_t Open = 8;   // an uncovered cell's background
inline constexpr std::uint8_t Flag = 10;  // a flag on a covered cell
inline constexpr std::uint8_t Mine = 48;  // a mine's star
inline constexpr std::uint8_t MineBackground = 26;
inline constexpr std::uint8_t Cursor = 14;  // the keyboard cursor's outline
// The digit n's colour, for n from 1 to 8.
inline constexpr std::uint8_t Digits[9] = {0, 45, 28, 41, 42, 15, 10, 26, 2};

}  // namespace game::color
