#!/usr/bin/env bash
# Runs shunshu --export-chart as a user would, with no display: the SVG of
# each month parses as XML, declares its size in pixels, names a CJK font
# after the first family, holds one circle per year 1949..2150, draws the
# days' names over them and labels the years in which the formula sets
# disagree with the set that is right, in English under an English locale
# and in Japanese under the C locale; the PNG has the size asked for; each
# bad input exits 2 with one message, its quoted arguments escaped, and
# leaves no file behind; --help and --version answer on stdout. Without
# XDG_RUNTIME_DIR the program says nothing on stderr and makes nothing in
# TMPDIR.
#   export_chart.sh PROGRAM
set -euo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# No display, no platform chosen: the program must pick the offscreen one.
# English unless LANG is given. No runtime directory either, and a TMPDIR of
# our own: the program must say nothing of it and make nothing there.
mkdir "$work/tmp"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" LANG="${LANG_FOR_RUN:-en_US.UTF-8}" "$program" "$@"
}
# Runs an export that must succeed: exit 0 and nothing on stderr.
#   written TAG ARGUMENT...
written() {
  local tag=$1 status=0
  shift
  run "$@" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
    fail "$tag: exit $status, stderr '$(cat "$work/err")'"
}

check_svg() {  # FILE WIDTHxHEIGHT LABEL...
  /usr/bin/python3 - "$@" <<'PY'
import re, sys, xml.etree.ElementTree as ET
path, size, labels = sys.argv[1], sys.argv[2], sys.argv[3:]
ns = "{http://www.w3.org/2000/svg}"
root = ET.parse(path).getroot()
circles = root.findall(f".//{ns}circle")
texts = ["".join(t.itertext()) for t in root.iter(f"{ns}text")]
problems = []
width, height = size.split("x")
if (root.get("width"), root.get("height")) != (width + "px", height + "px"):
    problems.append(f"declared size {root.get('width')} x {root.get('height')}, not {size} px")
if root.get("viewBox") != f"0 0 {width} {height}":
    problems.append(f"viewBox {root.get('viewBox')}")
families = [e.get("font-family") for e in root.iter() if e.get("font-family")]
second = {[f.strip(" '") for f in value.split(",")][1:2] == ["Noto Sans CJK JP"] for value in families}
if not families or second != {True}:
    problems.append(f"font families without Noto Sans CJK JP second: {set(families)}")
if len(circles) != 202:
    problems.append(f"{len(circles)} circles, not 202")
# The days' names ("Mar 21") come after the last circle: they lie over the points.
order = [e for e in root.iter() if e.tag in (f"{ns}circle", f"{ns}text")]
last_circle = max(i for i, e in enumerate(order) if e.tag == f"{ns}circle")
day_names = [i for i, e in enumerate(order)
             if e.tag == f"{ns}text" and re.fullmatch(r"(Mar|Sep) \d\d", "".join(e.itertext()))]
if len(day_names) < 2 or min(day_names) < last_circle:
    problems.append(f"day names at {day_names}, not all after the last circle at {last_circle}")
for label in labels:
    if texts.count(label) != 1:
        problems.append(f"label {label!r} appears {texts.count(label)} times")
marks = [t for t in texts if t[:4].isdigit() and t[4:5] == " "]
if sorted(marks) != sorted(labels):
    problems.append(f"year labels {marks}, expected {labels}")
if problems:
    sys.exit(f"{path}: " + "; ".join(problems))
PY
}

png_size() {  # FILE -> WIDTHxHEIGHT, from the IHDR chunk
  /usr/bin/python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}

# The two months, by number and by name.
written march.svg --export-chart march "$work/march.svg"
check_svg "$work/march.svg" 900x560 "2055 new" "2088 new" "2121 new" || fail "march.svg"
written september.SVG --export-chart 9 "$work/september.SVG" --size 1200x700
check_svg "$work/september.SVG" 1200x700 "2074 new" "2107 previous" || fail "september.SVG"

