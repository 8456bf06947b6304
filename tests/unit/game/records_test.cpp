// The records: their file form, rounds counted by the real game on the
// headless backend, and the file kept whole through damaged files, full and
// read-only disks, two games at once and writers killed half-way. The
// records directory is always a scratch directory, never the user's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/random.h>
#include "game/frame.h"
#include "game/minecount.h"
#include "game/options.h"
#include "game/program.h"
#include "game/records.h"
#include "game/records_file.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/scratch_dir.h"
#include "tests/unit/support/grid_text.h"
#include "tests/unit/support/small_fs.h"

using namespace glyphconsole;

namespace game {

// Failures show records as the file would hold them.
void PrintTo(const MineRecord& r, std::ostream* out) { *out << FormatRecords({{0, r}}); }

}  // namespace game

namespace {

namespace fs = std::filesystem;
using game::BestTime;
using game::MineRecord;
using game::RecordTable;
using platform::HeadlessBackend;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Today() { return game::DateText(std::time(nullptr)); }

std::string WithoutSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Whether the records window says `text`, which it may wrap over several
// lines: the lines run together and spaces are not compared.
bool Says(const std::string& text) {
  std::string all;
  for (const std::string& line : game::RecordsLines()) all += line;
  return WithoutSpaces(all).find(WithoutSpaces(text)) != std::string::npos;
}

bool Shows(const std::string& line) {
  for (const std::string& l : game::RecordsLines())
    if (l == line) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The file form.

RecordTable SampleTable() {
  RecordTable t;
  t[1] = MineRecord{7, 2, 1, 3, 4, {{0, "2026-12-17"}, {16, "2026-01-02"}, {4321, "2025-07-31"}}};
  t[64] = MineRecord{1, 20, 3, 0, 1, {{183004, "2026-12-16"}}};
  t[1023] = MineRecord{0, game::MaxTally, 0, 0, 0, {}};
  return t;
}

TEST(RecordsFile, WritesAndReadsBackEveryField) {
  const RecordTable t = SampleTable();
  const std::string text = game::FormatRecords(t);
  EXPECT_EQ(text,
            "vornect records 1\n"
            "mines 1 won 7 lost 2 abandoned 1 streak 3 longest 4 best 0 2026-12-17 best 16 "
            "2026-01-02 best 4321 2025-07-31\n"
            "mines 64 won 1 lost 20 abandoned 3 streak 0 longest 1 best 183004 2026-12-16\n"
            "mines 1023 won 0 lost 999999999999999 abandoned 0 streak 0 longest 0\n"
            "end\n");
  EXPECT_EQ(game::ParseRecords(text), t);
  EXPECT_EQ(game::ParseRecords("vornect records 1\nend\n"), RecordTable{});
}

TEST(RecordsFile, AnythingButAWholeFileIsRefused) {
  const std::string good = "mines 5 won 2 lost 1 abandoned 0 streak 1 longest 2 best 10 2026-12-17";
  const auto file = [](const std::string& body) {
    return "vornect records 1\n" + body + "\nend\n";
  };
  ASSERT_TRUE(game::ParseRecords(file(good)));
  const std::string refused[] = {
      "",
      "vornect records 2\nend\n",
      "vornect records 1\nend",
      "vornect records 1\r\nend\r\n",
      file(good) + "\n",
      file("mines 0 won 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 1024 won 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines -5 won 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 won 1000000000000000 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 won 0 lost 0 abandoned 0 streak 0"),
      file("mines 5 lost 0 won 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 won 2 lost 0 abandoned 0 streak 2 longest 1"),  // streak above the longest
      file("mines 5 won 1 lost 0 abandoned 0 streak 0 longest 2"),  // longest above the wins
      file("mines 5 won 0 lost 0 abandoned 0 streak 0 longest 0 best 10 2026-12-17"),
      file("mines 5 won 9 lost 0 abandoned 0 streak 0 longest 0 best 1 2026-12-17 best 2 "
           "2026-12-17 best 3 2026-12-17 best 4 2026-12-17 best 5 2026-12-17 best 6 2026-12-17"),
      file("mines 5 won 2 lost 0 abandoned 0 streak 0 longest 0 best 9 2026-12-17 best 8 "
           "2026-12-17"),
      file("mines 5 won 1 lost 0 abandoned 0 streak 0 longest 0 best 4294967296 2026-12-17"),
      file("mines 5 won 1 lost 0 abandoned 0 streak 0 longest 0 best 10 2026-13-17"),
      file("mines 5 won 1 lost 0 abandoned 0 streak 0 longest 0 best 10 17.12.2026"),
      file("mines 5 won 1 lost 0 abandoned 0 streak 0 longest 0 best 10"),
      file(good + "\n" + good),
      file(good + "\nfastest 5"),
      file(good + " x"),
      file(good) + std::string(game::MaxRecordsFileSize, ' '),
  };
  for (const std::string& bytes : refused) {
    EXPECT_EQ(game::ParseRecords(bytes), std::nullopt) << bytes.substr(0, 200);
  }
  // Every file cut short is refused.
  const std::string whole = game::FormatRecords(SampleTable());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    EXPECT_EQ(game::ParseRecords(whole.substr(0, n)), std::nullopt) << n;
  }
}

// The largest file the game can write: every mine count with every tally
// and all five best times at their largest. The reader takes it whole, and
// adding a round to it (tallies stop at their largest) writes it again.
TEST(RecordsFile, TheLargestFileTheGameWritesIsRead) {
  RecordTable largest;
  const BestTime slowest{std::numeric_limits<std::uint32_t>::max(), "9999-12-31"};
  for (std::int32_t m = 1; m <= 1023; ++m) {
    largest[m] =
        MineRecord{game::MaxTally, game::MaxTally, game::MaxTally,
                   game::MaxTally, game::MaxTally, std::vector<BestTime>(game::KeptTimes, slowest)};
  }
  const std::string bytes = game::FormatRecords(largest);
  std::cout << "[ note     ] the largest records file is " << bytes.size() << " bytes\n";
  const auto table = game::ParseRecords(bytes);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 1023u);
  EXPECT_EQ(*table, largest);

