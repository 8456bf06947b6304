#include "game/program.h"

#include <algorithm>
#include <exception>
#include <new>
#include <ostream>
#include <string>

#include "display/settings.h"
#include "game/frame.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace game {

void StartUp() {
  display::InitConsole();
  platform::SeedRandom(static_cast<std::uint32_t>(platform::Get().Millisecs()));
  display::OpenConsole(u"data\\graphics.txt", u"?USE_DEFAULT");
  SetUp();
}

bool RunFrame() {
  auto& screen = platform::Get();
  screen.Clear();
  Frame();
  screen.Flip();
  return !screen.CloseRequested();
}

void Run() {
  StartUp();
  while (RunFrame()) {
  }
}

namespace {

// The message as one line, whatever the thrower put in it.
void Report(std::ostream& err, std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  err << message << '\n';
}

}  // namespace

int Guarded(const std::function<void()>& body, std::ostream& err) {
  try {
    body();
    return 0;
  } catch (const std::bad_alloc&) {
    Report(err, "Not enough memory to run the game");
  } catch (const std::exception& e) {
    Report(err, e.what());
  } catch (...) {
    Report(err, "The game stopped on an unexpected fault");
  }
  return -1;
}

}  // namespace game
