// Renders the game's screen on the headless backend, from the data files
// beside this program, for the end-to-end test to compare with the real
// window: one picture per tip, each with the covered board and idle clock,
// written as tip0.png .. tip7.png into the directory given.
//
//   headless_frames OUTPUT_DIR
//   headless_frames OUTPUT_DIR records MINES [new]
//
// The second form writes records.png instead: the records window as S opens
// it over a game of MINES mines started with the records in
// $XDG_DATA_HOME; with "new", the first best time of MINES is marked as
// this run's new one.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/headless_backend.h>
#include "game/frame.h"
#include "game/program.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"

using namespace glyphconsole;

int main(int argc, char** argv) {
  const bool records = argc >= 4 && std::string(argv[2]) == "records";
  if (argc != 2 && !(records && argc <= 5)) {
    std::cerr << "usage: headless_frames OUTPUT_DIR [records MINES [new]]\n";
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
