// The display settings reader over arbitrary file contents: every outcome is
// either the settings or a FatalError with a message of one short line, even
// for a runaway keyword.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/display/tokenizer.h>
#include "fuzz_support.h"

using namespace glyphconsole;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallHeadless();
  display::InitConsole();
  fuzz::Scratch();
  return 0;
}

namespace {

// Puts back what a settings file may have changed, releasing what the run
// allocated.
void ResetSettings() {
  display::TilesetPath = display::text(u"data\\image\\curses.png");
  display::PalettePath = display::text(u"data\\image\\pallet.png");
  display::ConsoleTitle = display::text(u"Quillomar");
  display::TokenWords = std::vector<display::text>(display::TokenLimit);
  fuzz::InstallHeadless();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const display::text path = display::FromBytes(fuzz::Scratch().Write("graphics.txt", data, size));
  try {
    display::ReadDisplaySettings(path);
    fuzz::Check(display::SettingsLoaded == 1);
  } catch (const display::FatalError& e) {
    const std::string message = e.what();
    fuzz::Check(!message.empty() && message.find('\n') == std::string::npos);
    fuzz::Check(message.size() < 200 + path.size());
  }
  ResetSettings();
  return 0;
}
