// Plays random rounds of the real game, frame by frame on the headless
// backend, and checks the rules after every frame: the board, the count of
// uncovered cells, the win flag and the cover over the mines; at the end, that
// the records hold every round won and lost, once.
//
//   soak [ROUNDS [SEED]]
//
// A round starts with R or with a mine count typed into the M prompt, and
// ends at a loss, a win or after up to thirty frames of random clicks of both
// buttons on and off the board, with F1 and R in between.
//
// The game reads its settings from a scratch directory that holds the real
// palette and glyph sheets of 2 × 2 pixels at scale 1: the rules do not
// depend on the glyph size, and small glyphs make a frame's drawing cheap
// enough for a hundred thousand rounds.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/pixelmap.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>
#include "game/frame.h"
#include "game/minecount.h"
#include "game/program.h"
#include "game/records.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/scratch_dir.h"

using namespace glyphconsole;

namespace {

using platform::HeadlessBackend;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kCells = game::BoardSize * game::BoardSize;

std::uint8_t Glyph(const console::tilemap& grid, int x, int y) {
  return grid.tmap[static_cast<std::size_t>(y) * grid.tmapw + x];
}

bool IsMine(int x, int y) { return Glyph(*game::BoardGrid, x, y) == game::MineGlyph; }
bool IsOpen(int x, int y) { return Glyph(*game::CoverGrid, x, y) == game::OpenGlyph; }

class Soak {
 public:
  Soak(HeadlessBackend& screen, std::uint64_t seed) : screen_(screen), rng_(seed) {}

  // Plays the rounds; false at the first broken rule.
  bool Play(long rounds) {
    for (round_ = 0; round_ < rounds; ++round_) {
      if (!StartRound()) return false;
      const int frames = Pick(1, 30);
      for (int f = 0; f < frames; ++f) {
        if (!Step()) return false;
        if (game::RoundLost != 0 || game::RoundWon != 0) break;
      }
      if (game::RoundLost != 0) {
        ++lost_;
      } else if (game::RoundWon != 0) {
        ++won_;
      }
    }
    return true;
  }

  long Won() const { return won_; }
  long Lost() const { return lost_; }

  void Report(double seconds) const {
    std::printf("%ld rounds (%ld won, %ld lost, the rest cut short), %ld frames in %.1f s\n",
                round_, won_, lost_, frames_, seconds);
  }

 private:
  int Pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

  int CellPixels() const { return display::GlyphWidth * display::ConsoleScale; }

  void PointAtWindowCell(int cx, int cy) {
    const int cell = CellPixels();
    screen_.MoveMouse(cx * cell + Pick(0, cell - 1), cy * cell + Pick(0, cell - 1));
  }

  void PointAtBoard(int bx, int by) {
    PointAtWindowCell(bx + game::BoardLeft, by + game::BoardTop);
  }

  // Mostly a covered cell without a mine, so that rounds get won too.
  void PointAtUsefulCell() {
    std::vector<int> safe;
    for (int y = 0; y < game::BoardSize; ++y)
      for (int x = 0; x < game::BoardSize; ++x)
        if (!IsMine(x, y) && !IsOpen(x, y)) safe.push_back(y * game::BoardSize + x);
    if (safe.empty() || Pick(0, 9) < 3) {
      PointAtBoard(Pick(0, game::BoardSize - 1), Pick(0, game::BoardSize - 1));
      return;
    }
    const int c = safe[static_cast<std::size_t>(Pick(0, static_cast<int>(safe.size()) - 1))];
    PointAtBoard(c % game::BoardSize, c / game::BoardSize);
  }

  // A window cell around the board, or a pixel outside the window.
  void PointOffBoard() {
    const int size = 36;
    switch (Pick(0, 4)) {
      case 0: PointAtWindowCell(Pick(0, size - 1), Pick(0, game::BoardTop - 1)); break;
      case 1: PointAtWindowCell(Pick(0, game::BoardLeft - 1), Pick(0, size - 1)); break;
      case 2:
        PointAtWindowCell(Pick(game::BoardLeft + game::BoardSize, size - 1), Pick(0, size - 1));
        break;
      case 3: PointAtWindowCell(Pick(0, size - 1), game::BoardTop + game::BoardSize); break;
      default: screen_.MoveMouse(Pick(-5000, 5000), Pick(-5000, -1)); break;
    }
  }

