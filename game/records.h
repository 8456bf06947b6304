// The player's records for each mine count: the best times of won rounds and
// the tallies of rounds won, lost and abandoned with the winning streaks, and
// their text form, the records file (docs/records.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round_rules.h"

namespace game {

// How many best times each mine count keeps.
inline constexpr std::size_t KeptTimes = 5;
// The largest tally the file holds (15 digits); tallies stop there.
inline constexpr std::uint64_t MaxTally = 999'999'999'999'999;
// The largest records file that is read: above the largest file the game
// can write (every mine count under every rules with every tally at its
// largest and five best times; records.cpp checks this as it builds), so
// anything larger is not a records file.
inline constexpr std::size_t MaxRecordsFileSize = std::size_t{1024} * 1024;

// A won round's time.
struct BestTime {
  std::uint32_t ms = 0;  // from the first uncovering to the win
  std::string date;      // the day of the win, "YYYY-MM-DD", local time
  bool operator==(const BestTime&) const = default;
};

// One mine count's records.
struct MineRecord {
  std::uint64_t won = 0;
  std::uint64_t lost = 0;
  // Rounds with at least one cell uncovered that a new round or closing the
  // window ended before they were won or lost.
  std::uint64_t abandoned = 0;
  std::uint64_t streak = 0;    // wins since the last round not won
  std::uint64_t longest = 0;   // the longest streak
  std::vector<BestTime> best;  // fastest first, at most KeptTimes
  bool operator==(const MineRecord&) const = default;
};

// What records are kept apart by: the mine count (1..1023) and the rules
// the rounds were played under. A bare mine count means the old rules, as
// every records file written before there were other rules holds.
struct RecordKey {
  std::int32_t mines = 0;
  Rules rules = Rules::Old;
  // Not explicit: a mine count alone is the old rules' key.
  RecordKey(std::int32_t count, Rules played = Rules::Old) : mines(count), rules(played) {}
  bool operator==(const RecordKey&) const = default;
  // By mine count, then rules.
  bool operator<(const RecordKey& other) const {
    return mines != other.mines ? mines < other.mines : rules < other.rules;
  }
};

// The records of every mine count and rules played, by mine count, then
// rules.
using RecordTable = std::map<RecordKey, MineRecord>;

// The rounds of one mine count that ended since the records were last
// written, in a form that adds to any MineRecord as the rounds one by one
// would, whatever other copies of the game wrote meanwhile.
struct RoundResults {
  std::uint64_t won = 0;
  std::uint64_t lost = 0;
  std::uint64_t abandoned = 0;
  std::uint64_t lead = 0;      // wins before the first round not won
  bool broken = false;         // whether a round not won came
  std::uint64_t run = 0;       // wins since the last round not won, once broken
  std::uint64_t longest = 0;   // the longest such run
  std::vector<BestTime> best;  // fastest first, at most KeptTimes

  // A round won in `ms` milliseconds on `date` ("YYYY-MM-DD").
  void Win(std::uint32_t ms, const std::string& date);
  // A round lost.
  void Lose();
  // A round abandoned.
  void Abandon();
};

// Results not yet written, by mine count and rules.
using PendingResults = std::map<RecordKey, RoundResults>;

// The records a records file holds, or nothing when `bytes` is not a whole
// records file (anything cut off, malformed, out of range, inconsistent or
// larger than MaxRecordsFileSize). Time and memory are linear in the size.
// A line of a newer version's (a "mines" line under rules this version does
// not know) is no damage: it is left out of the table.
std::optional<RecordTable> ParseRecords(std::string_view bytes);
// The lines of a whole records file that ParseRecords leaves out, as they
// are, in their order; none for anything else.
std::vector<std::string> NewerRecordLines(std::string_view bytes);
// The records file for `table`, followed by the `newer` lines a file read
// before held, unchanged; ParseRecords reads the table back equal.
std::string FormatRecords(const RecordTable& table, const std::vector<std::string>& newer = {});
// Adds `pending` to `table`.
void AddResults(RecordTable& table, const PendingResults& pending);
// The day `seconds` (since 1970) falls on in local time, as "YYYY-MM-DD".
std::string DateText(std::int64_t seconds);
// The time `local`, broken down, as strftime's "%Y-%m-%d" (a record's day)
// or, with `with_time`, "%Y%m%d-%H%M%S" (a kept file's name) for years 1000
// to 9999; formatted here so that a web page needs no strftime of its own.
std::string LocalTimeText(const std::tm& local, bool with_time);

}  // namespace game
