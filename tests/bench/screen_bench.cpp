// A console of the game's size (36 × 36 glyphs of 8 × 8 pixels at scale 2)
// in a real window, for measuring what the window costs from outside:
// `still` draws the same grid in every frame, `changing` changes every cell
// in every frame, `waiting` draws a frame only when input came, as a
// turn-based program does, and otherwise waits for it. Runs until the window
// is closed or for `frames` frames.
//
//     tests/bench/window_cost.py build/tests/screen_bench changing
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "changing_grid.h"
#include "console/tilemap.h"
#include "display/settings.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "still";
  const long frames = argc > 2 ? std::atol(argv[2]) : -1;
  if (mode != "still" && mode != "changing" && mode != "waiting") {
    std::cerr << "usage: screen_bench still|changing|waiting [frames]\n";
    return 2;
  }
  std::filesystem::current_path(SOURCE_DIR);
  platform::Install(platform::MakeSdlBackend());
  display::InitConsole();
  display::OpenConsole(u"data\\graphics.txt", u"screen bench");
  auto& screen = platform::Get();
  auto grid = console::tilemap::Create(bench::kConsoleCells, bench::kConsoleCells);
  for (long n = 0; n != frames; ++n) {
    if (n == 0 || mode == "changing") bench::PaintFrame(*grid, n);
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
    if (screen.CloseRequested()) break;
    if (mode == "waiting") screen.WaitInput(platform::WaitForever);
  }
  platform::Install(nullptr);
  return 0;
}