  bool StartRound() {
    if (Pick(0, 3) != 0) {
      screen_.HitKey(game::RestartKey);
      return Frame("R");
    }
    // The M prompt: the count is typed once the prompt shows, then Enter.
    int typed = Pick(1, 1023);
    int expected = typed;
    if (Pick(0, 19) == 0) {
      typed = Pick(0, 1) == 0 ? 0 : Pick(1024, 99999);
      expected = typed == 0 ? 1 : 1023;
    }
    bool armed = true;
    screen_.on_flip = [&armed, typed](HeadlessBackend& s) {
      if (!armed) return;
      armed = false;
      for (const char c : std::to_string(typed)) s.TypeChar(c);
      s.PressKey(13, 13);
    };
    screen_.PressKey(game::MineKey, 'm');
    const bool ok = Frame("M " + std::to_string(typed));
    screen_.on_flip = nullptr;
    if (ok && game::MineCount != expected) {
      return Fail("M " + std::to_string(typed), "mine count " + std::to_string(game::MineCount) +
                                                    ", expected " + std::to_string(expected));
    }
    return ok;
  }

  bool Step() {
    const int roll = Pick(0, 99);
    if (roll < 55) {
      PointAtUsefulCell();
      if (Pick(0, 5) != 0) {
        screen_.Tap(kLeft);
        return Frame("left click");
      }
      // Held over a frame boundary: the release edge comes a frame later.
      screen_.SetButton(kLeft, true);
      if (!Frame("left press")) return false;
      screen_.SetButton(kLeft, false);
      return Frame("left release");
    }
    if (roll < 72) {
      PointAtBoard(Pick(0, game::BoardSize - 1), Pick(0, game::BoardSize - 1));
      screen_.Tap(kRight);
      return Frame("right click");
    }
    if (roll < 78) {
      PointAtUsefulCell();
      screen_.Tap(kLeft);
      screen_.Tap(kRight);
      return Frame("both buttons");
    }
    if (roll < 86) {
      PointOffBoard();
      screen_.Tap(Pick(0, 1) == 0 ? kLeft : kRight);
      return Frame("click off the board");
    }
    if (roll < 92) {
      screen_.HitKey(game::HelpKey);
      return Frame("F1");
    }
    if (roll < 95) {
      screen_.HitKey(game::RestartKey);
      return Frame("R");
    }
    return Frame("idle");
  }

  bool Frame(const std::string& what) {
    game::RunFrame();
    ++frames_;
    return Check(what);
  }

  bool Check(const std::string& what) {
    int mines = 0, open = 0, open_mines = 0;
    for (int y = 0; y < game::BoardSize; ++y) {
      for (int x = 0; x < game::BoardSize; ++x) {
        if (IsMine(x, y)) {
          ++mines;
          open_mines += IsOpen(x, y);
          continue;
        }
        open += IsOpen(x, y);
        int n = 0;
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j) {
            const int nx = x + i, ny = y + j;
            n += (i || j) && nx >= 0 && ny >= 0 && nx < game::BoardSize && ny < game::BoardSize &&
                 IsMine(nx, ny);
          }
        const int want = n == 0 ? game::EmptyGlyph : '0' + n;
        if (Glyph(*game::BoardGrid, x, y) != want) {
          return Fail(what, "cell " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                                std::to_string(Glyph(*game::BoardGrid, x, y)) + " next to " +
                                std::to_string(n) + " mines");
        }
      }
    }
    if (mines != game::MineCount || mines < 1 || mines >= kCells) {
      return Fail(what, std::to_string(mines) + " mines on the board, MineCount " +
                            std::to_string(game::MineCount));
    }
    if (game::RoundLost != 0) return true;
    if (open_mines != 0) return Fail(what, "a mine is uncovered in a round not lost");
    if (open != game::RevealedCount) {
      return Fail(what, std::to_string(open) + " cells uncovered, RevealedCount " +
                            std::to_string(game::RevealedCount));
    }
    if ((game::RoundWon != 0) != (open == kCells - mines)) {
      return Fail(what, "RoundWon " + std::to_string(game::RoundWon) + " with " +
                            std::to_string(open) + " of " + std::to_string(kCells - mines) +
                            " cells uncovered");
    }
    return true;
  }

