// What one frame costs, with the real data files and the compositor both
// backends share, reported per frame: CPU time, and "allocs" (heap
// allocations made by the frame, counted by the operator new below). The
// budget at 60 frames per second is 16 ms; a frame that repeats the last one
// should cost next to nothing and allocate nothing.
//
//     build/tests/frame_bench [--benchmark_filter=Idle]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/unicode.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>
#include "changing_grid.h"
#include "game/frame.h"
#include "game/program.h"
#include "game/records.h"
#include "game/records_file.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/scratch_dir.h"

using namespace glyphconsole;

namespace {
long long allocations = 0;
}  // namespace

// GCC takes free() on what this operator new returns for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

platform::HeadlessBackend& StartGame() {
  std::filesystem::current_path(SOURCE_DIR);
  // The rounds' records and options go to a scratch directory, never the user's.
  static const test_files::ScratchDir data_home;
  setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", data_home.Path().c_str(), 1);
  game::ResetRecords();
  auto owned = std::make_unique<platform::HeadlessBackend>();
  auto& screen = *owned;
  platform::Install(std::move(owned));
  game::StartProgram();
  platform::SeedRandom(1);
  game::NewRound(64);
  return screen;
}

// Runs `frame` once per iteration and reports the allocations it made.
template <typename F>
void PerFrame(benchmark::State& state, F frame) {
  for (int i = 0; i < 3; ++i) frame();  // storage that is kept grows here
  const long long before = allocations;
  for (auto _ : state) frame();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                benchmark::Counter::kAvgIterations);
  platform::Install(nullptr);
}

// The whole frame as the game runs it: clear, the game's frame, flip.
void BM_GameIdle(benchmark::State& state) {
  StartGame();
  PerFrame(state, [] { game::RunFrame(); });
}
BENCHMARK(BM_GameIdle)->Unit(benchmark::kMicrosecond);

// The clock shows a new second in every frame: the frame's text changes and
// its rectangle is presented.
void BM_GameClockTick(benchmark::State& state) {
  auto& screen = StartGame();
  game::Uncover(0, 0);
  PerFrame(state, [&] {
    screen.SetTime(screen.Millisecs() + 1000);
    game::RunFrame();
  });
}
BENCHMARK(BM_GameClockTick)->Unit(benchmark::kMicrosecond);

// A lost round with its banner and the help window on top.
void BM_GameLostWithHelp(benchmark::State& state) {
  StartGame();
  for (int y = 0; y < game::BoardSize; ++y)
    for (int x = 0; x < game::BoardSize; ++x)
      if (game::RoundLost == 0) game::Uncover(x, y);
  game::HelpShown = 1;
  PerFrame(state, [] { game::RunFrame(); });
  game::HelpShown = 0;
}
BENCHMARK(BM_GameLostWithHelp)->Unit(benchmark::kMicrosecond);

// The costliest frame of the game: R lays out a round of 1023 mines, each
// drawn again until it lands on a free cell.
void BM_GameNewRoundOf1023(benchmark::State& state) {
  auto& screen = StartGame();
  game::MineCount = 1023;
  PerFrame(state, [&] {
    screen.HitKey(game::RestartKey);
    game::RunFrame();
  });
  game::MineCount = 64;
}
BENCHMARK(BM_GameNewRoundOf1023)->Unit(benchmark::kMicrosecond);

// The records window shown over the board: drawn in every frame, written
// again only when the records change.
void BM_GameRecordsShown(benchmark::State& state) {
  auto& screen = StartGame();
  screen.HitKey(game::RecordsKey);
  game::RunFrame();
  PerFrame(state, [] { game::RunFrame(); });
}
BENCHMARK(BM_GameRecordsShown)->Unit(benchmark::kMicrosecond);

// What the records add to start-up at most: reading and parsing the largest
// file the game writes (every mine count with five best times, 99 KB).
void BM_RecordsStartLargestFile(benchmark::State& state) {
  StartGame();
  game::RecordTable table;
  for (std::int32_t m = 1; m <= 1023; ++m) {
    auto& r = table[m];
    r.won = r.lost = r.abandoned = 123456789;
    for (std::uint32_t t = 0; t < game::KeptTimes; ++t)
      r.best.push_back({4000000000u + t, "2026-12-17"});
  }
  const auto dir = game::RecordsDirectory();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / game::RecordsFileName) << game::FormatRecords(table);
  for (auto _ : state) {
    game::ResetRecords();
    game::StartRecords();
  }
  state.counters["counts"] = static_cast<double>(game::records_state.FileTable.size());
  std::filesystem::remove(dir / game::RecordsFileName);
  platform::Install(nullptr);
}
BENCHMARK(BM_RecordsStartLargestFile)->Unit(benchmark::kMicrosecond);

// Every cell of a 36 × 36 console changes in every frame: the compositor's
// whole work, composing and finding the changed pixels.
void BM_FullChange36x36(benchmark::State& state) {
  auto& screen = StartGame();
  auto grid = console::tilemap::Create(bench::kConsoleCells, bench::kConsoleCells);
  long n = 0;
  PerFrame(state, [&] {
    bench::PaintFrame(*grid, ++n);
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
  });
}
BENCHMARK(BM_FullChange36x36)->Unit(benchmark::kMicrosecond);

constexpr std::string_view kLine = "été → ╔═╗ café, crème brûlée αßΓ";

// A line of text written and drawn in every frame, from a 16-bit
// text and from UTF-8 (decoded as it is written, so that it allocates
// nothing either).
void BM_TextLine(benchmark::State& state) {
  auto& screen = StartGame();
  auto grid = console::tilemap::Create(bench::kConsoleCells, 1);
  const display::text line = display::GlyphText(kLine);
  PerFrame(state, [&] {
    grid->InsertString(0, 0, line, 5, 12, console::ColorCodes, console::NoForce,
                       console::LineBreaks);
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
  });
}
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);

void BM_Utf8TextLine(benchmark::State& state) {
  auto& screen = StartGame();
  auto grid = console::tilemap::Create(bench::kConsoleCells, 1);
  PerFrame(state, [&] {
    grid->InsertString(0, 0, kLine, 5, 12, console::ColorCodes, console::NoForce,
                       console::LineBreaks);
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
  });
}
BENCHMARK(BM_Utf8TextLine)->Unit(benchmark::kMicrosecond);

// A console of columns × rows (the benchmark's two arguments) with the
// game's glyphs at scale 2, up to 240 × 135 for a 3840 × 2160 window; each
// frame changes one random cell of it, or every cell.
template <void (*Paint)(console::tilemap&, long)>
void BM_Console(benchmark::State& state) {
  std::filesystem::current_path(SOURCE_DIR);
  auto owned = std::make_unique<platform::HeadlessBackend>();
  auto& screen = *owned;
  platform::Install(std::move(owned));
  display::ReadDisplaySettings(u"data\\graphics.txt");
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  display::ConsoleColumns = columns;
  display::ConsoleRows = rows;
  display::OpenConsole(u"", u"frame bench");
  auto grid = console::tilemap::Create(columns, rows);
  bench::PaintFrame(*grid, 0);
  long n = 0;
  PerFrame(state, [&] {
    Paint(*grid, ++n);
    screen.Clear();
    grid->Draw(0, 0, 0, 0, -1, -1);
    screen.Flip();
  });
}
BENCHMARK(BM_Console<bench::PaintOneCell>)
    ->Name("BM_OneCellChange")
    ->Args({36, 36})
    ->Args({240, 135})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Console<bench::PaintFrame>)
    ->Name("BM_FullChange")
    ->Args({120, 68})
    ->Args({240, 135})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
