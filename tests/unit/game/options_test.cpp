// The options: their file, the options window, a safe first click and
// question marks, on the real game driven through the headless backend.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <glyphconsole/platform/random.h>
#include "game/controls.h"
#include "game/minecount.h"
#include "game/noguess.h"
#include "game/options.h"
#include "game/records_window.h"
#include "game/rules.h"
#include "game/screen.h"
#include "game/solver.h"
#include "tests/unit/game/game_fixture.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OptionsFile, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  const game::OptionSet some = {true, false, true};
  const std::string text = game::FormatOptions(some);
  EXPECT_EQ(text, "vornect options 1\nsafe-first-click on\nno-guess off\nquestion-marks on\nend\n");
  EXPECT_EQ(game::ParseOptions(text), some);
  // Lines in any order, and missing ones off.
  EXPECT_EQ(game::ParseOptions("vornect options 1\nquestion-marks on\nend\n"),
            (game::OptionSet{false, false, true}));
  const std::string refused[] = {
      "",
      "vornect options 2\nend\n",
      "vornect options 1\nend",
      "vornect options 1\nno-guess yes\nend\n",
      "vornect options 1\nno-guess on\nno-guess off\nend\n",
      "vornect options 1\nTurbo on\nend\n",
      "vornect options 1\nturbo \nend\n",
      "vornect options 1\nno-guess  on\nend\n",
      "vornect options 1\nno-guess\nend\n",
      "vornect options 1\r\nend\r\n",
      "vornect options 1\n" + std::string(game::MaxOptionsFileSize, '\n') + "end\n",
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(game::ParseOptions(bytes)) << bytes;

  // A newer version's options are no damage: kept, and written back as
  // they were.
  const std::string newer = "vornect options 1\nturbo on\nno-guess on\nwidth 40 cells\nend\n";
  EXPECT_EQ(game::ParseOptions(newer), (game::OptionSet{false, true, false}));
  const std::vector<std::string> lines = {"turbo on", "width 40 cells"};
  EXPECT_EQ(game::NewerOptionLines(newer), lines);
  EXPECT_EQ(
      game::ParseOptions(game::FormatOptions({false, true, false}, game::Palette::Own, lines)),
      (game::OptionSet{false, true, false}));
  EXPECT_EQ(game::NewerOptionLines(game::FormatOptions({}, game::Palette::RedGreen, lines)), lines);
  // The palette, speech and flag mode are this version's own words, not a
  // newer one's.
  game::Palette colours = game::Palette::Own;
  const std::string known =
      "vornect options 1\nspeak on\nturbo on\npalette red-green\nflag-mode on\nend\n";
  EXPECT_EQ(game::ParseOptions(known, &colours),
            (game::OptionSet{false, false, false, true, true}));
  EXPECT_EQ(colours, game::Palette::RedGreen);
  EXPECT_EQ(game::NewerOptionLines(known), std::vector<std::string>{"turbo on"});
}

class OptionsTest : public OptionsGameTest {
 protected:
  fs::path File() const { return data_home_.Path() / "vornect" / "options"; }
  void Key(int code) {
    screen_->HitKey(code);
    Frame();
  }
  // Turns an option on or off through the window, which is left hidden.
  void Toggle(int digit) {
    Key(game::OptionsKey);
    Key(digit);
    Key(game::OptionsKey);
  }
  // A new start of the program: nothing of the last run is left but files.
  void Restart() {
    game::ResetOptions();
    game::ResetRules();
    game::StartProgram();
  }
  bool Says(const std::string& text) {
    std::string all;
    for (const std::string& line : game::OptionsLines()) all += line + " ";
    return all.find(text) != std::string::npos;
  }
  bool Mine(int x, int y) { return Glyph(*game::BoardGrid, x, y) == game::MineGlyph; }
};

