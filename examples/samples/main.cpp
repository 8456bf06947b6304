// The samples program: every feature of glyphconsole in a real window, one
// sample per number key. It reads data/samples.txt beside itself.
#include <exception>
#include <iostream>
#include <optional>

#include <glyphconsole/glyphconsole.h>

#include "samples.h"

using namespace glyphconsole;

int main(int argc, char** argv) {
  try {
    platform::EnterProgramDirectory();
    // --terminal shows it in the text terminal it was started in.
    platform::Install(platform::MakeBackend(argc, argv));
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
      // A still picture sleeps until input comes, at no processor time.
      screen.IdleFrames(browser.Moving() ? 0 : platform::IdleForever, std::nullopt);
    }
  } catch (const std::exception& e) {  // display::FatalError, platform::WindowError
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
