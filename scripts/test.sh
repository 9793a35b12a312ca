#!/usr/bin/env bash
# Builds everything and runs the tests. Arguments go to ctest: -L rules runs one layer's tests
# (each test carries its layer as a label), -R Tower the tests whose name matches.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$here/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" "$@"