# Under the C locale the chart speaks Japanese (an SVG splits a Japanese line
# where the script changes, so the texts are read joined).
LANG_FOR_RUN=C written march-ja.svg --export-chart 3 "$work/march-ja.svg"
/usr/bin/python3 - "$work/march-ja.svg" <<'PY' || fail "march-ja.svg"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
joined = "".join("".join(t.itertext()) for t in root.iter("{http://www.w3.org/2000/svg}text"))
missing = [t for t in ("春分の日: 3月の春分の瞬間", "両方の式で同じ日", "2055 新しい式", "21日")
           if t not in joined]
if missing or "formula" in joined:
    sys.exit(f"{sys.argv[1]}: missing {missing} in {joined[:200]!r}")
PY

# PNG at the size asked for, and at the default size.
written small.png --export-chart 3 "$work/small.png" --size 600x400
[ "$(png_size "$work/small.png")" = 600x400 ] || fail "small.png is $(png_size "$work/small.png"), not 600x400"
written default.png --export-chart September "$work/default.png"
[ "$(png_size "$work/default.png")" = 900x560 ] || fail "default.png is $(png_size "$work/default.png"), not 900x560"

# Bad input: exit 2, a message that names the problem, and no file left over.
# Each row: tag | arguments (| separated) | a piece of the message.
bad_cases=(
  "month 4|--export-chart|4|$work/bad/out.svg|unknown month '4'"
  "month name misspelt|--export-chart|marhc|$work/bad/out.svg|unknown month 'marhc'"
  "unknown extension .pdf|--export-chart|3|$work/bad/out.pdf|must end in .svg or .png"
  "no extension|--export-chart|3|$work/bad/out|must end in .svg or .png"
  "directory that does not exist|--export-chart|3|$work/bad/missing/out.svg|cannot write '$work/bad/missing/out.svg'"
  "a directory as the file|--export-chart|3|$work/bad/dir.png|cannot write '$work/bad/dir.png'"
  "size without height|--export-chart|3|$work/bad/out.png|--size|600|bad size '600'"
  "size zero|--export-chart|3|$work/bad/out.png|--size|0x400|bad size '0x400'"
  "size too large|--export-chart|3|$work/bad/out.png|--size|9000x400|bad size '9000x400'"
  "size too small to read|--export-chart|3|$work/bad/out.png|--size|200x120|chart size 200x120 is below the smallest legible one, 600x400"
  "a pixel too narrow|--export-chart|9|$work/bad/out.svg|--size|599x400|chart size 599x400 is below"
  "a pixel too low|--export-chart|3|$work/bad/out.png|--size|600x399|chart size 600x399 is below"
  "--help with more|--help|3|unknown argument '3' after --help"
  "file missing|--export-chart|3|needs MONTH and FILE"
  "unknown option after the file|--export-chart|3|$work/bad/out.png|--width|600|unknown argument '--width'"
)
mkdir -p "$work/bad/dir.png"
for row in "${bad_cases[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  tag=${fields[0]} expected=${fields[-1]}
  args=("${fields[@]:1:${#fields[@]}-2}")
  status=0
  run "${args[@]}" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$tag: exit $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$expected" "$work/err" ||
    fail "$tag: message '$(cat "$work/err")' lacks '$expected'"
  leftovers=$(find "$work/bad" -mindepth 1 ! -path "$work/bad/dir.png" | head -n 5)
  [ -z "$leftovers" ] || fail "$tag: left behind: $leftovers"
done