TEST_F(OptionsTest, WindowListsTheOptionsAndTakesTheBoardsInput) {
  Key(game::OptionsKey);
  ASSERT_EQ(game::OptionsShown, 1);
  const auto lines = game::OptionsLines();
  EXPECT_EQ(lines[2], "1  Safe first click       off");
  EXPECT_EQ(lines[3], "2  No guessing needed     off");
  EXPECT_EQ(lines[4], "3  Question marks         off");
  EXPECT_EQ(lines.back(), "O closes this window.");
  EXPECT_EQ(test_support::DrawnText(*game::options_state.OptionsGrid, 0), "           ==OPTIONS==");

  // Neither clicks nor keyboard play reach the board beneath it.
  const auto cover = game::CoverGrid->tmap;
  Click(5, 5, kLeft);
  Click(6, 6, kRight);
  screen_->HitKey(platform::key::Right);
  Key(platform::key::Enter);
  EXPECT_EQ(game::CoverGrid->tmap, cover);

  // Its keys act only while it shows, and the window follows at once.
  Key('3');
  EXPECT_TRUE(game::OptionOn(game::QuestionMarks));
  EXPECT_EQ(game::OptionsLines()[4], "3  Question marks         on");
  Key('2');
  EXPECT_EQ(game::OptionsLines()[2], "1  Safe first click       on (2)");
  Key('2');
  Key(game::OptionsKey);
  EXPECT_EQ(game::OptionsShown, 0);
  Key('3');
  EXPECT_TRUE(game::OptionOn(game::QuestionMarks));
  EXPECT_FALSE(game::OptionOn(game::NoGuess));

  // One window at a time: each key shows its own in place of another.
  struct Step {
    int key;
    int help, records, options;
  };
  const Step steps[] = {
      {game::OptionsKey, 0, 0, 1}, {game::RecordsKey, 0, 1, 0}, {game::HelpKey, 1, 0, 0},
      {game::OptionsKey, 0, 0, 1}, {game::HelpKey, 1, 0, 0},    {game::HelpKey, 0, 0, 0},
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ((std::vector{game::HelpShown, game::RecordsShown, game::OptionsShown}),
              (std::vector{step.help, step.records, step.options}))
        << step.key;
  }
  // R still starts a round while it shows.
  Key(game::OptionsKey);
  const std::int32_t before = game::RevealedCount;
  game::Uncover(0, 0);
  EXPECT_GT(game::RevealedCount, before);
  Key(game::RestartKey);
  EXPECT_EQ(game::RevealedCount, 0);
  EXPECT_EQ(game::OptionsShown, 1);
}

