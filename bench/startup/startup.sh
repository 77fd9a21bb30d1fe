#!/bin/bash
# Start-up from outside: for each screen, starts Xvfb with openbox and, five times each, the
# program and the bare Qt window, alternating, under StartWatch. Prints one tab-separated line
# per screen with the medians:
#   screen  scale  bare_map_ms  main_map_ms  help_after_main_ms  bare_peak_kib  program_peak_kib
#   bare_cpu_ms  main_cpu_ms (processor time of the main thread until its window was mapped)
#   bare_libs  main_libs (shared libraries mapped by then)
#   bare_second_ms (in separate starts of the bare window with --second: how long after its main
#   window its second window came, the reference for the help window)
# With STARTUP_FRAME=1 it reads the pixels of the main window as they are drawn instead, and
# prints per screen:  screen  scale  bare_frame_ms  main_frame_ms  bare_span_ms  main_span_ms (the
# first complete frame after the map, and how long after the first drawing the last came; the
# other figures of such runs are not comparable).
# With STARTUP_ACCESSIBILITY=1 both programs run with the accessibility bus on, as with a screen
# reader (a session bus is started for the run).
# Usage: startup.sh <Settings> <BareWindow> <StartWatch> [runs]
set -euo pipefail
program=$1
bare=$2
watch=$3
runs=${4:-5}
first_display=${STARTUP_FIRST_DISPLAY:-150}
last_display=${STARTUP_LAST_DISPLAY:-190}
here=$(cd "$(dirname "$0")" && pwd)

if [ "${STARTUP_ACCESSIBILITY:-0}" = 1 ] && [ -z "${STARTUP_IN_SESSION:-}" ]; then
    export STARTUP_IN_SESSION=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    exec dbus-run-session -- "$0" "$@"
fi

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { printf '%s\n' "$@" | median; }
# Frame figures of starts where no drawing was seen before another window came (-1) are left out.
frame_column() { printf '%s\n' "$@" | awk '$1 >= 0' | median | grep . || echo -1; }

. "$here/../../tests/e2e/xvfb.sh"

# One screen: "<width>x<height> <scale factor>".
measure_screen() {
    local size=$1 scale=$2 wm
    start_xvfb "$first_display" "$last_display" "${size}x24" || exit 1
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    sleep 1 # openbox announces itself before it has taken over the screen
    # The pointer rests in a corner, away from the board's rings.
    xdotool mousemove 0 0

    local bare_maps=() main_maps=() helps=() bare_peaks=() peaks=() bare_cpus=() main_cpus=()
    local bare_libs=() main_libs=() bare_frames=() main_frames=() bare_spans=() main_spans=() bare_seconds=()
    local out frame=()
    [ "${STARTUP_FRAME:-0}" = 1 ] && frame=(--frame)
    for _ in $(seq 1 "$runs"); do
        out=$(QT_SCALE_FACTOR=$scale "$watch" "${frame[@]}" 500 Bare -- "$bare")
        bare_maps+=("$(awk -F'\t' '$1 == "map" { print $3 }' <<<"$out")")
        bare_cpus+=("$(awk -F'\t' '$1 == "map" { print $4 }' <<<"$out")")
        bare_peaks+=("$(awk '$1 == "peak_kib" { print $2 }' <<<"$out")")
        bare_libs+=("$(awk '$1 == "libs" { print $2 }' <<<"$out")")
        bare_frames+=("$(awk '$1 == "frame" { print $2 }' <<<"$out")")
        bare_spans+=("$(awk '$1 == "frame_span" { print $2 }' <<<"$out")")
        out=$(QT_SCALE_FACTOR=$scale "$watch" "${frame[@]}" 500 Setup "Instructions for Settings utility" -- "$program")
        local main help
        main=$(awk -F'\t' '$1 == "map" && $2 == "Setup" { print $3 }' <<<"$out")
        help=$(awk -F'\t' '$1 == "map" && $2 != "Setup" { print $3 }' <<<"$out")
        main_maps+=("$main")
        main_cpus+=("$(awk -F'\t' '$1 == "map" && $2 == "Setup" { print $4 }' <<<"$out")")
        helps+=("$(awk -v h="$help" -v m="$main" 'BEGIN { print h - m }')")
        peaks+=("$(awk '$1 == "peak_kib" { print $2 }' <<<"$out")")
        main_libs+=("$(awk '$1 == "libs" { print $2 }' <<<"$out")")
        main_frames+=("$(awk '$1 == "frame" { print $2 }' <<<"$out")")
        main_spans+=("$(awk '$1 == "frame_span" { print $2 }' <<<"$out")")
        [ ${#frame[@]} -gt 0 ] && continue
        out=$(QT_SCALE_FACTOR=$scale "$watch" 500 Bare "Bare second" -- "$bare" --second)
        bare_seconds+=("$(awk -F'\t' '$1 == "map" { at[$2] = $3 } END { print at["Bare second"] - at["Bare"] }' <<<"$out")")
    done
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    stop_xvfb

    if [ ${#frame[@]} -gt 0 ]; then
        printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$size" "$scale" "$(frame_column "${bare_frames[@]}")" \
            "$(frame_column "${main_frames[@]}")" "$(frame_column "${bare_spans[@]}")" "$(frame_column "${main_spans[@]}")"
        return
    fi
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$size" "$scale" \
        "$(column "${bare_maps[@]}")" "$(column "${main_maps[@]}")" "$(column "${helps[@]}")" \
        "$(column "${bare_peaks[@]}")" "$(column "${peaks[@]}")" \
        "$(column "${bare_cpus[@]}")" "$(column "${main_cpus[@]}")" \
        "$(column "${bare_libs[@]}")" "$(column "${main_libs[@]}")" "$(column "${bare_seconds[@]}")"
}

unset QT_QPA_PLATFORM
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$runtime
fi
trap 'stop_xvfb; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
screens=${STARTUP_SCREENS:-"1280x1024:1 2560x1600:1 3840x2160:1 2560x1600:2"}
for screen in $screens; do
    measure_screen "${screen%%:*}" "${screen##*:}"
done
