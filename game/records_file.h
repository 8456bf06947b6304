// The records file in the player's data directory: finding it, reading it
// and adding results to it so that nothing is lost, whatever happens
// (a crash or a full disk in the middle of a write, two copies of the game
// writing at once, a damaged file). docs/records.md describes the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "records.h"

namespace game {

inline constexpr const char* RecordsFileName = "records.txt";
// Held (flock) by whoever reads the records to write them back.
inline constexpr const char* RecordsLockName = "records.lock";
// How long adding results waits for another copy of the game to finish its
// write before it gives up for now, in milliseconds.
inline constexpr int RecordsLockWait = 1000;

// The records directory: $XDG_DATA_HOME/vornect when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/vornect; empty when HOME is not
// an absolute path either.
std::filesystem::path RecordsDirectory();

// What SyncRecords found and did.
struct RecordsSync {
  // What the file holds now (an empty table when there is no file); nothing
  // when it could not be read.
  std::optional<RecordTable> table;
  // Whether the results given are in the file now.
  bool written = false;
  // Where a file that could not be read or parsed was moved, or "".
  std::string moved_to;
  // Why the records could not be read or written, or "".
  std::string problem;
};

// Reads the records file in `dir`. With `pending` results it then adds them
// to it and writes it back atomically, holding the lock file meanwhile, so
// that results of other copies of the game written since are kept; the
// directory is created (0700) when missing. A file that cannot be read or
// parsed is renamed to records.txt.damaged-DATE-TIME beside it (never
// deleted, never written over) and the records start empty. Creates
// nothing when `pending` is empty and the file reads well or is missing.
// Never throws for anything on the disk.
RecordsSync SyncRecords(const std::filesystem::path& dir, const PendingResults& pending);

}  // namespace game
