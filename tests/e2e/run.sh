#!/bin/bash
# Starts a virtual X server and a session bus, then drives the program through e2e.py.
# Usage: run.sh <path of the Settings program> <folder for screenshots> [WIDTHxHEIGHT [suite [script]]]
# The suite names the group of checks in e2e.py that suits the screen size (default: desktop); the
# script, another suite of this folder (default: e2e.py).
set -euo pipefail
program=$1
output=${2:-e2e-out}
size=${3:-1280x1024}
suite=${4:-desktop}
script=${5:-e2e.py}
here=$(cd "$(dirname "$0")" && pwd)

. "$here/free_display.sh"
display=$(free_display 91 140)

Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }

unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
export XDG_RUNTIME_DIR=$(mktemp -d)
mkdir -p "$output"
dbus-run-session -- /usr/bin/python3 "$here/$script" "$program" "$output" "$size" "$suite"
