#include "user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace game {

namespace fs = std::filesystem;

fs::path UserDirectory(const char* variable, const char* under_home) {
  const char* set = std::getenv(variable);
  if (set != nullptr && fs::path(set).is_absolute()) return fs::path(set) / "vornect";
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) {
    return fs::path(home) / under_home / "vornect";
  }
  return {};
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

SmallFile ReadSmallFile(const fs::path& path, std::size_t limit) {
  SmallFile result;
  // Not blocking, so that a named pipe in its place cannot stop the game.
  const Fd in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno == ENOENT) return result;
    // These say the path itself cannot name such a file, rather than that
    // the system could not open it this time.
    const bool wrong = errno == ELOOP || errno == ENOTDIR || errno == ENXIO;
    result.state = wrong ? SmallFile::NotAFile : SmallFile::Unreadable;
    result.why = std::strerror(errno);
    return result;
  }
  result.state = SmallFile::Unreadable;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) {
    result.why = std::strerror(errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.state = SmallFile::NotAFile;
    result.why = "not a regular file";
    return result;
  }
  // One byte more than the limit tells a larger file apart; the buffer
  // starts at the file's size and grows only if the file does.
  const std::size_t cap = limit + 1;
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, cap), '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (size == cap) break;
      bytes.resize(std::min(cap, size * 2));
    }
    const ssize_t n = ::read(in.get(), bytes.data() + size, bytes.size() - size);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.why = std::strerror(errno);
      return result;
    }
    size += static_cast<std::size_t>(n);
  }
  if (size > limit) {
    result.state = SmallFile::TooLarge;
    result.why = "larger than " + std::to_string(limit) + " bytes";
    return result;
  }
  bytes.resize(size);
  result.state = SmallFile::Read;
  result.bytes = std::move(bytes);
  return result;
}

bool NewerLine(std::string_view word, std::string_view line) {
  constexpr std::size_t kLongestWord = 32;
  if (word.empty() || word.size() > kLongestWord) return false;
  const auto word_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  };
  return std::all_of(word.begin(), word.end(), word_char) &&
         std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace game
