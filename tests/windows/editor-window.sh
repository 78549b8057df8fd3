#!/bin/sh
# Starts the Windows editor under wine64 (on PATH, with the Wine prefix and
# WINEPATH set, as scripts/windows.sh does) on a private Xvfb display, waits for
# its main window, takes a screenshot of the screen, and closes it again.
#
#   tests/windows/editor-window.sh KVADREL_EXE SCREENSHOT.png [DISPLAY_NUMBER]
set -eu
exe=$1
shot=$2
number=${3:-133}
Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
editor=""
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$number"
sleep 2
wine64 "$exe" >/dev/null 2>&1 &
editor=$!
window=""
for _ in $(seq 1 90); do
    window=$(xdotool search --onlyvisible --name "Kvadrel" 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 1
done
if [ -z "$window" ]; then
    echo "    FAILED: the editor showed no window within 90 seconds" >&2
    exit 1
fi
sleep 5
import -window root "$shot"
echo "    ok     the editor's window \"$(xdotool getwindowname "$window")\" is shown ($shot)"
