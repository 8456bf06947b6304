// A program on the terminal backend for tests/e2e/terminal.py, which runs
// it in a pseudo-terminal read back by a terminal emulator. It reports on
// file descriptor 3 and reads the emulator's screen on descriptor 4.
//
//   terminal_frames game
//     The game, seeded with 1, frame after frame. After each frame it writes
//     "frame" and reads the screen ("COLUMNS ROWS", then one line per row of
//     "CODEPOINT:FG:BG" cells, FG and BG as RRGGBB or "-" for the terminal's
//     default, or "quit"), and answers "ok", "small" (the screen is too
//     small for the console) or "bad" and the first cell that differs: each
//     terminal cell, drawn with the glyph its character stands for in its
//     colours, must give exactly the console pixels the canvas composed (as
//     the headless backend composes them) at the place the console takes
//     centred in the screen. The keyboard cursor's cell is left out: its
//     outline, drawn with lines, shows as the cell's background.
//   terminal_frames events COLUMNS ROWS
//     A blank console of COLUMNS × ROWS cells; every event it gets is written
//     as a line (see Describe) until the program is asked to close.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/unicode.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/terminal/terminal_backend.h>
#include "game/controls.h"
#include "game/frame.h"
#include "game/program.h"

using namespace glyphconsole;

namespace {

FILE* report = nullptr;
FILE* screen_in = nullptr;

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), report);
  std::fflush(report);
}

std::string ReadLine() {
  std::string line;
  for (int c = std::fgetc(screen_in); c != EOF && c != '\n'; c = std::fgetc(screen_in)) {
    line += static_cast<char>(c);
  }
  return line;
}

struct ScreenCell {
  char32_t ch = U' ';
  long fg = -1;  // -1: the terminal's default
  long bg = -1;
};

long Color(const std::string& s) { return s == "-" ? -1 : std::strtol(s.c_str(), nullptr, 16); }

// Compares the screen with the console's pixels: "ok", "small" or "bad ...".
std::string Compare(const std::vector<ScreenCell>& screen, int columns, int rows) {
  auto& backend = platform::Get();
  const int cw = display::GlyphWidth * display::ConsoleScale;
  const int ch = display::GlyphHeight * display::ConsoleScale;
  const int console_columns = backend.WindowWidth() / cw;
  const int console_rows = backend.WindowHeight() / ch;
  const bool square = std::getenv("GLYPHCONSOLE_CELLS") != nullptr &&
                      std::string(std::getenv("GLYPHCONSOLE_CELLS")) == "square" &&
                      columns >= 2 * console_columns;
  const int across = square ? 2 : 1;
  if (console_columns * across > columns || console_rows > rows) return "small";
  const int left = (columns - console_columns * across) / 2;
  const int top = (rows - console_rows) / 2;
  const auto pixels = backend.ReadPixels();
  // The screen's cell and the console's pixel at a place, as indexes.
  const auto at = [](long long row, long long width, long long column) {
    return static_cast<std::size_t>(row * width + column);
  };
  const platform::Sheet& sheet = *display::TilesetFg;
  const int scale = display::ConsoleScale;
  for (int cy = 0; cy < console_rows; ++cy) {
    for (int cx = 0; cx < console_columns; ++cx) {
      if (game::CursorShown != 0 && cx == game::BoardLeft + game::CursorX &&
          cy == game::BoardTop + game::CursorY) {
        continue;
      }
      const ScreenCell& cell = screen[at(top + cy, columns, left + cx * across)];
      const int glyph = display::GlyphOf(cell.ch);
      const std::uint32_t* shape = sheet.Pixels(glyph);
      for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
          const bool ink = (shape[(y / scale) * sheet.GlyphWidth() + x / scale] >> 24) != 0;
          const long want = ink ? cell.fg : cell.bg;
          const long got = pixels[at(cy * ch + y, backend.WindowWidth(), cx * cw + x)];
          if (want != got) {
            std::ostringstream out;
            out << "bad cell " << cx << "," << cy << " shows U+" << std::hex
                << static_cast<long>(cell.ch) << " fg " << cell.fg << " bg " << cell.bg
                << " but pixel " << x << "," << y << " is " << got;
            return out.str();
          }
        }
      }
      if (across == 2) {
        const ScreenCell& fill = screen[at(top + cy, columns, left + cx * across + 1)];
        if (fill.ch != U' ' || fill.bg != cell.bg) return "bad fill of cell " + std::to_string(cx);
      }
    }
  }
  return "ok";
}