  test_files::ScratchDir dir;
  WriteBytes(dir.Path() / game::RecordsFileName, bytes);
  game::PendingResults one;
  one[512].Lose();
  const game::RecordsSync sync = game::SyncRecords(dir.Path(), one);
  EXPECT_TRUE(sync.written) << sync.problem;
  EXPECT_EQ(sync.moved_to, "");
  largest[512].streak = 0;  // the loss ended it; the tallies stay at their largest
  EXPECT_EQ(game::ParseRecords(FileBytes(dir.Path() / game::RecordsFileName)), largest);
}

// Results collected while the file could not be written add up as the
// rounds one by one would: any split of a run of rounds into batches gives
// the same records, from any start.
// Each mine count's records under each rules are kept apart; a line
// without rules, as every file written before there were others, is the old
// rules'.
TEST(RecordsFile, RecordsApartByRules) {
  const std::string text =
      "vornect records 1\n"
      "mines 64 won 1 lost 0 abandoned 0 streak 1 longest 1 best 9 2026-12-17\n"
      "mines 64 safe-first-click won 0 lost 2 abandoned 0 streak 0 longest 0\n"
      "mines 64 no-guess won 0 lost 0 abandoned 3 streak 0 longest 0\n"
      "end\n";
  const auto table = game::ParseRecords(text);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3u);
  EXPECT_EQ(table->at(64).won, 1u);
  EXPECT_EQ(table->at({64, game::Rules::SafeFirstClick}).lost, 2u);
  EXPECT_EQ(table->at({64, game::Rules::NoGuess}).abandoned, 3u);
  EXPECT_EQ(game::FormatRecords(*table), text);

  game::PendingResults more;
  more[{64, game::Rules::SafeFirstClick}].Win(5, "2026-12-17");
  RecordTable added = *table;
  game::AddResults(added, more);
  EXPECT_EQ(added.at(64), table->at(64));
  EXPECT_EQ(added.at({64, game::Rules::SafeFirstClick}).best,
            (std::vector<BestTime>{{5, "2026-12-17"}}));

  const auto file = [](const std::string& body) {
    return "vornect records 1\n" + body + "\nend\n";
  };
  const std::string refused[] = {
      file("mines 5 Turbo won 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 turbo won 0 lost 0 abandoned 0 streak 0 longest 0\t"),
      file("mines 5 won safe-first-click 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 safe-first-click no-guess won 0 lost 0 abandoned 0 streak 0 longest 0"),
      file("mines 5 no-guess won 0 lost 0 abandoned 0 streak 0 longest 0\n"
           "mines 5 no-guess won 0 lost 0 abandoned 0 streak 0 longest 0"),
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(game::ParseRecords(bytes)) << bytes;
}

