#!/bin/bash
# Starts a virtual X server and a private desktop session (its own configuration folders, dconf
# database and session bus), then lets orca_e2e.py drive the program with the Orca screen reader.
# Usage: orca-run.sh <path of the Settings program> <folder for logs>
set -euo pipefail
program=$1
output=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# The display numbers to try (first and last) may be given in ORCA_E2E_DISPLAYS, e.g. "141 149".
read -r first last <<<"${ORCA_E2E_DISPLAYS:-141 149}"
. "$here/xvfb.sh"
session=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$session"' EXIT
: >"$output/xvfb.txt"
start_xvfb "$first" "$last" 1280x1024x24 "$output/xvfb.txt" || exit 1

# Everything the desktop, the screen reader and speech write stays in the session's folder; the
# session bus started below hands these to the services it starts (dconf among them).
export HOME=$session/home XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data
export XDG_CACHE_HOME=$session/cache XDG_RUNTIME_DIR=$session/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'user-db:user\n' >"$session/dconf-profile"
export DCONF_PROFILE=$session/dconf-profile
# Speech goes to the dummy output: the screen reader's debug log is what is checked.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF

# The program learns from the desktop's own switch that a screen reader wants it, as it would on
# a user's desktop: no accessibility variables of Qt's are set.
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
dbus-run-session -- /usr/bin/python3 "$here/orca_e2e.py" "$program" "$output"
