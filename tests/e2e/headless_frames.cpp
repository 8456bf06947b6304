// Renders the game's screen on the headless backend, from the data files
// beside this program, for the end-to-end test to compare with the real
// window: one picture per tip, each with the covered board and idle clock,
// written as tip0.png .. tip7.png into the directory given.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "console/tilemap.h"
#include "display/settings.h"
#include "game/frame.h"
#include "game/program.h"
#include "game/screen.h"
#include "platform/files.h"
#include "platform/headless_backend.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: headless_frames OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  try {
    // Nothing here ends a round, but the records file is read at start-up:
    // the output directory stands in for the user's data directory.
    setenv("XDG_DATA_HOME", out.c_str(), 1);
    platform::EnterProgramDirectory();
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& screen = *owned;
    platform::Install(std::move(owned));
    game::StartProgram();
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
