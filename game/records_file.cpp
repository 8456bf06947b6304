#include "records_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <glyphconsole/platform/files.h>
#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>
#endif

#include "library.h"
#include "user_files.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string Why(int error) { return std::strerror(error); }

// Damaged: the content is not a records file, or the path is not a regular
// file; moved aside. Unreadable: the system could not read it now (no file
// descriptor or memory left, no permission, an I/O error); left as it is.
struct FileRead {
  enum { Missing, Good, Damaged, Unreadable } state = Missing;
  RecordTable table;
  std::vector<std::string> newer;  // a newer version's lines, written back as they are
  std::string why;                 // why the file could not be used
};

FileRead ReadFile(const fs::path& file) {
  FileRead result;
  SmallFile read = ReadSmallFile(file, MaxRecordsFileSize);
  if (read.state == SmallFile::Missing) return result;
  result.why = std::move(read.why);
  if (read.state == SmallFile::Unreadable) {
    result.state = FileRead::Unreadable;
    return result;
  }
  result.state = FileRead::Damaged;
  auto table = read.state == SmallFile::Read ? ParseRecords(read.bytes) : std::nullopt;
  if (read.state == SmallFile::NotAFile) return result;
  if (!table) {
    result.why = "not a whole records file";
    return result;
  }
  result.state = FileRead::Good;
  result.table = std::move(*table);
  result.newer = NewerRecordLines(read.bytes);
  return result;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "unknown-time";
  return LocalTimeText(local, true);
}

// Renames `from` to `to` unless `to` exists; -1 with errno EINVAL where the
// system cannot tell (a web page's has no renameat2).
int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  (void)from;
  (void)to;
  errno = EINVAL;
  return -1;
#else
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

// Renames `file` to a name of its own beside it, never over another file.
// Returns the new path, or "" with `why` set.
std::string MoveAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".damaged-" + Stamp();
  int last = EEXIST;
  for (int n = 1; n <= 100; ++n) {
    std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(file.c_str(), aside.c_str()) == 0) {
      return aside;
    }
    int error = errno;
    if (error == EINVAL) {
      // A file system without RENAME_NOREPLACE: the lock keeps other copies
      // of the game away between the test and the rename.
      std::error_code ec;
      if (fs::exists(aside, ec) || ec) continue;
      if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
      error = errno;
    }
    last = error;
    if (error != EEXIST && error != EINVAL) break;
  }
  why = "cannot move the damaged " + file.string() + " aside: " + Why(last);
  return "";
}

// What tells that the copy of the game holding the lock is writing: the
// temporary file it writes, written to within the last second (older, it
// was left by a copy killed while writing), or the records file it renamed
// that to within the last 100 ms (the directory is flushed after the
// rename, still under the lock).
class WriteWatch {
 public:
  explicit WriteWatch(const fs::path& dir)
      : temp_(dir / (std::string(RecordsFileName) + ".tmp")), file_(dir / RecordsFileName) {}

  bool UnderWay() const { return Recent(temp_, 1000) || Recent(file_, 100); }

 private:
  static bool Recent(const fs::path& path, std::int64_t ms) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t age = (std::int64_t{now.tv_sec} - st.st_mtim.tv_sec) * 1000 +
                             (now.tv_nsec - st.st_mtim.tv_nsec) / 1'000'000;
    return age <= ms;
  }

  // The name platform::LockedTemp gives the records file's temporary file.
  fs::path temp_;
  fs::path file_;
};

