#!/bin/sh
# Draws the icon of a catalogue file: a sheet with a turned-down corner, a
# few lines of a list and a small green pitcher. Needs ImageMagick. Run from
# this folder.
set -e
convert -size 128x128 xc:none \
  -fill '#00000030' -draw "path 'M 26,10 L 86,10 L 110,34 L 110,122 L 26,122 Z'" -blur 0x2 \
  -fill '#fbfbf4' -stroke '#8a8f7a' -strokewidth 2 \
  -draw "path 'M 22,6 L 84,6 L 106,28 L 106,118 L 22,118 Z'" \
  -fill '#dfe3cf' -draw "path 'M 84,6 L 84,28 L 106,28 Z'" \
  -stroke '#9aa37e' -strokewidth 4 \
  -draw "line 34,30 70,30" -draw "line 34,44 76,44" -draw "line 34,58 64,58" \
  -stroke none \
  -fill '#6f8f1f' -draw "path 'M 72,112 C 70,102 70,94 71,86 L 75,86 C 76,94 76,102 74,112 Z'" \
  -fill '#a8c83a' -draw "path 'M 56,64 C 50,80 56,100 72,104 C 88,100 94,80 88,64 Z'" \
  -fill '#d9e66b' -draw "ellipse 72,64 16,6 0,360" \
  -fill '#5d7a12' -draw "ellipse 72,64 11,4 0,360" \
  -fill '#c94f2a' -draw "path 'M 86,56 C 92,44 104,46 106,54 C 100,52 94,53 86,56 Z'" \
  -depth 8 mime128.png
mkdir -p icons
for size in 32 48 64 128; do
  convert mime128.png -resize ${size}x${size} -depth 8 icons/application-x-tarsenio-catalogue-${size}.png
done
rm -f mime128.png
