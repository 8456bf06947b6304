// Renders the game's screen on the headless backend, from the data files
// beside this program, for the end-to-end test to compare with the real
// window: one picture per tip, each with the covered board and idle clock,
// written as tip0.png .. tip7.png into the directory given.
//
//   headless_frames OUTPUT_DIR
//   headless_frames OUTPUT_DIR records MINES [new]
//   headless_frames OUTPUT_DIR palettes
//
// The second form writes records.png instead: the records window as S opens
// it over a game of MINES mines started with the records in
// $XDG_DATA_HOME; with "new", the first best time of MINES is marked as
// this run's new one. The third writes palette-WORD.png for each palette
// (WORD as in the options file): a corner of the board that shows every
// digit, flags, a question mark, a shown mine and the keyboard cursor, for
// tools/make_palette_pictures.py.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/headless_backend.h>
#include "game/colors.h"
#include "game/controls.h"
#include "game/frame.h"
#include "game/palettes.h"
#include "game/program.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"

using namespace glyphconsole;

namespace {

// The corner of the board the palette pictures show: '*' a mine, 'F' a
// flagged one, '?' one with a question mark, 'X' one shown; every other
// cell is uncovered.
constexpr const char* kCorner[] = {
    "FFF.FFF.FF...",  //
    "F.F.F.F.F.F..",  //
    "FFF.FF..FF...",  //
    ".............",  //
    "*F.......?...",  //
    "F.F..X.F.....",  //
    "FF...FF......",  //
};

void WriteCorner() {
  const int rows = static_cast<int>(std::size(kCorner));
  const int columns = static_cast<int>(std::char_traits<char>::length(kCorner[0]));
  const auto mine = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < columns && y < rows && kCorner[y][x] != '.';
  };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const char c = kCorner[y][x];
      auto& board = *game::BoardGrid;
      auto& cover = *game::CoverGrid;
      if (c != '.') {
        board.SetTile(x, y, game::MineGlyph, game::color::Mine, game::color::MineBackground,
                      console::Force);
        if (c == 'F') {
          cover.SetTile(x, y, game::FlagGlyph, game::color::Flag, game::color::Cover,
                        console::Force);
        } else if (c == '?') {
          cover.SetTile(x, y, game::QuestionGlyph, game::color::Question, game::color::Cover,
                        console::Force);
        } else if (c == 'X') {
          cover.SetTile(x, y, game::OpenGlyph, game::OpenGlyph, game::OpenGlyph, console::Force);
        }
        continue;
      }
      int n = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) n += (i != 0 || j != 0) && mine(x + i, y + j) ? 1 : 0;
      if (n == 0) {
        board.SetTile(x, y, game::EmptyGlyph, game::color::Cover, game::color::Open,
                      console::Force);
      } else {
        board.SetTile(x, y, static_cast<std::uint8_t>('0' + n), game::color::Digits[n],
                      game::color::Open, console::Force);
      }
      cover.SetTile(x, y, game::OpenGlyph, game::OpenGlyph, game::OpenGlyph, console::Force);
    }
  }
  game::CursorShown = 1;
  game::CursorX = 11;
  game::CursorY = 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool records = argc >= 4 && std::string(argv[2]) == "records";
  const bool palettes = argc == 3 && std::string(argv[2]) == "palettes";
  if (argc != 2 && !(records && argc <= 5) && !palettes) {
    std::cerr << "usage: headless_frames OUTPUT_DIR [records MINES [new] | palettes]\n";
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  try {
    // Nothing here ends a round, but the records and options files are read
    // at start-up: without directories of the caller's, the output directory
    // stands in for the user's.
    setenv("XDG_DATA_HOME", out.c_str(), 0);
    setenv("XDG_CONFIG_HOME", out.c_str(), 0);
    platform::EnterProgramDirectory();
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& screen = *owned;
    platform::Install(std::move(owned));
    game::StartProgram();
    if (records) {
      game::MineCount = std::atoi(argv[3]);
      auto& state = game::records_state;
      const auto it = state.FileTable.find(game::MineCount);
      if (argc == 5 && it != state.FileTable.end() && !it->second.best.empty()) {
        state.NewBestMines = game::MineCount;
        state.NewBest = it->second.best.front();
      }
      screen.HitKey(game::RecordsKey);
      game::RunFrame();
      screen.SaveScreenshot((out / "records.png").string());
      return 0;
    }
    if (palettes) {
      WriteCorner();
      for (int i = 0; i < game::PaletteCount; ++i) {
        const auto palette = static_cast<game::Palette>(i);
        game::ShowPalette(palette);
        game::RunFrame();
        const std::string name = "palette-" + std::string(game::PaletteWord(palette)) + ".png";
        screen.SaveScreenshot((out / name).string());
      }
      return 0;
    }
    for (int tip = 0; tip < static_cast<int>(game::TipList.size()); ++tip) {
      // Frame 1 chooses no tip of its own, so the one written here shows.
      game::FrameCount = 1;
      game::FrameGrid->InsertString(2, 0, game::TipList[tip], 29, 9, console::PlainText,
                                    console::NoForce, console::LineBreaks);
      game::RunFrame();
      screen.SaveScreenshot((out / ("tip" + std::to_string(tip) + ".png")).string());
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
