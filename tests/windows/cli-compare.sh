#!/bin/sh
# Runs the Linux kvadrel-cli and the Windows kvadrel-cli.exe (under wine64,
# which scripts/windows.sh puts on PATH with the Wine prefix and WINEPATH)
# on the same inputs and requires the same answers from both: exit statuses,
# standard output and error, and every file written, byte for byte.
# The inputs are made by the Linux program (its template model, a project
# imported from it, the VXL, HVA and VOX files exported from that), under
# names with spaces and non-ASCII letters.
#
#   tests/windows/cli-compare.sh LINUX_CLI WINDOWS_CLI_EXE
set -eu
linux_cli=$1
windows_cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

# The inputs, in both folders alike.
inputs="$work/inputs"
mkdir "$inputs"
(
    cd "$inputs"
    "$linux_cli" template "Mammut Panzer ä.vxl" >/dev/null
    "$linux_cli" import "Mammut Panzer ä.vxl" "Projekt ö.svxl" >/dev/null
    "$linux_cli" export "Projekt ö.svxl" "unit.vxl" >/dev/null
    "$linux_cli" export --normals computed "Projekt ö.svxl" "unit computed.vxl" >/dev/null
    "$linux_cli" export "Projekt ö.svxl" "unit.vox" >/dev/null
)
cp "$inputs"/* "$work/linux/"
cp "$inputs"/* "$work/windows/"

failures=0
count=0
# same NAME ARGS...: runs the command in both folders and compares.
same() {
    name=$1
    shift
    count=$((count + 1))
    set +e
    (cd "$work/linux" && "$linux_cli" "$@" >"../linux.out" 2>"../linux.err")
    linux_status=$?
    (cd "$work/windows" && wine64 "$windows_cli" "$@" >"../windows.out" 2>"../windows.err")
    windows_status=$?
    set -e
    problem=""
    [ "$linux_status" = "$windows_status" ] ||
        problem="exit status $linux_status on Linux, $windows_status on Windows"
    cmp -s "$work/linux.out" "$work/windows.out" || problem="$problem; standard output differs"
    cmp -s "$work/linux.err" "$work/windows.err" || problem="$problem; standard error differs"
    if ! diff -r "$work/linux" "$work/windows" >/dev/null; then
        problem="$problem; files differ: $(diff -rq "$work/linux" "$work/windows" | tr '\n' ' ')"
    fi
    if [ -n "$problem" ]; then
        failures=$((failures + 1))
        echo "    FAILED $name: ${problem#; }"
        diff "$work/linux.out" "$work/windows.out" | head -5 || true
        diff "$work/linux.err" "$work/windows.err" | head -5 || true
        # The next command starts from the same files again.
        rm -rf "$work/windows"
        cp -a "$work/linux" "$work/windows"
    else
        echo "    ok     $name"
    fi
}

same "info of a VXL file" info "Mammut Panzer ä.vxl"
same "info of a project" info "Projekt ö.svxl"
same "dump" dump "unit computed.vxl"
same "template" template "neu ü.vxl"
same "import of a VXL file" import "Mammut Panzer ä.vxl" "wieder ä.svxl"
same "import of a VOX file" import "unit.vox" "aus vox.svxl"
same "export with its motion file" export "Projekt ö.svxl" "aus ö.vxl"
same "export, computed normals" export --normals computed "Projekt ö.svxl" "berechnet.vxl"
same "export as VOX" export "Projekt ö.svxl" "aus ö.vox"
same "normals" normals "unit.vxl" "normalen.vxl"
same "resave" resave "unit computed.vxl" "wieder.vxl"
same "render of a project" render "Projekt ö.svxl" "bild ö.png"
same "render of a VXL section, ra2 lighting" render --lighting ra2 "unit computed.vxl" "licht.png"
same "render, game view" render --game-view "unit computed.vxl" "spiel.png"
same "render, game view sheet" render --game-view --sheet --game ts "unit computed.vxl" "blatt.png"
same "a missing file" info "fehlt ü.vxl"
same "a refused command line" render --size 0x0 "Projekt ö.svxl" "x.png"

echo "    $((count - failures)) of $count commands gave the same answers"
[ "$failures" -eq 0 ]
