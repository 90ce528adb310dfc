#!/usr/bin/env bash
# Draws the pictures of the player configuration window and of the MP3 chooser
# panel's play and stop buttons with ImageMagick. The PNG files are committed;
# run this again only to change them.
set -euo pipefail
root="$(dirname "$0")/.."
panel=${1:-"$root/shell/windows/images"}
window=${2:-"$root/playerconfig/images"}
mkdir -p "$panel" "$window"
blue='#1d4f7c'; orange='#f2a33a'; light='#e8eef5'; green='#2e8b57'; red='#c0392b'

# Play buttons: "PlayOff" (idle) and "PlayOn" (playing), 34x22 and the small 21x21 ones.
convert -size 34x22 xc:none -fill "$light" -stroke "$blue" -strokewidth 1.5 -draw "roundrectangle 1,1 32,20 5,5" \
  -stroke none -fill "$blue" -draw "polygon 13,5 13,17 23,11" "$panel/play_off.png"
convert -size 34x22 xc:none -fill "$orange" -stroke "$blue" -strokewidth 1.5 -draw "roundrectangle 1,1 32,20 5,5" \
  -stroke none -fill white -draw "polygon 13,5 13,17 23,11" "$panel/play_on.png"
convert -size 34x22 xc:none -fill "$light" -stroke "$blue" -strokewidth 1.5 -draw "roundrectangle 1,1 32,20 5,5" \
  -stroke none -fill "$blue" -draw "rectangle 12,6 21,15" "$panel/stop.png"
convert -size 21x21 xc:none -fill "$light" -stroke "$blue" -strokewidth 1.2 -draw "roundrectangle 1,1 19,19 4,4" \
  -stroke none -fill "$blue" -draw "polygon 7,5 7,15 15,10" "$panel/play_small_off.png"
convert -size 21x21 xc:none -fill "$orange" -stroke "$blue" -strokewidth 1.2 -draw "roundrectangle 1,1 19,19 4,4" \
  -stroke none -fill white -draw "polygon 7,5 7,15 15,10" "$panel/play_small_on.png"
convert -size 21x21 xc:none -fill "$light" -stroke "$blue" -strokewidth 1.2 -draw "roundrectangle 1,1 19,19 4,4" \
  -stroke none -fill "$blue" -draw "rectangle 6,6 14,14" "$panel/stop_small.png"
# Folder picker: an open folder.
convert -size 32x32 xc:none -stroke "$blue" -strokewidth 2 -fill "$light" \
  -draw "polygon 3,8 12,8 15,11 29,11 29,27 3,27" -fill "$orange" -draw "polygon 3,27 7,15 31,15 27,27" \
  "$panel/disk.png"

# The configuration window's buttons, 48x48, and its OK image, 32x32.
convert -size 32x32 xc:none -fill "$green" -draw "circle 16,16 16,2" -stroke white -strokewidth 4 -fill none \
  -draw "polyline 9,16 14,22 23,10" "$window/ok.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 3 -draw "line 6,12 30,12" -draw "line 6,22 30,22" \
  -draw "line 6,32 22,32" -stroke none -fill "$orange" -draw "circle 33,38 33,33" -stroke "$orange" \
  -strokewidth 3 -draw "line 37,38 37,12" -draw "line 37,12 44,16" "$window/playlist.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 3 -fill "$light" -draw "circle 24,24 24,4" \
  -stroke "$orange" -strokewidth 3.5 -draw "line 24,24 24,11" -draw "line 24,24 34,29" "$window/schedule.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 3 -draw "line 16,6 16,42" -draw "line 32,6 32,42" \
  -stroke none -fill "$orange" -draw "roundrectangle 9,26 23,33 2,2" -draw "roundrectangle 25,12 39,19 2,2" \
  "$window/fade.png"
convert -size 48x48 xc:none -fill "$blue" -draw "circle 24,24 24,8" -stroke "$blue" -strokewidth 7 \
  -draw "line 24,3 24,45" -draw "line 3,24 45,24" -draw "line 9,9 39,39" -draw "line 39,9 9,39" \
  -stroke none -fill "$light" -draw "circle 24,24 24,17" -fill "$orange" -draw "circle 24,24 24,20" \
  "$window/extra.png"
convert -size 48x48 xc:none -fill "$blue" -draw "roundrectangle 6,6 42,42 4,4" -fill "$light" \
  -draw "rectangle 14,6 34,18" -fill white -draw "rectangle 12,26 36,42" -fill "$orange" \
  -draw "rectangle 28,8 32,16" "$window/save.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill white -draw "polygon 11,5 29,5 38,14 38,43 11,43" \
  -fill "$light" -draw "polygon 29,5 29,14 38,14" -stroke "$orange" -strokewidth 3 -draw "line 16,22 33,22" \
  -draw "line 16,29 33,29" -draw "line 16,36 27,36" "$window/report.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 12,18 30,18 38,26 38,45 12,45" -stroke none -fill "$orange" -draw "rectangle 21,2 27,14" \
  -draw "polygon 15,12 33,12 24,22" "$window/writecard.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 12,10 30,10 38,18 38,45 12,45" -stroke "$red" -strokewidth 4 -draw "line 18,22 32,38" \
  -draw "line 32,22 18,38" "$window/erasecard.png"
