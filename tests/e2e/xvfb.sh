# Sourced by the end-to-end launchers and the start-up bench: starts a virtual X server.
#
# start_xvfb FIRST LAST SCREEN [LOG] starts Xvfb with the screen SCREEN (WIDTHxHEIGHTxDEPTH) on the
# first display number from FIRST to LAST that it can take, waits until the server accepts
# connections, exports DISPLAY and sets XVFB_PID; it fails when no number in the range can be taken.
# The server's output goes to LOG (default: nowhere). Launchers started at the same time never share
# a number: a server that finds its number taken cannot open the number's socket and stops, and the
# next number is tried. The server writes its number to -displayfd once it is ready, so nothing polls.
# stop_xvfb stops the server again and removes what start_xvfb made; it is meant for an EXIT trap and
# may run before start_xvfb or while it runs.
XVFB_PID=""
XVFB_PIPE_FOLDER=""

start_xvfb() {
    local first=$1 last=$2 screen=$3 log=${4:-/dev/null} number ready
    XVFB_PIPE_FOLDER=$(mktemp -d)
    mkfifo "$XVFB_PIPE_FOLDER/ready"
    for number in $(seq "$first" "$last"); do
        if [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; then
            continue
        fi
        Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -displayfd 3 3>"$XVFB_PIPE_FOLDER/ready" >>"$log" 2>&1 &
        XVFB_PID=$!
        ready=""
        read -r -t 60 ready <"$XVFB_PIPE_FOLDER/ready" || true
        if [ "$ready" = "$number" ]; then
            rm -rf "$XVFB_PIPE_FOLDER"
            XVFB_PIPE_FOLDER=""
            export DISPLAY=":$number"
            return 0
        fi
        end_xvfb_process
    done
    rm -rf "$XVFB_PIPE_FOLDER"
    XVFB_PIPE_FOLDER=""
    echo "no free X display number from $first to $last" >&2
    return 1
}

stop_xvfb() {
    end_xvfb_process
    [ -z "$XVFB_PIPE_FOLDER" ] || rm -rf "$XVFB_PIPE_FOLDER"
}

end_xvfb_process() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
