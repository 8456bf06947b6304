// Draws a few frames on glyphconsole's headless backend and checks the
// window's pixels: a console opened from code with the library's default
// glyph sheets and palette (no file of its own), a grid of one colour, text
// in UTF-8 and with a colour code on it, and a particle that moves one cell
// a frame; then the same console opened from the default files where the
// package says they lie (GLYPHCONSOLE_DATA_DIR), which must look the same.
// Exits 0 when all is drawn.
//
// Written as programs are: with `using namespace std;` and namespaces of its
// own called console and display beside the library's, which must not clash.
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/glyphconsole.h>

using namespace std;
namespace gc = glyphconsole;

// The program's own console: its report on standard output.
namespace console {

int failures = 0;

void Check(bool ok, const char* what) {
  cout << (ok ? "ok: " : "FAILED: ") << what << '\n';
  if (!ok) ++failures;
}

}  // namespace console

// The program's own display: what it reads back from the window.
namespace display {

std::uint32_t Colour(int k) {
  return (std::uint32_t{gc::display::Palette[k]} << 16) |
         (std::uint32_t{gc::display::Palette[256 + k]} << 8) | gc::display::Palette[512 + k];
}

// How many pixels of window cell (cx, cy) show palette colour k.
int PixelsOf(const gc::platform::HeadlessBackend& screen, int cx, int cy, int k) {
  const int w = gc::display::GlyphWidth * gc::display::ConsoleScale;
  const int h = gc::display::GlyphHeight * gc::display::ConsoleScale;
  int n = 0;
  for (int y = cy * h; y < (cy + 1) * h; ++y) {
    for (int x = cx * w; x < (cx + 1) * w; ++x) n += screen.PixelAt(x, y) == Colour(k) ? 1 : 0;
  }
  return n;
}

// Whether window cells (ax, ay) and (bx, by) hold the same pixels.
bool SameCells(const gc::platform::HeadlessBackend& screen, int ax, int ay, int bx, int by) {
  const int w = gc::display::GlyphWidth * gc::display::ConsoleScale;
  const int h = gc::display::GlyphHeight * gc::display::ConsoleScale;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (screen.PixelAt(ax * w + x, ay * h + y) != screen.PixelAt(bx * w + x, by * h + y)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace display

namespace {

using console::Check;
using display::PixelsOf;
using display::SameCells;

// Opens the console with `settings` on a new headless backend, draws three
// frames, checks them when `check` is set and returns the last one's pixels.
std::vector<std::uint32_t> Draw(const gc::display::ConsoleSettings& settings, bool check) {
  namespace color = gc::console::color;
  auto owned = std::make_unique<gc::platform::HeadlessBackend>();
  const gc::platform::HeadlessBackend& screen = *owned;
  gc::platform::Install(std::move(owned));
  gc::display::OpenConsole(settings);

  auto grid = gc::console::tilemap::Create(12, 5);
  grid->Fill(0, color::Steel, color::Steel, gc::console::NoForce);
  grid->InsertString(1, 1, "@14@H@@i", color::Snow, color::Steel, gc::console::ColorCodes,
                     gc::console::NoForce, gc::console::LineBreaks);
  grid->InsertString(1, 2, "é€→ ╔═╗", color::Snow, color::Steel, gc::console::PlainText,
                     gc::console::NoForce, gc::console::NoLineBreaks);
  // The glyphs that text should give, by number, for the pixels to compare.
  const vector<uint8_t> glyphs = {130, gc::display::ReplacementGlyph, 26, 32, 201, 205, 187};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    grid->SetTile(static_cast<std::int32_t>(1 + i), 3, glyphs[i], color::Snow, color::Steel,
                  gc::console::NoForce);
  }
  // Glyph 0 in the spark's colour on its colour: a solid cell.
  grid->AddParticle(0, 4, 1, 0, 0, 0, 0, color::Red, color::Red);
  for (int frame = 0; frame < 3; ++frame) {
    gc::platform::Get().Clear();
    grid->Draw(1, 1, 0, 0, gc::console::WholeGrid, gc::console::WholeGrid);
    gc::platform::Get().Flip();
  }
  if (!check) return screen.Framebuffer();

  const int cell = gc::display::GlyphWidth * gc::display::GlyphHeight * gc::display::ConsoleScale *
                   gc::display::ConsoleScale;
  Check(screen.Flips() == 3, "three frames presented");
  Check(screen.Title() == "consumer" && screen.WindowWidth() == 16 * 8,
        "the window of the settings given in code");
  Check(PixelsOf(screen, 0, 0, color::Transparent) == cell,
        "the window outside the grid stays black");
  Check(PixelsOf(screen, 12, 1, color::Steel) == cell, "the grid's own cells are its colour");
  Check(PixelsOf(screen, 2, 2, color::Yellow) > 0 && PixelsOf(screen, 2, 2, color::Steel) > 0,
        "the colour-coded glyph shows in its colour on the grid's");
  bool cells = true, pixels = true;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto x = static_cast<std::int32_t>(1 + i);
    std::uint8_t g = 0, fg = 0, bg = 0;
    grid->GrabTile(x, 2, g, fg, bg);
    cells = cells && g == glyphs[i];
    pixels = pixels && SameCells(screen, x + 1, 3, x + 1, 4);
  }
  Check(cells && pixels, "\"é€→ ╔═╗\" in UTF-8 draws the glyphs 130, '?', 26, 32, 201, 205, 187");
  Check(!SameCells(screen, 2, 3, 3, 3) && PixelsOf(screen, 5, 3, color::Snow) == 0,
        "those glyphs differ, and the space is blank");
  Check(PixelsOf(screen, 3, 5, color::Red) == cell && PixelsOf(screen, 2, 5, color::Steel) == cell,
        "the particle moved one cell a frame to the grid's third column");
  return screen.Framebuffer();
}

}  // namespace

int main() {
  try {
    gc::display::InitConsole();
    const gc::display::ConsoleSettings defaults{.columns = 16, .rows = 8, .title = "consumer"};
    const auto shown = Draw(defaults, true);

    // The files the package installs are the defaults the library carries.
    const std::string dir = GLYPHCONSOLE_DATA_DIR;
    gc::display::ConsoleSettings files = defaults;
    files.tileset = dir + "/curses.png";
    files.palette = dir + "/pallet.png";
    Check(Draw(files, false) == shown,
          "the default files where the package says they lie give the same window");

    // The toolkit comes with the umbrella header and links with the rest.
    const gc::toolkit::Grid<int> cost(3, 1, 1);
    Check(gc::toolkit::FindPath(cost, {0, 0}, {2, 0}).size() == 2, "the toolkit finds a path");
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return console::failures == 0 ? 0 : 1;
}
