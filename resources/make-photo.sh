#!/bin/bash
# Renders board.svg (the drawing of the carrier board, both sides) into board.jpg:
# 600x300, progressive JPEG, no chroma subsampling, sRGB ICC profile (sRGB.icc) embedded.
# Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg (libjpeg-turbo-progs).
set -euo pipefail

dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in rsvg-convert pngtopnm cjpeg; do
    command -v "$tool" >/dev/null || { echo "make-photo.sh: $tool is missing" >&2; exit 1; }
done

rsvg-convert --width 600 --height 300 --background-color '#1e1e1f' "$dir/board.svg" \
    | pngtopnm \
    | cjpeg -quality 88 -progressive -optimize -sample 1x1,1x1,1x1 -dct int \
            -icc "$dir/sRGB.icc" -outfile "$dir/board.jpg.tmp"
mv "$dir/board.jpg.tmp" "$dir/board.jpg"
