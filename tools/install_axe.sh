#!/usr/bin/env bash
# Installs axe-core, the accessibility checker the browser tests run in the
# pages, from the npm registry into DIR (build-web/axe by default) unless it
# is there already; prints the path of its axe.min.js. Test-only: nothing
# the game or the library ships uses it.
#   tools/install_axe.sh [DIR]
set -euo pipefail
version=4.10.2
dir=${1:-build-web/axe}
script="$dir/node_modules/axe-core/axe.min.js"
if ! grep -qs "axe v$version" "$script"; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --silent "axe-core@$version" >&2
fi
realpath "$script"
