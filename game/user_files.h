// What the records and the options files share: where the player's files
// live, and reading one without ever blocking or reading without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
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

// What ReadSmallFile found.
struct SmallFile {
  enum { Missing, Read, Failed } state = Missing;
  std::string bytes;  // the file's bytes, once Read
  std::string why;    // why it could not be read, once Failed
};

// Reads the regular file at `path` whole when it holds at most `limit`
// bytes. Never blocks (a named pipe in its place fails), and memory grows
// with the file only up to `limit`. Missing when there is no file;
// Failed for anything else that is not such a file, with the reason.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace game
