// The game's entry: whatever ends start-up early (a fault in the data files,
// no display to open the window on, too little memory) leaves one line on
// stderr and exit status -1. In a web page the records directory is kept in
// the browser's storage, the page's ?seed=N (the argument --seed=N) starts
// the first round from a known seed and ?long-press=MS sets how long a
// finger holds a press to flag. On the desktop --speak speaks through
// speech-dispatcher (option 4 of the options window), and --terminal plays
// in the text terminal the game was started in.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>

#include "records_file.h"
#include "touch.h"
#endif

#include "options.h"

#include "program.h"

using namespace glyphconsole;

namespace {

#ifdef __EMSCRIPTEN__
// The N of `flag`N (as "--seed=") among the arguments, none when absent or
// not a number of at most nine digits.
std::optional<std::uint32_t> NumberArgument(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with(flag) || arg.size() == flag.size() || arg.size() > flag.size() + 9) {
      continue;
    }
    std::uint32_t number = 0;
    bool digits = true;
    for (const char c : arg.substr(flag.size())) {
      digits = digits && c >= '0' && c <= '9';
      number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (digits) return number;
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
        game::LongPressTime =
            static_cast<std::int32_t>(NumberArgument(argc, argv, "--long-press=").value_or(0));
        game::Run(NumberArgument(argc, argv, "--seed="));
#else
        // --speak speaks this run, whatever the options file says.
        for (int i = 1; i < argc; ++i) {
          if (std::string_view(argv[i]) == "--speak") game::options_state.SpeakAsked = true;
        }
        game::Run();
#endif
      },
      stderr);
  platform::Install(nullptr);
  return status;
}
