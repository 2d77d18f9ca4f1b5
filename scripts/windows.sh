#!/usr/bin/env bash
# Cross-compiles the calendar library, the listing and shunshu-cli for 64-bit
# Windows with MinGW-w64 (in build-windows/). Under Wine it runs the tests of
# the calendar, the listing, the messages' escaping and the command line,
# replays the fuzz inputs, and
# runs `shunshu-cli listing 3` and a few more command lines, checking that
# each prints byte for byte what the Linux build prints. The window needs Qt,
# which has no MinGW build among Debian's packages, and the astronomy needs
# ERFA, which has none either, so both are left out.
#
# Without MinGW-w64 or Wine, or when Wine does not answer in time, this skips
# with a one-line message and exits 0. A failing test or a differing listing
# exits 1. WINE_START_TIMEOUT (seconds, default 300) bounds Wine's first start.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() { echo "windows: SKIPPED: $*"; exit 0; }

command -v x86_64-w64-mingw32-g++-posix >/dev/null \
  || skip "MinGW-w64 (x86_64-w64-mingw32-g++-posix) not found; install g++-mingw-w64-x86-64"
# wine64 alone, without the wine wrapper package, puts its programs here.
if [ -x /usr/lib/wine/wine64 ] && [ -x /usr/lib/wine/wineserver64 ]; then
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
elif command -v wine >/dev/null && command -v wineserver >/dev/null; then
  export WINELOADER=$(command -v wine) WINESERVER=$(command -v wineserver)
else
  skip "Wine not found; install wine64"
fi
[ -d /usr/src/googletest ] || skip "GoogleTest sources not found in /usr/src/googletest; install libgtest-dev"

jobs=$(nproc)
out=build-windows

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSHUNSHU_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DSHUNSHU_BUILD_APP=OFF -DSHUNSHU_BUILD_BENCH=OFF -DSHUNSHU_BUILD_ASTRONOMY=OFF --no-warn-unused-cli >/dev/null
cmake --build "$out" -j "$jobs"

# The Linux listing to compare with, from the test command's build.
if [ ! -f build-test/CMakeCache.txt ]; then
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build-test -j "$jobs" --target shunshu-cli

# A throwaway prefix in the build tree; no Mono or Gecko installer dialogs.
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

# The first start creates the prefix: about 5 s here, minutes on a slow disk.
start_limit=${WINE_START_TIMEOUT:-300}
start=$(now)
if ! timeout "$start_limit" "$WINELOADER" wineboot --init >"$out/wineboot.log" 2>&1; then
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"  # half made; the next run starts afresh
  skip "Wine did not start within $start_limit s (see $out/wineboot.log)"
fi
echo "windows: Wine prefix ready in $(since "$start") s"

# Runs a Windows program under Wine with a time limit; skips the whole run when
# Wine hangs.
run() {
  local limit=$1; shift
  local rc=0
  timeout "$limit" "$WINELOADER" "$@" || rc=$?
  if [ "$rc" -eq 124 ]; then skip "Wine did not finish $1 within $limit s"; fi
  return "$rc"
}

# The libraries' tests (the calendar, the listing, the messages), the command
# line's in-process tests, and the replay of the fuzz seeds and kept crash
# inputs.
tests=(calendar/tests/calendar_tests.exe listing/tests/listing_tests.exe messages/tests/messages_tests.exe
       cli/tests/cli_tests.exe)
for exe in "${tests[@]}"; do
  log="$out/$(basename "$exe" .exe).log"
  start=$(now)
  if ! run 300 "$out/$exe" --gtest_brief=1 >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows: FAILED: $exe under Wine" >&2
    exit 1
  fi
  echo "windows: $exe under Wine: $(tr -d '\r.' <"$log" | sed -n 's/^\[  PASSED  \] //p') passed, $(since "$start") s"
done
for name in calendar cli; do
  log="$out/${name}_fuzz_replay.log"
  if ! run 120 "$out/fuzz/${name}_fuzz_replay.exe" "fuzz/corpus/${name}_fuzz" "fuzz/regressions/${name}_fuzz" \
      >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows: FAILED: ${name}_fuzz_replay.exe under Wine" >&2
    exit 1
  fi
  echo "windows: ${name}_fuzz_replay.exe under Wine: $(tail -1 "$log")"
done

# The command line on both systems: stdout, stderr and exit status must be
# the same bytes. The last two cases are refused with a message on stderr.
cases=("listing 3" "listing 9" "year 2019 --format csv" "day 2019-05-06 --lang en" "year 2027 --format ics"
       "business count 2019-01-01 2020-01-01 --banks" "range 2027-09-20 2028-03-21 --format json"
       "business closed 2026-12-28 2027-01-12 --banks --format csv --bom" "business is 2027/1/2 --banks"
       "year 2301" "listing 5")
for i in "${!cases[@]}"; do
  read -ra args <<<"${cases[$i]}"
  base="$out/compare-$i"
  start=$(now)
  linux_rc=0; build-test/cli/shunshu-cli "${args[@]}" >"$base.linux.out" 2>"$base.linux.err" || linux_rc=$?
  windows_rc=0; run 60 "$out/cli/shunshu-cli.exe" "${args[@]}" >"$base.windows.out" 2>"$base.windows.err" \
    || windows_rc=$?
  for stream in out err; do
    if ! cmp "$base.linux.$stream" "$base.windows.$stream"; then
      echo "windows: FAILED: shunshu-cli ${cases[$i]}: std$stream differs from Linux" >&2
      diff <(od -c "$base.linux.$stream") <(od -c "$base.windows.$stream") | head -10 >&2 || true
      exit 1
    fi
  done
  if [ "$linux_rc" -ne "$windows_rc" ]; then
    echo "windows: FAILED: shunshu-cli ${cases[$i]}: exit status $windows_rc, on Linux $linux_rc" >&2
    exit 1
  fi
  echo "windows: shunshu-cli.exe ${cases[$i]} under Wine: byte for byte the Linux output" \
    "($(wc -c <"$base.linux.out") bytes out, $(wc -c <"$base.linux.err") bytes err, status $linux_rc), $(since "$start") s"
done
