#include "program.h"

#include <cstdio>
#include <exception>
#include <new>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>

#include "frame.h"
#include "library.h"
#include "records_window.h"
#include "rules.h"

namespace game {

void StartProgram(std::optional<std::uint32_t> seed) {
  display::InitConsole();
  platform::SeedRandom(seed.value_or(static_cast<std::uint32_t>(platform::Get().Millisecs())));
  // The player may resize the window; the board is shown at the largest
  // whole multiple that fits.
  platform::Get().SetWindowMode(platform::WindowMode::Resizable);
  display::OpenConsole(u"data\\graphics.txt", display::UseDefaultTitle);
  CreateGame();
}

bool RunFrame() {
  auto& screen = platform::Get();
  screen.Clear();
  Frame();
  screen.Flip();
  return !screen.CloseRequested();
}

void IdleUntilChange() {
  FrameCount += platform::Get().IdleFrames(StillFrames(), NextTimedChange());
}

void Run(std::optional<std::uint32_t> seed) {
  StartProgram(seed);
  while (RunFrame()) IdleUntilChange();
  // Closing the window abandons a round in play.
  EndRound();
  FinishRecords();
}

namespace {

// The message as one line, whatever the thrower put in it. Nothing is
// allocated: the fault may be that memory ran out.
void Report(std::FILE* err, const char* message) {
  for (const char* c = message; *c != '\0'; ++c) std::fputc(*c == '\n' ? ' ' : *c, err);
  std::fputc('\n', err);
}

}  // namespace

int Guarded(const std::function<void()>& body, std::FILE* err) {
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
