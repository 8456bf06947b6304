// Shared pieces of the fuzz targets: a headless backend so that warnings are
// recorded instead of shown, and a private scratch directory for inputs that
// the code under test only reads from files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless_backend.h"
#include "platform/platform.h"

namespace fuzz {

// Installs a fresh headless backend, dropping the old one with the messages
// it recorded. Targets whose code keeps state call it at the end of each run:
// a run that leaves memory behind makes libFuzzer search for leaks every time.
inline void InstallHeadless() { platform::Install(std::make_unique<platform::HeadlessBackend>()); }

// One directory per process, removed when the fuzzer exits normally.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vornect-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Writes the bytes to `name` and returns its path.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::string file = File(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline ScratchDir& Scratch() {
  static ScratchDir dir;
  return dir;
}

// A failed check: libFuzzer records the input as a crash.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
