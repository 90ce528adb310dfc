#!/usr/bin/env bash
# Draws the pictures of the playlist editor's buttons with ImageMagick. Our
# own drawings; the PNG files are committed, so run this again only to change them.
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")" && pwd)/../playlists/images"}
mkdir -p "$out"
blue='#1d4f7c'; orange='#f2a33a'; light='#e8eef5'; red='#c0392b'
round() { convert -size 48x48 xc:none -fill "$1" -draw "circle 24,24 24,3" "${@:2}"; }

# Add the chosen file: an arrow pointing left, into the playlist.
round "$blue" -fill white -stroke white -strokewidth 1 -draw "polygon 10,24 24,12 24,19 38,19 38,29 24,29 24,36" "$out/add.png"
# Add every file of the folder: a double arrow.
round "$blue" -fill white -stroke white -strokewidth 1 -draw "polygon 8,24 20,13 20,35" -draw "polygon 22,24 34,13 34,19 40,19 40,29 34,29 34,35" "$out/addall.png"
# Remove the selected file: a minus.
round "$orange" -fill white -draw "rectangle 12,21 36,27" "$out/remove.png"
# Remove every file: a cross.
round "$red" -stroke white -strokewidth 6 -draw "line 15,15 33,33" -draw "line 33,15 15,33" "$out/removeall.png"
# Move up and down.
round "$blue" -fill white -stroke white -strokewidth 1 -draw "polygon 24,10 37,26 29,26 29,38 19,38 19,26 11,26" "$out/up.png"
round "$blue" -fill white -stroke white -strokewidth 1 -draw "polygon 24,38 37,22 29,22 29,10 19,10 19,22 11,22" "$out/down.png"
# Shuffle: two crossing arrows.
round "$orange" -fill none -stroke white -strokewidth 3.5 -draw "line 11,16 20,16" -draw "line 20,16 30,32" -draw "line 30,32 34,32" \
  -draw "line 11,32 20,32" -draw "line 20,32 30,16" -draw "line 30,16 34,16" \
  -fill white -strokewidth 1 -draw "polygon 33,10 40,16 33,22" -draw "polygon 33,26 40,32 33,38" "$out/random.png"
# Import a list: a sheet with lines and an arrow.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill white -draw "polygon 9,4 31,4 39,12 39,44 9,44" \
  -stroke "$blue" -strokewidth 2 -draw "line 14,14 28,14" -draw "line 14,20 34,20" -draw "line 14,26 34,26" \
  -fill "$orange" -stroke "$orange" -strokewidth 1 -draw "polygon 24,42 16,32 21,32 21,28 27,28 27,32 32,32" "$out/import.png"
# Report: a page with a heading.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill white -draw "polygon 9,4 31,4 39,12 39,44 9,44" \
  -fill "$orange" -stroke none -draw "rectangle 14,12 28,17" -stroke "$blue" -strokewidth 2 \
  -draw "line 14,24 34,24" -draw "line 14,30 34,30" -draw "line 14,36 28,36" "$out/report.png"
# Save: a tick.
round "$blue" -fill none -stroke white -strokewidth 5 -draw "polyline 13,25 21,33 36,16" "$out/save.png"
# Cancel: a cross on grey.
round '#7a8795' -stroke white -strokewidth 5 -draw "line 16,16 32,32" -draw "line 32,16 16,32" "$out/cancel.png"
# Add and remove a named playlist: a list with a plus or a minus.
list() { convert -size 48x48 xc:none -stroke "$blue" -strokewidth 3 -draw "line 6,12 30,12" -draw "line 6,22 30,22" -draw "line 6,32 22,32" "$@"; }
list -fill "$orange" -stroke none -draw "rectangle 33,24 37,44" -draw "rectangle 25,32 45,36" "$out/playlistadd.png"
list -fill "$red" -stroke none -draw "rectangle 25,32 45,36" "$out/playlistremove.png"
# OK in the name dialog: a green tick.
round '#2e8b57' -fill none -stroke white -strokewidth 5 -draw "polyline 13,25 21,33 36,16" "$out/ok.png"
for f in "$out"/*.png; do
  mogrify -strip "$f"
done
