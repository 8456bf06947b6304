// Opening the console from settings given in code, against the settings
// file with the same values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/pixelmap.h>
#include "tests/unit/support/display_test_support.h"
#include "tests/unit/support/saved_state.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

using display_test::FatalMessage;

// Sample images are read from the data directory under SOURCE_DIR.
const std::string kImages = std::string(SOURCE_DIR) + "/data/image/";

// What a window shows and how it was set up.
struct Window {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::string title;

  bool operator==(const Window&) const = default;
};

class ConsoleFromCode : public testing::Test {
 protected:
  // Every test starts from reset settings and an initialised console, and saved_ restores the
  // settings state afterwards.
  ConsoleFromCode() {
    ResetSettings();
    InitConsole();
  }

  // A fresh headless backend, opened by `open`, showing every glyph in many
  // colour pairs.
  static Window Open(const std::function<void()>& open) {
    // A reference is kept before ownership moves into Install, so that the framebuffer, size and
    // title can be read after drawing.
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& backend = *owned;
    platform::Install(std::move(owned));
    open();
    // The grid is sized from ConsoleColumns and ConsoleRows, which the open call sets. Glyphs x +
    // 16y wrap at 256, fg is y and bg is 7x + y, all forced so that 255 values are drawn too.
    auto grid = console::tilemap::Create(ConsoleColumns, ConsoleRows);
    for (int y = 0; y < ConsoleRows; ++y) {
      for (int x = 0; x < ConsoleColumns; ++x) {
        grid->SetTile(x, y, static_cast<std::uint8_t>(x + 16 * y), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>(x * 7 + y), console::Force);
      }
    }
    backend.Clear();
    grid->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
    backend.Flip();
    return {backend.Framebuffer(), backend.WindowWidth(), backend.WindowHeight(), backend.Title()};
  }

  static Window FromFile(const std::string& settings) {
    // settings is a file path here, passed as bytes, with the title taken from the file.
    return Open([&] { OpenConsole(FromBytes(settings), UseDefaultTitle); });
  }
  static Window FromCode(const ConsoleSettings& settings) {
    return Open([&] { OpenConsole(settings); });
  }

  // saved_ puts the settings state back when the test ends, and dir_ holds the test's files.
  test_support::SavedState<display::settings_state> saved_;
  test_files::ScratchDir dir_;
};

TEST_F(ConsoleFromCode, GivesTheWindowOfAFileWithTheSameValues) {
  const std::string file = dir_.Write(
      "graphics.txt", "width 18\nheight 17\nscale 2\ntileset " + kImages + "curses.png\npallet " +
                          kImages + "pallet.png\ntitle \"Héllo, world\"\n");
  const Window want = FromFile(file);
  // 18 columns of 8-pixel glyphs at scale 2 give 288 pixels.
  ASSERT_EQ(want.width, 18 * 8 * 2);
  EXPECT_EQ(want.title, "Héllo, world");

  ConsoleSettings paths{.columns = 18,
                        .rows = 17,
                        .scale = 2,
                        .tileset = kImages + "curses.png",
                        .palette = kImages + "pallet.png",
                        .title = "Héllo, world"};
  // Windows are compared as a whole: pixels, width, height and title.
  EXPECT_TRUE(FromCode(paths) == want);
  // The given paths are recorded as if they came from the file.
  EXPECT_EQ(TilesetPath, FromBytes(kImages + "curses.png"));
  EXPECT_EQ(PalettePath, FromBytes(kImages + "pallet.png"));
  EXPECT_EQ(ConsoleTitle, u"H\xC3\xA9llo, world");  // kept as its bytes, as the file's

  // The built-in defaults are those files.
  ConsoleSettings defaults = paths;
  // Defaults selects the built-in tileset and palette, which must draw the same as the named
  // files.
  defaults.tileset = Defaults;
  defaults.palette = Defaults;
  EXPECT_TRUE(FromCode(defaults) == want);

  ConsoleSettings images = paths;
  // The foreground and background glyph sheets are passed as images already in memory, as is the
  // palette below.
  images.tileset = SheetImages{*platform::LoadPng(kImages + "curses_fg.png"),
                               *platform::LoadPng(kImages + "curses_bg.png")};
  images.palette = *platform::LoadPng(kImages + "pallet.png");
  EXPECT_TRUE(FromCode(images) == want);
}

TEST_F(ConsoleFromCode, DefaultsOpenTheFilesStartValues) {
  // Empty settings give 96 × 32 cells of 8 pixels at scale 1.
  const Window window = FromCode({});
  EXPECT_EQ(window.width, 96 * 8);
  EXPECT_EQ(window.height, 32 * 8);
  EXPECT_EQ(window.title, "Quillomar");
  // No settings file was read.
  EXPECT_EQ(SettingsLoaded, 0);
  EXPECT_EQ(TilesetPath, u"data\\image\\curses.png");  // not a path it was given
  EXPECT_EQ(Palette[5], 250);                          // the default palette's cream
}

