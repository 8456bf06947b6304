// The rules of a round: the hidden board, the cover over it, uncovering,
// flags, loss, win and the round clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glyphconsole/console/tilemap.h>

#include "board_size.h"
#include "library.h"
#include "round_rules.h"

namespace game {

// The rules' state: the board, the cover, the mine count and the round.
// Each global below names a field of rules_state, so ResetRules()
// returns them all to their start values.
struct RulesState {
  std::shared_ptr<console::tilemap> BoardGrid;
  std::shared_ptr<console::tilemap> CoverGrid;
  std::int32_t MineCount = 64;
  std::int32_t RevealedCount = 0;
  std::int32_t RoundLost = 0;
  std::int32_t RoundWon = 0;
  std::int32_t RoundStart = 0;
  std::int32_t ElapsedTime = 0;
  std::int32_t FrozenTime = 0;
  Rules RoundRules = Rules::Old;  // the rules the round in play was laid out under
  // Under a safe first click, the mines still to be laid at the first
  // uncovering; 0 once they are laid.
  std::int32_t MinesToLay = 0;
  // Set when a round to be played without guessing had to start with a safe
  // first click only; whoever says so clears it.
  bool NoGuessMissed = false;
  // Whether the round in play is one of those: what is said about it
  // belongs to it alone.
  bool RoundMissedNoGuess = false;
  // How many rounds NewRound has started.
  std::int32_t RoundsStarted = 0;
};
inline RulesState rules_state;
inline std::shared_ptr<console::tilemap>& BoardGrid = rules_state.BoardGrid;
inline std::shared_ptr<console::tilemap>& CoverGrid = rules_state.CoverGrid;
inline std::int32_t& MineCount = rules_state.MineCount;
inline std::int32_t& RevealedCount = rules_state.RevealedCount;
inline std::int32_t& RoundLost = rules_state.RoundLost;
inline std::int32_t& RoundWon = rules_state.RoundWon;
inline std::int32_t& RoundStart = rules_state.RoundStart;
inline std::int32_t& ElapsedTime = rules_state.ElapsedTime;
inline std::int32_t& FrozenTime = rules_state.FrozenTime;
inline Rules& RoundRules = rules_state.RoundRules;
inline std::int32_t& MinesToLay = rules_state.MinesToLay;
inline bool& NoGuessMissed = rules_state.NoGuessMissed;
inline bool& RoundMissedNoGuess = rules_state.RoundMissedNoGuess;
inline std::int32_t& RoundsStarted = rules_state.RoundsStarted;
inline void ResetRules() { rules_state = RulesState{}; }

// Glyphs the rules read back.
inline constexpr std::uint8_t MineGlyph = 42;
inline constexpr std::uint8_t EmptyGlyph = 249;
inline constexpr std::uint8_t FlagGlyph = 159;
inline constexpr std::uint8_t OpenGlyph = 255;
// How long the first uncovering may search for a board that needs no
// guess, in milliseconds.
inline constexpr int NoGuessBudget = 200;

// A covered cell marked with a question mark (with the option on).
inline constexpr std::uint8_t QuestionGlyph = '?';

// Covers every cell of the board.
void CoverBoard();
// Ends the round in play for the records (EndRound), covers the board and
// lays out a new one with `mines` mines, each on a cell of its own, under
// the rules the options choose: at once under the old rules, else at the
// first uncovering. The clock waits for the first uncovering.
void NewRound(std::int32_t mines);
// Uncovers the cell at (x, y), flagged or not; the first uncovering of a
// round under a safe first click lays its mines first.
void Uncover(std::int32_t x, std::int32_t y);
// The right click on a covered cell: puts a flag on it or takes it away;
// with question marks on, cycles it through a flag, a question mark and
// covered again.
void MarkCell(std::int32_t x, std::int32_t y);
// Opens the covered, unflagged neighbours of the uncovered digit at (x, y)
// when as many of its neighbours are flagged as it counts (a question mark
// is no flag); a wrong flag leaves a mine among them, and the round is
// lost. On any other cell it does nothing.
void Chord(std::int32_t x, std::int32_t y);
void WinTest();
// The clock at the start of a frame: it only runs once a cell is uncovered.
void UpdateClock();
// A lost round shows the time of the losing click.
void HoldClockIfLost();
// The Millisecs() time at which the clock as the last frame showed it
// changes: its next second, its first once a cell is uncovered, or the
// start of a round begun after it was shown; none while it stands still
// (nothing uncovered yet, or the round lost).
std::optional<std::int32_t> NextClockChange();

}  // namespace game
