#!/usr/bin/env bash
# How shunshu-cli ends when its output goes away, as a shell runs it:
# - an output that cannot be written (a full disk, a closed stdout) ends the
#   command with status 3 and one line, also "day -" on an endless input;
# - a pipe closed by its reader ends it by SIGPIPE (status 141), as it ends
#   any Unix tool; with SIGPIPE ignored, the write fails, and the status is 3;
# - SIGINT ends it as SIGINT ends any tool (status 130).
#   output_end.sh CLI
set -uo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect TAG STATUS MESSAGE: the status, and stderr exactly MESSAGE (or empty).
expect() {
  [ "$got" -eq "$2" ] || fail "$1: exit $got, not $2"
  [ "$(cat "$work/err")" = "$3" ] || fail "$1: stderr '$(head -c 300 "$work/err")', not '$3'"
}
cannot_write="shunshu-cli: cannot write the output"
long=(range 0001-01-01 9999-12-31 --formula previous)

# The signals as a login shell has them, whatever this script inherits.
run() { env --default-signal=PIPE --default-signal=INT "$cli" "$@"; }

yes 2026-05-06 | timeout 20 "$cli" day - >/dev/full 2>"$work/err"
got=${PIPESTATUS[1]}
expect "day - on an endless input to /dev/full" 3 "$cannot_write"
yes 2026-05-06 | timeout 20 "$cli" day - >&- 2>"$work/err"
got=${PIPESTATUS[1]}
expect "day - on an endless input with stdout closed" 3 "$cannot_write"
for command in "day 2026-05-06 2026-05-07" "year 2026" "${long[*]}" "listing 3" \
  "business list 2026-01-01 2027-01-01" "business list 0001-01-01 9999-12-31 --formula previous" \
  "business closed 0001-01-01 9999-12-31 --formula previous --format ics"; do
  # shellcheck disable=SC2086
  timeout 20 "$cli" $command >/dev/full 2>"$work/err"
  got=$?
  expect "$command to /dev/full" 3 "$cannot_write"
done

run "${long[@]}" 2>"$work/err" | head -n 1 >"$work/out"
got=${PIPESTATUS[0]}
expect "a pipe closed by its reader" 141 ""
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "head got no line"
env --ignore-signal=PIPE "$cli" "${long[@]}" 2>"$work/err" | head -n 1 >/dev/null
got=${PIPESTATUS[0]}
expect "a closed pipe with SIGPIPE ignored" 3 "$cannot_write"
# business list and closed write as they go, as range does.
for command in "business list" "business closed"; do
  # shellcheck disable=SC2086
  run $command 0001-01-01 9999-12-31 --formula previous 2>"$work/err" | head -n 1 >"$work/out"
  got=${PIPESTATUS[0]}
  expect "$command: a pipe closed by its reader" 141 ""
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$command: head got no line"
done

# SIGINT while day - waits for its next line.
mkfifo "$work/in"
# Not through run: $! must be the program itself, not a subshell.
env --default-signal=INT "$cli" day - <"$work/in" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/in"
echo 2026-05-06 >&3
for _ in $(seq 100); do [ -s "$work/out" ] && break; sleep 0.1; done
kill -INT "$pid"
wait "$pid"
got=$?
exec 3>&-
expect "SIGINT" 130 ""
[ "$(cat "$work/out")" = "2026-05-06	Wed	振替休日" ] || fail "SIGINT: stdout '$(cat "$work/out")'"

[ "$failures" -eq 0 ] || exit 1
echo "output_end: all passed"
