#!/usr/bin/env bash
# Builds everything and starts the game (offline unless data/server.json names a server).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "$here/${ARDANEL_BUILD:-build}/ardanel" "$@"
