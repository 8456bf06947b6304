// The cost of the game's own frame (input, rules, screen texts and drawing
// into the headless framebuffer) with the real data files, without the
// flip's pacing. The budget at 60 frames per second is 16 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/frame.h"
#include "game/program.h"
#include "game/rules.h"
#include "game/screen.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

void StartGame() {
  std::filesystem::current_path(SOURCE_DIR);
  platform::Install(std::make_unique<platform::HeadlessBackend>());
  game::StartUp();
  platform::SeedRandom(1);
  game::NewRound(64);
}

// A fresh round: the whole cover is drawn over the whole board.
void BM_FrameCoveredBoard(benchmark::State& state) {
  StartGame();
  for (auto _ : state) game::Frame();
  platform::Install(nullptr);
}
BENCHMARK(BM_FrameCoveredBoard)->Unit(benchmark::kMicrosecond);

// A lost round with its banner and the help window on top.
void BM_FrameLostWithHelp(benchmark::State& state) {
  StartGame();
  for (int y = 0; y < game::BoardSize; ++y)
    for (int x = 0; x < game::BoardSize; ++x)
      if (game::RoundLost == 0) game::Uncover(x, y);
  game::HelpShown = 1;
  for (auto _ : state) game::Frame();
  game::HelpShown = 0;
  platform::Install(nullptr);
}
BENCHMARK(BM_FrameLostWithHelp)->Unit(benchmark::kMicrosecond);

// The costliest frame: R lays out a round of 1023 mines, each drawn again
// until it lands on a free cell.
void BM_FrameNewRoundOf1023(benchmark::State& state) {
  StartGame();
  game::MineCount = 1023;
  auto& screen = static_cast<platform::HeadlessBackend&>(platform::Get());
  for (auto _ : state) {
    screen.HitKey(game::RestartKey);
    game::Frame();
  }
  game::MineCount = 64;
  platform::Install(nullptr);
}
BENCHMARK(BM_FrameNewRoundOf1023)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
