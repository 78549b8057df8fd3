#!/bin/sh
# Takes the pictures of docs/user-guide.md from the real window under Xvfb
# and writes them to docs/images/ (or the folder given as $1).
#
#   sh scripts/screenshots.sh            # uses build/, builds ui_tests first
#   KVADREL_BUILD=build-x sh scripts/screenshots.sh
#
# Needs xvfb-run (package xvfb) and xauth; scripts/deps.sh installs both.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVADREL_BUILD:-$root/build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
out=${1:-$root/docs/images}
case "$out" in /*) ;; *) out=$(pwd)/$out ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target ui_tests
mkdir -p "$out"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT INT TERM
chmod 700 "$runtime"

# A fixed style and font, so the pictures do not depend on the desktop the
# script runs on.
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion \
KVADREL_SCREENSHOTS_DIR=$out \
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    "$build/bin/ui_tests" --gtest_filter='GuideScreenshots.*' --gtest_also_run_disabled_tests

echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
