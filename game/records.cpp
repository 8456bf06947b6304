#include "records.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>

#include "user_files.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "vornect records 1\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::size_t kMaxDigits = 15;

// The word that follows the mine count for rules other than the old ones,
// by Rules; the old rules have none, as in files written before the others.
constexpr std::string_view kRulesWords[] = {"", "safe-first-click", "no-guess"};
// The words a "mines" line is made of after its count and rules.
constexpr std::string_view kLineWords[] = {"won", "lost", "abandoned", "streak", "longest", "best"};

// The longest line FormatRecords writes: the largest mine count, the
// longest rules word, five tallies of 15 digits and KeptTimes best times of
// the largest time.
constexpr std::size_t kLongestLine =
    std::string_view("mines 1023 safe-first-click").size() +
    std::string_view(" won  lost  abandoned  streak  longest ").size() + 5 * kMaxDigits +
    KeptTimes * std::string_view(" best 4294967295 2026-12-17").size() + 1;
// The reader takes every file the writer can make: every mine count under
// every rules.
static_assert(kHeader.size() + std::size(kRulesWords) * 1023 * kLongestLine + kEnd.size() <=
              MaxRecordsFileSize);

std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return std::min(MaxTally, a + b); }

// Merges `more` into the fastest-first list `best`; of equal times the ones
// already there stay first.
void MergeBest(std::vector<BestTime>& best, const std::vector<BestTime>& more) {
  best.insert(best.end(), more.begin(), more.end());
  std::stable_sort(best.begin(), best.end(),
                   [](const BestTime& a, const BestTime& b) { return a.ms < b.ms; });
  if (best.size() > KeptTimes) best.resize(KeptTimes);
}

void AddTo(MineRecord& r, const RoundResults& d) {
  r.won = Add(r.won, d.won);
  r.lost = Add(r.lost, d.lost);
  r.abandoned = Add(r.abandoned, d.abandoned);
  if (d.broken) {
    r.longest = std::max({r.longest, Add(r.streak, d.lead), d.longest});
    r.streak = d.run;
  } else {
    r.streak = Add(r.streak, d.lead);
  }
  r.longest = std::max(r.longest, r.streak);
  MergeBest(r.best, d.best);
}

// The words of a line, one at a time.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // The next word, or "" at the end of the line.
  std::string_view Next() {
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    const std::size_t n = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return word;
  }
  bool Expect(std::string_view keyword) { return Next() == keyword; }
  // A decimal number of 1 to 15 digits no larger than `max`.
  std::optional<std::uint64_t> Number(std::uint64_t max) {
    const std::string_view word = Next();
    if (word.empty() || word.size() > kMaxDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
  }
  // A tally word followed by its number.
  std::optional<std::uint64_t> Tally(std::string_view keyword) {
    if (!Expect(keyword)) return std::nullopt;
    return Number(MaxTally);
  }

 private:
  std::string_view rest_;
};

bool IsDate(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (d[i] < '0' || d[i] > '9') return false;
  }
  const int month = (d[5] - '0') * 10 + (d[6] - '0');
  const int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// What a line of the file is: a "mines" line read into the table, a newer
// version's line, or none that belongs in a records file.
enum class Line : std::uint8_t { Read, Newer, Bad };

// One "mines" line into table; Bad when it is not one or repeats a count
// and rules.
Line ParseLine(std::string_view line, RecordTable& table) {
  Words words(line);
  if (!words.Expect("mines")) return Line::Bad;
  const auto mines = words.Number(1023);
  if (!mines || *mines == 0) return Line::Bad;
  MineRecord r;
  Rules rules = Rules::Old;
  std::optional<std::uint64_t> won;
  const std::string_view word = words.Next();
  if (word == "won") {
    won = words.Number(MaxTally);
  } else {
    const auto* found = std::find(std::begin(kRulesWords) + 1, std::end(kRulesWords), word);
    // Rules of a newer version's, which this one keeps apart untouched; a
    // word of the line's own in their place is damage.
    if (found == std::end(kRulesWords)) {
      const bool keyword =
          std::find(std::begin(kLineWords), std::end(kLineWords), word) != std::end(kLineWords);
      return !keyword && NewerLine(word, line) ? Line::Newer : Line::Bad;
    }
    rules = static_cast<Rules>(found - std::begin(kRulesWords));
    won = words.Tally("won");
  }
  const auto lost = words.Tally("lost");
  const auto abandoned = words.Tally("abandoned");
  const auto streak = words.Tally("streak");
  const auto longest = words.Tally("longest");
  if (!won || !lost || !abandoned || !streak || !longest) return Line::Bad;
  r.won = *won;
  r.lost = *lost;
  r.abandoned = *abandoned;
  r.streak = *streak;
  r.longest = *longest;
  for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
    if (word != "best" || r.best.size() == KeptTimes) return Line::Bad;
    const auto ms = words.Number(std::numeric_limits<std::uint32_t>::max());
    const std::string_view date = words.Next();
    if (!ms || !IsDate(date)) return Line::Bad;
    if (!r.best.empty() && r.best.back().ms > *ms) return Line::Bad;
    r.best.push_back(BestTime{static_cast<std::uint32_t>(*ms), std::string(date)});
  }
  // What the game writes always holds these; anything else was damaged.
  if (r.streak > r.longest || r.longest > r.won || r.best.size() > r.won) return Line::Bad;
  return table.emplace(RecordKey(static_cast<std::int32_t>(*mines), rules), std::move(r)).second
             ? Line::Read
             : Line::Bad;
}

