#!/usr/bin/env bash
# The API reference's check is a real one: on a copy of the public headers,
# tools/api_docs.sh passes as they are, and fails, naming what is missing,
# once a public function is added without its parameter's description and
# once a public type is added with no comment at all.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

copy() {
  rm -rf "$work/src"
  mkdir -p "$work/src/tools" "$work/src/docs"
  cp "$repo/tools/api_docs.sh" "$work/src/tools/"
  cp "$repo/docs/Doxyfile" "$repo/docs/library.md" "$work/src/docs/"
  cp "$repo/glyphconsole.h" "$work/src/"
  mkdir "$work/src/toolkit"
  cp "$repo/toolkit/toolkit.h" "$work/src/toolkit/"
  for layer in platform display console widgets; do
    mkdir "$work/src/$layer"
    cp "$repo/$layer/"*.h "$work/src/$layer/"
  done
  for backend in web terminal; do
    mkdir "$work/src/platform/$backend"
    cp "$repo/platform/$backend/"*.h "$work/src/platform/$backend/"
  done
}

copy
"$work/src/tools/api_docs.sh" "$work/out" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the headers as they are"; }
echo "ok: the public headers document everything"

# Each case: what is appended inside the platform namespace, and what the
# failure must name.
check() {
  copy
  sed -i "s|^}  // namespace glyphconsole::platform|$1\n}  // namespace glyphconsole::platform|" \
    "$work/src/platform/random.h"
  if "$work/src/tools/api_docs.sh" "$work/out" >"$work/log" 2>&1; then
    fail "$3 passed the check"
  fi
  grep -q "$2" "$work/log" || { cat "$work/log" >&2; fail "$3: the failure does not name $2"; }
  echo "ok: $3 fails the check"
}
check '/// Rolls a die.\nint Roll(int sides);' "Roll" "a parameter left undocumented"
check 'struct Dice {\n  int sides = 6;  ///< how many faces\n};' "Dice" "a type left undocumented"
