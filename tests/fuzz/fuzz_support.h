// Shared pieces of the fuzz targets: a headless backend so that warnings are
// recorded instead of shown, and a private scratch directory for inputs that
// the code under test only reads from files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/platform.h>
#include "tests/scratch_dir.h"

using namespace glyphconsole;

namespace fuzz {

// Installs a fresh headless backend, dropping the old one with the messages
// it recorded. Targets whose code keeps state call it at the end of each run:
// a run that leaves memory behind makes libFuzzer search for leaks every time.
inline void InstallHeadless() { platform::Install(std::make_unique<platform::HeadlessBackend>()); }

// One directory per process, removed when the fuzzer exits normally.
inline test_files::ScratchDir& Scratch() {
  static test_files::ScratchDir dir;
  return dir;
}

// A failed check: libFuzzer records the input as a crash.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