  bool Fail(const std::string& what, const std::string& why) const {
    std::fprintf(stderr, "round %ld, frame %ld, after %s: %s\n", round_, frames_, what.c_str(),
                 why.c_str());
    return false;
  }

  HeadlessBackend& screen_;
  std::mt19937_64 rng_;
  long round_ = 0;
  long frames_ = 0;
  long won_ = 0;
  long lost_ = 0;
};

// The data directory the soak runs the game in, removed at the end.
class SoakData {
 public:
  SoakData() : dir_(scratch_.Path()) {
    const auto images = dir_ / "data" / "image";
    std::filesystem::create_directories(images);
    std::filesystem::copy_file(std::filesystem::path(SOURCE_DIR) / "data" / "image" / "pallet.png",
                               images / "pallet.png");
    // Each glyph's foreground is its top-left pixel; black is see-through.
    platform::PixelMap sheet;
    sheet.width = sheet.height = 32;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) sheet.argb.push_back(x % 2 == 0 && y % 2 == 0 ? 0xFFFFFFFF : 0);
    const bool fg = platform::SavePng(sheet, (images / "soak_fg.png").string());
    sheet.argb.assign(sheet.argb.size(), 0xFFFFFFFF);
    const bool bg = platform::SavePng(sheet, (images / "soak_bg.png").string());
    if (!fg || !bg) throw std::runtime_error("cannot write the glyph sheets");
    std::ofstream(dir_ / "data" / "graphics.txt")
        << "width 36\nheight 36\nscale 1\ntileset data\\image\\soak.png\n"
           "pallet data\\image\\pallet.png\n";
  }
  // The game runs inside the directory; leave it before it is removed.
  ~SoakData() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  }
  SoakData(const SoakData&) = delete;
  SoakData& operator=(const SoakData&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }

 private:
  test_files::ScratchDir scratch_;
  std::filesystem::path dir_;
};

// Plays the rounds in a game started from the soak's own data directory.
int Run(long rounds, std::uint64_t seed) {
  const SoakData data;
  std::filesystem::current_path(data.Dir());
  // The rounds' records and options go to a scratch directory, never the user's; in
  // memory where it can, since every round's end flushes the records file to
  // the disk and the soak ends thousands of rounds.
  std::error_code ec;
  const test_files::ScratchDir records_home(std::filesystem::is_directory("/dev/shm", ec)
                                                ? std::filesystem::path("/dev/shm")
                                                : std::filesystem::temp_directory_path());
  setenv("XDG_DATA_HOME", records_home.Path().c_str(), 1);
  // No options file: every option off, as the rules checked here expect.
  setenv("XDG_CONFIG_HOME", records_home.Path().c_str(), 1);
  auto owned = std::make_unique<HeadlessBackend>();
  HeadlessBackend& screen = *owned;
  platform::Install(std::move(owned));
  game::StartProgram();
  // The start-up seeds from the clock; the soak's rounds follow its own seed.
  platform::SeedRandom(seed);

  Soak soak(screen, seed);
  const auto start = std::chrono::steady_clock::now();
  const bool ok = soak.Play(rounds);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  soak.Report(took.count());
  platform::Install(nullptr);
  // Every round won or lost is in the records, once.
  std::ifstream file(records_home.Path() / "vornect" / "records.txt", std::ios::binary);
  const auto table = game::ParseRecords(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  long won = 0, lost = 0;
  for (const auto& [mines, r] : table.value_or(game::RecordTable{})) {
    won += static_cast<long>(r.won);
    lost += static_cast<long>(r.lost);
  }
  if (ok && (won != soak.Won() || lost != soak.Lost())) {
    std::fprintf(stderr, "the records hold %ld won and %ld lost rounds\n", won, lost);
    return 1;
  }
  if (!ok) {
    std::fprintf(stderr, "soak failed with seed %llu\n", static_cast<unsigned long long>(seed));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  try {
    return Run(rounds, seed);
  } catch (const std::exception& e) {
    // A fault in the data (display::FatalError) or in the scratch directory.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
