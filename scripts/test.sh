#!/bin/sh
# Builds the project and runs every test.
# KVADREL_SANITIZE=1 does the same with AddressSanitizer and UBSan (in build-asan).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
[ "${KVADREL_SANITIZE:-0}" = "1" ] && build=$root/build-asan

"$root/scripts/build.sh" "$build"
mkdir -m700 -p /tmp/kvadrel-xdg
export XDG_RUNTIME_DIR=/tmp/kvadrel-xdg
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j "$(nproc)"
