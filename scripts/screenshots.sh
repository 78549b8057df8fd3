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

# The game view's sheet: a small tank of cubes, written as a project file
# here (cube count, 28-byte cubes, the three grid sizes) and drawn by
# kvadrel-cli at all 32 facings in a red house colour.
cmake --build "$build" --target kvadrel-cli
le32() {
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}
cube() { # x1 y1 z1 x2 y2 z2 colour
    for v in "$1" "$2" "$3" "$4" "$5" "$6"; do le32 "$v"; done
    printf "$(printf '\\%03o\\001\\000\\000' "$7")"
}
tank=$runtime/tank.svxl
{
    le32 6
    cube 2 1 0 33 5 4 4          # tracks
    cube 2 20 0 33 24 4 4
    cube 4 4 3 31 21 9 18        # hull, in the remap range
    cube 26 6 7 33 19 9 21       # sloped front
    cube 10 7 10 22 18 15 20     # turret
    cube 22 12 12 37 13 13 8     # barrel
    printf '\050\032\024'      # 40 x 26 x 20
} >"$tank"
"$build/bin/kvadrel-cli" render --game-view --sheet --magnify 2 --remap red "$tank" "$out/game-view-sheet.png"

echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
