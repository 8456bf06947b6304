// The colours the game is drawn in: its own palette (the palette image's,
// the default), or one made for red-green colour blindness (deuteranopia
// and protanopia), one for blue-yellow colour blindness (tritanopia) or one
// of high contrast. The option 5 of the options window chooses; the
// colours change at once, with nothing written to any grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glyphconsole/display/tileset.h>

#include "library.h"

namespace game {

enum class Palette : std::uint8_t { Own, RedGreen, BlueYellow, HighContrast };
inline constexpr int PaletteCount = 4;

// The palette after `palette`, back to Own after the last.
Palette NextPalette(Palette palette);
// The palette's word in the options file.
std::string_view PaletteWord(Palette palette);
// The palette whose word is `word`, or nothing.
std::optional<Palette> PaletteOfWord(std::string_view word);
// The palette's name in the options window, at most 13 characters.
std::string_view PaletteName(Palette palette);
// What a screen reader is told of the palette.
std::string_view PaletteTold(Palette palette);

// The palettes module's state.
// Each global below names a field of palettes_state, so ResetPalettes()
// returns them all to their start values.
struct PalettesState {
  display::PaletteColors Own{};  // the game's own colours, as set-up left them
  Palette Shown = Palette::Own;
};
inline PalettesState palettes_state;
inline void ResetPalettes() { palettes_state = PalettesState{}; }

// Gives the entries the game paints with beyond the palette image's roles
// their colours of the game's own palette and keeps that palette; once, at
// set-up, after the console is open.
void StartPalettes();
// Shows the game in `palette` from the next frame on.
void ShowPalette(Palette palette);

}  // namespace game
