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

# The display numbers to try (first and last) may be given in E2E_DISPLAYS, e.g. "91 120".
read -r first last <<<"${E2E_DISPLAYS:-91 120}"
. "$here/xvfb.sh"
runtime=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
start_xvfb "$first" "$last" "${size}x24" || exit 1

unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
export XDG_RUNTIME_DIR=$runtime
# What the program keeps for the user (its recent files) stays in this run's own folder.
export XDG_CONFIG_HOME=$runtime/config
mkdir -p "$output"
dbus-run-session -- /usr/bin/python3 "$here/$script" "$program" "$output" "$size" "$suite"
