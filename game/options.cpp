#include "options.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <utility>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>
#endif
#include <glyphconsole/platform/speech.h>

#include "frame.h"
#include "library.h"
#include "panel.h"
#include "rules.h"
#include "telling.h"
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
    {"speak", "Speak"},
    {"flag-mode", "Flag mode"},
};

// The palette's word in the file.
constexpr std::string_view kPaletteWord = "palette";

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
  std::string bytes = FormatOptions(s.On, s.Colours, s.Newer);
  // The newer lines give way when the file would grow past what is read.
  if (bytes.size() > MaxOptionsFileSize) bytes = FormatOptions(s.On, s.Colours);
  if (const std::error_code e = platform::WriteFileAtomically(file, bytes)) {
    s.Problem = "Options are not being kept: cannot write " + file + ": " + e.message() + ".";
    return;
  }
  s.Problem.clear();
}

bool SpeakOn() { return S().On[Speak] || S().SpeakAsked; }

// Speech as the options ask for it; why it cannot speak stays for the window.
void ApplySpeech() {
  auto& s = S();
  auto& backend = platform::Get();
  s.SpeechProblem.clear();
  if (!SpeakOn()) {
    platform::StopSpeech(backend);
    return;
  }
  s.SpeechProblem = platform::StartSpeech(backend);
}

void Toggle(Option option) {
  auto& s = S();
  const Rules before = ChosenRules();
  if (option == Speak) {
    // --speak counts as on: the key turns speech off, and the file says so.
    s.On[Speak] = !SpeakOn();
    s.SpeakAsked = false;
    ApplySpeech();
  } else {
    s.On[option] = !s.On[option];
  }
  Save();
  std::string said = std::string(kTexts[option].name) + (OptionOn(option) ? " on" : " off");
  if (option == Speak && !s.SpeechProblem.empty()) said += ". " + s.SpeechProblem;
  Tell(said);
  // A round with nothing uncovered yet is laid out again under the new rules.
  if (ChosenRules() != before && RevealedCount == 0 && RoundLost == 0 && RoundWon == 0) {
    NewRound(MineCount);
  }
}

}  // namespace

