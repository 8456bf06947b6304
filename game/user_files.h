// What the records and the options files share: where the player's files
// live, and reading one without ever blocking or reading without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// `variable`/vornect when that environment variable is an absolute path,
// else $HOME/`under_home`/vornect; empty when HOME is not an absolute path
// either.
std::filesystem::path UserDirectory(const char* variable, const char* under_home);

// A file descriptor, closed (and so unlocked) when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// What ReadSmallFile found. NotAFile: the path cannot name a regular file
// (something else stands there, a loop of links, a file in its directory's
// place). Unreadable: the system could not read it now (no file descriptor
// or memory left, no permission, an I/O error).
struct SmallFile {
  enum { Missing, Read, NotAFile, TooLarge, Unreadable } state = Missing;
  std::string bytes;  // the file's bytes, once Read
  std::string why;    // why it could not be read, unless Missing or Read
};

// Reads the regular file at `path` whole when it holds at most `limit`
// bytes. Never blocks (a named pipe in its place is NotAFile), and memory
// grows with the file only up to `limit`.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

// Whether a line of the records or options file that this version does not
// understand may be a newer version's, and so is kept and written back as
// it is: its `word` (where the line says what it is about) of 1 to 32
// lowercase letters, digits and hyphens, and the whole `line` printable
// ASCII.
bool NewerLine(std::string_view word, std::string_view line);

}  // namespace game