// Each fault of the settings and what they name, given once in a file and
// once in code; messages show the scratch directory as "D/".
struct FaultCase {
  std::string lines;                             // appended to a working file
  std::function<void(ConsoleSettings&)> change;  // made to working settings
  std::string from_file;                         // the file's message, "P" its path
  std::string from_code;
};

TEST_F(ConsoleFromCode, EveryFaultOfAFileHasItsCounterpartInCode) {
  // A checkerboard of black and white pixels of any size.
  const auto image = [](int w, int h) {
    return display_test::MakeImage(w, h, [](int x, int y) { return (x + y) % 2 ? ~0U : 0U; });
  };
  const std::string dir = dir_.File("");
  // good gives a working tileset pair and nobg lacks its bg sheet. tiny's fg sheet is only 8 × 8,
  // colours has 16 × 16 = 256 colours, and many has 17 × 16 = 272.
  ASSERT_TRUE(platform::SavePng(image(128, 128), dir + "good_fg.png"));
  ASSERT_TRUE(platform::SavePng(image(128, 128), dir + "good_bg.png"));
  ASSERT_TRUE(platform::SavePng(image(128, 128), dir + "nobg_fg.png"));
  ASSERT_TRUE(platform::SavePng(image(8, 8), dir + "tiny_fg.png"));
  ASSERT_TRUE(platform::SavePng(image(128, 128), dir + "tiny_bg.png"));
  ASSERT_TRUE(platform::SavePng(image(16, 16), dir + "colours.png"));
  ASSERT_TRUE(platform::SavePng(image(17, 16), dir + "many.png"));
  dir_.Write("broken.png", "not a PNG");
  // A tileset named good.png is read as good_fg.png and good_bg.png, as the expected messages
  // show.
  const std::string base = "tileset " + dir + "good.png\npallet " + dir + "colours.png\n";
  const auto with_path = [&dir](const std::string& name, bool tileset) {
    return [path = dir + name, tileset](ConsoleSettings& s) {
      if (tileset) s.tileset = path;
      if (!tileset) s.palette = path;
    };
  };
  // The pixel buffer is one short of 16 × 16, so width, height and data disagree.
  platform::PixelMap mismatched = image(16, 16);
  mismatched.argb.pop_back();

  // In the window case, 100000 columns × 8 × 100000 gives 80000000000 pixels wide, and the default
  // 32 rows × 8 × 100000 gives 25600000 high.
  const std::vector<FaultCase> cases = {
      {"width 0\n", [](ConsoleSettings& s) { s.columns = 0; }, "Invalid console width 0 in P",
       "Invalid console width 0 in the console settings"},
      {"height -2\n", [](ConsoleSettings& s) { s.rows = -2; }, "Invalid console height -2 in P",
       "Invalid console height -2 in the console settings"},
      {"scale 0\n", [](ConsoleSettings& s) { s.scale = 0; }, "Invalid console scale 0 in P",
       "Invalid console scale 0 in the console settings"},
      {"width 100000\nscale 100000\n",
       [](ConsoleSettings& s) {
         s.columns = 100000;
         s.scale = 100000;
       },
       "Failed to open a window of 80000000000 x 25600000 pixels",
       "Failed to open a window of 80000000000 x 25600000 pixels"},
      {"tileset " + dir + "gone.png\n", with_path("gone.png", true), "Failed to load D/gone_fg.png",
       "Failed to load D/gone_fg.png"},
      {"tileset " + dir + "nobg.png\n", with_path("nobg.png", true),
       "Failed to load tileset image D/nobg_bg.png", "Failed to load tileset image D/nobg_bg.png"},
      {"tileset " + dir + "tiny.png\n",
       [&](ConsoleSettings& s) {
         s.tileset = SheetImages{image(8, 8), image(128, 128)};
       },
       "Failed to load tileset image D/tiny_fg.png",
       "Failed to load tileset image (foreground glyph sheet in memory)"},
      {"tileset " + dir + "nobg.png\n",
       [&](ConsoleSettings& s) {
         s.tileset = SheetImages{image(128, 128), mismatched};
       },
       "Failed to load tileset image D/nobg_bg.png",
       "Failed to load tileset image (background glyph sheet in memory)"},
      {"pallet " + dir + "broken.png\n", with_path("broken.png", false),
       "Failed to load D/broken.png", "Failed to load D/broken.png"},
      {"pallet " + dir + "broken.png\n", [&](ConsoleSettings& s) { s.palette = mismatched; },
       "Failed to load D/broken.png", "Failed to load (palette image in memory)"},
      {"pallet " + dir + "many.png\n", [&](ConsoleSettings& s) { s.palette = image(17, 16); },
       "Too many colors in pallet D/many.png, 256 is the proper amount.",
       "Too many colors in pallet (palette image in memory), 256 is the proper amount."},
  };
  // The path is replaced first because it starts with dir; each name is replaced at its first
  // occurrence only.
  const auto shown = [&dir](std::string message, const std::string& path) {
    for (const auto& [from, to] : {std::pair{path, std::string("P")}, {dir, std::string("D/")}}) {
      const auto at = message.find(from);
      if (at != std::string::npos) message.replace(at, from.size(), to);
    }
    return message;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // The settings are reset between cases so that one fault's state does not carry into the next.
    ResetSettings();
    const std::string path = dir_.Write("graphics.txt", base + c.lines);
    EXPECT_EQ(shown(FatalMessage([&] { FromFile(path); }), path), c.from_file);
    // Working settings that name the same good files as the base file, before the case's change is
    // applied.
    ConsoleSettings settings{.tileset = dir + "good.png", .palette = dir + "colours.png"};
    c.change(settings);
    EXPECT_EQ(shown(FatalMessage([&] { FromCode(settings); }), path), c.from_code);
  }
}

