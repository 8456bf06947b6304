// The samples program: every feature of glyphconsole in a real window, one
// sample per number key. It reads data/samples.txt beside itself.
#include <exception>
#include <iostream>

#include <glyphconsole/glyphconsole.h>

#include "samples.h"

using namespace glyphconsole;

int main() {
  try {
    platform::EnterProgramDirectory();
    platform::Install(platform::MakeWindowBackend());
    // A fixed seed, so that the samples start the same at every run.
    platform::SeedRandom(1);
    display::InitConsole();
    display::OpenConsole(u"data\\samples.txt", display::UseDefaultTitle);
    samples::Browser browser;
    auto& screen = platform::Get();
    while (!screen.CloseRequested()) {
      screen.Clear();
      browser.Frame();
      screen.Flip();
    }
  } catch (const std::exception& e) {  // display::FatalError, platform::WindowError
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