// A newer version's lines (rules this one does not know) are no damage:
// the others are read, and a write puts them back as they were, whatever
// was added meanwhile.
TEST(RecordsFile, NewerLinesAreKeptAndWrittenBack) {
  const std::string newer = "mines 64 turbo won 3 lost 0 abandoned 0 streak 3 longest 3 fuel 9";
  const std::string text =
      "vornect records 1\n"
      "mines 64 won 1 lost 0 abandoned 0 streak 1 longest 1 best 9 2026-12-17\n" +
      newer + "\nend\n";
  const auto table = game::ParseRecords(text);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 1u);
  EXPECT_EQ(game::NewerRecordLines(text), std::vector<std::string>{newer});
  EXPECT_EQ(game::FormatRecords(*table, game::NewerRecordLines(text)), text);

  test_files::ScratchDir dir;
  WriteBytes(dir.Path() / game::RecordsFileName, text);
  game::PendingResults one;
  one[{64, game::Rules::NoGuess}].Lose();
  const game::RecordsSync sync = game::SyncRecords(dir.Path(), one);
  EXPECT_TRUE(sync.written) << sync.problem;
  EXPECT_EQ(sync.moved_to, "");
  ASSERT_TRUE(sync.table);
  EXPECT_EQ(sync.table->size(), 2u);
  const std::string after = FileBytes(dir.Path() / game::RecordsFileName);
  EXPECT_NE(after.find("\n" + newer + "\n"), std::string::npos) << after;
  EXPECT_EQ(game::ParseRecords(after), *sync.table);
}

TEST(RecordsFile, BatchedResultsAddUpLikeSingleRounds) {
  std::mt19937 rng(20261217);
  for (int trial = 0; trial < 400; ++trial) {
    MineRecord start{5, 3, 1, 2, 4, {{500, "2026-01-01"}, {900, "2026-01-02"}}};
    if (trial % 2 == 1) start = MineRecord{};
    const int rounds = static_cast<int>(rng() % 12);
    std::vector<int> kinds(static_cast<std::size_t>(rounds));
    for (int& kind : kinds) kind = static_cast<int>(rng() % 3);

    const auto play = [&](game::RoundResults& r, int i) {
      if (kinds[i] == 0) r.Win(static_cast<std::uint32_t>(100 + rng() % 1000), "2026-12-17");
      if (kinds[i] == 1) r.Lose();
      if (kinds[i] == 2) r.Abandon();
    };
    // One round at a time, each written at once; the same rounds (the same
    // times) in batches cut at random.
    const std::mt19937 times = rng;
    RecordTable single{{9, start}};
    for (int i = 0; i < rounds; ++i) {
      game::PendingResults one;
      play(one[9], i);
      game::AddResults(single, one);
    }
    rng = times;
    std::mt19937 cuts(static_cast<std::uint32_t>(trial));
    RecordTable batched{{9, start}};
    game::PendingResults batch;
    for (int i = 0; i < rounds; ++i) {
      play(batch[9], i);
      if (cuts() % 3 == 0) {
        game::AddResults(batched, batch);
        batch.clear();
      }
    }
    game::AddResults(batched, batch);

    ASSERT_EQ(batched, single) << "trial " << trial;
    const MineRecord& r = single[9];
    EXPECT_LE(r.streak, r.longest);
    EXPECT_LE(r.longest, r.won);
    EXPECT_LE(r.best.size(), game::KeptTimes);
    EXPECT_EQ(game::ParseRecords(game::FormatRecords(single)), single);
  }
}

// ---------------------------------------------------------------------------
// The real game.

class RecordsGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_.Path().c_str(), 1);
    Start();
  }
  void TearDown() override {
    platform::Install(nullptr);
    fs::current_path(old_dir_);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    game::ResetRecords();
  }

  // A new start of the program: nothing of the last run is left but files.
  void Start() {
    fs::current_path(SOURCE_DIR);
    auto owned = std::make_unique<HeadlessBackend>();
    screen_ = owned.get();
    platform::Install(std::move(owned));
    platform::SeedRandom(20261217);
    game::ResetRules();
    game::ResetScreen();
    game::ResetFrameCount();
    game::ResetRecords();
    display::ResetMouse();
    game::StartProgram();
    Frame();
  }

  // The records directory, by default the scratch data home's.
  void UseDataHome(const fs::path& home) { setenv("XDG_DATA_HOME", home.c_str(), 1); }
  fs::path File() const {
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home) / "vornect" / "records.txt";
  }
  MineRecord Recorded(std::int32_t mines) const {
    const auto table = game::ParseRecords(FileBytes(File()));
    EXPECT_TRUE(table) << "the records file does not read";
    if (!table || table->count(mines) == 0) return {};
    return table->at(mines);
  }

  void Frame() { game::RunFrame(); }
  void Click(int bx, int by) {
    const int cell = display::GlyphWidth * display::ConsoleScale;
    screen_->MoveMouse((bx + game::BoardLeft) * cell + cell / 2,
                       (by + game::BoardTop) * cell + cell / 2);
    screen_->Tap(1);
    Frame();
  }
  void Key(int code) {
    screen_->HitKey(code);
    Frame();
  }
  // Clicks the first board cell whose glyph passes the test.
  void ClickOn(const std::function<bool(std::uint8_t)>& test) {
    for (int by = 0; by < game::BoardSize; ++by) {
      for (int bx = 0; bx < game::BoardSize; ++bx) {
        const auto& board = *game::BoardGrid;
        if (test(board.tmap[static_cast<std::size_t>(by) * board.tmapw + bx])) {
          Click(bx, by);
          return;
        }
      }
    }
    FAIL() << "no such cell";
  }
  static bool IsMine(std::uint8_t g) { return g == game::MineGlyph; }
  static bool IsDigit(std::uint8_t g) { return g >= '1' && g <= '8'; }
  static bool IsEmpty(std::uint8_t g) { return g == game::EmptyGlyph; }

  // A round of one mine, as M and 1 start it, won `ms` milliseconds after
  // its first uncovering (a digit beside the mine). A digit whose other
  // neighbours are all digits too (the mine one row in from an edge) is not
  // opened by the empty area and takes a click of its own.
  void WinOneMine(int ms) {
    game::MineCount = 1;
    Key(game::RestartKey);
    ClickOn(IsDigit);
    const std::int32_t first = game::RoundStart;
    for (int i = 0; i < 1024 && game::RoundWon == 0; ++i) {
      const std::uint8_t cover = game::CoverGrid->tmap[static_cast<std::size_t>(i)];
      const std::uint8_t board = game::BoardGrid->tmap[static_cast<std::size_t>(i)];
      if (cover == game::OpenGlyph || board == game::MineGlyph) continue;
      screen_->SetTime(first + ms);
      Click(i % game::BoardSize, i / game::BoardSize);
    }
    ASSERT_EQ(game::RoundWon, 1);
  }
  void Lose() {
    ClickOn(IsMine);
    ASSERT_EQ(game::RoundLost, 1);
  }

  test_files::ScratchDir home_;
  HeadlessBackend* screen_ = nullptr;
  fs::path old_dir_;
};

TEST_F(RecordsGameTest, WinAndLossAreKeptAndANewStartReadsThemBack) {
  EXPECT_FALSE(fs::exists(File())) << "nothing is created before a round ends";
  WinOneMine(4321);
  Key(game::RestartKey);
  Lose();
  Frame();
  const MineRecord one = Recorded(1);
  EXPECT_EQ(one, (MineRecord{1, 1, 0, 0, 1, {{4321, Today()}}}));

  // The window opens over the board with S and marks the new best time;
  // clicks do not reach the board beneath it.
  Key(game::RecordsKey);
  ASSERT_EQ(game::RecordsShown, 1);
  EXPECT_TRUE(Shows("1 mine"));
  EXPECT_TRUE(Shows("Won 1, lost 1, abandoned 0"));
  EXPECT_TRUE(Shows("Win rate 50%"));
  EXPECT_TRUE(Shows("Streak 0, longest 1"));
  EXPECT_TRUE(Shows("1. 0m 04.321s " + Today() + " new"));
  Key(game::RestartKey);
  const auto cover = game::CoverGrid->tmap;
  Click(5, 5);
  EXPECT_EQ(game::CoverGrid->tmap, cover);
  const auto row = [](int y) {
    return test_support::DrawnText(*game::records_state.RecordsGrid, y);
  };
  EXPECT_EQ(row(0), "           ==RECORDS==");
  EXPECT_EQ(row(2), "1 mine");
  // A new mine count shows at once, even with no round to count.
  game::MineCount = 64;
  Key(game::RestartKey);
  EXPECT_EQ(row(2), "64 mines");
  Key(game::RecordsKey);
  EXPECT_EQ(game::RecordsShown, 0);

  Start();
  EXPECT_TRUE(Shows("64 mines"));
  EXPECT_TRUE(Shows("No rounds played yet."));
  EXPECT_TRUE(Shows("   1: 1/2 won, 0m 04.321s"));
  game::MineCount = 1;
  EXPECT_TRUE(Shows("1. 0m 04.321s " + Today())) << "no longer new";
  EXPECT_EQ(Recorded(1), one);
}

