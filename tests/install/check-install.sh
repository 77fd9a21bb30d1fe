#!/bin/bash
# Installs the build into a temporary prefix and checks the file list, the desktop entry and the
# metadata; then makes the Debian package and checks its dependencies and contents.
# Usage: check-install.sh <build folder> <expected file list>
set -uo pipefail
build=$1
expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {
    local what=$1
    shift
    if "$@" >"$work/output" 2>&1; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        sed 's/^/     /' "$work/output"
        failures=$((failures + 1))
    fi
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
LC_ALL=C sort "$expected" >"$work/expected.txt"
check "the installed tree holds exactly the expected files" diff -u "$work/expected.txt" "$work/installed.txt"
check "the program is installed executable" test -x "$work/prefix/bin/Settings"

check "the desktop entry passes desktop-file-validate" \
    desktop-file-validate "$work/prefix/share/applications/com.telmo.CarrierSetup.desktop"
check "the metadata passes appstreamcli validate" \
    appstreamcli validate --no-net "$work/prefix/share/metainfo/com.telmo.CarrierSetup.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    check "the ${size} px icon is a ${size} x ${size} PNG" \
        grep -q "PNG image data, $size x $size" <(file "$work/prefix/share/icons/hicolor/${size}x${size}/apps/com.telmo.CarrierSetup.png")
done
check "the man page formats without warnings" \
    bash -c "! LC_ALL=C MANWIDTH=80 man --warnings -l '$work/prefix/share/man/man1/Settings.1' 2>&1 >/dev/null | grep ."

# The package: built by CPack from the same install rules, its dependencies found by dpkg-shlibdeps.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) \
    || { echo "FAIL cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
check "CPack made a Debian package" test -f "$deb"
dpkg-deb --field "$deb" Depends >"$work/depends.txt"
for dependency in libqt6widgets6 libqt6printsupport6 libjpeg62-turbo libc6; do
    check "the package depends on $dependency" grep -q "\b$dependency\b" "$work/depends.txt"
done
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents.txt"
for file in $(cat "$expected"); do
    check "the package installs /usr/$file" grep -qx "usr/$file" "$work/contents.txt"
done

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