TEST_F(OptionsTest, OptionsPersistAcrossARestartAndSurviveADamagedFile) {
  EXPECT_FALSE(fs::exists(File())) << "nothing is written before an option changes";
  Toggle('1');
  Toggle('3');
  EXPECT_EQ(FileBytes(File()),
            "vornect options 1\nsafe-first-click on\nno-guess off\nquestion-marks on\nend\n");
  Restart();
  EXPECT_TRUE(game::OptionOn(game::SafeFirstClick));
  EXPECT_FALSE(game::OptionOn(game::NoGuess));
  EXPECT_TRUE(game::OptionOn(game::QuestionMarks));
  EXPECT_EQ(game::RoundRules, game::Rules::SafeFirstClick);
  EXPECT_FALSE(Says("could not be read"));

  // Whatever stands in the file's place, the game starts with every option
  // off and says why; the next change writes a good file over a bad one.
  const auto garbage = [&] {
    data_home_.Write("vornect/options", "vornect options 1\nturbo on\nno-guess yes\nend\n");
  };
  const auto cut = [&] { data_home_.Write("vornect/options", "vornect options 1\nno-guess on\n"); };
  const auto large = [&] { data_home_.Write("vornect/options", std::string(1 << 20, 'x')); };
  const auto folder = [&] {
    fs::remove(File());
    fs::create_directory(File());
  };
  const auto pipe = [&] {
    fs::remove_all(File());
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  };
  for (const auto& damage :
       {std::function<void()>(garbage), std::function<void()>(cut), std::function<void()>(large),
        std::function<void()>(folder), std::function<void()>(pipe)}) {
    damage();
    Restart();
    EXPECT_EQ(game::options_state.On, game::OptionSet{});
    EXPECT_EQ(game::RoundRules, game::Rules::Old);
    EXPECT_TRUE(Says("could not be read")) << game::options_state.Problem;
    EXPECT_TRUE(Says("every option is off.")) << game::options_state.Problem;
  }
  fs::remove_all(File());
  data_home_.Write("vornect/options", "damaged");
  Restart();
  Toggle('3');
  EXPECT_FALSE(Says("could not be read"));
  EXPECT_EQ(game::ParseOptions(FileBytes(File())), (game::OptionSet{false, false, true}));

  // A directory that cannot be written only stops the options from being
  // kept: the option still changes.
  if (geteuid() != 0) {
    fs::permissions(File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    Toggle('1');
    EXPECT_TRUE(game::OptionOn(game::SafeFirstClick));
    EXPECT_TRUE(Says("Options are not being kept"));
    fs::permissions(File().parent_path(), fs::perms::owner_all);
  }
}

// A file of a newer version's is read for what this one knows, and its
// other lines go back into it at the next change.
TEST_F(OptionsTest, ANewerFilesLinesAreKept) {
  fs::create_directories(File().parent_path());
  data_home_.Write("vornect/options", "vornect options 1\nhex-board on\nno-guess on\nend\n");
  Restart();
  EXPECT_TRUE(game::OptionOn(game::NoGuess));
  EXPECT_FALSE(Says("could not be read"));
  Toggle('3');
  EXPECT_EQ(FileBytes(File()),
            "vornect options 1\nsafe-first-click off\nno-guess on\nquestion-marks on\n"
            "hex-board on\nend\n");
}

// An options file that is a link to something other than a regular file
// elsewhere is never replaced: the option still changes, the window says
// why it is not kept, and the link and what it names stay as they were.
TEST_F(OptionsTest, ALinkToSomethingElseIsNeverWrittenThrough) {
  const test_files::ScratchDir elsewhere;
  const fs::path pipe = elsewhere.Path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directories(File().parent_path());
  fs::create_symlink(pipe, File());
  Restart();
  Toggle('3');
  EXPECT_TRUE(game::OptionOn(game::QuestionMarks));
  EXPECT_TRUE(Says("Options are not being kept")) << game::options_state.Problem;
  EXPECT_TRUE(Says("not a regular file")) << game::options_state.Problem;
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// Every cell of boards of every kind of mine count, the first click there:
// never a mine, and an open area wherever the count leaves room for one.
TEST_F(OptionsTest, SafeFirstClickOnEveryCell) {
  Toggle('1');
  // Thousands of abandoned rounds, kept nowhere rather than flushed to disk.
  game::records_state.Directory.clear();
  for (const int mines : {1, 64, 200, 900, 1015, 1016, 1020, 1023}) {
    for (int cell = 0; cell < game::BoardSize * game::BoardSize; ++cell) {
      const int x = cell % game::BoardSize, y = cell / game::BoardSize;
      platform::SeedRandom(static_cast<std::uint32_t>(mines * 4096 + cell));
      game::MineCount = mines;
      game::NewRound(mines);
      ASSERT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 0) << "laid at the first click";
      game::Uncover(x, y);
      ASSERT_EQ(game::RoundLost, 0) << mines << " mines, " << x << "," << y;
      ASSERT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), mines);
      const int neighbours = (std::min(x + 1, 31) - std::max(x - 1, 0) + 1) *
                                 (std::min(y + 1, 31) - std::max(y - 1, 0) + 1) -
                             1;
      if (mines <= 1023 - neighbours) {
        ASSERT_EQ(Glyph(*game::BoardGrid, x, y), game::EmptyGlyph) << mines << " " << x << "," << y;
        ASSERT_GT(game::RevealedCount, neighbours);
      }
      game::WinTest();
      if (mines == 1023) {
        ASSERT_EQ(game::RoundWon, 1);
      }
    }
  }
}

