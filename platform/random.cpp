#include <glyphconsole/platform/random.h>

namespace glyphconsole::platform {
namespace {
// splitmix64: small, fast and the same sequence on every system for a seed.
std::uint64_t state = 0x9E3779B97F4A7C15ull;

std::uint64_t Next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void SeedRandom(std::uint64_t seed) { state = seed; }

int Rand(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

}  // namespace glyphconsole::platform
