#!/bin/sh
# Draws the 32x32 window icon and the desktop icons (a pitcher plant with a flytrap leaf, in
# yellow-green tones) and converts it to the XPM that the program embeds.
# Needs ImageMagick. Run from this folder.
set -e
convert -seed 7 -size 128x128 xc:none \
  -fill '#6f8f1f' -draw "path 'M 64,124 C 60,100 58,80 60,60 L 68,60 C 70,80 68,100 64,124 Z'" \
  -fill '#a8c83a' -draw "path 'M 40,40 C 30,70 40,110 64,116 C 88,110 98,70 88,40 Z'" \
  -fill '#d9e66b' -draw "ellipse 64,40 26,10 0,360" \
  -fill '#5d7a12' -draw "ellipse 64,40 18,6 0,360" \
  -fill '#c94f2a' -draw "path 'M 86,28 C 96,8 116,12 118,26 C 110,22 98,24 86,28 Z'" \
  -fill '#b7d24a' -draw "path 'M 14,90 C 20,70 36,70 42,86 C 32,80 22,82 14,90 Z'" \
  -fill '#e3ef8c' -draw "path 'M 14,92 C 20,108 36,108 42,88 C 32,96 22,98 14,92 Z'" \
  -fill '#7fa22a' -draw "path 'M 42,88 C 50,96 56,104 62,112 L 64,108 C 56,100 50,92 44,86 Z'" \
  \( +clone -alpha extract -blur 0x1 \) \
  \( -clone 0 -alpha off -attenuate 0.6 +noise Gaussian \) \
  -delete 1 -alpha off \( -clone 0 \) -compose over -composite \
  icon128.png
# Give the picture back its shape, shade it, and bring it down to 32x32.
convert -seed 7 -size 128x128 xc:none \
  -fill white -draw "path 'M 64,124 C 60,100 58,80 60,60 L 68,60 C 70,80 68,100 64,124 Z'" \
  -draw "path 'M 40,40 C 30,70 40,110 64,116 C 88,110 98,70 88,40 Z'" \
  -draw "ellipse 64,40 26,10 0,360" \
  -draw "path 'M 86,28 C 96,8 116,12 118,26 C 110,22 98,24 86,28 Z'" \
  -draw "path 'M 14,90 C 20,70 36,70 42,86 C 32,80 22,82 14,90 Z'" \
  -draw "path 'M 14,92 C 20,108 36,108 42,88 C 32,96 22,98 14,92 Z'" \
  -alpha extract mask128.png
convert icon128.png -alpha off mask128.png -compose copy-opacity -composite -depth 8 icon-shaped.png
convert icon-shaped.png -resize 32x32 -channel A -threshold 50% +channel -depth 8 tarsenio-32.png
# The desktop's icons, from the same drawing.
mkdir -p icons
for size in 32 48 64 128; do
  convert icon-shaped.png -resize ${size}x${size} -depth 8 icons/tarsenio-${size}.png
done
convert tarsenio-32.png Self_LunerbaFrm.xpm
sed -i -e "s/^static \(const \)\?char \*[A-Za-z0-9_]*\[\]/static const char *Self_LunerbaFrm_XPM[]/" Self_LunerbaFrm.xpm
rm -f icon128.png mask128.png icon-shaped.png
# The Windows program's icon, every size in one file.
convert icons/tarsenio-128.png \( -clone 0 -resize 16x16 \) icons/tarsenio-32.png icons/tarsenio-48.png \
  icons/tarsenio-64.png -delete 0 icons/tarsenio-128.png icons/tarsenio.ico
