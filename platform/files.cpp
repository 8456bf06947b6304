#include <glyphconsole/platform/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <glyphconsole/platform/web/web_backend.h>
#endif

namespace glyphconsole::platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The errors of this module's own: a path that must be a regular file to be
// written names something else (a named pipe, a device), or a link names a
// file not there yet in a directory that is not the writer's.
enum FilesError : std::uint8_t { kNotRegular = 1, kNotOwnDirectory = 2 };

class FilesCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "glyphconsole files"; }
  std::string message(int code) const override {
    return code == kNotOwnDirectory ? "a link to a new file in a directory not the user's"
                                    : "not a regular file";
  }
};

std::error_code FilesErrorCode(FilesError error) {
  static const FilesCategory category;
  return {error, category};
}

std::error_code NotRegular() { return FilesErrorCode(kNotRegular); }

// What a write may put at `target`, where following the links at `path`
// led: a regular file replaced, or a new one made where nothing is; made
// through a link only in a directory of the writer's own, so that a link
// cannot make a file appear in someone else's directory.
std::error_code MayWrite(const std::string& path, const std::string& target,
                         const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0)
    return S_ISREG(st.st_mode) ? std::error_code{} : NotRegular();
  if (errno != ENOENT) return LastError();
  if (target == path) return {};
  struct stat d {};
  if (::stat(dir.c_str(), &d) != 0) return LastError();
  return S_ISDIR(d.st_mode) && d.st_uid == ::geteuid() ? std::error_code{}
                                                       : FilesErrorCode(kNotOwnDirectory);
}

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes it now and says whether the close reported an error; some file
  // systems report a failed write only there.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Removes the temporary file unless the rename took it.
class TempGuard {
 public:
  explicit TempGuard(std::string path) : path_(std::move(path)) {}
  ~TempGuard() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;
  void Release() { path_.clear(); }

 private:
  std::string path_;
};

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Opens the temporary file for target: created with 0666 less the umask, as
// a plain open for writing would create the target. Not blocking, so that a
// named pipe left at the fixed name cannot stop the program; the caller
// checks that what opened is a regular file.
int OpenTemp(const std::string& target, std::int32_t temp, std::string& temp_path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  if (temp == LockedTemp) {
    temp_path = target + ".tmp";
    return ::open(temp_path.c_str(), kFlags | O_TRUNC, 0666);
  }
  // Each call removes its own temporary file, so the first name is free
  // unless a killed process of the same id left it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = ::open(temp_path.c_str(), kFlags | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Follows the symbolic links at target one at a time, so that a link to a
// file not yet there gives the path of the file it names (a canonical path
// stops at such a link). Gives ELOOP after as many links as the system
// follows.
std::error_code FollowLinks(std::string& target) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinks = 40;
  for (int n = 0; n <= kMaxLinks; ++n) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    std::error_code ec;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) return ec;
    target = (link.is_absolute() ? link : fs::path(target).parent_path() / link).string();
  }
  return {ELOOP, std::generic_category()};
}

}  // namespace

std::string NativePath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(path), ec);
}

bool EnterProgramDirectory() {
#ifdef __EMSCRIPTEN__
  // A page's files are packed with it at the root of its file system.
  return chdir("/") == 0;
#else
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  return chdir(exe.parent_path().c_str()) == 0;
#endif
}

std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    std::int32_t temp) {
  namespace fs = std::filesystem;
  std::string target = path;
  if (const std::error_code e = FollowLinks(target)) return e;
  fs::path dir = fs::path(target).parent_path();
  if (dir.empty()) dir = ".";
  if (const std::error_code e = MayWrite(path, target, dir)) return e;

  std::string temp_path;
  Fd out(OpenTemp(target, temp, temp_path));
  // A named pipe without a reader refuses a non-blocking open with ENXIO.
  if (out.get() < 0) return errno == ENXIO ? NotRegular() : LastError();
  struct stat opened {};
  if (::fstat(out.get(), &opened) != 0) return LastError();
  // Not ours to remove: the guard comes after this.
  if (!S_ISREG(opened.st_mode)) return NotRegular();
  TempGuard guard(temp_path);

  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(out.get(), old.st_mode & 07777) != 0) {
    return LastError();
  }
  if (const std::error_code e = WriteAll(out.get(), bytes)) return e;
  if (::fsync(out.get()) != 0) return LastError();
  if (!out.Close()) return LastError();
  if (::rename(temp_path.c_str(), target.c_str()) != 0) return LastError();
  guard.Release();

  // The new name reaches the disk with the directory. A failure here is not
  // reported: the new content is already in place and the old one gone, so
  // an error would describe a file that no longer exists.
  const Fd directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
#ifdef __EMSCRIPTEN__
  // In a page the files are in memory and the browser's storage is the
  // disk. Not reported either, for the same reason; the next store takes
  // whatever this one could not.
  StoreBrowserStorage();
#endif
  return {};
}

}  // namespace glyphconsole::platform
