# Sourced by the other scripts: the repository folder and the build folder, absolute.
# ARDANEL_BUILD names the build folder, relative to the repository or absolute (default build).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ARDANEL_BUILD:-build}"
[[ "$build" == /* ]] || build="$here/$build"