TEST_F(OptionsTest, SafeFirstClickThroughTheGameKeepsTheClockAndTheOldRulesUntouched) {
  // Off, a seed lays out the board it always did, as the round starts.
  platform::SeedRandom(7);
  game::NewRound(64);
  const auto seeded = game::BoardGrid->tmap;
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 64);
  EXPECT_EQ(game::RoundRules, game::Rules::Old);

  // Turned on with nothing uncovered, it applies to the round in play; the
  // clock waits for the first uncovering as ever.
  Toggle('1');
  EXPECT_EQ(game::RoundRules, game::Rules::SafeFirstClick);
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 0);
  screen_->SetTime(screen_->Millisecs() + 5000);
  Frame();
  EXPECT_EQ(ClockShown(), "--m --s    ");
  Click(10, 10, kLeft);
  EXPECT_EQ(game::RoundLost, 0);
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 64);
  screen_->SetTime(screen_->Millisecs() + 2000);
  Frame();
  EXPECT_EQ(ClockShown(), "0m 2s      ");

  // Once a cell is uncovered, turning it off waits for the next round.
  Toggle('1');
  EXPECT_EQ(game::RoundRules, game::Rules::SafeFirstClick);
  Key(game::RestartKey);
  EXPECT_EQ(game::RoundRules, game::Rules::Old);
  platform::SeedRandom(7);
  game::NewRound(64);
  EXPECT_EQ(game::BoardGrid->tmap, seeded);
}

TEST_F(OptionsTest, QuestionMarksCycleAndAreNoFlags) {
  int dx = 0, dy = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == '1'; }, dx, dy));
  int mx = -1, my = -1;
  for (int nx = std::max(dx - 1, 0); nx <= std::min(dx + 1, 31); ++nx)
    for (int ny = std::max(dy - 1, 0); ny <= std::min(dy + 1, 31); ++ny)
      if (Mine(nx, ny)) mx = nx, my = ny;
  ASSERT_GE(mx, 0);
  const auto cover_at = [](int x, int y) { return Glyph(*game::CoverGrid, x, y); };

  // Off, the right click and F toggle a flag.
  Click(mx, my, kRight);
  EXPECT_EQ(cover_at(mx, my), game::FlagGlyph);
  Click(mx, my, kRight);
  EXPECT_EQ(cover_at(mx, my), game::EmptyGlyph);

  Toggle('3');
  const std::uint8_t cycle[] = {game::FlagGlyph, game::QuestionGlyph, game::EmptyGlyph,
                                game::FlagGlyph};
  for (const std::uint8_t g : cycle) {
    Click(mx, my, kRight);
    EXPECT_EQ(cover_at(mx, my), g);
  }
  // F under the keyboard cursor, which the click put there.
  screen_->HitKey(platform::key::Right);
  Key(platform::key::Left);
  for (const std::uint8_t g : {game::QuestionGlyph, game::EmptyGlyph, game::FlagGlyph}) {
    Key(game::FlagKey);
    EXPECT_EQ(cover_at(mx, my), g);
  }
  Key(game::FlagKey);
  ASSERT_EQ(cover_at(mx, my), game::QuestionGlyph);

  // A question mark on the digit's mine is no flag: chording does nothing.
  Click(dx, dy, kLeft);
  const auto cover = game::CoverGrid->tmap;
  Click(dx, dy, kMiddle);
  EXPECT_EQ(game::CoverGrid->tmap, cover);
  EXPECT_EQ(game::RoundLost, 0);

  // With the mine flagged, a question mark on a safe neighbour is opened
  // like any covered cell.
  Click(mx, my, kRight);
  Click(mx, my, kRight);
  ASSERT_EQ(cover_at(mx, my), game::FlagGlyph);
  int qx = -1, qy = -1;
  for (int nx = std::max(dx - 1, 0); nx <= std::min(dx + 1, 31); ++nx)
    for (int ny = std::max(dy - 1, 0); ny <= std::min(dy + 1, 31); ++ny)
      if (!Mine(nx, ny) && cover_at(nx, ny) == game::EmptyGlyph) qx = nx, qy = ny;
  if (qx >= 0) {
    Click(qx, qy, kRight);
    Click(qx, qy, kRight);
    ASSERT_EQ(cover_at(qx, qy), game::QuestionGlyph);
  }
  Click(dx, dy, kMiddle);
  EXPECT_EQ(game::RoundLost, 0);
  if (qx >= 0) {
    EXPECT_EQ(cover_at(qx, qy), game::OpenGlyph);
  }

  // Turned off, a question mark left on the board goes at the next right click.
  Click(mx, my, kRight);
  ASSERT_EQ(cover_at(mx, my), game::QuestionGlyph);
  Toggle('3');
  Click(mx, my, kRight);
  EXPECT_EQ(cover_at(mx, my), game::EmptyGlyph);
}

