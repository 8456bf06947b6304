// A console (by default the game's, 36 × 36 glyphs of 8 × 8 pixels at scale
// 2) in a real window, for measuring what the window costs from outside:
// `still` draws the same grid in every frame, `one` changes one random cell
// in every frame, `changing` changes every cell in every frame, `waiting`
// draws a frame only when input came, as a turn-based program does, and
// otherwise waits for it. Runs until the window is closed or for `frames`
// frames (-1: for ever). Writes a dot to standard output after each frame,
// unbuffered, so that a program late for every frame (which never sleeps)
// has its frames counted from outside too. In a web page (the query
// ?mode=changing&frames=-1 gives --mode=changing --frames=-1) the page
// counts its frames itself and no dots are written.
//
//     tests/bench/window_cost.py build/tests/screen_bench changing
//     tests/bench/window_cost.py --screen 3840x2160 build/tests/screen_bench one -1 240 135
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>
#include "changing_grid.h"

using namespace glyphconsole;

// Argument n, also when a web page passes it as --name=value; `fallback`
// when there is none.
static std::string Argument(int argc, char** argv, int n, const char* fallback) {
  if (argc <= n) return fallback;
  const std::string arg = argv[n];
  return arg.starts_with("--") && arg.find('=') != std::string::npos ? arg.substr(arg.find('=') + 1)
                                                                     : arg;
}

int main(int argc, char** argv) {
  const std::string mode = Argument(argc, argv, 1, "still");
  const long frames = std::atol(Argument(argc, argv, 2, "-1").c_str());
  const int columns = argc > 4 ? std::atoi(argv[3]) : bench::kConsoleCells;
  const int rows = argc > 4 ? std::atoi(argv[4]) : bench::kConsoleCells;
  if ((mode != "still" && mode != "one" && mode != "changing" && mode != "waiting") ||
      columns <= 0 || rows <= 0) {
    std::cerr << "usage: screen_bench still|one|changing|waiting [frames [columns rows]]\n";
    return 2;
  }
  std::filesystem::current_path(SOURCE_DIR);
  platform::Install(platform::MakeWindowBackend());
  // The game's settings (glyph sheets, palette, scale) with the console's
  // size replaced; the settings read, OpenConsole needs no file of its own.
  display::ReadDisplaySettings(u"data\\graphics.txt");
  display::ConsoleColumns = columns;
  display::ConsoleRows = rows;
  display::OpenConsole(u"", u"screen bench");
  auto& screen = platform::Get();
  auto grid = console::tilemap::Create(columns, rows);
  for (long n = 0; n != frames; ++n) {
    if (n == 0 || mode == "changing") {
      bench::PaintFrame(*grid, n);
    } else if (mode == "one") {
      bench::PaintOneCell(*grid, n);
    }
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
#ifndef __EMSCRIPTEN__
    std::fputc('.', stdout);
    std::fflush(stdout);
#endif
    if (screen.CloseRequested()) break;
    if (mode == "waiting") screen.WaitInput(platform::WaitForever);
  }
  platform::Install(nullptr);
  return 0;
}
