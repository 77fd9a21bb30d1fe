# Sourced by the suites' launchers. free_display FIRST LAST prints the first X display number in
# that range with neither a lock file nor a socket, or fails when all are taken.
free_display() {
    local number
    for number in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X${number}-lock" ] && [ ! -e "/tmp/.X11-unix/X${number}" ]; then
            echo "$number"
            return 0
        fi
    done
    echo "no free X display number" >&2
    return 1
}