void AppendNumber(std::string& out, const char* keyword, std::uint64_t n) {
  out += keyword;
  out += ' ';
  out += std::to_string(n);
}

}  // namespace

void RoundResults::Win(std::uint32_t ms, const std::string& date) {
  won = Add(won, 1);
  if (broken) {
    run = Add(run, 1);
    longest = std::max(longest, run);
  } else {
    lead = Add(lead, 1);
  }
  MergeBest(best, {BestTime{ms, date}});
}

void RoundResults::Lose() {
  lost = Add(lost, 1);
  broken = true;
  run = 0;
}

void RoundResults::Abandon() {
  abandoned = Add(abandoned, 1);
  broken = true;
  run = 0;
}

namespace {

// The table of a whole records file, the newer lines into `newer` when
// given; nothing when it is not one.
std::optional<RecordTable> ParseFile(std::string_view bytes, std::vector<std::string>* newer) {
  if (bytes.size() > MaxRecordsFileSize || !bytes.starts_with(kHeader) || !bytes.ends_with(kEnd) ||
      bytes.size() < kHeader.size() + kEnd.size()) {
    return std::nullopt;
  }
  std::string_view body = bytes.substr(kHeader.size(), bytes.size() - kHeader.size() - kEnd.size());
  RecordTable table;
  while (!body.empty()) {
    const std::size_t eol = body.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    const std::string_view line = body.substr(0, eol);
    const Line kind = ParseLine(line, table);
    if (kind == Line::Bad) return std::nullopt;
    if (kind == Line::Newer && newer != nullptr) newer->emplace_back(line);
    body.remove_prefix(eol + 1);
  }
  return table;
}

}  // namespace

std::optional<RecordTable> ParseRecords(std::string_view bytes) {
  return ParseFile(bytes, nullptr);
}

std::vector<std::string> NewerRecordLines(std::string_view bytes) {
  std::vector<std::string> newer;
  if (!ParseFile(bytes, &newer)) newer.clear();
  return newer;
}

std::string FormatRecords(const RecordTable& table, const std::vector<std::string>& newer) {
  std::string out(kHeader);
  for (const auto& [key, r] : table) {
    AppendNumber(out, "mines", static_cast<std::uint64_t>(key.mines));
    if (key.rules != Rules::Old) {
      out += ' ';
      out += kRulesWords[static_cast<std::size_t>(key.rules)];
    }
    AppendNumber(out, " won", r.won);
    AppendNumber(out, " lost", r.lost);
    AppendNumber(out, " abandoned", r.abandoned);
    AppendNumber(out, " streak", r.streak);
    AppendNumber(out, " longest", r.longest);
    for (const BestTime& t : r.best) {
      AppendNumber(out, " best", t.ms);
      out += ' ';
      out += t.date;
    }
    out += '\n';
  }
  for (const std::string& line : newer) {
    out += line;
    out += '\n';
  }
  out += kEnd;
  return out;
}

void AddResults(RecordTable& table, const PendingResults& pending) {
  for (const auto& [key, results] : pending) AddTo(table[key], results);
}

std::string DateText(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // The file holds four-digit years only; a clock that far off gives the
  // epoch's day rather than a file that does not read back.
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 1000 - 1900 ||
      local.tm_year > 9999 - 1900) {
    return "1970-01-01";
  }
  return LocalTimeText(local, false);
}

std::string LocalTimeText(const std::tm& local, bool with_time) {
  char text[32] = {};
  if (with_time) {
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
  }
  return text;
}

}  // namespace game
