#!/bin/sh
# Builds Kvadrel for 64-bit Windows on this Debian machine, runs its tests
# under Wine and writes build-windows/kvadrel-VERSION-windows-x64.zip.
#
# Usage: scripts/windows.sh [--no-tests | --check | --has-qt]
#   --no-tests  builds and packs without running the tests under Wine
#   --check     only compiles every source for Windows (CI); needs the cached
#               Qt and never builds it
#   --has-qt    exits 0 when the cached Qt for Windows is there
#
# The minimal Qt for Windows is built once from Debian's source of the host's
# own Qt into a cache folder outside the tree, keyed by the Qt version, and
# reused by every later run:
#   KVADREL_WINDOWS_CACHE (default: ${XDG_CACHE_HOME:-$HOME/.cache}/kvadrel-windows)
# Each step prints its name; a failure names the step it stopped in.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"
cache=${KVADREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kvadrel-windows}
toolchain="$root/cmake/WindowsToolchain.cmake"
mode=${1:-all}
case $mode in
    all | --no-tests | --check | --has-qt) ;;
    *) echo "usage: scripts/windows.sh [--no-tests | --check | --has-qt]" >&2; exit 2 ;;
esac

step_name="start"
step() {
    step_name=$1
    echo "==> windows: $1"
}
on_exit() {
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "windows: FAILED in step \"$step_name\" (exit code $rc)" >&2
    fi
}

qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/+.*//; s/^[0-9]*://'
}
if [ "$mode" = "--has-qt" ]; then
    [ -f "$cache/qt-$(qt_version)-mingw64/.complete" ]
    exit
fi
trap on_exit EXIT

# --- packages ---------------------------------------------------------------
step "packages"
if [ "$mode" = "--check" ]; then
    KVADREL_DEPS_EXTRA="g++-mingw-w64-x86-64-posix" "$root/scripts/deps.sh"
else
    KVADREL_DEPS_EXTRA="g++-mingw-w64-x86-64-posix wine64 dpkg-dev zip" "$root/scripts/deps.sh"
fi

qt_version=$(qt_version)
qt_prefix="$cache/qt-$qt_version-mingw64"
echo "    Qt $qt_version for Windows: $qt_prefix"
if [ "$mode" = "--check" ] && [ ! -f "$qt_prefix/.complete" ]; then
    echo "windows: no cached Qt for Windows; --check does not build it" >&2
    exit 1
fi

