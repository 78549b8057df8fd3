#!/bin/sh
# Builds the Debian package of the build folder $1, unpacks it into a scratch
# root and runs kvadrel-cli from there; installs the build folder with
# `cmake --install` into a scratch prefix and runs it from there too. Every
# problem found is printed; the exit status is 1 when there was one.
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

# lintian, Debian's package checker, finds no error and no warning.
if ! command -v lintian >/dev/null 2>&1; then
    fail "lintian is not installed (scripts/deps.sh installs it)"
else
    lintian --no-tag-display-limit --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 &&
        lintianStatus=0 || lintianStatus=$?
    if grep -Eq '^[EW]: ' "$scratch/lintian.log" || [ "$lintianStatus" -ne 0 ]; then
        cat "$scratch/lintian.log" >&2
        fail "lintian reports errors or warnings (status $lintianStatus)"
    fi
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/kvadrel usr/bin/kvadrel-cli usr/share/kvadrel/morkaii.vpal \
    usr/share/applications/kvadrel.desktop usr/share/mime/packages/kvadrel.xml \
    usr/share/icons/hicolor/scalable/apps/kvadrel.svg \
    usr/share/man/man1/kvadrel.1.gz usr/share/man/man1/kvadrel-cli.1.gz \
    usr/share/doc/kvadrel/copyright usr/share/doc/kvadrel/changelog.gz \
    usr/share/doc/kvadrel/user-guide.html usr/share/doc/kvadrel/images/window.png; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
# The guide is a page a browser shows whole: every picture it names is
# installed beside it, and every link inside it has its anchor.
guide="$root/usr/share/doc/kvadrel/user-guide.html"
if [ -f "$guide" ]; then
    for picture in $(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//'); do
        [ -f "$root/usr/share/doc/kvadrel/$picture" ] || fail "the guide's picture $picture is missing"
    done
    for target in $(grep -o 'href="#[^"]*"' "$guide" | sed 's/^href="#//; s/"$//' | sort -u); do
        grep -q "name=\"$target\"" "$guide" || fail "the guide's link #$target has no anchor"
    done
    grep -q '<title>Kvadrel user' "$guide" || fail "the guide's page has no title"
fi
# The changelog's latest entry is this version of the package.
packageVersion=$(dpkg-deb -f "$deb" Version)
if [ -f "$root/usr/share/doc/kvadrel/changelog.gz" ]; then
    latest=$(gzip -dc "$root/usr/share/doc/kvadrel/changelog.gz" | head -n 1)
    case "$latest" in
    "kvadrel ($packageVersion) "*) ;;
    *) fail "the changelog's latest entry is not version $packageVersion: $latest" ;;
    esac
fi
# The palette is data: in share/kvadrel/, byte for byte the built one, and
# nothing but programs in bin/.
if ! cmp -s "$root/usr/share/kvadrel/morkaii.vpal" "$build/bin/morkaii.vpal"; then
    fail "/usr/share/kvadrel/morkaii.vpal differs from the built one"