int RunGame() {
  game::StartProgram(1);
  for (;;) {
    const bool go = game::RunFrame();
    Say("frame");
    std::istringstream size(ReadLine());
    int columns = 0, rows = 0;
    if (!(size >> columns >> rows)) return 0;  // "quit"
    std::vector<ScreenCell> screen;
    for (int r = 0; r < rows; ++r) {
      std::istringstream line(ReadLine());
      std::string item;
      while (line >> item) {
        const auto a = item.find(':'), b = item.rfind(':');
        screen.push_back({static_cast<char32_t>(std::stol(item.substr(0, a))),
                          Color(item.substr(a + 1, b - a - 1)), Color(item.substr(b + 1))});
      }
    }
    if (screen.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
      Say("bad screen dump");
      return 1;
    }
    Say(Compare(screen, columns, rows));
    if (!go) return 0;
  }
}

std::string Describe(const platform::Event& e) {
  using platform::EventType;
  std::ostringstream out;
  switch (e.type) {
    case EventType::KeyDown:
      out << (e.repeat ? "repeat " : "down ") << e.code << " " << e.modifiers;
      break;
    case EventType::KeyUp: out << "up " << e.code << " " << e.modifiers; break;
    case EventType::Text: out << "text " << e.code; break;
    case EventType::ButtonDown:
    case EventType::ButtonUp:
      out << (e.type == EventType::ButtonDown ? "press " : "release ") << e.code << " " << e.cell_x
          << " " << e.cell_y;
      break;
    case EventType::Motion: out << "motion " << e.cell_x << " " << e.cell_y; break;
    case EventType::Wheel: out << "wheel " << e.wheel_x << " " << e.wheel_y; break;
    case EventType::FocusIn: out << "focus in"; break;
    case EventType::FocusOut: out << "focus out"; break;
    case EventType::Close: out << "close"; break;
    case EventType::Window: out << "window " << static_cast<int>(e.window); break;
  }
  return out.str();
}

int RunEvents(int columns, int rows) {
  display::OpenConsole({.columns = columns, .rows = rows, .scale = 1, .title = "events"});
  auto grid = console::tilemap::Create(columns, rows);
  grid->Fill(0, 15, 1, console::NoForce);
  auto& screen = platform::Get();
  Say("ready");
  for (bool open = true; open;) {
    screen.Clear();
    grid->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
    screen.Flip();
    while (auto e = display::PollEvent()) {
      Say(Describe(*e));
      open = open && e->type != platform::EventType::Close;
    }
    if (open) screen.WaitInput(platform::WaitForever);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  report = fdopen(3, "w");
  screen_in = fdopen(4, "r");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!report || !screen_in || (mode != "game" && !(mode == "events" && argc == 4))) {
    std::cerr << "usage: terminal_frames game | events COLUMNS ROWS (with descriptors 3 and 4)\n";
    return 2;
  }
  try {
    platform::EnterProgramDirectory();
    platform::Install(platform::MakeTerminalBackend());
    const int status =
        mode == "game" ? RunGame() : RunEvents(std::atoi(argv[2]), std::atoi(argv[3]));
    platform::Install(nullptr);
    return status;
  } catch (const std::exception& e) {
    platform::Install(nullptr);
    Say(std::string("error ") + e.what());
    return 1;
  }
}
