#include "platform/platform.h"

namespace platform {
namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& Get() {
  auto& backend = Slot();
  if (!backend) throw std::logic_error("no platform backend installed");
  return *backend;
}

void Install(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

bool Installed() { return Slot() != nullptr; }

}  // namespace platform
