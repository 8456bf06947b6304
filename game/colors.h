// The game's colours: entries of the palette (data/image/pallet.png), whose
// tool keeps every pair drawn together readable, in the game's own palette
// and in the colour-vision palettes (palettes.h).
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
// The game's own palette gives these the colour of another entry (the
// question mark the flag's, the cursor the dialogs' marker's, digits 2, 6
// and 7 the dialog border's, the flag's and the mine's); entries of their
// own let the colour-vision palettes tell them apart. The game copies the
// colours at set-up (StartPalettes), so that the palette image keeps the
// library's layout.
inline constexpr std::uint8_t Question = 53;  // a question mark on a covered cell
inline constexpr std::uint8_t Cursor = 54;    // the keyboard cursor's outline
// The digit n's colour, for n from 1 to 8.
inline constexpr std::uint8_t Digits[9] = {0, 45, 50, 41, 42, 15, 51, 52, 2};

}  // namespace game::color
