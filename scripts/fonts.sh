#!/usr/bin/env bash
# Puts the game's faces into a fonts folder (default <build>/fonts): the static Nunito faces 600
# and 800 and Lilita One from the npm registry, the symbols face from Debian's DejaVu Sans.
# Does nothing when the folder is complete, so a complete folder needs neither npm nor network.
#   fonts.sh [folder]          fills the folder
#   fonts.sh --check [folder]  answers whether the npm faces are all there
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
fonts="${1:-$build/fonts}"

# The npm package nunito-fontface has no 600 face, so both Nunito faces come from
# @fontsource/nunito. Each line: the file in the folder, then the file in the packages.
npm_faces=("Nunito-SemiBold.woff nunito-latin-600-normal.woff"
  "Nunito-ExtraBold.woff nunito-latin-800-normal.woff"
  "LilitaOne-Regular.woff lilita-one-latin-400-normal.woff")
npm_packages=(@fontsource/nunito@5.3.1 @fontsource/lilita-one@5.3.0)

complete=true
for face in "${npm_faces[@]}"; do
  [ -f "$fonts/${face%% *}" ] || complete=false
done
if $check; then
  $complete
  exit
fi

mkdir -p "$fonts"
if [ ! -f "$fonts/symboles.ttf" ]; then
  dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  if [ ! -f "$dejavu" ]; then
    echo "fonts: $dejavu is missing: install Debian's fonts-dejavu-core (bash scripts/setup.sh does)" >&2
    exit 1
  fi
  cp "$dejavu" "$fonts/.symboles.ttf.part" && mv "$fonts/.symboles.ttf.part" "$fonts/symboles.ttf"
fi
$complete && exit 0

if ! command -v npm >/dev/null; then
  echo "fonts: npm is needed to fetch the faces from the npm registry: install Debian's npm" \
    "(bash scripts/setup.sh does), or copy a complete fonts folder into $fonts" >&2
  exit 1
fi
registry="$(npm config get registry 2>/dev/null || true)"
registry="${registry:-the default registry}"
echo "fonts: fetching ${npm_packages[*]} from the npm registry ($registry)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Few, short retries: an unreachable registry is reported in seconds, not after a minute.
if ! (cd "$tmp" && npm pack --fetch-retries=1 --fetch-retry-mintimeout=1000 \
    --fetch-retry-maxtimeout=3000 --fetch-timeout=30000 "${npm_packages[@]}") >"$tmp/npm.log" 2>&1
then
  cat "$tmp/npm.log" >&2
  echo "fonts: the faces could not be fetched from the npm registry ($registry); npm's own" \
    "output is above." >&2
  echo "fonts: the first build needs network to that registry (behind a proxy that re-signs TLS," \
    "give npm its certificate: npm config set cafile <file>). Without network, copy a complete" \
    "fonts folder (Nunito-SemiBold.woff, Nunito-ExtraBold.woff, LilitaOne-Regular.woff," \
    "symboles.ttf) into $fonts" >&2
  exit 1
fi
for t in "$tmp"/*.tgz; do
  mkdir "${t%.tgz}" && tar -xzf "$t" -C "${t%.tgz}"
done
for face in "${npm_faces[@]}"; do
  found="$(find "$tmp" -name "${face#* }" | head -n 1)"
  if [ -z "$found" ]; then
    echo "fonts: ${face#* } is not in ${npm_packages[*]} as fetched from $registry" >&2
    exit 1
  fi
  # Copied under a temporary name first: an interrupted copy never looks complete.
  cp "$found" "$fonts/.${face%% *}.part" && mv "$fonts/.${face%% *}.part" "$fonts/${face%% *}"
done
echo "fonts: $fonts is complete"
