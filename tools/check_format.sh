#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# under .clang-format; `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
  echo "check_format.sh: clang-format is not installed (bash tools/deps.sh --test)" >&2
  exit 1
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "check_format.sh: no tracked C++ files found" >&2
  exit 1
fi
if ! "$clang_format" --dry-run -Werror "${files[@]}"; then
  echo "check_format.sh: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
echo "check_format.sh: ${#files[@]} files formatted"
