#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks. Shared by ./run and ./test; safe to run again.
#   tools/deps.sh [--web | --test]   (--test includes --web)
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  # The keyboard is read on an X connection of its own; the window's pixels
  # are put with Xlib, through MIT-SHM (libXext) where it is proven to work.
  libx11-dev libxext-dev
  # Speech on the desktop: speech-dispatcher's client library and its header
  # (the library loads it when speech starts).
  libspeechd-dev
  libgtest-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick python3-xlib
  # A second keyboard layout for the real-window tests.
  x11-xkb-utils
  # SDL draws its X11 message box with the core fonts.
  xfonts-base
)
# The web build (./run web): Debian's emscripten, and dpkg-dev to unpack
# the sources of zlib and libpng that tools/build_web_deps.sh builds for it;
# the browser tests drive Debian's chromium over its DevTools protocol with
# Debian's python3-websockets.
web=(emscripten dpkg-dev chromium python3-websockets)
if [ "${1:-}" = "--web" ]; then
  packages+=("${web[@]}")
fi
if [ "${1:-}" = "--test" ]; then
  packages+=("${web[@]}")
  packages+=(clang libclang-rt-14-dev valgrind libbenchmark-dev strace)
  # The IBM 8 x 8 console font that tools/make_glyphs.py makes the glyph
  # sheets from and their test checks them against.
  packages+=(console-data)
  # The terminal backend's tests: a terminal emulator to read its screen
  # back, and tmux to play the game in.
  packages+=(python3-pyte tmux)
  # The formatting check and the static analysis.
  packages+=(clang-format clang-tidy)
  # The library's API reference, built and checked from its headers.
  packages+=(doxygen)
  # The Debian package (CPack's shlibdeps needs dpkg-shlibdeps and file), the
  # validators of the menu entry and the AppStream metadata, lintian, and man
  # to render the manual page.
  packages+=(dpkg-dev file desktop-file-utils appstream lintian man-db)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
