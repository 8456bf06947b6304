#include "options.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <utility>

#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>
#endif

#include "library.h"
#include "panel.h"
#include "rules.h"
#include "user_files.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "vornect options 1\n";
constexpr std::string_view kEnd = "end\n";

// Each option's word in the file and its name in the window, by Option.
struct OptionText {
  std::string_view word;
  const char* name;
};
constexpr OptionText kTexts[OptionCount] = {
    {"safe-first-click", "Safe first click"},
    {"no-guess", "No guessing needed"},
    {"question-marks", "Question marks"},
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
  std::string bytes = FormatOptions(s.On, s.Newer);
  // The newer lines give way when the file would grow past what is read.
  if (bytes.size() > MaxOptionsFileSize) bytes = FormatOptions(s.On);
  if (const std::error_code e = platform::WriteFileAtomically(file, bytes)) {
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

namespace {

// The options of a whole options file, the newer lines into `newer` when
// given; nothing when it is not one.
std::optional<OptionSet> ParseFile(std::string_view bytes, std::vector<std::string>* newer) {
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
    const auto* known = std::find_if(std::begin(kTexts), std::end(kTexts),
                                     [&](const OptionText& t) { return t.word == word; });
    if (known == std::end(kTexts)) {
      // An option of a newer version's, kept as it is.
      if (value.empty() || !NewerLine(word, line)) return std::nullopt;
      if (newer != nullptr) newer->emplace_back(line);
      continue;
    }
    const auto i = static_cast<std::size_t>(known - std::begin(kTexts));
    if ((value != "on" && value != "off") || seen[i]) return std::nullopt;
    seen[i] = true;
    on[i] = value == "on";
  }
  return on;
}

}  // namespace

std::optional<OptionSet> ParseOptions(std::string_view bytes) { return ParseFile(bytes, nullptr); }

std::vector<std::string> NewerOptionLines(std::string_view bytes) {
  std::vector<std::string> newer;
  if (!ParseFile(bytes, &newer)) newer.clear();
  return newer;
}

std::string FormatOptions(const OptionSet& options, const std::vector<std::string>& newer) {
  std::string out(kHeader);
  for (int i = 0; i < OptionCount; ++i) {
    out += kTexts[i].word;
    out += options[i] ? " on\n" : " off\n";
  }
  for (const std::string& line : newer) {
    out += line;
    out += '\n';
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
      s.Newer = NewerOptionLines(read.bytes);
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
  for (int i = 0; i < OptionCount; ++i) {
    if (input.KeyHits('1' + i) > 0 && OptionsShown == 1) Toggle(static_cast<Option>(i));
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
  for (int i = 0; i < OptionCount; ++i) {
    std::string line = std::to_string(i + 1) + "  " + kTexts[i].name;
    const bool implied = i == SafeFirstClick && !s.On[i] && s.On[NoGuess];
    const char* state = s.On[i] ? "on" : implied ? "on (2)" : "off";
    line.resize(static_cast<std::size_t>(PanelColumns) - 6, ' ');
    lines.push_back(line + state);
  }
  lines.emplace_back("");
  for (const char* text : {"Press 1, 2 or 3 to turn an", "option on or off. Mines are",
                           "laid out by the new rules from", "the next round."}) {
    lines.emplace_back(text);
  }
  if (RoundMissedNoGuess) {
    lines.emplace_back("");
    for (auto& l : Wrap("No board without guessing was found for this round: it has a safe first "
                        "click only.",
                        PanelColumns)) {
      lines.push_back(std::move(l));
    }
  }
  std::string problem = s.Problem;
#ifdef __EMSCRIPTEN__
  // In a page the file is written in memory; the browser's storage is
  // what keeps it.
  if (const std::error_code e = platform::BrowserStorageProblem(); e && problem.empty()) {
    problem = "Options are not being kept: this browser's storage cannot hold them (" +
              e.message() + "); they last as long as this page.";
  }
#endif
  if (!problem.empty()) {
    lines.emplace_back("");
    for (auto& l : Wrap(problem, PanelColumns)) {
      lines.push_back(std::move(l));
    }
  }
  lines.resize(PanelRows - 1, "");
  lines.emplace_back("O closes this window.");
  return lines;
}

}  // namespace game
