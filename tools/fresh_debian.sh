#!/usr/bin/env bash
# Tries the README's two commands on a fresh Debian 12 system, as a new user would: builds a
# minimal root with debootstrap under /tmp, copies this working tree into it (without build
# folders), then, as root in a chroot, runs `bash scripts/test.sh` and starts the game with
# the offscreen platform for a while. Prints every step's output and a table of timings; the
# root is removed at the end (it is large).
#
# Needs root, debootstrap, and network to the Debian archive and the npm registry; not part of CI.
#   bash tools/fresh_debian.sh [--keep] [--trust CERT]...
#     --keep        leave the root in place (its path is printed)
#     --trust CERT  a certificate authority this network needs (a proxy that re-signs TLS),
#                   added to the new system's trust store before the first command
# Environment: ARDANEL_DEBIAN_MIRROR (default http://deb.debian.org/debian),
# CMAKE_BUILD_PARALLEL_LEVEL (passed into the chroot, default 4), ARDANEL_GAME_SECONDS (how
# long the game runs, default 20).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mirror="${ARDANEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
game_seconds="${ARDANEL_GAME_SECONDS:-20}"
keep=false
trust=()
while (($#)); do
  case "$1" in
    --keep) keep=true ;;
    --trust)
      [ -f "${2:-}" ] || { echo "fresh: --trust needs a certificate file" >&2; exit 2; }
      trust+=("$2")
      shift
      ;;
    *) echo "fresh: unknown argument $1 (see the head of $0)" >&2; exit 2 ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || { echo "fresh: debootstrap and chroot need root" >&2; exit 1; }
command -v debootstrap >/dev/null ||
  { echo "fresh: debootstrap is missing: apt-get install debootstrap" >&2; exit 1; }

root="$(mktemp -d /tmp/ardanel-fresh-debian.XXXXXX)"
timings=()
step() {
  SECONDS=0
  echo
  echo "==== $1 ($(date -u +%H:%M:%S) UTC)"
}
step_end() {
  timings+=("$(printf '%-44s %4d s  %s' "$1" "$SECONDS" "$2")")
}
# Each line of a step's output behind the seconds since the step began, so that the phases of
# one command (packages, fonts, build, tests) can be timed from the log.
stamped() {
  "$@" 2>&1 | while IFS= read -r line; do printf '[%4d s] %s\n' "$SECONDS" "$line"; done
  return "${PIPESTATUS[0]}"
}

# Removes the root only once nothing is mounted below it: removing a bind-mounted /dev would
# reach the machine's own.
cleanup() {
  local status=$?
  for m in dev/shm dev/pts dev sys proc; do
    mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
  done
  if $keep; then
    echo "fresh: the root is kept in $root"
  elif grep -q " $root/" /proc/mounts; then
    echo "fresh: something is still mounted below $root; it is left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT

step "debootstrap bookworm (minbase) from $mirror into $root"
stamped debootstrap --variant=minbase bookworm "$root" "$mirror"
step_end "debootstrap" "ok"

cp /etc/resolv.conf "$root/etc/resolv.conf"
for cert in "${trust[@]}"; do
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp "$cert" "$root/usr/local/share/ca-certificates/$(basename "${cert%.*}").crt"
done
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
mkdir -p "$root/root/ardanel"
tar -C "$repo" --exclude=./.git --exclude='./build*' --exclude=./out -cf - . |
  tar -C "$root/root/ardanel" -xf -

# A login shell's bare environment: root's home and path, nothing of this machine's.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM=dumb CMAKE_BUILD_PARALLEL_LEVEL="$jobs" "$@"
}

status=0
step "bash scripts/test.sh (first run: packages, fonts, build, tests)"
if stamped in_root bash -c 'cd /root/ardanel && bash scripts/test.sh'; then
  step_end "bash scripts/test.sh (first run)" "green"
else
  status=$?
  step_end "bash scripts/test.sh (first run)" "failed ($status)"
fi

step "QT_QPA_PLATFORM=offscreen bash scripts/start.sh, stopped after ${game_seconds} s"
set +e
stamped in_root bash -c \
  "cd /root/ardanel && QT_QPA_PLATFORM=offscreen timeout $game_seconds bash scripts/start.sh"
game=$?
set -e
if [ "$game" -eq 124 ]; then
  step_end "bash scripts/start.sh (offscreen)" "running when stopped"
else
  step_end "bash scripts/start.sh (offscreen)" "ended by itself ($game)"
  status=1
fi

step "bash scripts/test.sh -L rules (second run, nothing to install)"
if stamped in_root bash -c 'cd /root/ardanel && bash scripts/test.sh -L rules'; then
  step_end "bash scripts/test.sh -L rules" "green"
else
  step_end "bash scripts/test.sh -L rules" "failed"
  status=1
fi

echo
echo "==== timings (build jobs: $jobs)"
printf '%s\n' "${timings[@]}"
exit "$status"
