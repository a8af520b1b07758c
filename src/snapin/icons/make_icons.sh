#!/usr/bin/env bash
# Renders the shell's icons from these drawings into data/icons as 16- and
# 32-pixel PNGs (ImageMagick). Run after changing a drawing; the PNGs are
# what is delivered.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../../data/icons"
mkdir -p "$out"
for svg in "$here"/*.svg; do
  name="$(basename "$svg" .svg)"
  for size in 16 32; do
    convert -background none -density 384 "$svg" -resize "${size}x${size}" -strip "PNG32:$out/$name-$size.png"
  done
done
