#!/usr/bin/env bash
# Builds the game's Debian package from a configured and built tree and checks
# it as a player and a distribution would meet it: lintian, the validators on
# its menu entry and AppStream metadata, its contents, its version, its
# dependencies, its copyright file and manual page, and the program unpacked
# from it started from another directory, showing the same first frame as the
# build tree's headless rendering. Starts an Xvfb server when there is no
# DISPLAY.
#
#   tests/package/check_deb.sh BUILD_DIR
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

[ $# -eq 1 ] || fail "usage: $0 BUILD_DIR"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
[ -x "$build/tests/headless_frames" ] || fail "$build/tests/headless_frames is not built"

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The icons in the tree are what tools/make_icons.py makes from today's glyph
# sheets and palette.
python3 "$source_dir/tools/make_icons.py" "$scratch/icons" >/dev/null
diff -rq "$source_dir/packaging/icons" "$scratch/icons" >&2 ||
  fail "packaging/icons differ from what tools/make_icons.py makes; run it again"
ok "the icons are what tools/make_icons.py makes"

rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$build"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no single .deb in $build/package"
fi
deb=${debs[0]}
ok "cpack made $(basename "$deb")"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Package)" = vornect ] || fail "the package is not named vornect"
grep -q "<release version=\"$version\"" "$source_dir"/packaging/*.metainfo.xml ||
  fail "the AppStream metadata has no release $version"
grep -q "Version $version" "$source_dir/README.md" || fail "README does not show version $version"
[ "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)" = "$version" ] ||
  fail "packaging/changelog does not start with version $version"
ok "version $version (the project's) in the AppStream releases, the README and the changelog"
for lib in libsdl2 libpng16 libstdc++6 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib (shlibdeps): $depends"
done
ok "Depends computed from the program: $depends"

# Contents: exactly the program, its command, its data as in the source tree,
# the manual page, the menu entry, the metadata, the icons, the copyright
# file, the changelog and the lintian overrides, all root's.
dpkg-deb -c "$deb" >"$scratch/contents"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$scratch/contents" ||
  fail "files in the package not owned by root/root"
awk '$1 !~ /^d/ { print $6 }' "$scratch/contents" | sort >"$scratch/files"
{
  echo ./usr/bin/vornect
  echo ./usr/lib/vornect/vornect
  (cd "$source_dir/data" && find . -type f | sed 's|^\.|./usr/lib/vornect/data|')
  echo ./usr/share/applications/vornect.desktop
  (cd "$source_dir/packaging" && find . -maxdepth 1 -name '*.metainfo.xml' | sed 's|^\.|./usr/share/metainfo|')
  (cd "$source_dir/packaging/icons" && find . -type f | sed 's|^\.|./usr/share/icons|')
  echo ./usr/share/doc/vornect/copyright
  echo ./usr/share/doc/vornect/changelog.gz
  echo ./usr/share/man/man6/vornect.6.gz
  echo ./usr/share/lintian/overrides/vornect
} | sort >"$scratch/expected"
diff "$scratch/expected" "$scratch/files" >&2 ||
  fail "the package's files (right) differ from the expected ones (left)"
grep -q '^l.* \./usr/bin/vornect -> \.\./lib/vornect/vornect$' "$scratch/contents" ||
  fail "usr/bin/vornect is not a relative link to usr/lib/vornect/vornect"
ok "dpkg-deb -c: the game's $(wc -l <"$scratch/files") files and nothing else"

root="$scratch/root"
dpkg -x "$deb" "$root"

copyright="$root/usr/share/doc/vornect/copyright"
if ! grep -q 'Uni2-VGA8' "$copyright" || ! grep -q 'public domain' "$copyright"; then
  fail "the copyright file does not name the font's public-domain origin"
fi
ok "the copyright file names the font's public-domain origin"
head -n 1 "$copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
# The MIT paragraph's text, unfolded, is the LICENSE's below its copyright line.
awk 'BEGIN { RS = "" } /^License: MIT\n/ { sub(/^[^\n]*\n/, ""); print }' "$copyright" |
  sed 's/^ //; s/^\.$//' | tr -s '[:space:]' ' ' >"$scratch/copyright_mit"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" | tr -s '[:space:]' ' ' >"$scratch/license_mit"
if [ ! -s "$scratch/license_mit" ] || ! cmp -s "$scratch/license_mit" "$scratch/copyright_mit"; then
  fail "the copyright file's MIT licence text differs from LICENSE"
fi
ok "the copyright file is machine-readable and holds the MIT licence of LICENSE"

# The findings a distribution looks at (errors, warnings and infos) are each
# mended or overridden in the package, and each override gives its reason on
# the comment line above it. Pedantic and experimental findings are shown
# without failing.
overrides="$root/usr/share/lintian/overrides/vornect"
awk '/^#/ { reason = 1; next }
     /^[[:space:]]*$/ { reason = 0; next }
     { if (!reason) { print; bad = 1 } reason = 0 }
     END { exit bad }' "$overrides" >&2 ||
  fail "lintian overrides without a reason on the comment line above them"
status=0
lintian --fail-on error,warning,info --display-info --pedantic --display-experimental \
  --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian" >&2 || true
[ "$status" -eq 0 ] ||
  fail "lintian's findings above are neither mended nor overridden with a reason"
ok "lintian finds nothing that is not mended or overridden with a reason"

# The manual page renders without a warning and tells what a player needs.
manpage="$root/usr/share/man/man6/vornect.6.gz"
MANWIDTH=80 man --warnings -l "$manpage" >"$scratch/manpage" 2>"$scratch/manpage.err" ||
  fail "man -l cannot render the manual page"
if [ -s "$scratch/manpage.err" ]; then
  cat "$scratch/manpage.err" >&2
  fail "man -l warns about the manual page"
fi
for section in NAME SYNOPSIS DESCRIPTION KEYS FILES 'EXIT STATUS'; do
  grep -qx "$section" "$scratch/manpage" || fail "the manual page has no $section section"
done
ok "man -l renders vornect(6) without a warning"

desktop="$root/usr/share/applications/vornect.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects vornect.desktop"
ok "desktop-file-validate accepts vornect.desktop"
# No network here: the screenshot's address is checked for form, not fetched.
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli validate rejects the AppStream metadata"
ok "appstreamcli validate accepts the AppStream metadata"

# The menu entry starts a program in the package, and shows an icon in it.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -n "$exec_name" ] || fail "vornect.desktop has no Exec"
case "$exec_name" in
  /*) exec_path="$root$exec_name" ;;
  *) exec_path="$root/usr/bin/$exec_name" ;;
esac
[ -e "$exec_path" ] || fail "Exec=$exec_name names no file in the package"
real=$(readlink -f "$exec_path")
[[ "$real" == "$root"/* && -f "$real" && -x "$real" ]] ||
  fail "Exec=$exec_name does not lead to an executable in the package ($real)"
ok "Exec=$exec_name is ${real#"$root"} in the package"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
  fail "Icon=$icon has no 48x48 hicolor icon in the package"
ok "Icon=$icon is in the package's hicolor icons"

if [ -z "${DISPLAY:-}" ]; then
  # The server picks a free display and writes its number once it is ready;
  # -noreset keeps it from refusing a client while it resets between clients.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited at start-up"
  [ -s "$scratch/display" ] || fail "Xvfb did not report a display in 10 seconds"
  DISPLAY=":$(tr -d '\n' <"$scratch/display")"
  export DISPLAY
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
fi
/usr/bin/python3 "$source_dir/tests/package/first_frame.py" \
  --game "$exec_path" --headless "$build/tests/headless_frames" ||
  fail "the unpacked program's first frame"
echo "the Debian package passed"
