#!/bin/sh
# Builds the project and starts the editor.
# Without a display, run it as: xvfb-run -a scripts/run.sh   (or QT_QPA_PLATFORM=offscreen)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"
if [ -x "$root/build/bin/kvadrel" ]; then
    exec "$root/build/bin/kvadrel" "$@"
fi
exec "$root/build/bin/kvadrel-cli" --help
