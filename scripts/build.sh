#!/usr/bin/env bash
# Installs what is needed and builds everything into $ARDANEL_BUILD (default build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
build="${ARDANEL_BUILD:-build}"
bash scripts/setup.sh "$build"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build"
