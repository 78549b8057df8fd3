#!/bin/sh
# Builds the Debian package of the build folder $1, unpacks it into a scratch
# root and runs kvadrel-cli from there. Every problem found is printed; the
# exit status is 1 when there was one.
set -eu

build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0
fail() {
    echo "package-test: $*" >&2
    failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB failed"
    exit 1
fi
set -- "$scratch"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one .deb in $scratch/out, found: $*"
    exit 1
fi
deb=$1

# The dependencies come from dpkg-shlibdeps: Qt's libraries among them.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6svg6; do
    case "$depends" in
    *"$needed"*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
    esac
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/kvadrel usr/bin/kvadrel-cli usr/bin/morkaii.vpal \
    usr/share/applications/kvadrel.desktop \
    usr/share/icons/hicolor/scalable/apps/kvadrel.svg; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
if [ "$(wc -c <"$root/usr/bin/morkaii.vpal")" -ne "$(wc -c <"$build/bin/morkaii.vpal")" ]; then
    fail "morkaii.vpal differs in size from the built one"
fi

# No search path of the installed programs may lead into the build folder.
for program in kvadrel kvadrel-cli; do
    if readelf -d "$root/usr/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -q "$build"; then
        fail "$program searches libraries in the build folder"
    fi
done

cli="$root/usr/bin/kvadrel-cli"
if ! "$cli" --help >"$scratch/help.txt" 2>&1; then
    fail "kvadrel-cli --help failed"
elif ! grep -q "template OUT.vxl" "$scratch/help.txt"; then
    fail "kvadrel-cli --help does not list the template command"
fi
if ! "$cli" template "$scratch/template.vxl"; then
    fail "kvadrel-cli template failed"
elif [ "$(wc -c <"$scratch/template.vxl")" -ne 1736 ]; then
    fail "the template is $(wc -c <"$scratch/template.vxl") bytes, not 1736"
elif [ "$(head -c 15 "$scratch/template.vxl")" != "Voxel Animation" ]; then
    fail "the template does not start with \"Voxel Animation\""
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/kvadrel.desktop" || fail "invalid .desktop file"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "package-test: $(basename "$deb") installs and runs"
