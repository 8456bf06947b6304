#include "records_window.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <exception>
#include <functional>

#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/platform.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>
#endif

#include "frame.h"
#include "library.h"
#include "options.h"
#include "panel.h"
#include "records_file.h"
#include "rules.h"

namespace game {
namespace {

constexpr int kColumns = PanelColumns;
constexpr int kRows = PanelRows;
constexpr std::size_t kMaxNoteRows = 12;

RecordsState& S() { return records_state; }

// Records must never stop the game: whatever a records step throws (memory
// running out while the file is read, say) is said in the window instead.
void Safely(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    S().Problem = e.what();
    S().GridStale = true;
  } catch (...) {
    S().Problem = "an unexpected fault";
    S().GridStale = true;
  }
}

void Take(RecordsSync&& sync) {
  auto& s = S();
  s.GridStale = true;
  if (sync.table) s.FileTable = std::move(*sync.table);
  if (sync.written) s.Pending.clear();
  if (!sync.moved_to.empty()) s.MovedTo = std::move(sync.moved_to);
  s.Problem = std::move(sync.problem);
}

// Writes what is pending, or reads the file again when nothing is.
void Sync() { Take(SyncRecords(S().Directory, S().Pending)); }

// The mines of the round in play, as its board holds them: when M ends a
// round, MineCount already holds the next round's count.
std::int32_t RoundMines() {
  const auto& board = *BoardGrid;
  const auto plane = static_cast<std::ptrdiff_t>(board.tmapw) * board.tmaph;
  return static_cast<std::int32_t>(
      std::count(board.tmap.begin(), board.tmap.begin() + plane, MineGlyph));
}

enum class Outcome { Won, Lost, Abandoned };

void Count(Outcome outcome) {
  auto& s = S();
  s.RoundSettled = true;
  Safely([&] {
    const std::int32_t mines = RoundMines();
    // The file holds rounds of 1 to 1023 mines, all the game lays out.
    if (mines < 1 || mines >= BoardSize * BoardSize) return;
    RoundResults& results = s.Pending[RecordKey(mines, RoundRules)];
    if (outcome == Outcome::Won) {
      // The clock shows -1 in the frame of the first uncovering: a round won
      // by its first click took no time.
      const auto ms = static_cast<std::uint32_t>(std::max(ElapsedTime, 0));
      s.NewBest = BestTime{ms, DateText(std::time(nullptr))};
      s.NewBestMines = mines;
      s.NewBestRules = RoundRules;
      results.Win(s.NewBest.ms, s.NewBest.date);
    } else if (outcome == Outcome::Lost) {
      results.Lose();
    } else {
      results.Abandon();
    }
    Sync();
  });
}

std::string Num(std::uint64_t n) { return std::to_string(n); }

// "Mm SS.mmms", as the clock shows minutes and seconds.
std::string TimeText(std::uint32_t ms) {
  const std::uint32_t seconds = ms / 1000;
  std::string frac = Num(ms % 1000);
  std::string secs = Num(seconds % 60);
  return Num(seconds / 60) + "m " + std::string(2 - std::min<std::size_t>(2, secs.size()), '0') +
         secs + "." + std::string(3 - frac.size(), '0') + frac + "s";
}

std::uint64_t Played(const MineRecord& r) { return r.won + r.lost + r.abandoned; }

// The rules' names: in full after the current mine count, short on the
// other counts' lines; the old rules have none.
constexpr const char* kRulesNames[] = {"", ", safe first click", ", no guessing"};
constexpr const char* kRulesTags[] = {"", " safe", " no-guess"};

const char* Name(Rules rules, const char* const (&names)[3]) {
  return names[static_cast<std::size_t>(rules)];
}

void CurrentCount(const RecordTable& table, std::vector<std::string>& lines) {
  const auto& s = S();
  const RecordKey key(MineCount, ChosenRules());
  lines.push_back(Num(static_cast<std::uint64_t>(MineCount)) +
                  (MineCount == 1 ? " mine" : " mines") + Name(key.rules, kRulesNames));
  const auto it = table.find(key);
  if (it == table.end() || Played(it->second) == 0) {
    lines.emplace_back("No rounds played yet.");
    return;
  }
  const MineRecord& r = it->second;
  lines.push_back("Won " + Num(r.won) + ", lost " + Num(r.lost) + ", abandoned " +
                  Num(r.abandoned));
  lines.push_back("Win rate " + Num(r.won * 100 / Played(r)) + "%");
  lines.push_back("Streak " + Num(r.streak) + ", longest " + Num(r.longest));
  if (r.best.empty()) return;
  lines.emplace_back("Best times:");
  // Of equal times the newest comes last, so the mark goes on the last match.
  std::size_t marked = r.best.size();
  if (s.NewBestMines == MineCount && s.NewBestRules == key.rules) {
    for (std::size_t i = 0; i < r.best.size(); ++i) {
      if (r.best[i] == s.NewBest) marked = i;
    }
  }
  for (std::size_t i = 0; i < r.best.size(); ++i) {
    lines.push_back(Num(i + 1) + ". " + TimeText(r.best[i].ms) + " " + r.best[i].date +
                    (i == marked ? " new" : ""));
  }
}

std::string OtherCount(const RecordKey& key, const MineRecord& r) {
  std::string line = Num(static_cast<std::uint64_t>(key.mines));
  line.insert(0, 4 - std::min<std::size_t>(4, line.size()), ' ');
  line += Name(key.rules, kRulesTags);
  line += ": " + Num(r.won) + "/" + Num(Played(r)) + " won";
  if (!r.best.empty()) line += ", " + TimeText(r.best.front().ms);
  return line;
}

void BuildGrid() {
  auto& s = S();
  WritePanel(s.RecordsGrid, RecordsLines());
  s.GridStale = false;
  s.GridMines = MineCount;
  s.GridRules = ChosenRules();
}

}  // namespace

