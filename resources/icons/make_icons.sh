#!/usr/bin/env bash
# Draws the application icon at every size of its icon group (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#1f5fc4' -draw 'roundrectangle 8,8 248,248 44,44' \
  -fill white -draw 'roundrectangle 40,52 216,172 12,12' \
  -fill '#1e5bb8' -draw 'roundrectangle 52,64 204,160 6,6' \
  -stroke white -strokewidth 14 -fill none \
  -draw 'line 84,78 84,146' -draw 'line 84,114 126,78' -draw 'line 98,102 132,146' \
  -stroke none -fill white -draw 'rectangle 104,172 152,196' -draw 'roundrectangle 76,192 180,206 6,6' \
  master.png
for size in 256 128 96 72 64 48 32 16; do
  convert master.png -resize ${size}x${size} PNG32:korvo-${size}.png
done
for size in 48 32 16; do
  convert master.png -resize ${size}x${size} -colors 256 PNG8:korvo-${size}-8bit.png
  convert master.png -resize ${size}x${size} -colors 16 PNG8:korvo-${size}-4bit.png
done
rm master.png
