#include <glyphconsole/platform/platform.h>

namespace glyphconsole::platform {
namespace {
// Constant-initialised, so it is there before any code runs and asking for
// it costs no guard.
constinit std::unique_ptr<Backend> installed;
}  // namespace

std::optional<Event> Backend::WaitEvent(int timeout_ms) {
  const int start = Millisecs();
  for (;;) {
    if (auto event = PollEvent()) return event;
    int left = timeout_ms;
    if (timeout_ms != WaitForever) {
      // The clock may wrap around: the time taken is a 32-bit difference.
      const int taken =
          static_cast<int>(static_cast<unsigned>(Millisecs()) - static_cast<unsigned>(start));
      left = taken >= timeout_ms ? 0 : timeout_ms - taken;
    }
    // Input that came and was read already wakes the wait without an event
    // to show for it: wait again for the rest of the time.
    if (!WaitInput(left)) return PollEvent();
  }
}

Backend& Get() {
  if (!installed) throw std::logic_error("no platform backend installed");
  return *installed;
}

void Install(std::unique_ptr<Backend> backend) { installed = std::move(backend); }

bool Installed() { return installed != nullptr; }

}  // namespace glyphconsole::platform
