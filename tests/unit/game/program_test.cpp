// Start-up and the frame loop: how a fault ends the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>
#include "game/program.h"
#include "tests/unit/game/game_fixture.h"

using namespace glyphconsole;

namespace game_test {
namespace {

// Whatever escapes start-up or the frame loop ends the program the same way
// as a fault in the data files: one line on stderr and -1.
TEST(Guarded, EveryFaultEndsInOneLineAndMinusOne) {
  struct Case {
    const char* what;
    std::function<void()> body;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"returns", [] {}, 0, ""},
      {"data file", [] { throw display::FatalError("Failed to read data\\graphics.txt"); }, -1,
       "Failed to read data\\graphics.txt\n"},
      {"no display", [] { throw platform::WindowError("No display available: x"); }, -1,
       "No display available: x\n"},
      {"allocation", [] { throw std::bad_alloc(); }, -1, "Not enough memory to run the game\n"},
      {"several lines", [] { throw std::runtime_error("one\ntwo\n"); }, -1, "one two \n"},
      {"not an exception class", [] { throw 42; }, -1, "The game stopped on an unexpected fault\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), std::fclose);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(game::Guarded(c.body, err.get()), c.status);
    std::rewind(err.get());
    std::string written;
    for (int ch; (ch = std::fgetc(err.get())) != EOF;) written.push_back(static_cast<char>(ch));
    EXPECT_EQ(written, c.err);
  }
}

}  // namespace
}  // namespace game_test
