#!/usr/bin/env bash
# glyphconsole as its users get it, one of two ways:
#   run.sh BUILD_DIR       the `devel` component of a built tree of the whole
#                          project is installed;
#   run.sh --library-only  a fresh copy of the sources (the files git tracks
#                          or would, none of the build trees) is built and
#                          installed with the library guide's three
#                          commands for the library alone, GoogleTest
#                          hidden from CMake; a configure with
#                          BUILD_TESTING=OFF alone must not need it either.
# Either way the install goes into a scratch prefix, which is then moved so
# that nothing can lean on the path it was installed to; this consumer
# project is built against it with find_package and with pkg-config (and,
# for a built tree, once more from the sources with FetchContent); each build
# runs on the headless backend, in a directory of its own with no file in it,
# and checks what it drew. CXXFLAGS and LDFLAGS reach every build (a
# sanitized library needs sanitized consumers).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

if [ "$1" = "--library-only" ]; then
  library_only=1
  mkdir "$work/clone"
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 cp --parents -t "$work/clone")
  # The guide's commands (docs/library.md), with GoogleTest made unfindable: a find_package
  # of it would fail, and CMake reports the setting as unused when nothing
  # looked for it.
  (cd "$work/clone" &&
   cmake -S . -B build-lib -DGLYPHCONSOLE_LIBRARY_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     >"$work/configure.log" 2>&1) ||
    { cat "$work/configure.log" >&2; fail "configuring the library alone without GoogleTest"; }
  grep -q "CMAKE_DISABLE_FIND_PACKAGE_GTest" "$work/configure.log" ||
    fail "configuring the library alone looked for GoogleTest"
  (cd "$work/clone" && cmake --build build-lib -j2 >"$work/build.log" 2>&1) ||
    { cat "$work/build.log" >&2; fail "building the library alone"; }
  (cd "$work/clone" && cmake --install build-lib --prefix "$work/staged" >/dev/null) ||
    fail "installing the library alone"
  build=$work/clone/build-lib
  # Nothing but the library was built.
  programs=$(find "$build" -type f -executable ! -path '*/CMakeFiles/*' -printf '%f\n')
  [ -z "$programs" ] || fail "the library alone built programs: $programs"
  echo "ok: the guide's commands build and install the library alone, without GoogleTest"
  (cd "$work/clone" &&
   cmake -S . -B build-notests -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     >"$work/configure-notests.log" 2>&1) ||
    { cat "$work/configure-notests.log" >&2; fail "configuring with BUILD_TESTING=OFF without GoogleTest"; }
  echo "ok: BUILD_TESTING=OFF configures without GoogleTest"
else
  library_only=0
  build=$(cd "$1" && pwd)
  cmake --install "$build" --component devel --prefix "$work/staged" >/dev/null
fi
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

# Exactly the library's layers, its public headers, the two package
# descriptions, the default glyph sheets and palette, and the licence.
archive=$(cd "$prefix" && find . -name libglyphconsole_platform.a)
[ -n "$archive" ] || fail "no libglyphconsole_platform.a under the prefix"
libdir=$(dirname "${archive#./}")
expected=$(sort <<LIST
$libdir/libglyphconsole_platform.a
$libdir/libglyphconsole_display.a
$libdir/libglyphconsole_console.a
$libdir/libglyphconsole_widgets.a
$libdir/libglyphconsole_toolkit.a
$libdir/cmake/glyphconsole/glyphconsoleConfig.cmake
$libdir/cmake/glyphconsole/glyphconsoleConfigVersion.cmake
$libdir/cmake/glyphconsole/glyphconsoleTargets.cmake
$libdir/cmake/glyphconsole/glyphconsoleTargets-release.cmake
$libdir/pkgconfig/glyphconsole.pc
share/doc/glyphconsole/LICENSE
include/glyphconsole/glyphconsole.h
include/glyphconsole/toolkit.h
include/glyphconsole/console/colors.h
include/glyphconsole/console/tilemap.h
include/glyphconsole/display/mouse.h
include/glyphconsole/display/settings.h
include/glyphconsole/display/strings.h
include/glyphconsole/display/tileset.h
include/glyphconsole/display/tokenizer.h
include/glyphconsole/display/unicode.h
include/glyphconsole/platform/accessibility.h
include/glyphconsole/platform/canvas.h
include/glyphconsole/platform/files.h
include/glyphconsole/platform/headless_backend.h
include/glyphconsole/platform/pixelmap.h
include/glyphconsole/platform/platform.h
include/glyphconsole/platform/random.h
include/glyphconsole/platform/sdl_backend.h
include/glyphconsole/platform/sheet.h
include/glyphconsole/platform/speech.h
include/glyphconsole/platform/terminal/terminal_backend.h
include/glyphconsole/platform/view.h
include/glyphconsole/widgets/dialogs.h
include/glyphconsole/widgets/gadget.h
share/glyphconsole/curses_bg.png
share/glyphconsole/curses_fg.png
share/glyphconsole/pallet.png
LIST
)
# The imported configuration's file is named after the build type.
# Configured with no build type, the project builds in Release.
config=$(grep -o 'CMAKE_BUILD_TYPE:STRING=.*' "$build/CMakeCache.txt" | cut -d= -f2 |
         tr '[:upper:]' '[:lower:]')
