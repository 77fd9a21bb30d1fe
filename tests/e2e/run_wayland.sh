#!/bin/bash
# Starts a virtual X server with the weston compositor inside it (its X11 back end) and a session
# bus, then drives the program natively on Wayland through wayland.py.
# Usage: run_wayland.sh <path of the Settings program> <folder for screenshots>
set -euo pipefail
program=$1
output=${2:-e2e-wayland-out}
here=$(cd "$(dirname "$0")" && pwd)

. "$here/free_display.sh"
display=$(free_display 141 190)

runtime=$(mktemp -d)
chmod 700 "$runtime"
# A strip of the X screen lies outside weston's window: the pointer enters the window from it.
Xvfb ":$display" -screen 0 1300x1040x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
weston=""
trap 'kill $weston 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
export DISPLAY=":$display"
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }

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
sleep 1

unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime
export WAYLAND_DISPLAY=$socket
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
mkdir -p "$output"
dbus-run-session -- /usr/bin/python3 "$here/wayland.py" "$program" "$output"
