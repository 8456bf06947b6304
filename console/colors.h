/// @file
/// Colours by name: the entries of the library's default palette
/// (display::Defaults) that its samples and programs use, and the palette
/// colour nearest to any RGB value, for whatever palette is loaded.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 3
#error "the console layer is above the layer being built"
#endif

#include <cstdint>

namespace glyphconsole::console {

namespace color {

/// Entries of the default palette, with their red, green and blue. The
/// entries not named here follow the familiar 256-colour terminal layout: 16
/// to 231 a 6 × 6 × 6 cube (16 + 36 × r + 6 × g + b, each step of 0, 95, 135,
/// 175, 215, 255), 232 to 254 a grey ramp from 8 to 228 in steps of 10; 255
/// is Keep and never painted.
inline constexpr std::uint8_t Snow = 0;      ///< 240 240 236, text on dark colours
inline constexpr std::uint8_t Slate = 1;     ///< 40 50 68
inline constexpr std::uint8_t Graphite = 2;  ///< 84 84 88
inline constexpr std::uint8_t Olive = 3;     ///< 128 128 0
inline constexpr std::uint8_t DarkBlue = 4;  ///< 0 0 128
inline constexpr std::uint8_t Cream = 5;     ///< 250 240 216
inline constexpr std::uint8_t Teal = 6;      ///< 0 128 128
inline constexpr std::uint8_t Silver = 7;    ///< 192 192 192
inline constexpr std::uint8_t Beige = 8;     ///< 234 229 216
/// 0 0 0: black, and the colour that new grids leave unpainted
/// (DefaultTransparentColor), so it shows what lies beneath; Black paints.
inline constexpr std::uint8_t Transparent = 9;
inline constexpr std::uint8_t Orange = 10;   ///< 226 78 20
inline constexpr std::uint8_t Lemon = 11;    ///< 255 255 0
inline constexpr std::uint8_t Navy = 12;     ///< 28 44 120
inline constexpr std::uint8_t Magenta = 13;  ///< 255 0 255
inline constexpr std::uint8_t Yellow = 14;   ///< 255 216 40
inline constexpr std::uint8_t Wine = 15;     ///< 128 24 56
inline constexpr std::uint8_t Black = 16;    ///< 0 0 0
inline constexpr std::uint8_t Steel = 22;    ///< 84 98 128
inline constexpr std::uint8_t Crimson = 26;  ///< 176 22 30
inline constexpr std::uint8_t Green = 28;    ///< 30 132 60
inline constexpr std::uint8_t Sky = 29;      ///< 176 212 236
inline constexpr std::uint8_t Red = 41;      ///< 206 36 36
inline constexpr std::uint8_t Indigo = 42;   ///< 30 36 128
inline constexpr std::uint8_t Blue = 45;     ///< 32 88 216
inline constexpr std::uint8_t Gold = 48;     ///< 255 220 64
inline constexpr std::uint8_t White = 231;   ///< 255 255 255

}  // namespace color

/// The palette colour nearest to red r, green g and blue b (0..255 each) in
/// the palette loaded now (display::Palette), by the squared distance
/// between the two colours' red, green and blue; the lowest number among
/// equals. Only colours a grid paints are chosen: never 255 (Keep) nor
/// DefaultTransparentColor. 0 before a palette is loaded.
/// @param r red
/// @param g green
/// @param b blue
/// @return the colour's number
std::uint8_t NearestColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace glyphconsole::console