# --- the Qt source ----------------------------------------------------------
# Adds source entries for the same archive as the machine's own Debian
# entries, in a file of its own, when apt has none.
have_deb_src() {
    grep -rqsE '^(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
add_deb_src() {
    list=/etc/apt/sources.list.d/kvadrel-deb-src.list
    sources=/etc/apt/sources.list.d/kvadrel-deb-src.sources
    if [ -f /etc/apt/sources.list ]; then
        sed -n -E 's#^deb[[:space:]]+(.*/debian(-security)?/?[[:space:]].*)#deb-src \1#p' \
            /etc/apt/sources.list > "$list"
    fi
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$sources" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*\/debian(-security)?\/?($|[ \n])/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done > "$sources"
    [ -s "$list" ] || rm -f "$list"
    [ -s "$sources" ] || rm -f "$sources"
    apt-get update -qq
}

if [ ! -f "$qt_prefix/.complete" ]; then
    step "Qt source"
    src="$cache/src-$qt_version"
    if [ ! -d "$src/qtbase" ]; then
        have_deb_src || add_deb_src
        mkdir -p "$src"
        (cd "$src" && apt-get source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
        rm -rf "$src/qtbase.tmp"
        dpkg-source -x "$src"/qt6-base_*.dsc "$src/qtbase.tmp" >/dev/null
        mv "$src/qtbase.tmp" "$src/qtbase"
    fi

    # --- the minimal Qt for Windows (once; about an hour on two cores) ------
    step "Qt $qt_version configure"
    qt_build="$cache/build-$qt_version"
    mkdir -p "$qt_build"
    (cd "$qt_build" && "$src/qtbase/configure" -prefix "$qt_prefix" -release \
        -xplatform win32-g++ -qt-host-path /usr \
        -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-tabletevent \
        -no-feature-network -no-feature-xml -no-feature-concurrent \
        -no-feature-printsupport -no-feature-vulkan -no-libjpeg -no-gif -no-freetype \
        -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    step "Qt $qt_version build (nice)"
    nice -n 19 cmake --build "$qt_build" -j "$(nproc)"
    step "Qt $qt_version install"
    cmake --install "$qt_build" >/dev/null
    touch "$qt_prefix/.complete"
else
    echo "    reusing the cached Qt"
fi

launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# --- the programs the build runs, built for this machine --------------------
step "build tools for this machine"
host="$build/host"
# shellcheck disable=SC2086
cmake -S "$root" -B "$host" -G Ninja -DKVADREL_BUILD_TESTS=OFF -DKVADREL_BUILD_BENCH=OFF \
    $launcher >/dev/null
nice -n 19 cmake --build "$host" -j "$(nproc)" \
    --target kvadrel_palettegen kvadrel_guidegen kvadrel_icongen kvadrel-cli
mkdir -p "$build/host-tools"
cp "$host/editor/kvadrel_palettegen" "$host/packaging/kvadrel_guidegen" \
    "$host/ui/kvadrel_icongen" "$build/host-tools/"

# --- Kvadrel for Windows ----------------------------------------------------
step "Kvadrel for Windows: configure"
win="$build/win"
# shellcheck disable=SC2086
cmake -S "$root" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DKVADREL_HOST_TOOLS="$build/host-tools" -DKVADREL_BUILD_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 $launcher >/dev/null
step "Kvadrel for Windows: build (nice)"
nice -n 19 cmake --build "$win" -j "$(nproc)"
if [ "$mode" = "--check" ]; then
    echo "==> windows: every source compiles for Windows"
    exit 0
fi

# --- Wine -------------------------------------------------------------------
# Debian's wine64 package keeps its programs out of PATH.
export PATH="/usr/lib/wine:$PATH"
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
mingw_dlls=/usr/x86_64-w64-mingw32/lib
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:$qt_prefix/bin;Z:$gcc_dlls;Z:$mingw_dlls"
if [ ! -d "$WINEPREFIX" ]; then
    step "Wine prefix"
    wine64 wineboot --init >/dev/null 2>&1 || true
fi

if [ "$mode" = "all" ]; then
    step "tests under Wine"
    echo "    Left out under Wine (tests/wine-exclusions.txt):"
    grep -E '^[a-z_]+ ' "$root/tests/wine-exclusions.txt" | sed 's/^/      /' || echo "      none"
    mkdir -m700 -p "$build/xdg"
    (cd "$win" && XDG_RUNTIME_DIR="$build/xdg" QT_QPA_PLATFORM=offscreen \
        ctest --output-on-failure -j "$(nproc)")

    step "same answers as the Linux build"
    sh "$root/tests/windows/cli-compare.sh" "$host/bin/kvadrel-cli" "$win/bin/kvadrel-cli.exe"

    step "the editor's window under Wine and Xvfb"
    sh "$root/tests/windows/editor-window.sh" "$win/bin/kvadrel.exe" "$build/editor-under-wine.png"
fi

# --- the zip ----------------------------------------------------------------
step "zip"
version=$(sed -n 's/^project(Kvadrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="kvadrel-$version-windows-x64"
stage="$build/stage/$name"
rm -rf "$build/stage"
cmake --install "$win" --prefix "$stage" --strip >/dev/null
mkdir -p "$stage/platforms" "$stage/styles"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$root/LICENSE" "$stage/LICENSE.txt"

# The DLLs the programs and plugins load, found in Qt's and MinGW's folders
# (the system's own DLLs are not there and are not shipped), to the last one.
dll_folders="$qt_prefix/bin $gcc_dlls $mingw_dlls"
imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}
pending=$(find "$stage" -name '*.exe' -o -name '*.dll')
while [ -n "$pending" ]; do
    next=""
    for file in $pending; do
        for dll in $(imports "$file"); do
            [ -f "$stage/$dll" ] && continue
            for folder in $dll_folders; do
                if [ -f "$folder/$dll" ]; then
                    cp "$folder/$dll" "$stage/"
                    next="$next $stage/$dll"
                    break
                fi
            done
        done
    done
    pending=$next
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*/*.dll 2>/dev/null || true
rm -f "$build/$name.zip"
(cd "$build/stage" && zip -qr -X "$build/$name.zip" "$name")
echo "==> windows: wrote $build/$name.zip"
(cd "$build/stage" && find "$name" -type f | sort | sed 's/^/    /')