fi
for file in "$root"/usr/bin/*; do
    case "$(basename "$file")" in
    kvadrel | kvadrel-cli) ;;
    *) fail "unexpected file in /usr/bin: $(basename "$file")" ;;
    esac
done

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
if [ "$("$cli" --version)" != "kvadrel-cli $packageVersion" ]; then
    fail "kvadrel-cli --version does not name the package's version: $("$cli" --version)"
fi
if ! "$cli" template "$scratch/template.vxl"; then
    fail "kvadrel-cli template failed"
elif [ "$(wc -c <"$scratch/template.vxl")" -ne 1736 ]; then
    fail "the template is $(wc -c <"$scratch/template.vxl") bytes, not 1736"
elif [ "$(head -c 15 "$scratch/template.vxl")" != "Voxel Animation" ]; then
    fail "the template does not start with \"Voxel Animation\""
fi

# The programs find the installed palette from their own folder: render
# without --palette from the unpacked root (a prefix other than /usr), and
# from a `cmake --install` into another scratch prefix. A project of one
# cube of colour 16 in a 4 x 3 x 2 grid, written field by field.
project="$scratch/one.svxl"
printf '\001\000\000\000' >"$project"
printf '\000\000\000\000\000\000\000\000\000\000\000\000' >>"$project"
printf '\003\000\000\000\002\000\000\000\001\000\000\000' >>"$project"
printf '\020\001\000\000\004\003\002' >>"$project"
renders() { # PROGRAM LABEL
    if ! "$1" render --size 64x48 "$project" "$scratch/$2.png" 2>"$scratch/$2.err"; then
        fail "$2: kvadrel-cli render without --palette failed: $(cat "$scratch/$2.err")"
    elif [ "$(head -c 4 "$scratch/$2.png" | od -An -c | tr -d ' ')" != "211PNG" ]; then
        fail "$2: kvadrel-cli render did not write a PNG file"
    fi
}
renders "$cli" package
prefix="$scratch/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
else
    [ -f "$prefix/share/kvadrel/morkaii.vpal" ] || fail "cmake --install: no share/kvadrel/morkaii.vpal"
    [ ! -e "$prefix/bin/morkaii.vpal" ] || fail "cmake --install put morkaii.vpal into bin/"
    [ -f "$prefix/share/mime/packages/kvadrel.xml" ] || fail "cmake --install: no share/mime/packages/kvadrel.xml"
    renders "$prefix/bin/kvadrel-cli" install
fi
# Without any palette the same command says where it looked.
rm "$root/usr/share/kvadrel/morkaii.vpal"
if "$cli" render "$project" "$scratch/none.png" 2>"$scratch/none.err"; then
    fail "kvadrel-cli render succeeded without a palette file"
elif ! grep -q "share/kvadrel/morkaii.vpal" "$scratch/none.err"; then
    fail "kvadrel-cli render without a palette does not name the data folder: $(cat "$scratch/none.err")"
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/kvadrel.desktop" || fail "invalid .desktop file"
fi
# The launcher passes the file and opens the projects' MIME type, which the
# shared-mime-info file declares for *.svxl.
desktop="$root/usr/share/applications/kvadrel.desktop"
grep -qx 'Exec=kvadrel %f' "$desktop" || fail "the .desktop file does not pass the file: $(grep '^Exec=' "$desktop")"
grep -qx 'MimeType=application/x-kvadrel-project;' "$desktop" ||
    fail "the .desktop file does not declare the project type"
if command -v update-mime-database >/dev/null 2>&1; then
    if ! update-mime-database "$root/usr/share/mime" >"$scratch/mime.log" 2>&1; then
        fail "update-mime-database refused the package's MIME file: $(cat "$scratch/mime.log")"
    elif ! grep -qx 'application/x-kvadrel-project:\*\.svxl' "$root/usr/share/mime/globs"; then
        fail "the MIME database does not map *.svxl to application/x-kvadrel-project"
    fi
fi

# The installed editor answers --version and --help without a display.
editor="$root/usr/bin/kvadrel"
if ! version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --version 2>"$scratch/version.err"); then
    fail "kvadrel --version failed: $(cat "$scratch/version.err")"
elif ! echo "$version" | grep -Eqx 'kvadrel [0-9]+\.[0-9]+\.[0-9]+'; then
    fail "kvadrel --version printed: $version"
fi
if ! env -u DISPLAY -u WAYLAND_DISPLAY "$editor" --help >"$scratch/editor-help.txt" 2>&1; then
    fail "kvadrel --help failed: $(cat "$scratch/editor-help.txt")"
elif ! grep -q 'Usage: kvadrel \[options\] \[FILE.svxl\]' "$scratch/editor-help.txt"; then
    fail "kvadrel --help does not show the usage: $(cat "$scratch/editor-help.txt")"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "package-test: $(basename "$deb") installs and runs"
