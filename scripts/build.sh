#!/bin/sh
# Configures and builds the project. Usage: scripts/build.sh [BUILD_DIR] [CMAKE_ARGS...]
# KVADREL_SANITIZE=1 builds with AddressSanitizer and UBSan.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${1:-$root/build}
[ $# -gt 0 ] && shift
sanitize=OFF
[ "${KVADREL_SANITIZE:-0}" = "1" ] && sanitize=ON

cmake -S "$root" -B "$build" -G Ninja -DKVADREL_SANITIZE=$sanitize "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
