#include "options.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>

#include "frame.h"
#include "library.h"
#include "panel.h"
#include "rules.h"
#include "user_files.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "vornect options 1\n";
constexpr std::string_view kEnd = "end\n";
// The window's line of the first option: below its title and a blank line.
constexpr int kFirstOptionLine = 2;

// Each option's word in the file and its name in the window, by Option.
struct OptionText {
  std::string_view word;
  const char* name;
};
constexpr OptionText kTexts[OptionCount] = {
    {"safe-first-click", "Safe first click"},
    {"no-guess", "No guessing needed"},
    {"question-marks", "Question marks"},
    {"flag-mode", "Flag mode"},
};

OptionsState& S() { return options_state; }

// The file as the options are now; what went wrong says the window.
void Save() {
  auto& s = S();
  s.GridStale = true;
  if (s.Directory.empty()) {
    s.Problem = "Options are not being kept: neither XDG_CONFIG_HOME nor HOME names a directory.";
    return;
  }
  std::error_code ec;
  if (fs::create_directories(s.Directory, ec)) {
    fs::permissions(s.Directory, fs::perms::owner_all, ec);
  } else if (ec) {
    s.Problem = "Options are not being kept: cannot create " + s.Directory.string() + ": " +
                ec.message() + ".";
    return;
  }
  const std::string file = (s.Directory / OptionsFileName).string();
  if (const std::error_code e = platform::WriteFileAtomically(file, FormatOptions(s.On))) {
    s.Problem = "Options are not being kept: cannot write " + file + ": " + e.message() + ".";
    return;
  }
  s.Problem.clear();
}

void Toggle(Option option) {
  auto& s = S();
  const Rules before = ChosenRules();
  s.On[option] = !s.On[option];
  Save();
  // A round with nothing uncovered yet is laid out again under the new rules.
  if (ChosenRules() != before && RevealedCount == 0 && RoundLost == 0 && RoundWon == 0) {
    NewRound(MineCount);
  }
}

}  // namespace

std::optional<OptionSet> ParseOptions(std::string_view bytes) {
  if (bytes.size() > MaxOptionsFileSize || !bytes.starts_with(kHeader) || !bytes.ends_with(kEnd) ||
      bytes.size() < kHeader.size() + kEnd.size()) {
    return std::nullopt;
  }
  std::string_view body = bytes.substr(kHeader.size(), bytes.size() - kHeader.size() - kEnd.size());
  OptionSet on{};
  std::array<bool, OptionCount> seen{};
  while (!body.empty()) {
    const std::size_t eol = body.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    const std::string_view line = body.substr(0, eol);
    body.remove_prefix(eol + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view word = line.substr(0, space), value = line.substr(space + 1);
    if (value != "on" && value != "off") return std::nullopt;
    bool known = false;
    for (int i = 0; i < OptionCount; ++i) {
      if (word != kTexts[i].word) continue;
      if (seen[i]) return std::nullopt;
      seen[i] = known = true;
      on[i] = value == "on";
    }
    if (!known) return std::nullopt;
  }
  return on;
}

std::string FormatOptions(const OptionSet& options) {
  std::string out(kHeader);
  for (int i = 0; i < OptionCount; ++i) {
    // Flag mode only when on: a desktop's file stays as it always was.
    if (i == FlagMode && !options[i]) continue;
    out += kTexts[i].word;
    out += options[i] ? " on\n" : " off\n";
  }
  out += kEnd;
  return out;
}

fs::path OptionsDirectory() { return UserDirectory("XDG_CONFIG_HOME", ".config"); }

void StartOptions() {
  auto& s = S();
  s = OptionsState{};
  s.Directory = OptionsDirectory();
  if (s.Directory.empty()) return;
  const fs::path file = s.Directory / OptionsFileName;
  SmallFile read = ReadSmallFile(file, MaxOptionsFileSize);
  if (read.state == SmallFile::Read) {
    if (const auto on = ParseOptions(read.bytes)) {
      s.On = *on;
      return;
    }
    read.why = "not a whole options file";
  }
  if (read.state != SmallFile::Missing) {
    s.Problem = "The options file " + file.string() + " could not be read (" + read.why +
                "): every option is off.";
  }
}

bool OptionOn(Option option) { return S().On[option]; }

Rules ChosenRules() {
  if (OptionOn(NoGuess)) return Rules::NoGuess;
  return OptionOn(SafeFirstClick) ? Rules::SafeFirstClick : Rules::Old;
}

void OptionsFrame() {
  auto& s = S();
  auto& input = platform::Get();
  // A finger's tap on an option's line turns it on or off as its key does.
  const bool tapped = display::MouseTouched == 1 && display::MouseLeftReleased == 1;
  const int row = display::MouseCellY - BoardTop - kFirstOptionLine;
  const bool on_line =
      display::MouseCellX >= BoardLeft && display::MouseCellX < BoardLeft + PanelColumns;
  for (int i = 0; i < WindowOptions; ++i) {
    const bool hit = input.KeyHits('1' + i) > 0 || (tapped && on_line && row == i);
    if (hit && OptionsShown == 1) Toggle(static_cast<Option>(i));
  }
  if (input.KeyHits(FlagModeKey) > 0) Toggle(FlagMode);
  if (display::MouseTouched == 1 && !s.Touched) {
    s.Touched = true;
    s.GridStale = true;
  }
  if (OptionsShown == 0) return;
  if (s.GridStale) {
    WritePanel(s.OptionsGrid, OptionsLines());
    s.GridStale = false;
  }
  DrawPanel(*s.OptionsGrid);
}

std::vector<std::string> OptionsLines() {
  const auto& s = S();
  std::vector<std::string> lines = {"           ==OPTIONS==", ""};
  for (int i = 0; i < WindowOptions; ++i) {
    std::string line = std::to_string(i + 1) + "  " + kTexts[i].name;
    const bool implied = i == SafeFirstClick && !s.On[i] && s.On[NoGuess];
    const char* state = s.On[i] ? "on" : implied ? "on (2)" : "off";
    line.resize(static_cast<std::size_t>(PanelColumns) - 6, ' ');
    lines.push_back(line + state);
  }
  lines.emplace_back("");
  lines.emplace_back(s.Touched ? "Tap an option to turn it on or" : "Press 1, 2 or 3 to turn an");
  lines.emplace_back(s.Touched ? "off. Mines are" : "option on or off. Mines are");
  for (const char* text : {"laid out by the new rules from", "the next round."}) {
    lines.emplace_back(text);
  }
  if (s.On[NoGuess] && RoundRules == Rules::SafeFirstClick && RevealedCount > 0) {
    lines.emplace_back("");
    for (auto& l : Wrap("No board without guessing was found for this round: it has a safe first "
                        "click only.",
                        PanelColumns)) {
      lines.push_back(std::move(l));
    }
  }
  if (!s.Problem.empty()) {
    lines.emplace_back("");
    for (auto& l : Wrap(s.Problem, PanelColumns)) {
      lines.push_back(std::move(l));
    }
  }
  lines.resize(PanelRows - 1, "");
  lines.emplace_back(s.Touched ? "Options closes this window." : "O closes this window.");
  return lines;
}

}  // namespace game
