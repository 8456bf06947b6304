#!/usr/bin/env bash
# Builds the library's API reference from its public headers with Doxygen
# (docs/Doxyfile) into OUT_DIR/html, and fails, naming each, when a public
# type, function or parameter is left undocumented. Needs no build.
# Usage: tools/api_docs.sh [OUT_DIR]   (build-docs by default)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v doxygen >/dev/null; then
  echo "api_docs.sh: doxygen is not installed (bash tools/deps.sh --test)" >&2
  exit 1
fi
out=${1:-build-docs}
mkdir -p "$out"
export GLYPHCONSOLE_API_DOCS
GLYPHCONSOLE_API_DOCS=$(cd "$out" && pwd)
doxygen docs/Doxyfile
echo "api_docs.sh: the API reference is in $out/html/index.html"
