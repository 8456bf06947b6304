/// @file
/// The seeded pseudo-random generator that the console layer and the programs
/// built on it draw from.
#pragma once

#include <cstdint>

namespace glyphconsole::platform {

/// Starts the generator's sequence from seed: the same seed, the same numbers.
void SeedRandom(std::uint64_t seed);

/// A pseudo-random integer in a..b inclusive (a when b < a).
int Rand(int a, int b);

}  // namespace glyphconsole::platform
