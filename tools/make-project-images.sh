#!/usr/bin/env bash
# Draws the pictures of the project windows (wizard and open-project buttons)
# and the player model pictures the program folder ships (Pictures/*.gif,
# copied into every new project). Our own drawings, made with ImageMagick;
# the files are committed, so run this again only to change them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
icons=${1:-"$here/../projects/images"}
pictures=${2:-"$here/../resources/Pictures"}
mkdir -p "$icons" "$pictures"
blue='#1d4f7c'; orange='#f2a33a'; light='#e8eef5'

# Go on / back: a round arrow button.
convert -size 48x48 xc:none -fill "$blue" -draw "circle 24,24 24,3" \
  -fill white -stroke white -strokewidth 1 -draw "polygon 17,14 33,24 17,34" "$icons/forward.png"
convert -size 48x48 xc:none -fill "$blue" -draw "circle 24,24 24,3" \
  -fill white -stroke white -strokewidth 1 -draw "polygon 31,14 15,24 31,34" "$icons/back.png"
# Browse: a folder with a magnifying glass.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 4,10 16,10 20,14 40,14 40,38 4,38" \
  -fill white -stroke "$orange" -strokewidth 3.5 -draw "circle 27,28 27,19" -draw "line 33,35 42,44" "$icons/browse.png"
# Memory card.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 12,4 30,4 38,12 38,44 12,44" -fill "$orange" -stroke none \
  -draw "rectangle 16,8 19,16" -draw "rectangle 22,8 25,16" -draw "rectangle 28,9 31,16" "$icons/card.png"

# A player: a rounded case with a display, a card slot, two status lamps and
# the model's name; each model has its own case colour.
player() {
  local name=$1 body=$2 edge=$3
  convert -size 240x160 xc:white \
    -fill "$body" -stroke "$edge" -strokewidth 3 -draw "roundrectangle 12,24 228,140 14,14" \
    -fill '#10202e' -stroke '#0a141d' -strokewidth 2 -draw "roundrectangle 28,40 150,84 6,6" \
    -fill '#7fd3ff' -stroke none -font DejaVu-Sans-Bold -pointsize 16 -annotate +40+68 "MP3  01" \
    -fill '#0a141d' -draw "roundrectangle 28,104 150,112 3,3" \
    -fill '#5bd15b' -draw "circle 178,52 178,45" -fill "$orange" -draw "circle 204,52 204,45" \
    -fill "$light" -stroke "$edge" -strokewidth 2 -draw "circle 191,96 191,78" \
    -fill "$edge" -stroke none -draw "circle 191,96 191,90" \
    -fill white -font DejaVu-Sans-Bold -pointsize 14 -annotate +28+132 "$name" \
    -colors 64 "$pictures/$name.gif"
}
player Tirk '#2a6aa3' "$blue"
player Brenno '#5b8f3a' '#355a20'
player Oska '#8a4fa0' '#5a2f6b'
player Talvo '#b5652c' '#7a3f15'
