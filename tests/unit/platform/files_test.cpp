// What the library's writers may replace or create through a path: every one
// of them (WriteFileAtomically, SaveScreenshot, SavePng, a grid's Save)
// writes a regular file or nothing, whatever links the path goes through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/pixelmap.h>
#include <glyphconsole/platform/platform.h>
#include "tests/scratch_dir.h"
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::platform {
namespace {

namespace fs = std::filesystem;

// Each writer, as a call that says whether it wrote and, when it has one,
// its error's message.
struct Writer {
  const char* name;
  std::function<bool(const std::string& path, std::string& why)> write;
};

// Links from the player's directory to things no writer may replace or
// make: a named pipe, a directory, a file not there yet in a directory of
// another user's. Each must be refused with everything left as it was.
TEST(Writers, ThroughALinkReplaceOrCreateOnlyARegularFile) {
  const test_support::SavedState<display::settings_state> saved;
  test_support::UseHeadless(4, 2);
  const test_files::ScratchDir own;
  const test_files::ScratchDir elsewhere;
  const fs::path pipe = elsewhere.Path() / "pipe";
  const fs::path folder = elsewhere.Path() / "folder";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder);
  // A directory of someone else's: one made here and given away as root,
  // else the system's shared temporary directory.
  fs::path theirs = fs::temp_directory_path();
  if (::geteuid() == 0) {
    theirs = elsewhere.Path() / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  }
  struct stat st {};
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  ASSERT_NE(st.st_uid, ::geteuid()) << theirs;
  const fs::path missing = theirs / ("vornect-files-test-" + std::to_string(::getpid()));

  const Writer writers[] = {
      {"WriteFileAtomically",
       [](const std::string& path, std::string& why) {
         const std::error_code e = WriteFileAtomically(path, "bytes");
         why = e.message();
         return !e;
       }},
      {"SaveScreenshot",
       [](const std::string& path, std::string& why) {
         const std::error_code e = SaveScreenshot(path);
         why = e.message();
         return !e;
       }},
      {"SavePng",
       [](const std::string& path, std::string&) {
         PixelMap image{1, 1, false, {0xFFFF0000U}};
         return SavePng(image, path);
       }},
      {"tilemap::Save",
       [](const std::string& path, std::string&) {
         auto grid = console::tilemap::Create(2, 2);
         grid->Fill(1, 2, 3, console::Force);
         return grid->Save(display::FromBytes(path)) == 0;
       }},
  };
  struct Target {
    fs::path path;
    const char* message;
  };
  const Target targets[] = {
      {pipe, "not a regular file"},
      {folder, "not a regular file"},
      {missing, "a link to a new file in a directory not the user's"},
  };
  for (const Writer& writer : writers) {
    for (const Target& target : targets) {
      const fs::path link = own.Path() / "link";
      fs::remove(link);
      fs::create_symlink(target.path, link);
      std::string why;
      EXPECT_FALSE(writer.write(link.string(), why)) << writer.name << " through " << target.path;
      if (!why.empty()) {
        EXPECT_EQ(why, target.message) << writer.name;
      }
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_TRUE(fs::is_fifo(pipe)) << writer.name;
      EXPECT_TRUE(fs::is_directory(folder)) << writer.name;
      EXPECT_TRUE(fs::is_empty(folder)) << writer.name;
      EXPECT_FALSE(fs::exists(missing)) << writer.name;
      EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), {}),
                ::geteuid() == 0 ? 3 : 2)
          << writer.name << " left a file beside " << target.path;
    }
    // A named pipe at the path itself is no regular file either.
    const fs::path own_pipe = own.Path() / "own-pipe";
    ASSERT_EQ(::mkfifo(own_pipe.c_str(), 0600), 0);
    std::string why;
    EXPECT_FALSE(writer.write(own_pipe.string(), why)) << writer.name;
    EXPECT_TRUE(fs::is_fifo(own_pipe)) << writer.name;
    fs::remove(own_pipe);
  }
}

}  // namespace
}  // namespace glyphconsole::platform
