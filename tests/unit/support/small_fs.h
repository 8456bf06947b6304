// A small tmpfs mounted on a scratch directory for the tests of writes that
// meet a full or read-only disk. Mounting needs root (or CAP_SYS_ADMIN);
// where it is refused the tests skip with a message.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scratch_dir.h"

namespace test_support {

class SmallFs {
 public:
  // Mounts a tmpfs of `bytes` bytes; Mounted() tells whether it worked.
  explicit SmallFs(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", scratch_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~SmallFs() {
    if (mounted_) ::umount2(scratch_.Path().c_str(), MNT_DETACH);
  }
  SmallFs(const SmallFs&) = delete;
  SmallFs& operator=(const SmallFs&) = delete;

  bool Mounted() const { return mounted_; }
  // Why the mount failed.
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Path() const { return scratch_.Path(); }

  // Writes a file of zeros until the disk is full.
  void Fill() const {
    std::ofstream filler(scratch_.Path() / "filler", std::ios::binary);
    const std::string block(512, '\0');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    // Whatever the buffer held when the disk filled is lost with it.
  }
  // Makes the whole file system read-only; true when it did.
  bool MakeReadOnly() const {
    return ::mount("tmpfs", scratch_.Path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  test_files::ScratchDir scratch_;
  bool mounted_ = false;
  std::string why_;
};

// The ways a disk refuses a write, for a test that tries each on a fresh
// SmallFs: spoil makes it so and says whether it could.
struct DiskFailure {
  const char* name;
  bool (*spoil)(const SmallFs&);
};
inline constexpr DiskFailure kDiskFailures[] = {
    {"full disk",
     [](const SmallFs& fs) {
       fs.Fill();
       return true;
     }},
    {"read-only disk", [](const SmallFs& fs) { return fs.MakeReadOnly(); }},
};

}  // namespace test_support

// Skips the test when the small file system could not be mounted.
#define SKIP_UNLESS_MOUNTED(fs)                                                    \
  if (!(fs).Mounted()) {                                                           \
    GTEST_SKIP() << "cannot mount a tmpfs here (" << (fs).Why() << "); not root?"; \
  }