# Control and format characters in what a message quotes are escaped, so it
# stays one line and shows what was typed.
# Each row: tag, month, file, a piece of the message.
escaped_cases=(
  "month with a newline and a format character"
  "ma"$'\n'"rch"$'\u200b' "$work/bad/out.svg" "unknown month 'ma\\x0arch\\xe2\\x80\\x8b'"
  "file name with a tab and a right-to-left override"
  3 "$work/bad/a"$'\t'"b"$'\u202e'".pdf" "'$work/bad/a\\x09b\\xe2\\x80\\xae.pdf': the file name must end"
  "file name with bytes that are no UTF-8, as shunshu-cli writes them"
  3 "$work/bad/a"$'\xff\xe3\x81'".pdf" "'$work/bad/a\\xff\\xe3\\x81.pdf': the file name must end"
  "a folder with a byte that is no UTF-8"
  3 "$work/bad/"$'\xff'"/a.svg" "cannot write '$work/bad/\\xff/a.svg': "
  "month with a byte that is no UTF-8"
  $'\xff' "$work/bad/out.svg" "unknown month '\\xff'"
)
for ((i = 0; i < ${#escaped_cases[@]}; i += 4)); do
  tag=${escaped_cases[i]} expected=${escaped_cases[i + 3]}
  status=0
  run --export-chart "${escaped_cases[i + 1]}" "${escaped_cases[i + 2]}" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$expected" "$work/err" ||
    fail "$tag: exit $status, message '$(cat "$work/err")' lacks '$expected'"
done

# A file name that is no UTF-8 is written byte for byte.
written "a name that is no UTF-8" --export-chart 3 "$work/x"$'\xff'"y.svg"
grep -q '</svg>' "$work/x"$'\xff'"y.svg" 2>/dev/null || fail "no chart at the name x\\xffy.svg"

# Arguments other than --export-chart are refused too, without a display as
# on the platform a user chooses; Qt's own arguments pass, but the window
# needs a display.
status=0
run --bogus 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -qF "unknown argument '--bogus'" "$work/err" ||
  fail "--bogus without a display: exit $status, message $(cat "$work/err")"
status=0
QT_QPA_PLATFORM=offscreen "$program" -style fusion --bogus 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -qF "unknown argument '--bogus'" "$work/err" ||
  fail "--bogus on the offscreen platform: exit $status, message $(cat "$work/err")"
status=0
run -style fusion 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "no display to open the window on" "$work/err" ||
  fail "the window without a display: exit $status, message $(cat "$work/err")"
status=0
run 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "no display to open the window on" "$work/err" ||
  fail "the window without a display or arguments: exit $status, message $(cat "$work/err")"

# --help and --version: stdout, exit 0, no display needed.
for option in --help -h --version; do
  status=0
  run "$option" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "$option: exit $status"
  [ ! -s "$work/err" ] || fail "$option: stderr $(cat "$work/err")"
done
run --help >"$work/out" 2>/dev/null
grep -q '^usage: shunshu \[--export-chart MONTH FILE \[--size WIDTHxHEIGHT\]\]$' "$work/out" &&
  grep -q 'at least 600x400' "$work/out" || fail "--help: $(cat "$work/out")"
run --version >"$work/out" 2>/dev/null
grep -qx 'shunshu [0-9]*\.[0-9]*\.[0-9]*' "$work/out" || fail "--version: $(cat "$work/out")"

# The README's command for the chart at its top gives that file byte for
# byte (the chart's language follows the locale: the file is English).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
line=$(grep -m 1 -- '--export-chart march docs/march-chart.svg' "$source_dir/README.md") ||
  fail "the README gives no command for docs/march-chart.svg"
line=${line%%#*}
line=${line//build\/app\/shunshu/\"\$program\"}
line=${line//docs\/march-chart.svg/\"\$work\/readme-chart.svg\"}
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE \
  -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" program="$program" work="$work" bash -c "$line" 2>"$work/err" ||
  fail "the README's chart command fails: $(cat "$work/err")"
cmp -s "$work/readme-chart.svg" "$source_dir/docs/march-chart.svg" ||
  fail "the README's chart command does not give docs/march-chart.svg ($line)"

leftovers=$(find "$work/tmp" -mindepth 1 | head -n 5)
[ -z "$leftovers" ] || fail "the program made $leftovers"

[ "$failures" -eq 0 ] || exit 1
echo "export_chart: all passed"
