#!/bin/bash
# Installs the build into a temporary prefix and checks the file list, the desktop entry, the
# settings files' type and the metadata; then makes the Debian package and checks its
# dependencies, its contents and what lintian says of it.
# Usage: check-install.sh <build folder> <expected file list>
set -uo pipefail
build=$1
expected=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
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
    bash -c "! LC_ALL=C MANWIDTH=80 man --warnings -l '$work/prefix/share/man/man1/Settings.1.gz' 2>&1 >/dev/null | grep ."
LC_ALL=C MANWIDTH=80 man -l "$work/prefix/share/man/man1/Settings.1.gz" 2>/dev/null >"$work/man.txt"
for section in SYNOPSIS OPTIONS "SETTINGS FILES" "EXIT STATUS" DIAGNOSTICS; do
    check "the man page has its $section section" grep -qx "$section" "$work/man.txt"
done
for word in FILE --summary --set KEY=VALUE "standard input" "[options]" usb-lane stack-type slot1 wireless-slot1 \
            .ztsettings "Try 'Settings --help'."; do
    check "the man page tells of $word" grep -qF -- "$word" "$work/man.txt"
done

# The settings files' type: shared-mime-info takes the entry and maps the name the save dialog
# proposes to it; the desktop entry opens that type with the file.
mime_type=application/x-telmo-carrier-settings
extension=$(sed -n 's/.*SettingsFileExtension = "\(.*\)";/\1/p' "$source/board/BoardOptions.h")
desktop="$work/prefix/share/applications/com.telmo.CarrierSetup.desktop"
check "the program names its settings files' ending" test -n "$extension"
check "update-mime-database accepts the type" \
    bash -c "! update-mime-database -V '$work/prefix/share/mime' 2>&1 | grep -iE 'warn|error|invalid|unknown'"
check "the type's pattern is the ending the save dialog proposes" \
    grep -qx "50:$mime_type:\*$extension" "$work/prefix/share/mime/globs2"
check "the type is known as text to other programs" grep -qx "$mime_type text/plain" "$work/prefix/share/mime/subclasses"
check "the desktop entry opens the type" grep -qx "MimeType=$mime_type;" "$desktop"
check "the desktop entry passes the file to the program" grep -qx "Exec=Settings %f" "$desktop"
check "the desktop entry names what it sets up" grep -qx "Name=ZT-CARRIER-X Setup" "$desktop"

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
for file in $(cat "$work/expected.txt"); do
    check "the package installs /usr/$file" grep -qx "usr/$file" "$work/contents.txt"
done

# No error and no warning; nor the hardening tags, which lintian lists only as information.
lintian --info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
echo $? >"$work/lintian.status"
sed 's/^/     lintian: /' "$work/lintian.txt" | grep -v "running with root privileges"
check "lintian finds no error in the package" bash -c "! grep -E '^E: ' '$work/lintian.txt'"
check "lintian finds no warning in the package" bash -c "! grep -E '^W: ' '$work/lintian.txt'"
check "lintian finds the program built with the hardening flags" bash -c "! grep -E ' hardening-' '$work/lintian.txt'"
check "lintian passes the package" grep -qx 0 "$work/lintian.status"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
