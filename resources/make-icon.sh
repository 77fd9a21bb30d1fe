#!/bin/bash
# Renders icon.svg (the program's icon) into icons/<size>.png at every size the desktop asks for.
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail

dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

command -v rsvg-convert >/dev/null || { echo "make-icon.sh: rsvg-convert is missing" >&2; exit 1; }

mkdir -p "$dir/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$dir/icon.svg" --output "$dir/icons/$size.png.tmp"
    mv "$dir/icons/$size.png.tmp" "$dir/icons/$size.png"
done