config=${config:-release}
expected=$(sort <<<"${expected//glyphconsoleTargets-release/glyphconsoleTargets-${config:-noconfig}}")
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$installed") >&2 || true
  fail "the devel component's files (< expected, > installed)"
fi
echo "ok: the devel component installs the library, its public headers, package files, default assets and licence"
# The build tree offers the same public headers as the install, and neither
# reaches a layer's internal headers.
built_headers=$(cd "$build/include" && find -L glyphconsole -name '*.h' | sort)
installed_headers=$(cd "$prefix/include" && find glyphconsole -name '*.h' | sort)
[ "$built_headers" = "$installed_headers" ] ||
  fail "the build tree's <glyphconsole/...> headers differ from the installed ones"
for header in $(cd "$repo" && ls ./*/internal/*.h); do
  for tree in "$build/include" "$prefix/include"; do
    if echo "#include <glyphconsole/${header#./}>" |
       c++ -std=c++20 -fsyntax-only -x c++ -I"$tree" - 2>/dev/null; then
      fail "the internal header ${header#./} is reachable under $tree"
    fi
  done
done
echo "ok: the build tree and the install offer the same public headers, and no internal one"
if grep -q -e '-Wall' -e '-Wextra' -e '-Wpedantic' "$prefix/$libdir/cmake/glyphconsole/"*.cmake; then
  fail "the exported target hands the project's warning flags on"
fi
echo "ok: no warning flags handed on"

# Run in an empty directory: the console opens with the library's defaults.
mkdir "$work/empty"
run_consumer() {
  (cd "$work/empty" && "$1") || fail "$2: the consumer's checks"
  echo "ok: $2"
}

cmake -S "$here" -B "$work/found" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/found" -j2 >/dev/null || fail "building against find_package(glyphconsole)"
run_consumer "$work/found/consumer" "find_package(glyphconsole CONFIG REQUIRED)"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
assets=$(pkg-config --variable=pkgdatadir glyphconsole)
[ "$(cd "$assets" && pwd)" = "$prefix/share/glyphconsole" ] ||
  fail "pkg-config's pkgdatadir is $assets, not the default assets of $prefix"
# shellcheck disable=SC2046,SC2086  # pkg-config's and the caller's flags are word lists
c++ -std=c++20 ${CXXFLAGS:-} -I"$here/shadow" -DGLYPHCONSOLE_DATA_DIR="\"$assets\"" \
  "$here/consumer.cpp" -o "$work/consumer_pc" \
  $(pkg-config --cflags --libs glyphconsole) \
  ${LDFLAGS:-} || fail "building with pkg-config"
run_consumer "$work/consumer_pc" "pkg-config glyphconsole"

[ "$library_only" = 1 ] && exit 0
cmake -S "$here" -B "$work/fetched" -DCMAKE_BUILD_TYPE=Release \
  -DGLYPHCONSOLE_SOURCE_DIR="$repo" >/dev/null
cmake --build "$work/fetched" -j2 >/dev/null || fail "building with FetchContent"
run_consumer "$work/fetched/consumer" "FetchContent of the sources"
