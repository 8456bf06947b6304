// The colours of the game's colour-vision palettes, made by
// tools/make_palette.py, which checks them: edit them there.
#pragma once

#include <cstdint>

namespace game::palette_tables {

// An entry of a palette and its red, green and blue.
struct Entry {
  std::uint8_t index, r, g, b;
};
// An entry that the game's own palette gives the colour of another.
struct Copy {
  std::uint8_t index, from;
};

inline constexpr Copy OwnCopies[] = {
    {50, 28},  // digit 2
    {51, 10},  // digit 6
    {52, 26},  // digit 7
    {53, 10},  // question mark on a covered cell
    {54, 14},  // keyboard cursor
};

inline constexpr Entry RedGreen[] = {
    {2, 84, 84, 108},     // digit 8
    {10, 255, 176, 0},    // flag
    {15, 108, 0, 228},    // digit 5
    {26, 76, 184, 255},   // shown mine
    {28, 24, 110, 48},    // dialog border and title bar
    {41, 108, 100, 0},    // digit 3
    {42, 0, 0, 36},       // digit 4
    {45, 0, 0, 132},      // digit 1
    {48, 0, 0, 0},        // mine's star
    {50, 100, 100, 88},   // digit 2
    {51, 36, 52, 0},      // digit 6
    {52, 4, 8, 0},        // digit 7
    {53, 188, 255, 235},  // question mark
    {54, 184, 60, 252},   // keyboard cursor
};

inline constexpr Entry BlueYellow[] = {
    {2, 0, 44, 4},        // digit 8
    {10, 255, 184, 0},    // flag
    {15, 176, 0, 164},    // digit 5
    {26, 163, 144, 247},  // shown mine
    {28, 24, 110, 48},    // dialog border and title bar
    {41, 180, 0, 0},      // digit 3
    {42, 28, 0, 60},      // digit 4
    {45, 0, 0, 215},      // digit 1
    {48, 0, 0, 0},        // mine's star
    {50, 0, 116, 44},     // digit 2
    {51, 96, 88, 0},      // digit 6
    {52, 60, 0, 4},       // digit 7
    {53, 0, 255, 0},      // question mark
    {54, 208, 0, 252},    // keyboard cursor
};

inline constexpr Entry HighContrast[] = {
    {0, 255, 255, 255},   // text on black
    {1, 0, 0, 0},         // covered cell
    {2, 108, 80, 0},      // digit 8
    {5, 255, 255, 255},   // text on the frame and panels
    {8, 255, 255, 255},   // uncovered cell
    {10, 255, 216, 0},    // flag
    {12, 0, 0, 96},       // help window and banners
    {14, 255, 255, 0},    // dialog selection marker
    {15, 168, 8, 104},    // digit 5
    {22, 40, 40, 48},     // frame and buttons
    {26, 255, 220, 248},  // shown mine
    {28, 0, 96, 0},       // dialog border and title bar
    {29, 255, 255, 176},  // tips
    {41, 172, 16, 0},     // digit 3
    {42, 32, 0, 24},      // digit 4
    {45, 0, 8, 180},      // digit 1
    {48, 0, 0, 0},        // mine's star
    {50, 0, 100, 32},     // digit 2
    {51, 0, 96, 108},     // digit 6
    {52, 4, 16, 0},       // digit 7
    {53, 0, 248, 255},    // question mark
    {54, 255, 0, 128},    // keyboard cursor
};

}  // namespace game::palette_tables
