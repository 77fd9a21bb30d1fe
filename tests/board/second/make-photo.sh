#!/bin/bash
# Renders board.svg (the drawing of the test supply board) into board.jpg, 400x200, the photograph
# its form definition names, and into board@2x.jpg at 800x400 for screens of twice the density. Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg
# (libjpeg-turbo-progs).
set -euo pipefail

dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in rsvg-convert pngtopnm cjpeg; do
    command -v "$tool" >/dev/null || { echo "make-photo.sh: $tool is missing" >&2; exit 1; }
done

render() {
    local width="$1" height="$2" output="$3"
    rsvg-convert --width "$width" --height "$height" "$dir/board.svg" \
        | pngtopnm \
        | cjpeg -quality 90 -sample 1x1,1x1,1x1 -outfile "$dir/$output.tmp"
    mv "$dir/$output.tmp" "$dir/$output"
}

render 400 200 board.jpg
render 800 400 board@2x.jpg