TEST_F(RecordsGameTest, RoundsUnderEachRulesAreCountedApart) {
  WinOneMine(4321);
  // A safe first click: the first click is never the mine, and the round is
  // won by opening every other cell.
  game::options_state.On[game::SafeFirstClick] = true;
  Key(game::RestartKey);
  Click(16, 16);
  for (int i = 0; i < 1024 && game::RoundWon == 0; ++i) {
    const std::uint8_t cover = game::CoverGrid->tmap[static_cast<std::size_t>(i)];
    const std::uint8_t board = game::BoardGrid->tmap[static_cast<std::size_t>(i)];
    if (cover != game::OpenGlyph && board != game::MineGlyph) Click(i % 32, i / 32);
  }
  ASSERT_EQ(game::RoundWon, 1);
  Key(game::RestartKey);
  const auto table = game::ParseRecords(FileBytes(File()));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->at(1).won, 1u);
  EXPECT_EQ(table->at({1, game::Rules::SafeFirstClick}).won, 1u);

  // The window shows the chosen rules' records, and the others with theirs.
  Key(game::RecordsKey);
  EXPECT_TRUE(Shows("1 mine, safe first click"));
  EXPECT_TRUE(Shows("Won 1, lost 0, abandoned 0"));
  EXPECT_TRUE(Shows("   1: 1/1 won, 0m 04.321s"));
  game::options_state.On[game::SafeFirstClick] = false;
  game::options_state.On[game::NoGuess] = true;
  Frame();
  EXPECT_EQ(test_support::DrawnText(*game::records_state.RecordsGrid, 2), "1 mine, no guessing");
  EXPECT_TRUE(Shows("No rounds played yet."));
  EXPECT_TRUE(Shows("   1 safe: 1/1 won, 0m 00.000s"));
}

TEST_F(RecordsGameTest, RoundsEndedByRMOrClosingWithACellOpenAreAbandoned) {
  // Nothing uncovered: no round to count.
  Key(game::RestartKey);
  ClickOn(IsDigit);
  Key(game::RestartKey);
  EXPECT_EQ(Recorded(64).abandoned, 1u);

  ClickOn(IsDigit);
  screen_->on_flip = [](HeadlessBackend& s) { s.PressKey(13, 13); };  // Enter at once: 1 mine
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  EXPECT_EQ(Recorded(64).abandoned, 2u);

  // Lost, then R: a loss, not abandoned.
  game::MineCount = 64;
  Key(game::RestartKey);
  Lose();
  Key(game::RestartKey);
  EXPECT_EQ(Recorded(64), (MineRecord{0, 1, 2, 0, 0, {}}));

  // Two wins, then a round left open when the window closes.
  WinOneMine(100);
  WinOneMine(200);
  game::MineCount = 1;
  Key(game::RestartKey);
  platform::Install(nullptr);
  game::ResetRules();
  game::ResetScreen();
  game::ResetFrameCount();
  game::ResetRecords();
  display::ResetMouse();
  auto owned = std::make_unique<HeadlessBackend>();
  owned->on_flip = [step = 0](HeadlessBackend& s) mutable {
    if (step++ == 0) {
      game::MineCount = 1;
      game::NewRound(1);
      // The first digit beside the mine.
      for (int i = 0; i < game::BoardSize * game::BoardSize; ++i) {
        const std::uint8_t g = game::BoardGrid->tmap[static_cast<std::size_t>(i)];
        if (g >= '1' && g <= '8') {
          const int cell = display::GlyphWidth * display::ConsoleScale;
          s.MoveMouse((i % 32 + game::BoardLeft) * cell + 1, (i / 32 + game::BoardTop) * cell + 1);
          s.Tap(1);
          break;
        }
      }
    } else {
      s.RequestClose();
    }
  };
  screen_ = owned.get();
  platform::Install(std::move(owned));
  game::Run();
  EXPECT_EQ(Recorded(1), (MineRecord{2, 0, 1, 0, 2, {{100, Today()}, {200, Today()}}}));
}

TEST_F(RecordsGameTest, FiveBestTimesAreKeptAndTheNewOneMarked) {
  const int times[] = {5000, 3000, 9000, 7000, 8000, 1000, 9500};
  for (const int ms : times) WinOneMine(ms);
  const std::string d = Today();
  EXPECT_EQ(Recorded(1).best,
            (std::vector<BestTime>{{1000, d}, {3000, d}, {5000, d}, {7000, d}, {8000, d}}));
  EXPECT_EQ(Recorded(1).streak, 7u);
  // The last win was too slow for the list: nothing is marked.
  EXPECT_FALSE(Says(" new"));
  WinOneMine(2000);
  EXPECT_TRUE(Shows("2. 0m 02.000s " + d + " new"));
  EXPECT_TRUE(Shows("1. 0m 01.000s " + d));
}

