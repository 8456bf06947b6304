#!/usr/bin/env bash
# Runs clang-tidy, with the checks in .clang-tidy, over every file the build
# compiles (its compile_commands.json), two files at a time, and fails on any
# finding. Usage: tools/run_tidy.sh [BUILD_DIR], the Release build by default.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "run_tidy.sh: $build/compile_commands.json is missing; configure with cmake --preset release first" >&2
  exit 1
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "run_tidy.sh: clang-tidy is not installed (bash tools/deps.sh --test)" >&2
  exit 1
fi
mapfile -t files < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    # tests/layers/ holds includes that must not build: the layer rule.
    if "/tests/layers/" not in entry["file"]:
        print(entry["file"])' "$build/compile_commands.json" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "run_tidy.sh: $build/compile_commands.json names no files" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Each file's output goes to the log whole; a failing file makes xargs fail.
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P 2 sh -c 'out=$("$0" --config-file="$1" -p "$2" --quiet "$3" 2>&1); rc=$?; [ -n "$out" ] && printf "%s\n" "$out"; exit $rc' \
    "$tidy" "$PWD/.clang-tidy" "$build" >"$log" 2>&1 || status=$?
# clang-tidy reports how many warnings it hid in headers outside the project;
# those lines are noise, the findings are the rest.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log" || true
if [ "$status" -ne 0 ] || grep -q -E ': (warning|error):' "$log"; then
  echo "run_tidy.sh: clang-tidy found problems (see above)" >&2
  exit 1
fi
echo "run_tidy.sh: ${#files[@]} files, no findings"
