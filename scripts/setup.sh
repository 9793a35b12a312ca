#!/usr/bin/env bash
# Installs what building, testing and running the game needs: the Debian packages below by name,
# then the fonts into <build>/fonts (scripts/fonts.sh). Quick when everything is present; a build
# folder whose fonts are complete needs neither npm nor the npm registry.
#   setup.sh [build folder]   (default $ARDANEL_BUILD, else build/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir="${1:-$build}"
[[ "$build_dir" == /* ]] || build_dir="$PWD/$build_dir"

packages=(
  cmake ninja-build g++ pkg-config # the build: CMake with Ninja, g++ 12 for C++20
  qt6-base-dev                     # Qt Core, Gui, Widgets, Network and Test
  qt6-base-dev-tools               # moc, and rcc, with which the content pack tests build packs
  qt6-multimedia-dev               # Qt Multimedia: the audio device the engine's mixer plays on
  libvorbis-dev                    # Ogg Vorbis: decoding the sounds, and the generator that makes them
  qt6-httpserver-dev               # the loopback server that the online tests script
  qt6-websockets-dev               # HttpServer's CMake package needs it but does not depend on it
  qcoro-qt6-dev                    # awaitable actions (QCoro6 Core and Network)
  nlohmann-json3-dev               # records: files, the wire, the save
  libgtest-dev libgmock-dev        # the tests
  libbenchmark-dev                 # the benchmarks, built with everything else
  fonts-dejavu-core                # DejaVu Sans, copied as the symbols face
  libqt6sql6-sqlite libqt6sql6-psql # the stand-in game server's database drivers
  libsodium-dev                    # its password hashing (Argon2id)
  postgresql-15                    # the throw-away clusters of its PostgreSQL tests
  xvfb xdotool                     # the real-window test: a virtual X display, clicks on it
)
# npm fetches the fonts: needed only while the fonts folder is incomplete.
if ! command -v npm >/dev/null && ! bash "$here/scripts/fonts.sh" --check "$build_dir/fonts"; then
  packages+=(npm)
fi

if ! command -v dpkg-query >/dev/null; then
  echo "setup: this script installs Debian packages (Debian 12 or later); elsewhere install the" \
    "equivalents of: ${packages[*]}" >&2
  exit 1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null; then
    as_root=(sudo)
  else
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: installing them needs root or sudo, and this user has neither; as root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing the Debian packages ${missing[*]}"
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: installing the Debian packages failed; apt's output is above. Check the network" \
      "to the Debian archive and apt's sources, or install them by hand:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

bash "$here/scripts/fonts.sh" "$build_dir/fonts"
