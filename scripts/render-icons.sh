#!/usr/bin/env bash
# Renders the PNG sizes of the icons from their drawings in
# data/icons/hicolor/scalable/ (rsvg-convert, Debian package librsvg2-bin).
# Run it after changing a drawing and commit the result: the installed-tree
# test refuses a PNG that no longer matches its drawing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icons=$root/data/icons/hicolor
for svg in "$icons"/scalable/*/*.svg; do
  context=$(basename "$(dirname "$svg")")
  name=$(basename "$svg" .svg)
  for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "$icons/${size}x${size}/$context"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$icons/${size}x${size}/$context/$name.png"
  done
done
