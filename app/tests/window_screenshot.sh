#!/usr/bin/env bash
# Starts the real program on a virtual X display, clicks "春分の日", takes a
# screenshot, and checks that the window appeared centred at 284 x 424 and
# that its list shows text afterwards (and was blank before). The program
# starts without XDG_RUNTIME_DIR: it must not warn about it, nor make a
# runtime folder in its TMPDIR.
#   window_screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail

program=$1
output=$2
screen_w=1024 screen_h=768
name=window_screenshot
source "$(dirname "$0")/on_xvfb.sh"
mkdir "$work/tmp"
printf '#!/bin/sh\nexec env -u XDG_RUNTIME_DIR TMPDIR=%q %q "$@"\n' "$work/tmp" "$program" \
  >"$work/without-runtime-dir"
chmod +x "$work/without-runtime-dir"
start_on_xvfb "${screen_w}x${screen_h}" "$work/without-runtime-dir"
wid=$form

info=$(xwininfo -id "$wid")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y')
w=$(field 'Width') h=$(field 'Height')
echo "window $wid at $x,$y size ${w}x$h"
[ "$w" -eq 284 ] && [ "$h" -eq 424 ] || fail "window is ${w}x$h, not 284x424"
cx=$(( (screen_w - w) / 2 )) cy=$(( (screen_h - h) / 2 ))
[ $(( x - cx )) -ge -1 ] && [ $(( x - cx )) -le 1 ] && [ $(( y - cy )) -ge -1 ] && [ $(( y - cy )) -le 1 ] ||
  fail "window at $x,$y is not centred (expected about $cx,$cy)"

# The inside of the list: below y = 56, a few pixels in from its frame.
list_crop="276x360+$(( x + 4 ))+$(( y + 60 ))"
list_spread() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$list_crop" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:
}
before=$(list_spread)
echo "list spread before the click: $before"
awk -v s="$before" 'BEGIN { exit !(s < 0.01) }' || fail "the list is not blank before the click ($before)"

# Button1 sits at 6,4 and is 75 x 25.
xdotool mousemove --sync $(( x + 43 )) $(( y + 16 )) click 1

after=0
for _ in $(seq 50); do
  sleep 0.2
  after=$(list_spread)
  awk -v s="$after" 'BEGIN { exit !(s > 0.1) }' && break
done
convert "$work/shot.png" -crop "${w}x$h+$x+$y" +repage "$output"
echo "list spread after the click: $after; screenshot in $output"
awk -v s="$after" 'BEGIN { exit !(s > 0.1) }' || fail "the list is still blank after clicking 春分の日 ($after)"
kill -0 "$pid" 2>/dev/null || fail "the program ended; output: $(cat "$work/program.log")"
! grep -q 'QStandardPaths' "$work/program.log" ||
  fail "the program warned about its runtime folder: $(cat "$work/program.log")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the program made $(ls -A "$work/tmp") in its TMPDIR"
