// The display settings reader over arbitrary file contents: every outcome is
// either the settings or a FatalError with a message.
#include <cstddef>
#include <cstdint>

#include "display/settings.h"
#include "display/strings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallHeadless();
  display::InitConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TrimMessages();
  const display::text path =
      display::FromBytes(fuzz::Scratch().Write("graphics.txt", data, size));
  try {
    display::ReadDisplaySettings(path);
    fuzz::Check(display::SettingsLoaded == 1);
  } catch (const display::FatalError& e) {
    fuzz::Check(e.what()[0] != '\0');
  }
  return 0;
}
