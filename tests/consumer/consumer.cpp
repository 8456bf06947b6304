// Draws a few frames on glyphconsole's headless backend and checks the
// window's pixels: a grid of one colour, text on it, and a particle that
// moves one cell a frame. `consumer SETTINGS`, run where the settings
// file's glyph sheet and palette paths lead. Exits 0 when all is drawn.
#include <cstdint>
#include <iostream>
#include <memory>

#include <glyphconsole/glyphconsole.h>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::cout << (ok ? "ok: " : "FAILED: ") << what << '\n';
  if (!ok) ++failures;
}

std::uint32_t Colour(int k) {
  return (std::uint32_t{display::Palette[k]} << 16) |
         (std::uint32_t{display::Palette[256 + k]} << 8) | display::Palette[512 + k];
}

// How many pixels of window cell (cx, cy) show palette colour k.
int PixelsOf(const platform::HeadlessBackend& screen, int cx, int cy, int k) {
  const int w = display::GlyphWidth * display::ConsoleScale;
  const int h = display::GlyphHeight * display::ConsoleScale;
  int n = 0;
  for (int y = cy * h; y < (cy + 1) * h; ++y) {
    for (int x = cx * w; x < (cx + 1) * w; ++x) n += screen.PixelAt(x, y) == Colour(k) ? 1 : 0;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer SETTINGS\n";
    return 2;
  }
  try {
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& screen = *owned;
    platform::Install(std::move(owned));
    display::InitConsole();
    display::OpenConsole(display::FromBytes(argv[1]), u"consumer");

    constexpr int back = 22, ink = 14, spark = 41;  // colours far apart
    const int cell =
        display::GlyphWidth * display::GlyphHeight * display::ConsoleScale * display::ConsoleScale;
    auto grid = console::tilemap::Create(12, 4);
    grid->Fill(0, back, back, console::NoForce);
    grid->InsertString(1, 1, u"@14@H@@i", 0, back, console::ColorCodes, console::NoForce,
                       console::LineBreaks);
    // Glyph 0 in the spark's colour on its colour: a solid cell.
    grid->AddParticle(0, 3, 1, 0, 0, 0, 0, spark, spark);
    for (int frame = 0; frame < 3; ++frame) {
      screen.Clear();
      grid->Draw(1, 1, 0, 0, console::WholeGrid, console::WholeGrid);
      screen.Flip();
    }
    Check(screen.Flips() == 3, "three frames presented");
    Check(PixelsOf(screen, 0, 0, 9) == cell, "the window outside the grid stays black");
    Check(PixelsOf(screen, 12, 1, back) == cell, "the grid's own cells are its colour");
    Check(PixelsOf(screen, 2, 2, ink) > 0 && PixelsOf(screen, 2, 2, back) > 0,
          "the colour-coded glyph shows in its colour on the grid's");
    Check(PixelsOf(screen, 3, 4, spark) == cell && PixelsOf(screen, 2, 4, back) == cell,
          "the particle moved one cell a frame to the grid's third column");
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
