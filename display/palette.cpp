#include <glyphconsole/display/tileset.h>

#include <cstddef>

#include <glyphconsole/display/settings.h>

namespace glyphconsole::display {
namespace {

// Palette holds red of colour k at k, green at 256 + k, blue at 512 + k;
// it is empty until InitConsole.
constexpr std::size_t kPaletteBytes = 768;

}  // namespace

void SetPaletteColor(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Prepared first, so that InitConsole does not later clear the change.
  InitConsole();
  if (Palette.size() < kPaletteBytes) Palette.resize(kPaletteBytes, 0);
  // Every frame reads the palette afresh when it paints a cell, and the
  // canvas compares the colours it is given, not the colour numbers, so the
  // next frame redraws wherever this colour shows.
  Palette[index] = r;
  Palette[256u + index] = g;
  Palette[512u + index] = b;
}

void SetPalette(const PaletteColors& colors) {
  for (std::size_t k = 0; k < colors.size(); ++k) {
    const PaletteRgb& c = colors[k];
    SetPaletteColor(static_cast<std::uint8_t>(k), c.r, c.g, c.b);
  }
}

PaletteRgb PaletteColor(std::uint8_t index) {
  if (Palette.size() < kPaletteBytes) return {};
  return {Palette[index], Palette[256u + index], Palette[512u + index]};
}

PaletteColors CurrentPalette() {
  PaletteColors colors{};
  for (std::size_t k = 0; k < colors.size(); ++k)
    colors[k] = PaletteColor(static_cast<std::uint8_t>(k));
  return colors;
}

}  // namespace glyphconsole::display
