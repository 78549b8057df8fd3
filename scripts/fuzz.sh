#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz), replays
# the seed corpora and every kept regression input, then fuzzes each target
# for a fixed time. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# FUZZ_TARGETS="fuzz_vxl ..." picks targets; 0 seconds only replays.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
targets=${FUZZ_TARGETS:-"fuzz_vxl fuzz_project fuzz_palette fuzz_import fuzz_extension fuzz_hva fuzz_vox fuzz_vox_import"}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

"$root/scripts/deps.sh"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target $targets

# Sizes a real file of each kind never needs to exceed for fuzzing purposes;
# memory beyond the limits is a finding (an allocation the input cannot justify).
max_len() {
    case $1 in
    fuzz_vxl | fuzz_import) echo 65536 ;;
    fuzz_project | fuzz_vox_import) echo 8192 ;;
    *) echo 4096 ;;
    esac
}
limits="-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=30"

work=$(mktemp -d "${TMPDIR:-/tmp}/kvadrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export TMPDIR="$work"
mkdir -p "$work/tmp"

status=0
for t in $targets; do
    name=${t#fuzz_}
    corpus=$root/fuzz/corpus/$name
    regressions=$root/fuzz/regressions/$name
    bin=$build/bin/$t
    echo "== $t: replaying the corpus and the regression inputs"
    inputs=$(find "$corpus" "$regressions" -type f ! -name '.*' 2>/dev/null | sort || true)
    if [ -n "$inputs" ]; then
        # shellcheck disable=SC2086
        "$bin" $limits $inputs || { status=1; continue; }
    fi
    [ "$seconds" -gt 0 ] || continue
    echo "== $t: fuzzing for $seconds s"
    # New interesting inputs go to a scratch corpus; the kept seeds stay small.
    # A crash is written to fuzz/regressions/<target>/ to be fixed and kept.
    mkdir -p "$work/$name" "$regressions"
    # shellcheck disable=SC2086
    "$bin" $limits -max_len="$(max_len "$t")" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$regressions/" \
        "$work/$name" "$corpus" || status=1
done
exit $status
