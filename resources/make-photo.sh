#!/bin/bash
# Renders a board's drawing (board.svg) into its photograph board.jpg, and into board@2x.jpg at twice
# the size for screens of twice the pixel density, both beside the drawing.
# Usage: make-photo.sh [board]
#   main    (default) the carrier board, resources/: 600x300, progressive JPEG, no chroma
#           subsampling, sRGB ICC profile (sRGB.icc) embedded
#   second  the test supply board, tests/board/second/: 400x200, the photograph its form names
# Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg (libjpeg-turbo-progs).
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

case "${1:-main}" in
    main)
        dir="$source_dir/resources" width=600 height=300
        background=(--background-color '#1e1e1f')
        encoding=(-quality 88 -progressive -optimize -sample 1x1,1x1,1x1 -dct int -icc "$dir/sRGB.icc")
        ;;
    second)
        dir="$source_dir/tests/board/second" width=400 height=200
        background=()
        encoding=(-quality 90 -sample 1x1,1x1,1x1)
        ;;
    *)
        echo "make-photo.sh: no board named '$1' (main or second)" >&2
        exit 1
        ;;
esac

for tool in rsvg-convert pngtopnm cjpeg; do
    command -v "$tool" >/dev/null || { echo "make-photo.sh: $tool is missing" >&2; exit 1; }
done

render() {
    local width="$1" height="$2" output="$3"
    rsvg-convert --width "$width" --height "$height" "${background[@]}" "$dir/board.svg" \
        | pngtopnm \
        | cjpeg "${encoding[@]}" -outfile "$dir/$output.tmp"
    mv "$dir/$output.tmp" "$dir/$output"
}

render "$width" "$height" board.jpg
render $((width * 2)) $((height * 2)) board@2x.jpg