// A file that cannot be read or parsed is moved aside, whole, and the game
// starts with empty records, says where the file went, and writes a new one.
TEST_F(RecordsGameTest, DamagedFilesAreMovedAsideAndTheGameStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string bytes;  // what the moved file holds, for regular files
  };
  std::string garbage;
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>(rng());
  const std::string huge =
      "vornect records 1\n" + std::string(game::MaxRecordsFileSize, '#') + "end\n";
  const Case cases[] = {
      {"garbage", [&](const fs::path& f) { WriteBytes(f, garbage); }, garbage},
      {"too large", [&](const fs::path& f) { WriteBytes(f, huge); }, huge},
      {"empty", [](const fs::path& f) { WriteBytes(f, ""); }, ""},
      {"a directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }, ""},
      {"a named pipe",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home_.Path() / "vornect");
    c.make(File());
    Start();
    const std::string moved = game::records_state.MovedTo;
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(fs::path(moved).parent_path(), File().parent_path());
    EXPECT_TRUE(Says("The records file could not be read and was moved to " + moved));
    if (fs::is_regular_file(moved)) {
      EXPECT_EQ(FileBytes(moved), c.bytes);
    }
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(Shows("No rounds played yet."));
    Lose();
    Frame();
    EXPECT_EQ(Recorded(64).lost, 1u);
    EXPECT_EQ(fs::exists(moved), true);
  }
}

// A file the system does not let us read is no damaged file: it stays.
TEST_F(RecordsGameTest, UnreadableFileIsLeftAsItIs) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  WriteBytes(File(), game::FormatRecords(SampleTable()));
  fs::permissions(File(), fs::perms::none);
  Start();
  EXPECT_TRUE(game::records_state.MovedTo.empty());
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_TRUE(
      Says("Records are not being kept: cannot read " + File().string() + ": Permission denied"));
}

