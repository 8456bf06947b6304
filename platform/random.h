/// @file
/// The seeded pseudo-random generator that the console layer and the programs
/// built on it draw from.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>

namespace glyphconsole::platform {

/// Starts the generator's sequence from seed: the same seed, the same numbers.
/// @param seed any number
void SeedRandom(std::uint64_t seed);

/// A pseudo-random integer in a..b inclusive (a when b < a).
/// @param a the least number
/// @param b the greatest number
/// @return the number
int Rand(int a, int b);

}  // namespace glyphconsole::platform
