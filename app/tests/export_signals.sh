#!/usr/bin/env bash
# What shunshu --export-chart leaves when a signal ends it while its
# temporary file exists, when another program planted a file at that
# file's name, and with the longest file names. A preloaded shim
# (ExportShim.cpp) raises the signal in fsync and plants the file.
#   export_signals.sh PROGRAM SHIM
set -euo pipefail

program=$1 shim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The signals at their default actions, whatever this script inherits; the
# shim preloaded (an ASan build checks that its runtime comes first: it
# cannot, with a shim before it).
setting=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM --default-signal=INT
  --default-signal=TERM --default-signal=HUP LD_PRELOAD="$shim"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
run() { "${setting[@]}" "$@"; }
# What FOLDER holds, one name a line.
names() { (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort); }

# SIGINT, SIGTERM and SIGHUP: the program ends as the signal ends it, the
# temporary file is gone, and a file it would have replaced is as it was.
for signal in INT TERM HUP; do
  number=$(kill -l "$signal")
  for target in new old; do
    folder=$work/$signal-$target
    mkdir "$folder"
    [ "$target" = new ] || echo old >"$folder/chart.svg"
    status=0
    run SHUNSHU_SHIM_SIGNAL="$number" "$program" --export-chart 3 "$folder/chart.svg" \
      2>"$work/err" || status=$?
    [ "$status" -eq $((128 + number)) ] || fail "SIG$signal, $target file: exit $status, not $((128 + number))"
    # (bash itself may name the signal on stderr)
    ! grep -q '^shunshu:' "$work/err" || fail "SIG$signal, $target file: stderr '$(cat "$work/err")'"
    if [ "$target" = new ]; then
      [ -z "$(names "$folder")" ] || fail "SIG$signal, new file: left $(names "$folder")"
    else
      [ "$(names "$folder")" = chart.svg ] && [ "$(cat "$folder/chart.svg")" = old ] ||
        fail "SIG$signal, old file: the folder holds $(names "$folder" | tr '\n' ' ')"
    fi
  done
done

# Once the file is in place (the signal in the fsync of its folder, after
# the rename), the export is done: status 0 and the whole chart.
for signal in INT TERM HUP; do
  folder=$work/placed-$signal
  mkdir "$folder"
  status=0
  run SHUNSHU_SHIM_SIGNAL_PLACED="$(kill -l "$signal")" "$program" --export-chart 3 \
    "$folder/chart.svg" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] && [ "$(names "$folder")" = chart.svg ] && grep -q '</svg>' "$folder/chart.svg" ||
    fail "SIG$signal once the file is in place: exit $status, folder $(names "$folder" | tr '\n' ' ')"
done

# SIGTERM from another process, which any of the program's threads may take.
mkdir "$work/outside"
# Not through run: $! must be the program itself, not a subshell.
"${setting[@]}" SHUNSHU_SHIM_PAUSE="$work/paused" "$program" --export-chart 3 \
  "$work/outside/chart.svg" 2>/dev/null &
pid=$!
for _ in $(seq 300); do [ -e "$work/paused" ] && break; sleep 0.1; done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] && [ -z "$(names "$work/outside")" ] ||
  fail "SIGTERM from outside: exit $status, the folder holds $(names "$work/outside")"

# A signal the program ignores, as under nohup, keeps being ignored: the
# export ends as if none had come.
mkdir "$work/nohup"
status=0
run SHUNSHU_SHIM_SIGNAL="$(kill -l HUP)" env --ignore-signal=HUP "$program" --export-chart 3 \
  "$work/nohup/chart.svg" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] && [ "$(names "$work/nohup")" = chart.svg ] && grep -q '</svg>' "$work/nohup/chart.svg" ||
  fail "SIGHUP ignored: exit $status, stderr '$(cat "$work/err")', folder $(names "$work/nohup")"

# SIGKILL cannot be caught: it leaves the temporary file, named
# ".NAME.shunshu-XXXXXXXX" beside NAME; a long name is cut, at a character
# boundary, so that the whole fits 255 bytes.
long_name=$(/usr/bin/python3 -c 'print("祝" * 83 + ".svg")')  # 253 bytes
for name in chart.svg "$long_name"; do
  folder=$work/kill-${#name}
  mkdir "$folder"
  status=0
  run SHUNSHU_SHIM_SIGNAL=9 "$program" --export-chart 3 "$folder/$name" 2>/dev/null || status=$?
  [ "$status" -eq 137 ] || fail "SIGKILL: exit $status, not 137"
  /usr/bin/python3 - "$folder" "$name" <<'PY' || fail "SIGKILL leftover for a name of ${#name} characters"
import os, re, sys
folder, name = sys.argv[1], sys.argv[2].encode()
left = os.listdir(os.fsencode(folder))
if len(left) != 1:
    sys.exit(f"the folder holds {left}")
match = re.fullmatch(rb"\.(.*)\.shunshu-[0-9a-z]{8}", left[0])
if not match or not name.startswith(match.group(1)) or len(left[0]) > 255:
    sys.exit(f"leftover {left[0]!r} ({len(left[0])} bytes) is not .NAME.shunshu-XXXXXXXX")
match.group(1).decode()  # no character cut in two
if len(name) + 18 <= 255 and match.group(1) != name:
    sys.exit(f"leftover {left[0]!r} cuts a name that fits")
PY
done

# The longest names work: 246 to 255 bytes, where ".NAME." and a suffix
# would not fit.
mkdir "$work/long"
for length in 246 255; do
  name=$(printf 'a%.0s' $(seq $((length - 4)))).svg
  status=0
  run "$program" --export-chart 3 "$work/long/$name" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] && grep -q '</svg>' "$work/long/$name" ||
    fail "a name of $length bytes: exit $status, stderr '$(cat "$work/err")'"
done
[ "$(names "$work/long" | wc -l)" -eq 2 ] || fail "long names: the folder holds $(names "$work/long")"

# A file planted at the temporary file's name is neither written into nor
# renamed into place: the temporary file is made anew (O_EXCL), under
# another name.
mkdir "$work/plant" "$work/plain"
run "$program" --export-chart 3 "$work/plain/chart.svg"
status=0
run SHUNSHU_SHIM_PLANT=1 "$program" --export-chart 3 "$work/plant/chart.svg" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "planted file: exit $status, stderr '$(cat "$work/err")'"
cmp -s "$work/plain/chart.svg" "$work/plant/chart.svg" || fail "planted file: the chart differs from a plain export"
planted=$(names "$work/plant" | grep -v '^chart\.svg$' || true)
[ "$(printf '%s\n' "$planted" | grep -c '^\.chart\.svg\.shunshu-')" -eq 1 ] &&
  [ "$(tr -d J <"$work/plant/$planted" | wc -c)" -eq 0 ] &&
  [ "$(wc -c <"$work/plant/$planted")" -eq $((1 << 20)) ] ||
  fail "planted file: the folder holds $(names "$work/plant" | tr '\n' ' '), the planted file changed"

[ "$failures" -eq 0 ] || exit 1
echo "export_signals: all passed"
