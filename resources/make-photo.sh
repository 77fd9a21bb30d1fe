#!/bin/bash
# Renders board.svg (the drawing of the carrier board, both sides) into board.jpg:
# 600x300, progressive JPEG, no chroma subsampling, sRGB ICC profile (sRGB.icc) embedded;
# and into board@2x.jpg the same way at 1200x600, for screens of twice the pixel density.
# Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg (libjpeg-turbo-progs).
set -euo pipefail

dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in rsvg-convert pngtopnm cjpeg; do
    command -v "$tool" >/dev/null || { echo "make-photo.sh: $tool is missing" >&2; exit 1; }
done

render() {
    local width="$1" height="$2" output="$3"
    rsvg-convert --width "$width" --height "$height" --background-color '#1e1e1f' "$dir/board.svg" \
        | pngtopnm \
        | cjpeg -quality 88 -progressive -optimize -sample 1x1,1x1,1x1 -dct int \
                -icc "$dir/sRGB.icc" -outfile "$dir/$output.tmp"
    mv "$dir/$output.tmp" "$dir/$output"
}

render 600 300 board.jpg
render 1200 600 board@2x.jpg