// The process's file limit, lowered so that exactly `spare` more files can
// be open, and raised again when it goes.
class FileLimit {
 public:
  explicit FileLimit(int spare) {
    getrlimit(RLIMIT_NOFILE, &old_);
    const int lowest = fcntl(0, F_DUPFD, 0);  // the lowest free descriptor
    close(lowest);
    rlimit lowered = old_;
    lowered.rlim_cur = static_cast<rlim_t>(lowest) + static_cast<rlim_t>(spare);
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~FileLimit() { setrlimit(RLIMIT_NOFILE, &old_); }
  FileLimit(const FileLimit&) = delete;
  FileLimit& operator=(const FileLimit&) = delete;

 private:
  rlimit old_{};
};

// No file descriptor left for the records file (the lock file took the
// last): a good file is left exactly as it is, the window says that records
// are not being kept and counts this run's rounds, and once the file can be
// read again the pending rounds land with the old ones.
TEST_F(RecordsGameTest, NoFileDescriptorLeftKeepsTheFileAndTheRoundsPending) {
  WriteBytes(File(), game::FormatRecords(SampleTable()));
  Start();
  const std::string before = FileBytes(File());
  {
    const FileLimit limit(1);
    Lose();
    Frame();
  }
  EXPECT_EQ(FileBytes(File()), before);
  EXPECT_EQ(game::records_state.MovedTo, "");
  for (const auto& entry : fs::directory_iterator(File().parent_path())) {
    EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(
      Says("Records are not being kept: cannot read " + File().string() + ": Too many open files"));
  game::MineCount = 64;
  EXPECT_TRUE(Shows("Won 1, lost 21, abandoned 3"));

  Key(game::RestartKey);
  Lose();
  Frame();
  EXPECT_EQ(Recorded(64).lost, 22u);
  EXPECT_EQ(Recorded(1), SampleTable()[1]);
  EXPECT_FALSE(Says("not being kept"));
}

// Cut at every byte, the file is kept aside and the records start empty.
TEST_F(RecordsGameTest, TruncatedFilesAreKeptAside) {
  const std::string whole = game::FormatRecords(SampleTable());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    WriteBytes(File(), whole.substr(0, n));
    game::ResetRecords();
    game::StartRecords();
    const std::string moved = game::records_state.MovedTo;
    ASSERT_FALSE(moved.empty()) << n;
    EXPECT_EQ(FileBytes(moved), whole.substr(0, n));
    EXPECT_TRUE(game::records_state.FileTable.empty());
    fs::remove(moved);
  }
  // Whole, it is read.
  WriteBytes(File(), whole);
  game::ResetRecords();
  game::StartRecords();
  EXPECT_TRUE(game::records_state.MovedTo.empty());
  EXPECT_EQ(game::records_state.FileTable, SampleTable());
}

// A full or read-only disk: the game plays on, the file keeps the old
// records and the window says why nothing is kept, while still showing this
// run's rounds. Once the disk takes writes again they all land.
TEST_F(RecordsGameTest, FullOrReadOnlyDiskLeavesTheGamePlayingAndTheFileIntact) {
  struct Case {
    const char* name;
    bool (*spoil)(const test_support::SmallFs&);
    const char* why;
  };
  const Case cases[] = {
      {"full",
       [](const test_support::SmallFs& fs) {
         fs.Fill();
         return true;
       },
       "No space left on device"},
      {"read-only", [](const test_support::SmallFs& fs) { return fs.MakeReadOnly(); },
       "Read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::SmallFs small(std::size_t{8} * 1024);
    SKIP_UNLESS_MOUNTED(small);
    UseDataHome(small.Path());
    Start();
    WinOneMine(700);
    const std::string before = FileBytes(File());
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(c.spoil(small));

    WinOneMine(600);
    game::MineCount = 64;
    Key(game::RestartKey);
    Lose();
    for (int i = 0; i < 5; ++i) Frame();
    Key(game::RestartKey);
    EXPECT_EQ(game::RoundLost, 0) << "a new round started";
    EXPECT_EQ(FileBytes(File()), before);
    EXPECT_TRUE(Says("Records are not being kept: cannot write " + File().string() + ": " + c.why));
    game::MineCount = 1;
    EXPECT_TRUE(Shows("Won 2, lost 0, abandoned 0"));
    EXPECT_TRUE(Shows("1. 0m 00.600s " + Today() + " new"));

    // Room again (the full disk only): the next round's end writes them all.
    if (c.spoil == cases[0].spoil) {
      fs::remove(small.Path() / "filler");
      WinOneMine(800);
      EXPECT_EQ(Recorded(1).won, 3u);
      EXPECT_EQ(Recorded(64).lost, 1u);
      EXPECT_FALSE(Says("not being kept"));
    }
    platform::Install(nullptr);
  }
}

// Whatever is in the place of the temporary file or the lock file, no open
// waits for it: a named pipe (which an open for writing would wait on for a
// reader forever) is a fault of the disk, said in the window, and the file
// keeps its old records while this run's rounds stay pending.
TEST_F(RecordsGameTest, NamedPipesInPlaceOfTheFilesNeverStopTheGame) {
  const fs::path dir = File().parent_path();
  struct Case {
    const char* name;
    fs::path pipe;
    std::string why;
  };
  const Case cases[] = {
      {"temporary file", dir / "records.txt.tmp",
       "cannot write " + File().string() + ": not a regular file"},
      {"lock file", dir / "records.lock",
       "cannot lock " + (dir / "records.lock").string() + ": not a regular file"},
  };
  // An open that blocks ends the test runner here instead of hanging it.
  alarm(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    WriteBytes(File(), game::FormatRecords(SampleTable()));
    ASSERT_EQ(mkfifo(c.pipe.c_str(), 0600), 0);
    Start();
    Lose();
    Frame();
    EXPECT_TRUE(Says("Records are not being kept: " + c.why));
    EXPECT_EQ(Recorded(64), SampleTable()[64]);
    EXPECT_TRUE(fs::is_fifo(c.pipe)) << "what is in the way is left alone";
    EXPECT_EQ(game::records_state.MovedTo, "");
    // Gone, the next round end writes both rounds.
    fs::remove(c.pipe);
    Key(game::RestartKey);
    Lose();
    EXPECT_EQ(Recorded(64).lost, SampleTable()[64].lost + 2);
  }
  alarm(0);
}

// Another copy of the game holding the lock: the round's end costs less
// than a frame, the result stays pending and the window says why, and it
// lands at the next S once the lock is free, or as the game closes.
TEST_F(RecordsGameTest, AHeldLockNeverStallsTheFrame) {
  WriteBytes(File(), game::FormatRecords(SampleTable()));
  // Written long ago: a holder that wrote it a moment ago may still be
  // finishing its write, and is waited for.
  const auto written_long_ago = [this] {
    fs::last_write_time(File(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  written_long_ago();
  Start();
  const std::string before = FileBytes(File());
  const fs::path lock_path = File().parent_path() / game::RecordsLockName;
  const auto hold = [&lock_path] {
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
    return fd;
  };
  int held = hold();
  // The holder lets go half a second on, far beyond a frame's wait for the
  // lock and well within the closing wait: a frame that waited the closing
  // way would take the lock then and write, which the file would show.
  std::thread late_release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close(held);
  });
  ClickOn(IsMine);  // its frame counts the loss
  const std::string after_the_frame = FileBytes(File());
  late_release.join();
  ASSERT_EQ(game::RoundLost, 1);
  EXPECT_EQ(after_the_frame, before);
  EXPECT_TRUE(
      Says("Records are not being kept: another copy of the game holds " + lock_path.string()));
  game::MineCount = 64;
  EXPECT_TRUE(Shows("Won 1, lost 21, abandoned 3"));

  Key(game::RecordsKey);
  EXPECT_EQ(Recorded(64).lost, 21u);
  EXPECT_FALSE(Says("not being kept"));
  Key(game::RecordsKey);

  // Held at the last round's end, free as the game closes.
  written_long_ago();
  held = hold();
  Key(game::RestartKey);
  Lose();
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    close(held);
  });
  game::EndRound();
  game::FinishRecords();
  release.join();
  EXPECT_EQ(Recorded(64).lost, 22u);
}

TEST_F(RecordsGameTest, NoDataDirectoryLeavesTheGamePlaying) {
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "relative/home", 1);
  Start();
  Lose();
  Key(game::RestartKey);
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(game::RoundLost, 0);
  EXPECT_TRUE(Shows("Won 0, lost 1, abandoned 0"));
  EXPECT_TRUE(Says("Records are not being kept: neither XDG_DATA_HOME nor HOME"));
}