// Boards that need no guess, as a fresh solver finishes them from the first
// click; where none can be had, a safe first click and a word about it.
TEST_F(OptionsTest, NoGuessBoardsAndTheRoundsThatCannotHaveOne) {
  Toggle('2');
  game::records_state.Directory.clear();  // the abandoned rounds are kept nowhere
  const auto mines_on_board = [] {
    game::MineLayout layout{};
    for (std::size_t i = 0; i < layout.size(); ++i) {
      layout[i] = game::BoardGrid->tmap[i] == game::MineGlyph;
    }
    return layout;
  };
  for (const int mines : {10, 64, 150}) {
    for (int round = 0; round < 5; ++round) {
      const int x = round * 7 % 32, y = round * 13 % 32;
      game::MineCount = mines;
      Key(game::RestartKey);
      ASSERT_EQ(game::RoundRules, game::Rules::NoGuess);
      Click(x, y, kLeft);
      ASSERT_EQ(game::RoundLost, 0);
      ASSERT_EQ(game::RoundRules, game::Rules::NoGuess) << mines << " mines, round " << round;
      EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), mines);
      game::Solver solver(game::BoardSize, game::BoardSize);
      EXPECT_TRUE(solver.Solve(mines_on_board(), x + y * game::BoardSize));
      EXPECT_EQ(game::NoticeShown, 0);
    }
  }

  // 1016 mines leave the first cell's neighbours no room but more than the
  // first cell free: a guess among them cannot be avoided.
  game::MineCount = 1016;
  Key(game::RestartKey);
  Click(16, 16, kLeft);
  EXPECT_EQ(game::RoundLost, 0);
  EXPECT_EQ(game::RoundRules, game::Rules::SafeFirstClick);
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 1016);
  EXPECT_EQ(game::NoticeShown, 1);
  EXPECT_TRUE(Says("No board without guessing was found for this round"));
  screen_->SetTime(screen_->Millisecs() + game::NoticeTime);
  Frame();
  EXPECT_EQ(game::NoticeShown, 0) << "said once, for a while";
}

// What is said of a round that could not have a board without guessing is
// said of that round alone: neither a round after it nor one that never
// asked for such a board hears it.
TEST_F(OptionsTest, TheNoGuessWordBelongsToTheRoundThatAsked) {
  game::records_state.Directory.clear();
  game::MineCount = 1016;
  Toggle('2');
  Key(game::RestartKey);
  Click(16, 16, kLeft);
  ASSERT_EQ(game::NoticeShown, 1);
  Key(game::RestartKey);
  EXPECT_EQ(game::NoticeShown, 0) << "R starts a round of its own";
  EXPECT_FALSE(Says("No board without guessing"));

  // A safe first click alone, then no guessing asked for in the round.
  Toggle('2');
  Toggle('1');
  Key(game::RestartKey);
  Click(16, 16, kLeft);
  ASSERT_EQ(game::RoundRules, game::Rules::SafeFirstClick);
  Toggle('2');
  EXPECT_FALSE(Says("No board without guessing"));
  EXPECT_EQ(game::NoticeShown, 0);
}

}  // namespace
}  // namespace game_test
