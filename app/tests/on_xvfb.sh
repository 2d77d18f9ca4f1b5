# Sourced by the screenshot tests: starts a virtual X display and the real
# program on it, and cleans both up on exit.
#   name=my_test; source on_xvfb.sh; start_on_xvfb WIDTHxHEIGHT PROGRAM
# Afterwards DISPLAY is set, $work is a scratch folder, $pid is the program
# and $form its window "Form1"; fail MESSAGE exits 1 naming the test.

work=$(mktemp -d)
pid= xvfb=
cleanup() {
  for p in $pid $xvfb; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$name: $*" >&2; exit 1; }

start_on_xvfb() {
  # Xvfb picks a free display itself and writes its number once it is ready.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"

  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb \
    "$2" >"$work/program.log" 2>&1 &
  pid=$!

  form=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    fail "no window named Form1 appeared; program output: $(cat "$work/program.log")"
}
