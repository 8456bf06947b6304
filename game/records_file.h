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
// How long adding results waits for the lock held by another copy of the
// game (or another program) before it leaves them pending for now, in
// milliseconds: while the game runs, less than a frame lasts at 60 frames a
// second, so a lock held and not used never stalls the picture; as the game
// closes, when no frame is drawn any more, longer. A copy seen in the middle
// of its write is waited for up to RecordsClosingLockWait.
inline constexpr int RecordsLockWait = 10;
inline constexpr int RecordsClosingLockWait = 1000;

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
// parsed, or whose path is not a regular file, is renamed to
// records.txt.damaged-DATE-TIME beside it (never deleted, never written
// over) and the records start empty; one the system cannot read now (no
// file descriptor or memory left, no permission, an I/O error) is left as
// it is and nothing is written. `lock_wait`: how long to wait for the lock
// held by another copy of the game, in milliseconds. Creates nothing when
// `pending` is empty and the file reads well or is missing. No open
// blocks. Never throws for anything on the disk.
RecordsSync SyncRecords(const std::filesystem::path& dir, const PendingResults& pending,
                        int lock_wait = RecordsLockWait);

}  // namespace game