// The window's mode and the console's scale from the settings, on a desktop
// of 1920 × 1080 pixels whose usable area is 1920 × 1050, and how the
// console's scale and the window's fit combine, fullscreen on it.
TEST_F(ConsoleFromCode, WindowModeAndScaleThatFitsTheScreen) {
  struct Case {
    const char* what;
    ConsoleSettings settings;
    platform::WindowMode mode_before;  // set on the backend before opening
    int desktop_scale;
    std::int32_t scale;         // ConsoleScale once open
    platform::WindowMode mode;  // the window's mode once open
    int window_width;           // what the window opens at
    int fullscreen_scale;       // the window's fit, fullscreen
  };
  using platform::WindowMode;
  // At scale 1, 80 × 45 cells are 640 × 360 pixels. The desktop scale of 2 opens a resizable
  // window at 1280. Fullscreen, 1920 / 640 = 3 and 1080 / 360 = 3. With fit_screen, scale 3 would
  // need 1080 rows of the usable 1050, so 2 is chosen. 300 columns give 2400 pixels, wider than
  // 1920, so the scale falls to 1.
  const std::vector<Case> cases = {
      {"the backend's mode stays when none is given",
       {.columns = 80, .rows = 45},
       WindowMode::Resizable,
       2,
       1,
       WindowMode::Resizable,
       1280,
       3},
      {"a fixed window when asked, whatever the backend's mode",
       {.columns = 80, .rows = 45, .window = WindowMode::Fixed},
       WindowMode::Resizable,
       2,
       1,
       WindowMode::Fixed,
       640,
       3},
      {"a resizable window opens at the desktop's scale",
       {.columns = 80, .rows = 45, .window = WindowMode::Resizable},
       WindowMode::Fixed,
       2,
       1,
       WindowMode::Resizable,
       1280,
       3},
      {"scale 2 is 1280 x 720, which fullscreen shows at 1x",
       {.columns = 80, .rows = 45, .scale = 2},
       WindowMode::Fixed,
       1,
       2,
       WindowMode::Fixed,
       1280,
       1},
      {"the largest scale that fits 1920 x 1050: 2, not 3",
       {.columns = 80, .rows = 45, .scale = 7, .fit_screen = true},
       WindowMode::Fixed,
       1,
       2,
       WindowMode::Fixed,
       1280,
       1},
      {"a console wider than the screen fits at 1",
       {.columns = 300, .rows = 10, .scale = 0, .fit_screen = true},
       WindowMode::Fixed,
       1,
       1,
       WindowMode::Fixed,
       2400,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& backend = *owned;
    platform::Install(std::move(owned));
    // Only the usable height is set here, leaving 1050 of the 1080 rows usable.
    backend.SetDesktop({.usable_height = 1050, .scale = c.desktop_scale});
    backend.SetWindowMode(c.mode_before);
    OpenConsole(c.settings);
    EXPECT_EQ(ConsoleScale, c.scale);
    // WindowWidth follows the console scale alone, not the desktop's scale.
    EXPECT_EQ(WindowWidth, c.settings.columns * 8 * c.scale);
    EXPECT_EQ(backend.Mode(), c.mode);
    EXPECT_EQ(backend.Shown().window_width, c.window_width);
    backend.SetFullscreen(true);
    EXPECT_EQ(backend.Shown().scale, c.fullscreen_scale);
  }
  // Scale 2 fullscreen: a border of 320 pixels left and right, 180 above
  // and below.
  auto owned = std::make_unique<platform::HeadlessBackend>();
  auto& backend = *owned;
  platform::Install(std::move(owned));
  OpenConsole({.columns = 80, .rows = 45, .scale = 2});
  backend.SetFullscreen(true);
  // The 1280 × 720 window is centred on 1920 × 1080: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2
  // = 180.
  EXPECT_EQ(backend.Shown().x, 320);
  EXPECT_EQ(backend.Shown().y, 180);
}

// A backend that cannot tell the screen's area opens at scale 1.
TEST_F(ConsoleFromCode, FitWithoutAKnownScreenIsScale1) {
  struct Unknowing : platform::HeadlessBackend {
    // Reports no usable screen area.
    std::optional<platform::Area> UsableArea() override { return std::nullopt; }
  };
  platform::Install(std::make_unique<Unknowing>());
  OpenConsole({.columns = 10, .rows = 10, .scale = 3, .fit_screen = true});
  EXPECT_EQ(ConsoleScale, 1);
  // 10 columns × 8 pixels × scale 1 gives 80.
  EXPECT_EQ(WindowWidth, 80);
}

}  // namespace
}  // namespace glyphconsole::display
