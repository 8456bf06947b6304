#!/usr/bin/env bash
# Builds the web pages with Debian's emscripten into build-web/site/: zlib
# and libpng for WebAssembly first (once, tools/build_web_deps.sh), then the
# targets named (the game's page, vornect; hello; samples), all by default.
#   tools/build_web.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten runs on Debian's python, whatever python3 comes first on the
# path (the pages find Emscripten's optimizer its acorn themselves).
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
tools/build_web_deps.sh build-web/deps
# A compiler cache, where the machine has one, spares the files unchanged.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build-web -j"$(nproc)"
else
  cmake --build build-web -j"$(nproc)" --target "$@"
fi
