/*
 * Gives each palette its options-file word, window name and spoken text, and steps through the
 * palettes in a cycle. StartPalettes sets some entries of the console's palette to the colours of
 * others, then keeps the result as the game's own colours. ShowPalette needs that done first: it
 * always starts from the kept colours and overwrites only the entries its palette's table lists.
 */
#include "palettes.h"

#include <cstddef>
#include <span>

#include "palette_tables.h"

namespace game {
namespace {

struct PaletteText {
  std::string_view word, name, told;
};
// Indexed by the Palette value, so the rows keep the enum's order.
constexpr PaletteText kTexts[PaletteCount] = {
    {"own", "game's own", "Colours: the game's own"},
    {"red-green", "red-green", "Colours for red-green colour blindness"},
    {"blue-yellow", "blue-yellow", "Colours for blue-yellow colour blindness"},
    {"high-contrast", "high contrast", "Colours of high contrast"},
};

const PaletteText& Text(Palette palette) { return kTexts[static_cast<std::size_t>(palette)]; }

// The entries that `palette` sets over the game's own; none for Own.
std::span<const palette_tables::Entry> Entries(Palette palette) {
  switch (palette) {
    case Palette::RedGreen: return palette_tables::RedGreen;
    case Palette::BlueYellow: return palette_tables::BlueYellow;
    case Palette::HighContrast: return palette_tables::HighContrast;
    case Palette::Own: break;
  }
  // An empty span makes ShowPalette set the kept colours unchanged.
  return {};
}

}  // namespace

Palette NextPalette(Palette palette) {
  // For example, HighContrast is 3, and (3 + 1) % 4 gives 0, which is Own.
  return static_cast<Palette>((static_cast<int>(palette) + 1) % PaletteCount);
}

std::string_view PaletteWord(Palette palette) { return Text(palette).word; }

std::optional<Palette> PaletteOfWord(std::string_view word) {
  for (int i = 0; i < PaletteCount; ++i) {
    if (kTexts[i].word == word) return static_cast<Palette>(i);
  }
  return std::nullopt;
}

std::string_view PaletteName(Palette palette) { return Text(palette).name; }

std::string_view PaletteTold(Palette palette) { return Text(palette).told; }

void StartPalettes() {
  for (const palette_tables::Copy& copy : palette_tables::OwnCopies) {
    const display::PaletteRgb rgb = display::PaletteColor(copy.from);
    display::SetPaletteColor(copy.index, rgb.r, rgb.g, rgb.b);
  }
  palettes_state.Own = display::CurrentPalette();
  palettes_state.Shown = Palette::Own;
}

void ShowPalette(Palette palette) {
  display::PaletteColors colours = palettes_state.Own;
  // Entries a table leaves out keep the game's own colours.
  for (const palette_tables::Entry& e : Entries(palette)) colours[e.index] = {e.r, e.g, e.b};
  display::SetPalette(colours);
  palettes_state.Shown = palette;
}

}  // namespace game