void StartRecords() {
  Safely([] {
    S().Directory = RecordsDirectory();
    Sync();
  });
}

void NoteRoundEnd() {
  if (S().RoundSettled) return;
  if (RoundWon == 1) {
    Count(Outcome::Won);
  } else if (RoundLost == 1) {
    Count(Outcome::Lost);
  }
}

void EndRound() {
  NoteRoundEnd();
  if (!S().RoundSettled && RevealedCount > 0) Count(Outcome::Abandoned);
  S().RoundSettled = false;
}

void ShowRecords(bool shown) {
  RecordsShown = shown ? 1 : 0;
  // Opened, it shows what other copies of the game wrote meanwhile.
  if (shown) Safely(Sync);
}

void FinishRecords() {
  if (S().Pending.empty() || S().Directory.empty()) return;
  Safely([] { Take(SyncRecords(S().Directory, S().Pending, RecordsClosingLockWait)); });
}

void RecordsFrame() {
  auto& s = S();
  NoteRoundEnd();
  if (RecordsShown == 0) return;
  if (s.GridStale || s.GridMines != MineCount || s.GridRules != ChosenRules()) Safely(BuildGrid);
  if (s.RecordsGrid) DrawPanel(*s.RecordsGrid);
}

std::vector<std::string> RecordsLines() {
  const auto& s = S();
  RecordTable table = s.FileTable;
  AddResults(table, s.Pending);

  std::vector<std::string> lines = {"           ==RECORDS==", ""};
  CurrentCount(table, lines);

  std::vector<std::string> notes;
#ifdef __EMSCRIPTEN__
  // In a page there is no file to look for: the player is told where the
  // records are instead.
  const std::error_code storage = platform::BrowserStorageProblem();
  for (auto& l : Wrap(storage ? "Records are not being kept: this browser's storage cannot hold "
                                "them (" +
                                    storage.message() + "); they last as long as this page."
                              : "Records are kept in this browser's storage for this site.",
                      kColumns)) {
    notes.push_back(std::move(l));
  }
#endif
  if (!s.MovedTo.empty()) {
    for (auto& l :
         Wrap("The records file could not be read and was moved to " + s.MovedTo, kColumns)) {
      notes.push_back(std::move(l));
    }
  }
  if (!s.Problem.empty()) {
    for (auto& l : Wrap("Records are not being kept: " + s.Problem, kColumns)) {
      notes.push_back(std::move(l));
    }
  }
  // The notes and the closing line keep their rows at the bottom; the other
  // mine counts take what is left between. A note longer than its rows (a
  // very long path) is cut.
  notes.resize(std::min(notes.size(), kMaxNoteRows));
  const std::size_t bottom =
      static_cast<std::size_t>(kRows) - 1 - notes.size() - (notes.empty() ? 0 : 1);
  std::vector<std::string> others;
  const RecordKey current(MineCount, ChosenRules());
  for (const auto& [key, r] : table) {
    if (key != current && Played(r) > 0) others.push_back(OtherCount(key, r));
  }
  if (!others.empty() && lines.size() + 3 <= bottom) {
    lines.emplace_back("");
    lines.emplace_back("Other mine counts:");
    const std::size_t room = bottom - lines.size();
    if (others.size() > room) {
      const std::size_t shown = room - 1;
      const std::size_t hidden = others.size() - shown;
      others.resize(shown);
      others.push_back("and " + Num(hidden) + " more");
    }
    lines.insert(lines.end(), others.begin(), others.end());
  }
  lines.resize(std::max(lines.size(), bottom), "");
  if (!notes.empty()) {
    lines.resize(bottom + 1, "");
    lines.insert(lines.end(), notes.begin(), notes.end());
  }
  lines.resize(std::min<std::size_t>(lines.size(), kRows - 1));
  lines.resize(kRows - 1, "");
  lines.emplace_back("S closes this window.");
  return lines;
}

}  // namespace game
