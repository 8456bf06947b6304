// What the terminal backend writes per frame, in bytes: the game's first
// frame, a flag put on one cell, a click that floods an empty area open, the
// samples program's first screen (80 × 50 cells) and a frame of 80 × 50
// where every cell changes. Each is written as the backend writes it, with
// the synchronized-output markers and 24-bit colour codes, then without the
// markers, then with 256-colour codes. The frames are drawn on the headless
// backend, whose drawing the terminal's cells follow as the terminal
// backend's do.
//
//   terminal_bytes [SAMPLES_DIR]   (the built examples/, by default beside
//                                   this program's directory)
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/headless_backend.h>
#include "changing_grid.h"
#include "game/frame.h"
#include "game/program.h"
#include "platform/internal/terminal_cells.h"
#include "samples.h"

using namespace glyphconsole;

namespace {

// The headless backend with the terminal's cells following its drawing.
class Followed : public platform::HeadlessBackend {
 public:
  Followed() { Screen().Observe(&frame); }
  ~Followed() override { Screen().Observe(nullptr); }
  Followed(const Followed&) = delete;
  Followed& operator=(const Followed&) = delete;
  void DescribeCells(const platform::CellLook& look) override { frame.Describe(look); }
  void OpenWindow(int width, int height, const std::string& title) override {
    HeadlessBackend::OpenWindow(width, height, title);
    frame.Open(width, height);
  }
  platform::CellFrame frame;
};

// Three writers fed the same frames: the backend's way (markers, 24-bit),
// without markers, and with 256 colours.
struct Writers {
  Writers() {
    writers[0].SetSynchronized(true);
    writers[2].SetSynchronized(true);
    writers[2].SetDirectColor(false);
  }
  void Frame(const char* what, const Followed& screen) {
    const auto& cells = screen.frame.Cells();
    const int columns = screen.frame.Columns();
    const auto layout = platform::LayoutIn(columns, screen.frame.Rows(), columns + 20,
                                           screen.frame.Rows() + 4, false);
    std::printf("| %s |", what);
    for (auto& writer : writers) {
      std::string out;
      writer.Write(cells, columns, layout, out);
      std::printf(" %zu |", out.size());
    }
    std::printf("\n");
  }
  platform::CellWriter writers[3];
};

}  // namespace

int main(int argc, char** argv) {
  try {
    platform::EnterProgramDirectory();
    const std::filesystem::path samples_dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path() / "../examples";
    std::printf("| frame | bytes: markers, 24-bit | no markers, 24-bit | markers, 256 colours |\n");
    std::printf("|---|---|---|---|\n");
    {
      auto owned = std::make_unique<Followed>();
      auto& screen = *owned;
      platform::Install(std::move(owned));
      Writers writers;
      game::StartProgram(1);
      game::RunFrame();
      writers.Frame("the game's first frame (36 × 36)", screen);
      game::RunFrame();
      writers.Frame("the same again", screen);
      const int cell = display::GlyphWidth * display::ConsoleScale;
      // A flag on the board's cell (20, 20), then a click on (3, 3).
      screen.MoveMouse((game::BoardLeft + 20) * cell + 1, (game::BoardTop + 20) * cell + 1);
      screen.Tap(2);
      game::RunFrame();
      writers.Frame("a flag put on one cell", screen);
      screen.MoveMouse((game::BoardLeft + 3) * cell + 1, (game::BoardTop + 3) * cell + 1);
      screen.Tap(1);
      game::RunFrame();
      writers.Frame("a click that floods an area open", screen);
      platform::Install(nullptr);
    }
    {
      std::filesystem::current_path(samples_dir);
      auto owned = std::make_unique<Followed>();
      auto& screen = *owned;
      platform::Install(std::move(owned));
      Writers writers;
      platform::SeedRandom(1);
      display::InitConsole();
      display::OpenConsole(u"data\\samples.txt", display::UseDefaultTitle);
      samples::Browser browser;
      screen.Clear();
      browser.Frame();
      screen.Flip();
      writers.Frame("the samples' first screen (80 × 50)", screen);
      auto grid = console::tilemap::Create(80, 50);
      for (long n = 0; n < 2; ++n) {
        bench::PaintFrame(*grid, n);
        screen.Clear();
        grid->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
        screen.Flip();
        if (n == 1) writers.Frame("every cell of 80 × 50 changes, each its own colours", screen);
      }
      platform::Install(nullptr);
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
