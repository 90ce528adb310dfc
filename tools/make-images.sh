#!/usr/bin/env bash
# Draws the program's own window pictures (menu icons, splash, logo) with
# ImageMagick. The PNG files are committed; run this again only to change them.
set -euo pipefail
out=${1:-"$(dirname "$0")/../shell/windows/images"}
mkdir -p "$out"
blue='#1d4f7c'; orange='#f2a33a'; light='#e8eef5'

# New project: a sheet with a folded corner and a plus.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill white \
  -draw "polygon 11,5 29,5 38,14 38,43 11,43" -fill "$light" -draw "polygon 29,5 29,14 38,14" \
  -stroke "$orange" -strokewidth 4 -draw "line 24,21 24,37" -draw "line 16,29 32,29" "$out/new.png"
# Open project: a folder.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 5,12 18,12 22,16 43,16 43,40 5,40" -fill "$orange" \
  -draw "polygon 5,40 11,22 47,22 41,40" "$out/open.png"
# Settings: three sliders.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 3 \
  -draw "line 8,13 40,13" -draw "line 8,24 40,24" -draw "line 8,35 40,35" \
  -fill "$orange" -strokewidth 2.5 -draw "circle 30,13 30,18" -draw "circle 16,24 16,29" -draw "circle 26,35 26,40" \
  "$out/config.png"
# Exit: a power sign.
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 4 -fill none \
  -draw "arc 8,10 40,42 -50,230" -stroke "$orange" -draw "line 24,5 24,24" "$out/exit.png"
# Help: a question mark in a circle.
convert -size 48x48 xc:none -fill "$blue" -draw "circle 24,24 24,3" \
  -fill white -font DejaVu-Sans-Bold -pointsize 30 -gravity center -annotate +0+1 "?" "$out/help.png"
# Splash background: a dark blue gradient with sound rings.
convert -size 480x300 gradient:'#2a6aa3'-'#0f2f4d' -fill none -stroke '#ffffff22' -strokewidth 3 \
  -draw "circle 390,90 390,40" -draw "circle 390,90 390,15" -draw "circle 390,90 390,-10" \
  -stroke none -fill "$orange" -draw "circle 390,90 390,65" \
  -fill white -draw "roundrectangle 32,40 112,120 14,14" -fill "$blue" -draw "circle 72,80 72,60" \
  -fill "$orange" -draw "circle 72,80 72,72" "$out/splash.png"
# Menu banner logo.
convert -size 488x80 xc:none -fill white -draw "roundrectangle 4,12 60,68 10,10" -fill "$blue" \
  -draw "circle 32,40 32,26" -fill "$orange" -draw "circle 32,40 32,34" \
  -fill white -font DejaVu-Sans-Bold -pointsize 26 -annotate +76+40 "Tirk Software" "$out/logo.png"
# (The subtitle under the logo is a label of the main menu, so it follows the language.)
# Memory-card chooser: OK (a tick), Cancel (a cross), Explore (a card under a magnifier).
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 6 -fill none \
  -draw "polyline 9,25 20,36 40,12" "$out/ok.png"
convert -size 48x48 xc:none -stroke "$orange" -strokewidth 6 \
  -draw "line 12,12 36,36" -draw "line 36,12 12,36" "$out/cancel.png"
convert -size 48x48 xc:none -stroke "$blue" -strokewidth 2.5 -fill "$light" \
  -draw "polygon 6,6 24,6 30,12 30,40 6,40" -fill "$orange" -stroke none \
  -draw "rectangle 11,9 14,15" -draw "rectangle 17,9 20,15" -draw "rectangle 23,11 26,15" \
  -fill none -stroke "$blue" -strokewidth 3.5 -draw "circle 30,30 30,20" -draw "line 37,37 45,45" "$out/explore.png"
