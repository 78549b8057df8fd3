#!/bin/sh
# Installs the Debian packages the build, the tests and the tools need.
# Only what is missing is installed, so a second run costs nothing.
set -eu

packages="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-svg-dev libqt6svg6 fonts-dejavu-core \
xvfb xauth xdotool x11-apps imagemagick desktop-file-utils shared-mime-info \
clang libclang-rt-14-dev dpkg-dev file lintian"

if [ "${KVADREL_DEPS_EXTRA:-}" != "" ]; then
    packages="$packages $KVADREL_DEPS_EXTRA"
fi

missing=""
for p in $packages; do
    if ! dpkg -s "$p" >/dev/null 2>&1; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    if [ "$(id -u)" != "0" ]; then
        echo "deps: missing packages:$missing (run as root to install them)" >&2
        exit 1
    fi
    echo "deps: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
fi
