// The player's options: a safe first click, boards that need no guess,
// question marks and speech, all off until turned on, and the colours, the
// game's own until another palette is chosen. They are kept in the options
// file, and the O key shows and hides the options window, where 1 to 4
// turn them on and off and 5 chooses the next palette. A file that cannot
// be read means every option off and the game's own colours; a file that
// cannot be written only stops them from being kept.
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
#include <glyphconsole/platform/platform.h>

#include "library.h"
#include "palettes.h"
#include "round_rules.h"

namespace game {

inline constexpr int OptionsKey = 'O';
// The options window's key for the next palette.
inline constexpr int PaletteKey = '5';
// The page's flag-mode switch presses this code, which no keyboard key has.
inline constexpr int FlagModeKey = platform::key::OnScreen1;
inline constexpr const char* OptionsFileName = "options";
// The largest options file that is read: many times what the game writes.
inline constexpr std::size_t MaxOptionsFileSize = 4096;

// The options, in the order the window lists them; the window's key for
// option n is the digit n + 1. The window lists the first WindowOptions;
// flag mode (a finger's taps flag and its long presses uncover) is the
// touch screen's, switched on the page's bar.
enum Option : std::uint8_t { SafeFirstClick, NoGuess, QuestionMarks, Speak, FlagMode, OptionCount };
inline constexpr int WindowOptions = 4;

// Which options are on, indexed by Option.
using OptionSet = std::array<bool, OptionCount>;

// The options a file holds, or nothing when `bytes` is not a whole options
// file (docs/options.md); the palette it names goes to `colours` when that
// is not null (Palette::Own when it names none). A line of a newer
// version's (an option this one does not know) is no damage: it is left out.
std::optional<OptionSet> ParseOptions(std::string_view bytes, Palette* colours = nullptr);
// The lines of a whole options file that ParseOptions leaves out, as they
// are, in their order; none for anything else.
std::vector<std::string> NewerOptionLines(std::string_view bytes);
// The options file for `options` and `colours`, followed by the `newer`
// lines a file read before held, unchanged; ParseOptions reads it back equal.
std::string FormatOptions(const OptionSet& options, Palette colours = Palette::Own,
                          const std::vector<std::string>& newer = {});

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
  Palette Colours = Palette::Own;   // the palette chosen
  std::string Problem;              // what went wrong reading or writing the file, or ""
  std::shared_ptr<console::tilemap> OptionsGrid;
  bool GridStale = true;  // whether OptionsGrid must be written again before it shows
  bool Touched = false;   // a finger played: the window tells taps, not keys
  std::int32_t OptionsShown = 0;
  bool SpeakAsked = false;    // --speak was given: speak this run, the file as it is
  std::string SpeechProblem;  // why speech is off though asked for, or ""
  int StoredUpdates = 0;      // the page's count of files other tabs stored, as last read
};
inline OptionsState options_state;
inline std::int32_t& OptionsShown = options_state.OptionsShown;
inline void ResetOptions() { options_state = OptionsState{}; }

// Finds the options directory and reads the options file, and starts
// speech when it asks for it or SpeakAsked does (--speak, set before); once,
// at set-up, before the first round is laid out.
void StartOptions();
// Whether the option is on.
bool OptionOn(Option option);
// The rules a round laid out now is played under.
Rules ChosenRules();
// The keys 1 to 4 (or a finger's tap on an option's line) while the
// options window shows (asked every frame, so that no hit waits for the
// window) and the flag-mode switch, then the window drawn over the board
// when it shows; every frame, after the other grids. Turning on or off an
// option that changes how mines are laid makes a new round when nothing is
// uncovered yet, so that it applies at once.
void OptionsFrame();
// The key 5 while the options window shows: the next palette. Every frame,
// before anything is drawn, so that the whole frame shows the new colours.
void PaletteKeyFrame();
// The lines the options window shows, top to bottom.
std::vector<std::string> OptionsLines();

}  // namespace game
