#!/usr/bin/env bash
# Installs what is needed and builds into $ARDANEL_BUILD (default build/): every target, or only
# the targets named as arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$here"
bash scripts/setup.sh "$build"
sanitize=()
[ -n "${ARDANEL_SANITIZE+set}" ] && sanitize=("-DARDANEL_SANITIZE=$ARDANEL_SANITIZE")
cmake -S . -B "$build" -G Ninja "${sanitize[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}"
