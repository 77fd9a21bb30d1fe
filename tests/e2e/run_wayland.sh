#!/bin/bash
# Starts a virtual X server with the weston compositor inside it (its X11 back end) and a session
# bus, then drives the program natively on Wayland through wayland.py.
# Usage: run_wayland.sh <path of the Settings program> <folder for screenshots>
set -euo pipefail
program=$1
output=${2:-e2e-wayland-out}
here=$(cd "$(dirname "$0")" && pwd)

# The display numbers to try (first and last) may be given in WAYLAND_E2E_DISPLAYS, e.g. "121 140".
read -r first last <<<"${WAYLAND_E2E_DISPLAYS:-121 140}"
. "$here/xvfb.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston=""
trap 'kill $weston 2>/dev/null || true; stop_xvfb; rm -rf "$runtime"' EXIT
# A strip of the X screen lies outside weston's window: the pointer enters the window from it.
start_xvfb "$first" "$last" 1300x1040x24 || exit 1
display=${DISPLAY#:}

# Without --idle-time=0 weston's output fades to black after five minutes.
socket="settings-e2e-$display"
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --idle-time=0 --socket="$socket" \
    --width=1280 --height=1024 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 1 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston did not start"; cat "$runtime/weston.log"; exit 1; }
# Weston's desktop shell is ready once it has drawn its background: the middle of weston's window,
# black until then, has another colour.
shell_drawn() {
    [ "$(import -window root -crop 1x1+640+512 -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n')" != 000000 ]
}
deadline=$((SECONDS + 30))
until shell_drawn; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "weston's shell did not start"; cat "$runtime/weston.log"; exit 1; }
    sleep 0.1
done

unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime
# What the program keeps for the user (its recent files) stays in this run's own folder.
export XDG_CONFIG_HOME=$runtime/config
export WAYLAND_DISPLAY=$socket
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
mkdir -p "$output"
dbus-run-session -- /usr/bin/python3 "$here/wayland.py" "$program" "$output"
