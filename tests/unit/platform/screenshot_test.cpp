// Screenshots: the console's own pixels in a PNG file, written atomically.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/pixelmap.h>
#include <glyphconsole/platform/platform.h>
#include "tests/scratch_dir.h"
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/small_fs.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::platform {
namespace {

namespace fs = std::filesystem;

// Sorted, so the comparisons do not depend on the order of directory iteration.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 12 × 5 console at scale 2 showing many glyphs in many colours, in a
// window larger than it, which shows it at 3 times that, centred.
class Screenshot : public testing::Test {
 protected:
  // 12 × 5 cells of 8 × 8 glyphs at scale 2 give a 192 × 80 console.
  Screenshot() : backend_(test_support::UseHeadless(12, 5, 8, 8, 2)) {
    auto grid = console::tilemap::Create(12, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 12; ++x) {
        // The tile index x + 12y runs from 0 to 59, so each of the 60 cells shows a different
        // glyph, and its colours vary with both x and y.
        grid->SetTile(x, y, static_cast<std::uint8_t>(x + 12 * y), static_cast<std::uint8_t>(x * 9),
                      static_cast<std::uint8_t>(100 + y * 7 + x), console::Force);
      }
    }
    // 192 × 3 = 576 fits in 700 and 80 × 3 = 240 fits in 300, but 192 × 4 = 768 does not, hence
    // scale 3.
    backend_.SetWindowSize(700, 300);
    backend_.Clear();
    grid->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
    backend_.Flip();
  }

  test_support::SavedState<display::settings_state> saved_;
  HeadlessBackend& backend_;
};

TEST_F(Screenshot, ReadsBackAsTheConsolesOwnPixelsBeforeTheWindowsFit) {
  ASSERT_EQ(backend_.Shown().scale, 3);
  test_files::ScratchDir dir;
  const std::string path = dir.File("shot.png");
  // The free function returns a std::error_code, and an empty code converts to false, so this line
  // asserts success.
  ASSERT_FALSE(SaveScreenshot(path));  // through the backend in use

  const auto image = LoadPng(path);
  ASSERT_TRUE(image);
  // The file holds the console's pixels, not the 700 × 300 window or its 576 × 240 scaled picture.
  EXPECT_EQ(image->width, 12 * 8 * 2);
  EXPECT_EQ(image->height, 5 * 8 * 2);
  EXPECT_FALSE(image->has_alpha);
  // Masks off alpha so the comparison sees only the RGB held in Framebuffer().
  std::vector<std::uint32_t> rgb(image->argb.size());
  std::transform(image->argb.begin(), image->argb.end(), rgb.begin(),
                 [](std::uint32_t p) { return p & 0xFFFFFFu; });
  EXPECT_EQ(rgb, backend_.Framebuffer());
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"shot.png"});

  // A second shot replaces the first whole; the headless backend's own
  // SaveScreenshot is the same call.
  backend_.Clear();
  backend_.Flip();
  // The member returns true on success, unlike the free function's error code.
  EXPECT_TRUE(backend_.SaveScreenshot(path));
  const auto black = LoadPng(path);
  ASSERT_TRUE(black);
  EXPECT_TRUE(std::all_of(black->argb.begin(), black->argb.end(),
                          [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0; }));
}

TEST_F(Screenshot, AFullOrReadOnlyDiskFailsAndLeavesTheOldFileAndNothingElse) {
  for (const test_support::DiskFailure& c : test_support::kDiskFailures) {
    SCOPED_TRACE(c.name);
    // A 16 KiB filesystem, which c.spoil then fills or makes read-only; the test is skipped where
    // it cannot be mounted.
    test_support::SmallFs small(std::size_t{16} * 1024);
    SKIP_UNLESS_MOUNTED(small);
    const fs::path file = small.Path() / "shot.png";
    std::ofstream(file) << "the old picture";
    ASSERT_TRUE(c.spoil(small));
    // Listed after spoiling, so any file the failed write leaves behind would show as an extra
    // name.
    const std::vector<std::string> before = Names(small.Path());

    const std::error_code error = SaveScreenshot(backend_, file.string());
    EXPECT_TRUE(error);
    EXPECT_EQ(FileBytes(file), "the old picture");
    EXPECT_EQ(Names(small.Path()), before);
  }
}

TEST(ScreenshotWithoutAWindow, IsRefusedAndWritesNothing) {
  HeadlessBackend backend;
  test_files::ScratchDir dir;
  // No window was opened, so the call refuses with invalid_argument before writing anything.
  EXPECT_EQ(SaveScreenshot(backend, dir.File("shot.png")), std::errc::invalid_argument);
  EXPECT_TRUE(Names(dir.Path()).empty());
}

}  // namespace
}  // namespace glyphconsole::platform
