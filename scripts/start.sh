#!/usr/bin/env bash
# Builds the game and starts it (offline unless data/server.json names a server). Arguments go
# to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Without a display Qt aborts at start: say so before spending minutes on the build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game cannot open" \
    "its window." >&2
  echo "start: run it from a desktop session, or without a window:" \
    "QT_QPA_PLATFORM=offscreen bash scripts/start.sh" >&2
  exit 1
fi
bash "$here/scripts/build.sh" ardanel
exec "$build/ardanel" "$@"
