#!/usr/bin/env bash
# Starts the real program on a virtual X display under the locale LANG
# (C.UTF-8 unless given), clicks "秋分の日", presses Ctrl+G, and checks that the chart
# opens in a window of its own for September, titled in the locale's
# language, that it shows the orange marks of the disagreeing years, that
# hovering the point of 2107 brings up its tooltip, and that the chart
# follows its window down to 600 x 400. Screenshots of the chart at its
# first size, of it with the tooltip (and room on the right for that), and of the chart at
# 600 x 400 go to OUTPUT.png, OUTPUT-hover.png and OUTPUT-600x400.png.
#   chart_screenshot.sh PROGRAM OUTPUT.png [LANG]
set -euo pipefail

program=$1
output=$2
hover=${output%.png}-hover.png
small=${output%.png}-600x400.png
lang=${3:-C.UTF-8}
case $lang in
  en*) title='Chart: Autumnal Equinox Day' ;;
  *) title='グラフ: 秋分の日' ;;
esac
name="chart_screenshot ($lang)"
source "$(dirname "$0")/on_xvfb.sh"
# The locale is the program's alone: the X tools keep theirs.
in_locale() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$lang" "$@"; }
printf '#!/bin/sh\nexec env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="%s" "%s"\n' "$lang" "$program" \
  >"$work/program.sh"
chmod +x "$work/program.sh"
start_on_xvfb 1280x1024 "$work/program.sh"
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }
fx=$(geometry "$form" 'Absolute upper-left X') fy=$(geometry "$form" 'Absolute upper-left Y')

# Button2 sits at 6,29 and is 75 x 25; the click also gives the form the keyboard.
xdotool mousemove --sync $(( fx + 43 )) $(( fy + 41 )) click 1
sleep 0.5
xdotool key ctrl+g

chart=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
  fail "no chart window '$title' appeared; program output: $(cat "$work/program.log")"
[ "$chart" != "$form" ] || fail "the chart opened in the main window"

# Shoots the chart's window into FILE and prints the share of its pixels in
# the orange of the disagreeing years.
shoot() {
  local x y w h
  x=$(geometry "$chart" 'Absolute upper-left X') y=$(geometry "$chart" 'Absolute upper-left Y')
  w=$(geometry "$chart" 'Width') h=$(geometry "$chart" 'Height')
  echo "chart window at $x,$y size ${w}x$h" >&2
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "${w}x$h+$x+$y" +repage "$1"
  convert "$1" -fill black +opaque '#e67e00' -fill white -opaque '#e67e00' -colorspace Gray \
    -format '%[fx:mean]' info:
}

sleep 1
orange=$(shoot "$output")
echo "orange share at the first size: $orange; screenshot in $output"
awk -v s="$orange" 'BEGIN { exit !(s > 0.0002) }' || fail "no orange marks in the chart ($orange)"

# Hovering the point of 2107 (September's last circle: the disagreeing years
# are drawn last, in year order), found in the SVG of the chart at the
# window's size, brings up a tooltip in the pale yellow of Qt's tooltips.
x=$(geometry "$chart" 'Absolute upper-left X') y=$(geometry "$chart" 'Absolute upper-left Y')
w=$(geometry "$chart" 'Width') h=$(geometry "$chart" 'Height')
in_locale env -u DISPLAY "$program" --export-chart 9 "$work/chart.svg" --size "${w}x$h" 2>/dev/null ||
  fail "no SVG of the chart at ${w}x$h"
read -r px py < <(/usr/bin/python3 - "$work/chart.svg" <<'PY'
import sys, xml.etree.ElementTree as ET
last = ET.parse(sys.argv[1]).getroot().findall(".//{http://www.w3.org/2000/svg}circle")[-1]
print(round(float(last.get("cx"))), round(float(last.get("cy"))))
PY
)
tooltip_pixels() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -fill black +opaque '#ffffdc' -fill white -opaque '#ffffdc' -colorspace Gray \
    -format '%[fx:mean*w*h]' info:
}
before=$(tooltip_pixels)
xdotool mousemove --sync $(( x + px - 3 )) $(( y + py + 3 ))
xdotool mousemove --sync $(( x + px )) $(( y + py ))
shown=0
for _ in $(seq 30); do
  sleep 0.2
  after=$(tooltip_pixels)
  awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b > 2000) }' && { shown=1; break; }
done
[ "$shown" -eq 1 ] || fail "no tooltip over the point of 2107 at $px,$py ($before -> $after pale pixels)"
sleep 0.3
import -window root "$work/shot.png"
convert "$work/shot.png" -crop "$(( w + 350 ))x$h+$x+$y" +repage "$hover"
echo "tooltip over 2107 at $px,$py: $after pale pixels; screenshot in $hover"
xdotool mousemove --sync 0 $(( y + h + 50 ))

xdotool windowsize --sync "$chart" 600 400 || true
for _ in $(seq 30); do
  [ "$(geometry "$chart" 'Width')x$(geometry "$chart" 'Height')" = 600x400 ] && break
  sleep 0.2
done
[ "$(geometry "$chart" 'Width')x$(geometry "$chart" 'Height')" = 600x400 ] ||
  fail "the chart window did not take 600 x 400"
sleep 1
orange=$(shoot "$small")
echo "orange share at 600 x 400: $orange; screenshot in $small"
awk -v s="$orange" 'BEGIN { exit !(s > 0.0002) }' || fail "no orange marks at 600 x 400 ($orange)"
kill -0 "$pid" 2>/dev/null || fail "the program ended; output: $(cat "$work/program.log")"
