#!/usr/bin/env bash
# Builds everything and starts the game (offline unless data/server.json names a server).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
build="${ARDANEL_BUILD:-build}"
bash scripts/setup.sh "$build"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build"
if [ -x "$build/ardanel" ]; then
  exec "$build/ardanel" "$@"
fi
echo "Ardanel: the rules are built; the game's interface does not exist yet."
