#include "game/program.h"

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>

#include "game/frame.h"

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

}  // namespace game
