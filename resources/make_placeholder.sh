#!/bin/sh
# Draws pi.jpg, the picture shown in a photo slot that has no photo: a
# leaf-green card with a lighter leaf and its midrib. 200x200, the size of a
# thumbnail, so it is shown unscaled. Needs ImageMagick. Run from this folder.
set -e
convert -size 200x200 xc:'#4e7d34' \
  -fill '#86bd5c' -draw "translate 100,100 rotate -35 ellipse 0,0 72,34 0,360" \
  -fill none -stroke '#4e7d34' -strokewidth 3 \
  -draw "translate 100,100 rotate -35 line -70,0 64,0" \
  -strokewidth 2 \
  -draw "translate 100,100 rotate -35 line -30,0 -10,-22" \
  -draw "translate 100,100 rotate -35 line -30,0 -10,22" \
  -draw "translate 100,100 rotate -35 line 10,0 30,-20" \
  -draw "translate 100,100 rotate -35 line 10,0 30,20" \
  -strip -quality 90 pi.jpg
