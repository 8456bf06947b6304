#include "platform/platform.h"

namespace platform {
namespace {
// Constant-initialised, so it is there before any code runs and asking for
// it costs no guard.
constinit std::unique_ptr<Backend> installed;
}  // namespace

Backend& Get() {
  if (!installed) throw std::logic_error("no platform backend installed");
  return *installed;
}

void Install(std::unique_ptr<Backend> backend) { installed = std::move(backend); }

bool Installed() { return installed != nullptr; }

}  // namespace platform
