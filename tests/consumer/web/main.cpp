// A program of its own made a page with the installed web package
// (tests/consumer/web/run.py builds and plays it): an "@" on a navy strip
// that the arrow keys move left and right, and that waits for input.
#include <algorithm>

#include <glyphconsole/glyphconsole.h>

using namespace glyphconsole;

int main() {
  namespace color = console::color;
  platform::Install(platform::MakeWindowBackend());
  display::OpenConsole({.columns = 16, .rows = 3, .scale = 2, .title = "Walker"});
  auto strip = console::tilemap::Create(16, 3);
  auto& screen = platform::Get();
  int x = 0;
  while (!screen.CloseRequested()) {
    const int step = screen.KeyHits(platform::key::Right) - screen.KeyHits(platform::key::Left);
    x = std::clamp(x + step, 0, 15);
    strip->Fill(0, color::Cream, color::Navy, console::Force);
    strip->SetTile(x, 1, '@', color::Yellow, color::Navy, console::Force);
    screen.Clear();
    strip->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
    screen.Flip();
    screen.WaitInput(platform::WaitForever);
  }
  return 0;
}
