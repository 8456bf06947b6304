// Renders the samples program's first screen on the headless backend, from
// the settings and images of the samples' own data folder, for the
// end-to-end test to compare with the real window.
// Usage: samples_frame SAMPLES_DIR OUTPUT.png
#include <filesystem>
#include <iostream>
#include <memory>

#include <glyphconsole/glyphconsole.h>

#include "samples.h"

using namespace glyphconsole;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: samples_frame SAMPLES_DIR OUTPUT.png\n";
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[2]);
  try {
    std::filesystem::current_path(argv[1]);
    auto owned = std::make_unique<platform::HeadlessBackend>();
    auto& screen = *owned;
    platform::Install(std::move(owned));
    // As the samples program starts.
    platform::SeedRandom(1);
    display::InitConsole();
    display::OpenConsole(u"data\\samples.txt", u"?USE_DEFAULT");
    samples::Browser browser;
    screen.Clear();
    browser.Frame();
    screen.Flip();
    if (!screen.SaveScreenshot(out.string())) {
      std::cerr << "cannot write " << out << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
