#!/usr/bin/env bash
# Draws the two pictures the report template refers to, with ImageMagick.
# logo_menu.jpg sits at the left of the page banner; sf_menu.jpg is the
# banner's background: flat where the logo lies, so the two meet without a
# seam, then a soft gradient with faint sound rings. Both are 88 pixels high,
# the banner's height in report.htm. The JPEG files are committed; run this
# again only to change them.
set -euo pipefail
out=${1:-"$(dirname "$0")/../resources/Report"}
mkdir -p "$out"
dark='#0f2f4d'; mid='#2a6aa3'; blue='#1d4f7c'; orange='#f2a33a'; pale='#c9d8e6'
quality=(-strip -quality 90 -sampling-factor 4:4:4)

# Logo: the program's mark (a speaker cone in a rounded tile) and its name.
convert -size 320x88 "xc:$dark" \
  -fill white -draw "roundrectangle 20,16 76,72 12,12" \
  -fill "$blue" -draw "circle 48,44 48,28" -fill "$orange" -draw "circle 48,44 48,37" \
  -fill white -font DejaVu-Sans-Bold -pointsize 25 -annotate +94+46 "Tirk Software" \
  -fill "$orange" -draw "rectangle 95,58 135,61" \
  -fill "$pale" -font DejaVu-Sans -pointsize 12 -annotate +143+63 "MP3 player projects" \
  "${quality[@]}" "$out/logo_menu.jpg"

# Background: 340 flat pixels under the logo, the gradient, then the end
# colour, which is also the page's banner colour past the picture's right end.
# The rings sit where a banner of the page's usual width ends.
convert \( -size 340x88 "xc:$dark" \) \( -size 700x88 -define gradient:direction=east "gradient:$dark-$mid" \) \
  \( -size 560x88 "xc:$mid" \) +append \
  -fill none -stroke '#ffffff1a' -strokewidth 3 \
  -draw "circle 930,44 930,14" -draw "circle 930,44 930,-16" -draw "circle 930,44 930,-46" \
  -draw "circle 930,44 930,-76" -stroke none -fill '#f2a33aaa' -draw "circle 930,44 930,34" \
  "${quality[@]}" "$out/sf_menu.jpg"
