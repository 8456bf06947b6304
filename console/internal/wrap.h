// 32-bit arithmetic that wraps around, as the grids' counters and the
// gadgets' positions do: far-off values never make it undefined, and offsets
// that are added and taken away again still come out exact.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 3
#error "the console layer is above the layer being built"
#endif

#include <cstdint>

namespace glyphconsole::console {

// The low 32 bits of v, as a signed 32-bit value.
inline std::int32_t Wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace glyphconsole::console