// Takes the lock of the open lock file at `path`, waiting up to `wait`
// milliseconds for a holder that is not writing. A holder seen writing
// (`watch`) is done within moments, and is waited
// for up to RecordsClosingLockWait in all, so that rounds ending at once in
// two copies all land; one that holds the lock and does nothing (stopped,
// or another program) costs no more than `wait`. Returns the descriptor
// that holds it (closing it unlocks), or -1 with `why` set.
Fd Lock(Fd fd, const fs::path& path, const WriteWatch& watch, int wait, std::string& why) {
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "cannot lock " + path.string() + ": not a regular file";
    return Fd(-1);
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto latest = start + std::chrono::milliseconds(std::max(wait, RecordsClosingLockWait));
  auto deadline = start + std::chrono::milliseconds(wait);
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    const auto now = Clock::now();
    if (error == EWOULDBLOCK && watch.UnderWay()) {
      deadline = std::min(latest, std::max(deadline, now + std::chrono::milliseconds(wait)));
    }
    if ((error != EWOULDBLOCK && error != EINTR) || now > deadline) {
      why = error == EWOULDBLOCK ? "another copy of the game holds " + path.string()
                                 : "cannot lock " + path.string() + ": " + Why(error);
      return Fd(-1);
    }
    // Tried often: a copy of the game that writes round after round frees
    // the lock only for moments, and the wait is short.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return fd;
}

// Opens the lock file in `dir` and takes its lock, as above. Not blocking,
// so that a named pipe in its place cannot stop the game.
Fd Lock(const fs::path& dir, int wait, std::string& why) {
  const fs::path path = dir / RecordsLockName;
  const WriteWatch watch(dir);
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600));
  if (fd.get() < 0) {
    const int error = errno;
    // On a read-only disk an existing lock file still locks.
    Fd read_only(::open(path.c_str(), O_RDONLY | kFlags));
    if (read_only.get() < 0) {
      why = "cannot open " + path.string() + ": " + Why(error);
      return read_only;
    }
    return Lock(std::move(read_only), path, watch, wait, why);
  }
  return Lock(std::move(fd), path, watch, wait, why);
}

// Says why the file at `file` could not be read now.
void CannotRead(const fs::path& file, const FileRead& read, RecordsSync& sync) {
  sync.problem = "cannot read " + file.string() + ": " + read.why;
}

}  // namespace

fs::path RecordsDirectory() { return UserDirectory("XDG_DATA_HOME", ".local/share"); }

RecordsSync SyncRecords(const fs::path& dir, const PendingResults& pending, int lock_wait) {
  RecordsSync sync;
  if (dir.empty()) {
    sync.problem = "neither XDG_DATA_HOME nor HOME names a directory";
    return sync;
  }
  const fs::path file = dir / RecordsFileName;
  if (pending.empty()) {
    FileRead read = ReadFile(file);
    if (read.state == FileRead::Unreadable) {
      CannotRead(file, read, sync);
      return sync;
    }
    if (read.state != FileRead::Damaged) {
      sync.table = std::move(read.table);
      return sync;
    }
  } else {
    std::error_code ec;
    if (fs::create_directories(dir, ec)) {
      fs::permissions(dir, fs::perms::owner_all, ec);
    } else if (ec) {
      sync.problem = "cannot create " + dir.string() + ": " + ec.message();
      return sync;
    }
  }

#ifdef __EMSCRIPTEN__
  // Other tabs of the page store the same file: it is read as stored, and
  // written back, before they may store theirs.
  const platform::BrowserStorageLock stored;
#endif
  const Fd lock(Lock(dir, lock_wait, sync.problem));
  if (lock.get() < 0) return sync;
  FileRead read = ReadFile(file);
  // A file the system cannot read now is left as it is; the results stay
  // pending until it can.
  if (read.state == FileRead::Unreadable) {
    CannotRead(file, read, sync);
    return sync;
  }
  if (read.state == FileRead::Damaged) {
    sync.moved_to = MoveAside(file, sync.problem);
    // A damaged file that stays where it is is never written over.
    if (sync.moved_to.empty()) return sync;
  }
  if (pending.empty()) {
    sync.table = std::move(read.table);
    return sync;
  }
  RecordTable updated = read.table;
  AddResults(updated, pending);
  std::string bytes = FormatRecords(updated, read.newer);
  // The newer lines give way when the file would grow past what is read.
  if (bytes.size() > MaxRecordsFileSize) bytes = FormatRecords(updated);
  if (const std::error_code e =
          platform::WriteFileAtomically(file.string(), bytes, platform::LockedTemp)) {
    sync.problem = "cannot write " + file.string() + ": " + e.message();
    sync.table = std::move(read.table);
    return sync;
  }
  sync.written = true;
  sync.table = std::move(updated);
  return sync;
}

}  // namespace game
