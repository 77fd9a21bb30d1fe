#!/bin/bash
# Renders board.svg (the drawing of the test supply board) into board.jpg, 400x200, the photograph
# its form definition names. Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg
# (libjpeg-turbo-progs).
set -euo pipefail

dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in rsvg-convert pngtopnm cjpeg; do
    command -v "$tool" >/dev/null || { echo "make-photo.sh: $tool is missing" >&2; exit 1; }
done

rsvg-convert --width 400 --height 200 "$dir/board.svg" \
    | pngtopnm \
    | cjpeg -quality 90 -sample 1x1,1x1,1x1 -outfile "$dir/board.jpg.tmp"
mv "$dir/board.jpg.tmp" "$dir/board.jpg"
