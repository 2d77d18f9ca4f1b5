#!/usr/bin/env bash
# Starts the real program on a virtual X display, clicks "秋分の日", presses
# Ctrl+G, and checks that the chart opens in a window of its own for
# September, that it shows the orange marks of the disagreeing years, and
# that it follows its window down to 600 x 400. Screenshots of the chart at
# its first size and at 600 x 400 go to OUTPUT.png and OUTPUT-600x400.png.
#   chart_screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail

program=$1
output=$2
small=${output%.png}-600x400.png
name=chart_screenshot
source "$(dirname "$0")/on_xvfb.sh"
start_on_xvfb 1280x1024 "$program"
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }
fx=$(geometry "$form" 'Absolute upper-left X') fy=$(geometry "$form" 'Absolute upper-left Y')

# Button2 sits at 6,29 and is 75 x 25; the click also gives the form the keyboard.
xdotool mousemove --sync $(( fx + 43 )) $(( fy + 41 )) click 1
sleep 0.5
xdotool key ctrl+g

chart=$(timeout 20 xdotool search --sync --onlyvisible --name '^グラフ: 秋分の日$' | head -n 1) ||
  fail "no chart window for September appeared; program output: $(cat "$work/program.log")"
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