namespace {

// The options of a whole options file, its palette into `colours` and the
// newer lines into `newer` when given; nothing when it is not one.
std::optional<OptionSet> ParseFile(std::string_view bytes, Palette* colours,
                                   std::vector<std::string>* newer) {
  if (bytes.size() > MaxOptionsFileSize || !bytes.starts_with(kHeader) || !bytes.ends_with(kEnd) ||
      bytes.size() < kHeader.size() + kEnd.size()) {
    return std::nullopt;
  }
  std::string_view body = bytes.substr(kHeader.size(), bytes.size() - kHeader.size() - kEnd.size());
  OptionSet on{};
  std::array<bool, OptionCount> seen{};
  std::optional<Palette> palette;
  while (!body.empty()) {
    const std::size_t eol = body.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    const std::string_view line = body.substr(0, eol);
    body.remove_prefix(eol + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view word = line.substr(0, space), value = line.substr(space + 1);
    if (word == kPaletteWord) {
      if (palette) return std::nullopt;
      palette = PaletteOfWord(value);
      if (!palette) return std::nullopt;
      continue;
    }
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
  if (colours != nullptr) *colours = palette.value_or(Palette::Own);
  return on;
}

}  // namespace

std::optional<OptionSet> ParseOptions(std::string_view bytes, Palette* colours) {
  return ParseFile(bytes, colours, nullptr);
}

std::vector<std::string> NewerOptionLines(std::string_view bytes) {
  std::vector<std::string> newer;
  if (!ParseFile(bytes, nullptr, &newer)) newer.clear();
  return newer;
}

std::string FormatOptions(const OptionSet& options, Palette colours,
                          const std::vector<std::string>& newer) {
  std::string out(kHeader);
  for (int i = 0; i < OptionCount; ++i) {
    // Speech and flag mode off go unwritten, as a missing line means: a file
    // of a game that knows neither option stays readable by it.
    if ((i == Speak || i == FlagMode) && !options[i]) continue;
    out += kTexts[i].word;
    out += options[i] ? " on\n" : " off\n";
  }
  // Likewise the game's own colours.
  if (colours != Palette::Own) {
    out += kPaletteWord;
    out += ' ';
    out += PaletteWord(colours);
    out += '\n';
  }
  for (const std::string& line : newer) {
    out += line;
    out += '\n';
  }
  out += kEnd;
  return out;
}

fs::path OptionsDirectory() { return UserDirectory("XDG_CONFIG_HOME", ".config"); }

namespace {

void ReadOptions() {
  auto& s = S();
  s.Directory = OptionsDirectory();
  if (s.Directory.empty()) return;
  const fs::path file = s.Directory / OptionsFileName;
  SmallFile read = ReadSmallFile(file, MaxOptionsFileSize);
  if (read.state == SmallFile::Read) {
    Palette colours = Palette::Own;
    if (const auto on = ParseOptions(read.bytes, &colours)) {
      s.On = *on;
      s.Newer = NewerOptionLines(read.bytes);
      s.Colours = colours;
      return;
    }
    read.why = "not a whole options file";
  }
  if (read.state != SmallFile::Missing) {
    s.Problem = "The options file " + file.string() + " could not be read (" + read.why +
                "): every option is off.";
  }
}

}  // namespace

void StartOptions() {
  auto& s = S();
  // --speak was noted before start-up.
  const bool asked = s.SpeakAsked;
  s = OptionsState{};
  s.SpeakAsked = asked;
  ReadOptions();
  if (SpeakOn()) ApplySpeech();
  ShowPalette(s.Colours);
}

bool OptionOn(Option option) { return option == Speak ? SpeakOn() : S().On[option]; }

Rules ChosenRules() {
  if (OptionOn(NoGuess)) return Rules::NoGuess;
  return OptionOn(SafeFirstClick) ? Rules::SafeFirstClick : Rules::Old;
}

namespace {
// The option's line a finger's tap this frame landed on, or -1.
int TappedLine() {
  const bool tapped = display::MouseTouched == 1 && display::MouseLeftReleased == 1;
  const bool on_line =
      display::MouseCellX >= BoardLeft && display::MouseCellX < BoardLeft + PanelColumns;
  return tapped && on_line ? display::MouseCellY - BoardTop - kFirstOptionLine : -1;
}
}  // namespace

void PaletteKeyFrame() {
  auto& s = S();
  // The colours' line comes after the options' own.
  const bool hit = platform::Get().KeyHits(PaletteKey) > 0 || TappedLine() == WindowOptions;
  if (!hit || OptionsShown != 1) return;
  s.Colours = NextPalette(s.Colours);
  ShowPalette(s.Colours);
  Save();
  Tell(std::string(PaletteTold(s.Colours)));
}

namespace {
#ifdef __EMSCRIPTEN__
// Another tab of the page stored its options: the last change wins. The
// round in play keeps its rules; the colours and speech follow at once.
void FollowStoredOptions() {
  auto& s = S();
  const int updates = platform::BrowserStorageUpdates();
  if (updates == s.StoredUpdates) return;
  s.StoredUpdates = updates;
  const bool spoke = SpeakOn();
  ReadOptions();
  if (SpeakOn() != spoke) ApplySpeech();
  ShowPalette(s.Colours);
  s.GridStale = true;
}
#endif
}  // namespace

void OptionsFrame() {
  auto& s = S();
  auto& input = platform::Get();
#ifdef __EMSCRIPTEN__
  FollowStoredOptions();
#endif
  // A finger's tap on an option's line turns it on or off as its key does.
  const int row = TappedLine();
  for (int i = 0; i < WindowOptions; ++i) {
    const bool hit = input.KeyHits('1' + i) > 0 || row == i;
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
    const char* state = OptionOn(static_cast<Option>(i)) ? "on" : implied ? "on (2)" : "off";
    line.resize(static_cast<std::size_t>(PanelColumns) - 6, ' ');
    lines.push_back(line + state);
  }
  const std::string_view colours = PaletteName(s.Colours);
  std::string line = "5  Colours";
  line.resize(static_cast<std::size_t>(PanelColumns) - colours.size(), ' ');
  lines.push_back(line.append(colours));
  lines.emplace_back("");
  if (!s.SpeechProblem.empty()) {
    for (auto& l : Wrap(s.SpeechProblem, PanelColumns)) lines.push_back(std::move(l));
    lines.emplace_back("");
  }
  lines.emplace_back(s.Touched ? "Tap an option to turn it on or" : "Press 1 to 4 to turn an");
  lines.emplace_back(s.Touched ? "off. Mines are" : "option on or off. Mines are");
  for (const char* text : {"laid out by the new rules from", "the next round."}) {
    lines.emplace_back(text);
  }
  lines.emplace_back("");
  for (auto& l : Wrap("Press 5 for the next colours: the game's own, for red-green or blue-yellow "
                      "colour blindness, or of high contrast.",
                      PanelColumns)) {
    lines.push_back(std::move(l));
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
  lines.emplace_back(s.Touched ? "Options closes this window." : "O closes this window.");
  return lines;
}

}  // namespace game