// Runs `body` in a child process, which ends with status 0 when it returns
// true. The child never returns into the test runner.
pid_t Child(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies of the game lose rounds at the same moments; every loss lands.
TEST_F(RecordsGameTest, TwoGamesAtOnceBothKeepTheirRounds) {
  constexpr int kRounds = 25;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t games[2] = {};
  for (int g = 0; g < 2; ++g) {
    games[g] = Child([&, g] {
      close(go[1]);
      Start();
      platform::SeedRandom(static_cast<std::uint32_t>(g + 1));
      char byte = 0;
      if (read(go[0], &byte, 1) != 0) return false;  // both start when the pipe closes
      for (int r = 0; r < kRounds; ++r) {
        Key(game::RestartKey);
        Lose();
        Frame();
        if (!game::records_state.Problem.empty()) return false;
      }
      return true;
    });
  }
  close(go[0]);
  close(go[1]);
  for (const pid_t pid : games) EXPECT_EQ(ExitStatus(pid), 0);
  EXPECT_EQ(Recorded(64).lost, 2u * kRounds);
}

// A writer killed at any moment leaves the old file or the new one, never a
// damaged one, and nothing once written is lost.
TEST_F(RecordsGameTest, KilledWritersNeverDamageTheFile) {
  const fs::path dir = File().parent_path();
  // A large file makes each write long enough for kills to land inside it.
  RecordTable big;
  for (std::int32_t m = 1; m <= 1023; ++m) {
    big[m] = MineRecord{9, 9, 9, 1, 2, {{1, "2026-01-01"}, {2, "2026-01-01"}, {3, "2026-01-01"}}};
  }
  WriteBytes(File(), game::FormatRecords(big));

  std::mt19937 rng(1217);
  std::uint64_t lost_before = 0;
  int mid_write = 0;
  constexpr int kKills = 200;
  for (int k = 0; k < kKills; ++k) {
    const pid_t writer = Child([&] {
      for (std::int32_t m = 1;; m = m % 1023 + 1) {
        game::PendingResults one;
        one[m].Lose();
        game::SyncRecords(dir, one);
      }
      return true;
    });
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    kill(writer, SIGKILL);
    ExitStatus(writer);
    mid_write += fs::exists(dir / "records.txt.tmp");
    const auto table = game::ParseRecords(FileBytes(File()));
    ASSERT_TRUE(table) << "damaged after kill " << k;
    ASSERT_EQ(table->size(), 1023u);
    std::uint64_t lost = 0;
    for (const auto& [mines, r] : *table) lost += r.lost;
    ASSERT_GE(lost, lost_before) << "kill " << k;
    lost_before = lost;
  }
  std::cout << "[ note     ] " << mid_write << " of " << kKills
            << " kills left a temporary file (killed in the middle of a write)\n";
  // The next write goes on from there.
  game::PendingResults one;
  one[1].Win(5, "2026-12-17");
  EXPECT_TRUE(game::SyncRecords(dir, one).written);
}

}  // namespace
