#!/usr/bin/env bash
# Renders the hand-drawn SVG icons in data/icons into the PNG sizes of the
# hicolor icon theme (data/icons/png/NAME-SIZE.png, with transparency). The
# PNGs are committed, so a build needs nothing of this: run it again after
# changing an SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

sizes=(16 22 24 32 48 64 128 256)
mkdir -p png
for name in curvix application-x-curvix; do
  for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
      --output "png/$name-$size.png" "$name.svg"
  done
done
echo "Rendered ${#sizes[@]} sizes of curvix and application-x-curvix into data/icons/png"
