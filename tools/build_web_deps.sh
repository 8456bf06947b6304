#!/usr/bin/env bash
# Builds zlib and libpng for WebAssembly with Debian's emscripten, from the
# sources of Debian's own packages, into <dir>/prefix (include/ and lib/);
# the web build links them from there (-DGLYPHCONSOLE_WEB_DEPS=<dir>/prefix,
# build-web/deps/prefix of the clone by default). It needs Debian's
# emscripten and dpkg-dev and the network. The sources are fetched with
# `apt-get source` from the main Debian 12 suite and kept in <dir>/src; it
# needs root (sudo) only to add a deb-src line for that suite when apt has
# none. A finished build is kept: running again does nothing while the
# versions are the same.
#   tools/build_web_deps.sh [dir]     (default: build-web/deps in the clone;
#                                      a relative dir is the caller's)
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../build-web/deps}")
prefix=$out/prefix

for tool in emcc emar apt-get dpkg-source; do
  command -v "$tool" >/dev/null ||
    { echo "build_web_deps: no $tool (install Debian's emscripten and dpkg-dev)" >&2; exit 1; }
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The released versions: those of the main suite, which always has their
# sources (the security suite's may be missing from the mirror).
list=/etc/apt/sources.list.d/vornect-web-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
   ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "build_web_deps: apt has no source packages; adding $list (as root)" >&2
  $sudo tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -qq
fi

# The versions of the source packages that apt would fetch, to tell a
# finished build of them apart.
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}
zlib_version=$(source_version zlib)
png_version=$(source_version libpng1.6)
if [ -z "$zlib_version" ] || [ -z "$png_version" ]; then
  echo "build_web_deps: apt knows no sources for zlib or libpng1.6 (deb-src line missing?)" >&2
  exit 1
fi
# Built for size: they only decode the page's few small images at start-up.
cflags=(-Oz -DNDEBUG)
stamp="zlib $zlib_version libpng1.6 $png_version ${cflags[*]}"
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
  exit 0
fi

rm -rf "$out/src" "$prefix"
mkdir -p "$out/src" "$prefix/include" "$prefix/lib"
cd "$out/src"
# Only the versions named above, from the main suite.
apt-get source -qq "zlib=$zlib_version" "libpng1.6=$png_version" >/dev/null

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Both build from their C files alone; their own build systems would only
# run configuration checks the compiler's target already answers.
zlib=$(find . -maxdepth 1 -type d -name 'zlib-*' | head -n1)
(
  cd "$zlib"
  objects=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
           inflate inftrees trees uncompr zutil; do
    emcc "${cflags[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f.c" -o "$f.o"
    objects+=("$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp zlib.h zconf.h "$prefix/include/"
)

png=$(find . -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)
(
  cd "$png"
  cp scripts/pnglibconf.h.prebuilt pnglibconf.h
  objects=()
  for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
           pngtrans pngwio pngwrite pngwtran pngwutil; do
    emcc "${cflags[@]}" -I"$prefix/include" -c "$f.c" -o "$f.o"
    objects+=("$f.o")
  done
  emar rcs "$prefix/lib/libpng16.a" "${objects[@]}"
  cp png.h pngconf.h pnglibconf.h "$prefix/include/"
)

echo "$stamp" >"$prefix/stamp"
echo "build_web_deps: $stamp built for WebAssembly in $prefix"
echo "build_web_deps: configure the web build with -DGLYPHCONSOLE_WEB_DEPS=$prefix"
