// The player's options: a safe first click, boards that need no guess and
// question marks, all off until turned on. They are kept in the options
// file, and the O key shows and hides the options window, where 1, 2 and 3
// turn them on and off. A file that cannot be read means every option off;
// a file that cannot be written only stops them from being kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glyphconsole/console/tilemap.h>

#include "library.h"
#include "round_rules.h"

namespace game {

inline constexpr int OptionsKey = 'O';
inline constexpr const char* OptionsFileName = "options";
// The largest options file that is read: many times what the game writes.
inline constexpr std::size_t MaxOptionsFileSize = 4096;

// The options, in the order the window lists them; the window's key for
// option n is the digit n + 1.
enum Option : std::uint8_t { SafeFirstClick, NoGuess, QuestionMarks, OptionCount };

// Which options are on, indexed by Option.
using OptionSet = std::array<bool, OptionCount>;

// The options a file holds, or nothing when `bytes` is not a whole options
// file (docs/options.md). A line of a newer version's (an option this one
// does not know) is no damage: it is left out.
std::optional<OptionSet> ParseOptions(std::string_view bytes);
// The lines of a whole options file that ParseOptions leaves out, as they
// are, in their order; none for anything else.
std::vector<std::string> NewerOptionLines(std::string_view bytes);
// The options file for `options`, followed by the `newer` lines a file read
// before held, unchanged; ParseOptions reads it back equal.
std::string FormatOptions(const OptionSet& options, const std::vector<std::string>& newer = {});

// The options directory: $XDG_CONFIG_HOME/vornect when XDG_CONFIG_HOME is
// an absolute path, else $HOME/.config/vornect; empty when HOME is not an
// absolute path either.
std::filesystem::path OptionsDirectory();

// The options module's state.
// Each global below names a field of options_state, so ResetOptions()
// returns them all to their start values.
struct OptionsState {
  std::filesystem::path Directory;  // where the options file lives; empty: nowhere
  OptionSet On{};                   // the options chosen
  std::vector<std::string> Newer;   // a newer version's lines the file held, kept
  std::string Problem;              // what went wrong reading or writing the file, or ""
  std::shared_ptr<console::tilemap> OptionsGrid;
  bool GridStale = true;  // whether OptionsGrid must be written again before it shows
  std::int32_t OptionsShown = 0;
};
inline OptionsState options_state;
inline std::int32_t& OptionsShown = options_state.OptionsShown;
inline void ResetOptions() { options_state = OptionsState{}; }

// Finds the options directory and reads the options file; once, at set-up,
// before the first round is laid out.
void StartOptions();
// Whether the option is on.
bool OptionOn(Option option);
// The rules a round laid out now is played under.
Rules ChosenRules();
// The keys 1, 2 and 3 while the options window shows (asked every frame, so
// that no hit waits for the window), then the window drawn over the board
// when it shows; every frame, after the other grids. Turning on or off an
// option that changes how mines are laid makes a new round when nothing is
// uncovered yet, so that it applies at once.
void OptionsFrame();
// The lines the options window shows, top to bottom.
std::vector<std::string> OptionsLines();

}  // namespace game
