#!/usr/bin/env bash
# Installs what building and running the game needs: Debian packages by name, then the fonts
# from the npm registry into <build>/fonts. Quick when everything is already present.
set -euo pipefail
build_dir="${1:-build}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
  qt6-httpserver-dev qt6-websockets-dev qcoro-qt6-dev nlohmann-json3-dev libgtest-dev
  libgmock-dev libbenchmark-dev fonts-dejavu-core gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good libvorbis-dev
  # The stand-in game server: its database drivers, password hashing, PostgreSQL for its tests.
  libqt6sql6-sqlite libqt6sql6-psql libsodium-dev postgresql-15)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  log="$(mktemp)"
  if ! { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq \
      --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "setup: the package installation failed" >&2
    exit 1
  fi
  rm -f "$log"
fi

command -v npm >/dev/null || { echo "setup: npm is needed to fetch the fonts" >&2; exit 1; }

# Fonts: the static Nunito faces 600 and 800, Lilita One and the symbols fallback. The npm
# package nunito-fontface has no 600 face, so both Nunito faces come from @fontsource/nunito.
fonts="$here/$build_dir/fonts"
if [ ! -f "$fonts/Nunito-SemiBold.woff" ] || [ ! -f "$fonts/Nunito-ExtraBold.woff" ] ||
   [ ! -f "$fonts/LilitaOne-Regular.woff" ] || [ ! -f "$fonts/symboles.ttf" ]; then
  mkdir -p "$fonts"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent @fontsource/nunito@5.3.1 @fontsource/lilita-one@5.3.0 >/dev/null &&
    for t in *.tgz; do mkdir "${t%.tgz}" && tar -xzf "$t" -C "${t%.tgz}"; done)
  semibold="$(find "$tmp" -name 'nunito-latin-600-normal.woff' | head -n 1)"
  extrabold="$(find "$tmp" -name 'nunito-latin-800-normal.woff' | head -n 1)"
  lilita="$(find "$tmp" -name 'lilita-one-latin-400-normal.woff' | head -n 1)"
  if [ -z "$semibold" ] || [ -z "$extrabold" ] || [ -z "$lilita" ]; then
    echo "setup: font files not found in the npm packages" >&2
    exit 1
  fi
  cp "$semibold" "$fonts/Nunito-SemiBold.woff"
  cp "$extrabold" "$fonts/Nunito-ExtraBold.woff"
  cp "$lilita" "$fonts/LilitaOne-Regular.woff"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/symboles.ttf"
fi
