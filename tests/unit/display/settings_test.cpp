/*
 * Tests reading the display settings file into its globals and opening the console from those
 * settings. The fixture installs a headless backend and saves the settings state so that it can be
 * restored afterwards. Each case writes graphics.txt into a scratch directory before reading it.
 * Failure swaps the file's path in a fatal message for "P", so the expected texts do not depend on
 * where the scratch directory is. DisplayOpenConsole also writes a glyph sheet and a palette
 * image, then resets and initialises the console before any OpenConsole call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/pixelmap.h>
#include "tests/unit/support/display_test_support.h"
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

using display_test::FatalMessage;
using display_test::U;

class DisplaySettings : public testing::Test {
 protected:
  DisplaySettings() : backend_(test_support::UseHeadless()) {}

  // Writes the settings file and reads it; returns its path.
  std::string Read(const std::string& content) {
    // The same name is written again on every call, so each Read replaces the previous file's
    // content.
    std::string path = dir_.Write("graphics.txt", content);
    ReadDisplaySettings(U(path));
    return path;
  }
  // The fatal message from reading `content`, with the file's path as "P".
  std::string Failure(const std::string& content) {
    const std::string path = dir_.Write("graphics.txt", content);
    // Only the first occurrence of the path is replaced; every expected message in these tests
    // quotes it once at most.
    std::string message = FatalMessage([&] { ReadDisplaySettings(U(path)); });
    const auto at = message.find(path);
    if (at != std::string::npos) {
      message = message.substr(0, at) + "P" + message.substr(at + path.size());
    }
    return message;
  }

  test_support::SavedState<display::settings_state> saved_;
  test_files::ScratchDir dir_;
  platform::HeadlessBackend& backend_;
};

TEST_F(DisplaySettings, KeywordsSetTheirGlobals) {
  Read(
      "// display\r\n"
      "Width 40\r\n"
      "  HEIGHT\t$20\n"
      "scale,3\n"
      "tileset fonts\\big.png // the big one\n"
      "pallet \"my, colours.png\"\n"
      "title \"Hello, World\"\n"
      "width 41\n");
  // The later "width 41" replaces 40. Keywords match whatever their case ("HEIGHT", "pallet"), and
  // a tab or comma separates arguments as a space does. "$20" is hex, giving 32 rows, and the
  // trailing "//" comment is dropped from the tileset path.
  EXPECT_EQ(ConsoleColumns, 41);
  EXPECT_EQ(ConsoleRows, 32);
  EXPECT_EQ(ConsoleScale, 3);
  EXPECT_EQ(TilesetPath, u"fonts\\big.png");
  EXPECT_EQ(PalettePath, u"my, colours.png");
  EXPECT_EQ(ConsoleTitle, u"Hello, World");
  EXPECT_EQ(SettingsLoaded, 1);
}

TEST_F(DisplaySettings, IntegerArgumentsReadAsFarAsTheyGo) {
  // "$20" is hex 32 and "%110" is binary 6. "4O" stops at the letter O and gives 4, and "x" has no
  // digits and gives 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"width $20", 32}, {"width 4O", 4}, {"width x", 0}, {"width %110", 6}, {"width -3", -3}};
  for (const auto& [line, want] : cases) {
    SCOPED_TRACE(line);
    Read(line);
    EXPECT_EQ(ConsoleColumns, want);
  }
}

TEST_F(DisplaySettings, ShortAndCommentLinesLeaveDefaults) {
  // The defaults come back first, so the expected 96 columns and title show that no line of this
  // file set anything.
  ResetSettings();
  Read("abc\n  \n//width 3\n\n// title x\nxy");
  EXPECT_EQ(ConsoleColumns, 96);
  EXPECT_EQ(TilesetPath, u"data\\image\\curses.png");
  EXPECT_EQ(ConsoleTitle, u"Quillomar");
  EXPECT_EQ(SettingsLoaded, 1);

  // Clearing the flag shows that even an empty file counts as loaded.
  SettingsLoaded = 0;
  Read("");
  EXPECT_EQ(SettingsLoaded, 1);
}

TEST_F(DisplaySettings, FaultyLinesAreFatalWithTheirLineNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FOO 1", "Unrecognized keyword 'FOO' on line 1 of P"},
      {"abc\n//x\n\nwidth", "Incorrect number of arguments on line 4 of P"},
      {"width 40, 50", "Incorrect number of arguments on line 1 of P"},
      {"title Hello, World", "Incorrect number of arguments on line 1 of P"},
      {"  //width 3", "Unrecognized keyword '' on line 1 of P"},
      {"\t   ", "Unrecognized keyword '' on line 1 of P"},
      {"FOOD", "Unrecognized keyword 'FOOD' on line 1 of P"},
      // A zero byte ends a line as a line feed does.
      {std::string("width 40\0Bad 1", 14), "Unrecognized keyword 'Bad' on line 2 of P"},
  };
  for (const auto& [content, want] : cases) {
    SCOPED_TRACE(content);
    EXPECT_EQ(Failure(content), want);
  }
}

// Lines up to the tokenizer's 65535 positions are read; a longer one is
// refused by its number, and an unknown keyword is quoted up to 80
// characters, so a runaway line never turns into a runaway message.
TEST_F(DisplaySettings, OverlongLinesAndKeywordsKeepTheMessageShort) {
  // "title " is 6 characters, so this line is exactly 65535 long and its title keeps the other
  // 65529.
  const std::string longest = "title " + std::string(65535 - 6, 'x');
  Read("width 40\n" + longest + "\r\n");
  EXPECT_EQ(ConsoleTitle.size(), 65535u - 6);

  // An 80-character keyword is quoted whole. At 81 characters only the first 80 are quoted,
  // followed by "...".
  const std::string k80(80, 'k');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"width 40\n" + longest + "x\nwidth 41", "Line 2 of P is longer than 65535 characters"},
      {std::string(3 << 20, 'y'), "Line 1 of P is longer than 65535 characters"},
      {k80 + " 1", "Unrecognized keyword '" + k80 + "' on line 1 of P"},
      {k80 + "k 1", "Unrecognized keyword '" + k80 + "...' on line 1 of P"},
      {std::string(60000, 'z'),
       "Unrecognized keyword '" + std::string(80, 'z') + "...' on line 1 of P"},
  };
  for (const auto& [content, want] : cases) {
    SCOPED_TRACE(content.substr(0, 20));
    EXPECT_EQ(Failure(content), want);
  }
}

TEST_F(DisplaySettings, FaultyLineKeepsEarlierValue) {
  // The value set here stands in for one from an earlier read; the failing line must not overwrite
  // it.
  ConsoleColumns = 7;
  EXPECT_NE(Failure("width 1, 2"), "");
  EXPECT_EQ(ConsoleColumns, 7);
}

TEST_F(DisplaySettings, CarriageReturnsAreDroppedAnywhere) {
  // With the carriage returns dropped, the line reads "width 42".
  Read("wid\rth 4\r2\r\n");
  EXPECT_EQ(ConsoleColumns, 42);
}

TEST_F(DisplaySettings, UnterminatedQuoteWarnsAndReadingGoesOn) {
  // The open quote takes the rest of its line as the title. The next line is still read, and the
  // only sign of the problem is the single message the backend records.
  const std::string path = Read("title \"abc\nwidth 50\n");
  EXPECT_EQ(ConsoleTitle, u"abc");
  EXPECT_EQ(ConsoleColumns, 50);
  ASSERT_EQ(backend_.Messages().size(), 1u);
  EXPECT_NE(
      backend_.Messages()[0].find("Improperly teminated string on line 1 of " + path + " ( abc )"),
      std::string::npos);
}

TEST_F(DisplaySettings, MissingFileIsFatal) {
  EXPECT_EQ(FatalMessage([] { ReadDisplaySettings(u"no\\such.txt"); }),
            "Failed to read no\\such.txt");
  // An empty file name gives the scratch directory itself, which cannot be read as a file either.
  const std::string folder = dir_.File("");
  EXPECT_EQ(FatalMessage([&] { ReadDisplaySettings(U(folder)); }), "Failed to read " + folder);
}

// Opening needs a tileset and a palette on disk.
class DisplayOpenConsole : public DisplaySettings {
 protected:
  DisplayOpenConsole() {
    // A 256 × 256 sheet holds 16 × 16 glyphs, so each glyph is 16 pixels square, as the glyph
    // sizes checked below confirm.
    const auto sheet = display_test::MakeImage(
        256, 256, [](int x, int y) { return ((x + y) % 3 == 0) ? 0xFF000000u : 0xFFFFFFFFu; });
    EXPECT_TRUE(platform::SavePng(sheet, dir_.File("font_fg.png")));
    EXPECT_TRUE(platform::SavePng(sheet, dir_.File("font_bg.png")));
    const auto colours = display_test::MakeImage(
        16, 16, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x); });
    EXPECT_TRUE(platform::SavePng(colours, dir_.File("colours.png")));
    paths_ =
        "tileset \"" + dir_.File("font.png") + "\"\npallet \"" + dir_.File("colours.png") + "\"\n";
    ResetSettings();
    InitConsole();
  }
  std::string Settings(const std::string& extra) {
    return dir_.Write("graphics.txt", paths_ + extra);
  }

  std::string paths_;
};

TEST_F(DisplayOpenConsole, WindowSizeIsCellsTimesGlyphTimesScale) {
  const std::vector<std::tuple<std::string, int, int>> cases = {
      {"", 1536, 512}, {"scale 2\n", 3072, 1024}, {"width 40\nheight 20\nscale 3\n", 1920, 960}};
  for (const auto& [extra, w, h] : cases) {
    SCOPED_TRACE(extra);
    OpenConsole(U(Settings(extra)), u"?USE_DEFAULT");
    EXPECT_EQ(GlyphWidth, 16);
    EXPECT_EQ(GlyphHeight, 16);
    EXPECT_EQ(WindowWidth, w);
    EXPECT_EQ(WindowHeight, h);
    EXPECT_EQ(backend_.WindowWidth(), w);
    EXPECT_EQ(backend_.WindowHeight(), h);
  }
  // Colour 37's image pixel is 0xFF000025. Palette holds 0 at index 37 and 37 at index 512 + 37.
  EXPECT_EQ(Palette[37], 0);
  EXPECT_EQ(Palette[512 + 37], 37);
}

TEST_F(DisplayOpenConsole, TitleComesFromSettingsUnlessGiven) {
  const std::string path = Settings("title \"Mines, and more\"\n");
  // "?USE_DEFAULT" asks for the title from the settings file.
  OpenConsole(U(path), u"?USE_DEFAULT");
  EXPECT_EQ(backend_.Title(), "Mines, and more");
  EXPECT_EQ(AppTitle, u"Mines, and more");

  // A given title goes to the window and to AppTitle, while ConsoleTitle keeps the value read from
  // the file.
  OpenConsole(U(path), u"Custom");
  EXPECT_EQ(backend_.Title(), "Custom");
  EXPECT_EQ(AppTitle, u"Custom");
  EXPECT_EQ(ConsoleTitle, u"Mines, and more");
}

TEST_F(DisplayOpenConsole, MissingSettingsFailOnlyBeforeAnyWereRead) {
  // The path is shown as given, with its "\" kept.
  const std::string missing = dir_.File("data") + "\\graphics.txt";
  EXPECT_EQ(FatalMessage([&] { OpenConsole(U(missing), u"?USE_DEFAULT"); }),
            "Failed to read " + missing);

  // Once settings have been read, a missing file is passed over and the earlier width stays: 40 ×
  // 16 = 640.
  OpenConsole(U(Settings("width 40\n")), u"?USE_DEFAULT");
  OpenConsole(U(dir_.File("gone.txt")), u"?USE_DEFAULT");
  EXPECT_EQ(ConsoleColumns, 40);
  EXPECT_EQ(WindowWidth, 640);
}

TEST_F(DisplayOpenConsole, ImpossibleWindowSizeIsFatal) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"width 0\n", "Invalid console width 0 in P"},
      {"height -2\n", "Invalid console height -2 in P"},
      {"scale 0\n", "Invalid console scale 0 in P"},
      {"width 100000\nscale 100000\n", "Failed to open a window of 160000000000 x 51200000 pixels"},
  };
  for (const auto& [extra, want] : cases) {
    SCOPED_TRACE(extra);
    // Each case starts from the defaults, so a value from an earlier case cannot mask the one
    // under test.
    ResetSettings();
    InitConsole();
    const std::string path = Settings(extra);
    std::string message = FatalMessage([&] { OpenConsole(U(path), u"x"); });
    const auto at = message.find(path);
    if (at != std::string::npos) {
      message = message.substr(0, at) + "P" + message.substr(at + path.size());
    }
    EXPECT_EQ(message, want);
  }
}

// A backend whose window never opens, as on a machine without a display.
class NoWindowBackend : public platform::HeadlessBackend {
 public:
  void OpenWindow(int, int, const std::string&) override {
    throw platform::WindowError("no display");
  }
};

TEST_F(DisplayOpenConsole, WindowThatCannotOpenIsFatalWithTheReason) {
  // The replacement backend is installed after the fixture's constructor, so only the OpenConsole
  // below meets it.
  platform::Install(std::make_unique<NoWindowBackend>());
  const std::string path = Settings("width 2\nheight 3\n");
  // 2 × 16 by 3 × 16 pixels, with the exception's text appended as the reason.
  EXPECT_EQ(FatalMessage([&] { OpenConsole(U(path), u"x"); }),
            "Failed to open a window of 32 x 48 pixels: no display");
}

}  // namespace
}  // namespace glyphconsole::display
