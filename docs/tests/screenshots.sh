#!/usr/bin/env bash
# Opens two pages of the built manual in headless chromium and saves their
# screenshots: the command line's page (Japanese text, code blocks) and
# Getting started (tables).
#
#   docs/tests/screenshots.sh DOCS     DOCS: the folder scripts/docs.sh built into
#
# Writes DOCS/screenshots/{cli,getting-started}.png and checks that each is a
# PNG of the asked size that is not blank. Without chromium it prints one SKIPPED line.
set -euo pipefail
docs=$(realpath "$1")
out=$docs/screenshots
browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
  echo "docs screenshots: SKIPPED: no chromium"
  exit 0
fi
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars "--user-data-dir=$profile"
       --window-size=1280,1600)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
for page in cli getting-started; do
  rm -f "$out/$page.png"
  timeout 120 "$browser" "${flags[@]}" "--screenshot=$out/$page.png" \
    "file://$docs/html/$page.html" >/dev/null 2>&1 || true
  size=$(/usr/bin/python3 -c '
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", head[16:24]))' "$out/$page.png") ||
    { echo "docs screenshots: no screenshot of $page.html" >&2; exit 1; }
  [ "$size" = 1280x1600 ] || { echo "docs screenshots: $page.png is $size" >&2; exit 1; }
  # A page that failed to render (blank, or an error page) compresses to a
  # few kilobytes; a page of text and code blocks to well over 100 kB.
  bytes=$(stat -c %s "$out/$page.png")
  [ "$bytes" -gt 60000 ] || { echo "docs screenshots: $page.png looks blank ($bytes bytes)" >&2; exit 1; }
  echo "docs screenshot: $out/$page.png"
done
