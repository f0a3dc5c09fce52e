#!/usr/bin/env bash
# "Modifica..." on a plant with a pure red photo and a phone portrait (stored
# on its side, EXIF orientation 6): the screenshot of the detail dialog shows
# the red as red and the portrait upright, fitted on the dialog's background;
# "Ingrandisci" shows it upright too, and Escape closes the viewer.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/foto"
red="$WORK/foto/rosso.png"
convert -size 300x300 xc:'rgb(255,0,0)' "$red"
# Stored 400x300: blue on the left, yellow on the right. Turned clockwise as
# the tag says, blue is above yellow.
stored="$WORK/stored.jpg"
convert -size 400x300 xc:blue \( -size 200x300 xc:yellow \) -geometry +200+0 -composite \
  -quality 95 "$stored"
portrait="$WORK/foto/ritratto.jpg"
{
  printf '\xff\xd8'
  # APP1: "Exif", a little-endian TIFF header and one IFD0 entry, 0x0112
  # (orientation), a SHORT of value 6.
  printf '\xff\xe1\x00\x22Exif\x00\x00II\x2a\x00\x08\x00\x00\x00\x01\x00'
  printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$stored"
} >"$portrait"
[ "$(identify -format '%[orientation]' "$portrait")" = RightTop ] || fail "fixture not tagged"

cat="$WORK/piante.dat"
write_catalogue "$cat" \
  "Drosera rossa|Drosera|capensis|||||15/04/09|15/04/09|15/04/09||||$red|$portrait|$BUILD/pi.jpg"

# pixel FILE X Y: "R G B" of one pixel of a screenshot. The test fails when
# no colour can be read there (a point outside the picture would give the
# colour of its edge), which no comparison may take for a match.
pixel() {
  local got w h
  got=$(convert "$1" -format "%w %h %[fx:int(255*p{$2,$3}.r+.5)] %[fx:int(255*p{$2,$3}.g+.5)] %[fx:int(255*p{$2,$3}.b+.5)]" info:) || true
  [[ $got =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "no colour at ($2,$3) of $1: \"$got\""
  read -r w h got <<<"$got"
  [ "$2" -lt "$w" ] && [ "$3" -lt "$h" ] || fail "($2,$3) is outside the ${w}x$h of $1"
  echo "$got"
}
# near FILE X Y R G B [TOLERANCE]: the pixel is within TOLERANCE levels;
# says what it is instead unless QUIET is set.
near() {
  local got r g b
  # Not in $(...): a failed read must end the test, not this function.
  pixel "$1" "$2" "$3" >"$WORK/pixel"
  read -r got <"$WORK/pixel"
  read -r r g b <<<"$got"
  local t=${7:-5}
  if ((r - $4 > t || $4 - r > t || g - $5 > t || $5 - g > t || b - $6 > t || $6 - b > t)); then
    [ -n "${QUIET:-}" ] || echo "($2,$3) is $got, wanted $4 $5 $6" >&2
    return 1
  fi
}

start_app "$cat"
row_click 0
main_click $BTN_MOD
dlg=$(wait_window "Dettaglio Pianta")
shot="$ARTIFACTS/$NAME-dialog.png"
# The photos show once loaded: the screenshot is taken again until they do.
# Photo 1 at 40,270: pure red at its centre.
dialog_drawn() {
  import -window "$dlg" "$shot" && QUIET=1 near "$shot" 140 370 255 0 0 &&
    QUIET=1 near "$shot" 376 320 0 0 255 16
}
poll "$WAIT_LIMIT" dialog_drawn || echo "the photos did not show within $WAIT_LIMIT s" >&2
near "$shot" 140 370 255 0 0 || fail "photo 1 is not drawn red"
# Photo 2 at 296,270: upright, 150x200 in the middle of the 200x200 picture.
near "$shot" 376 320 0 0 255 16 || fail "portrait: top left is not blue"
near "$shot" 416 320 0 0 255 16 || fail "portrait: top right is not blue"
near "$shot" 376 420 255 255 0 16 || fail "portrait: bottom left is not yellow"
near "$shot" 416 420 255 255 0 16 || fail "portrait: bottom right is not yellow"
# Beside it, the dialog's own background, as left of the photo frames.
pixel "$shot" 3 300 >"$WORK/pixel"
read -r br bg bb <"$WORK/pixel"
near "$shot" 306 370 "$br" "$bg" "$bb" || fail "the portrait does not keep its proportions"
near "$shot" 486 370 "$br" "$bg" "$bb" || fail "the portrait does not keep its proportions"

# The viewer: the portrait at its own upright size, 300x400, which the
# toolkit shows in the middle of the window.
click "$dlg" 333 487
viewer=$(wait_window "Mostra foto")
vshot="$ARTIFACTS/$NAME-viewer.png"
# centre SHOT: sets cx and cy to the middle of the screenshot.
centre() {
  read -r vw vh <<<"$(identify -format '%w %h' "$1")"
  cx=$((vw / 2)) cy=$((vh / 2))
}
viewer_drawn() {
  import -window "$viewer" "$vshot" && centre "$vshot" &&
    QUIET=1 near "$vshot" $((cx - 24)) $((cy - 100)) 0 0 255 16
}
poll "$WAIT_LIMIT" viewer_drawn || echo "the portrait did not show within $WAIT_LIMIT s" >&2
centre "$vshot"
near "$vshot" $((cx - 24)) $((cy - 100)) 0 0 255 16 || fail "viewer: top left is not blue"
near "$vshot" $((cx + 24)) $((cy - 100)) 0 0 255 16 || fail "viewer: top right is not blue"
near "$vshot" $((cx - 24)) $((cy + 100)) 255 255 0 16 || fail "viewer: bottom left is not yellow"
near "$vshot" $((cx + 24)) $((cy + 100)) 255 255 0 16 || fail "viewer: bottom right is not yellow"
focus "$viewer"
keys Escape
wait_gone "Mostra foto"
pass
