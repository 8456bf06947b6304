// The records while the game runs: each round's end counted into the
// records file, and the records window that the S key shows and hides.
// Nothing here stops the game: a records file that cannot be read or
// written only changes what the records window says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>

#include "library.h"
#include "records.h"

namespace game {

inline constexpr int RecordsKey = 'S';

// The records module's state.
// Each global below names a field of records_state, so ResetRecords()
// returns them all to their start values.
struct RecordsState {
  std::filesystem::path Directory;  // where the records file lives; empty: nowhere
  RecordTable FileTable;            // what the file held when last read or written
  PendingResults Pending;           // results not in the file yet
  std::string MovedTo;              // where a damaged records file was moved this run
  std::string Problem;              // why records are not being kept; "" while they are
  bool RoundSettled = false;        // whether the current round's end is counted
  std::int32_t NewBestMines = 0;    // the mine count of this run's latest win, 0 for none
  Rules NewBestRules = Rules::Old;  // its rules
  BestTime NewBest;                 // and its time, marked in the window
  std::shared_ptr<console::tilemap> RecordsGrid;
  bool GridStale = true;         // whether RecordsGrid must be written again before it shows
  std::int32_t GridMines = 0;    // the mine count RecordsGrid was written for
  Rules GridRules = Rules::Old;  // and the rules
  std::int32_t RecordsShown = 0;
};
inline RecordsState records_state;
inline std::int32_t& RecordsShown = records_state.RecordsShown;
inline void ResetRecords() { records_state = RecordsState{}; }

// Finds the records directory and reads the records file; once, at set-up.
void StartRecords();
// Counts a win or a loss of the current round, once; cheap when there is
// none, so it runs every frame.
void NoteRoundEnd();
// The current round ends (a new round starts or the window closes): its win
// or loss is counted if it was not yet, and a round still in play with a
// cell uncovered counts as abandoned.
void EndRound();
// As the game closes, after the last EndRound: results still pending (the
// lock was held by another copy of the game, the disk was full) get one
// last try, which may wait longer for the lock than a frame could.
void FinishRecords();
// Shows or hides the records window; shown, it reads the records file again
// for what other copies of the game wrote meanwhile.
void ShowRecords(bool shown);
// Counts a round's end and draws the records window over the board when it
// shows; every frame, after the other grids.
void RecordsFrame();
// The lines the records window shows, top to bottom: the records of the
// current mine count under the rules the options choose, the other mine
// counts and rules played, and what went wrong with the records file.
std::vector<std::string> RecordsLines();

}  // namespace game
