// The game's entry: whatever ends start-up early (a fault in the data files,
// no display to open the window on, too little memory) leaves one line on
// stderr and exit status -1. In a web page the records directory is kept in
// the browser's storage, and the page's ?seed=N (the argument --seed=N)
// starts the first round from a known seed. On the desktop --speak speaks
// through speech-dispatcher (option 4 of the options window), and
// --terminal plays in the text terminal the game was started in.
#include <iostream>
#include <optional>
#include <string_view>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>

#include "records_file.h"
#endif

#include "options.h"

#include "program.h"

using namespace glyphconsole;

namespace {

#ifdef __EMSCRIPTEN__
// The seed of --seed=N among the arguments, none when absent or not a number.
std::optional<std::uint32_t> SeedArgument(int argc, char** argv) {
  constexpr std::string_view kFlag = "--seed=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with(kFlag) || arg.size() == kFlag.size() || arg.size() > kFlag.size() + 9) {
      continue;
    }
    std::uint32_t seed = 0;
    bool digits = true;
    for (const char c : arg.substr(kFlag.size())) {
      digits = digits && c >= '0' && c <= '9';
      seed = seed * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (digits) return seed;
  }
  return std::nullopt;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const int status = game::Guarded(
      [&] {
        if (!platform::EnterProgramDirectory()) {
          throw display::FatalError("Cannot find the directory that holds the program");
        }
        platform::Install(platform::MakeBackend(argc, argv));
#ifdef __EMSCRIPTEN__
        // Loaded before the game reads them; where the browser keeps no
        // storage they last as long as the page.
        for (const auto& kept : {game::RecordsDirectory(), game::OptionsDirectory()}) {
          if (!kept.empty()) platform::KeepInBrowserStorage(kept.string());
        }
        game::Run(SeedArgument(argc, argv));
#else
        // --speak speaks this run, whatever the options file says.
        for (int i = 1; i < argc; ++i) {
          if (std::string_view(argv[i]) == "--speak") game::options_state.SpeakAsked = true;
        }
        game::Run();
#endif
      },
      std::cerr);
  platform::Install(nullptr);
  return status;
}
