#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, one after the other, starting from
# a scratch copy of its committed seeds so that the corpus in the repository
# does not grow. Fails on any crash, sanitizer report, leak, time-out or
# out-of-memory; prints each target's execution count.
#
#   tests/fuzz/run_all.sh BUILD_DIR SECONDS [TARGET...]
#
# BUILD_DIR is the fuzz preset's build directory (build-fuzz). Inputs that
# fail are kept in BUILD_DIR/fuzz-artifacts/<target>/.
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(settings tokenizer gridfile png tileset insertstring label floodfill toolkit records)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "FAIL $t: $bin not built"
    failed=1
    continue
  fi
  corpus="$work/$t"
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  cp "$here/corpus/$t/"* "$corpus/" 2>/dev/null
  seeds=()
  case $t in
    png | tileset) seeds=("$root/tests/pngsuite") ;;
  esac
  log="$work/$t.log"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  if [ $status -ne 0 ] || grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|ERROR: libFuzzer' "$log"; then
    echo "FAIL $t (exit $status, ${runs:-?} runs); inputs in $artifacts"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20
    failed=1
  else
    echo "ok   $t: ${runs:-?} runs in ${seconds}s (${cov:-no coverage reported})"
  fi
done
exit $failed
