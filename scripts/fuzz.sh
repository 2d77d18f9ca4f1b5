#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/), and runs each for a bounded
# time from its seed corpus. Any finding fails the run; its input is kept
# under build-fuzz/findings/<target>/ (copy it into fuzz/regressions/<target>/
# once fixed, so the ordinary tests replay it).
#   scripts/fuzz.sh              every target, 30 seconds each (in parallel)
#   FUZZ_TIME=300 scripts/fuzz.sh calendar_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_TIME:-30}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(calendar_fuzz cli_fuzz official_fuzz)

for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz: $tool not found; install clang and libclang-rt-14-dev (scripts/deps.sh test)" >&2
    exit 1
  fi
done

out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DSHUNSHU_FUZZ=ON -DSHUNSHU_BUILD_TESTS=OFF -DSHUNSHU_BUILD_BENCH=OFF -DSHUNSHU_BUILD_APP=OFF \
  --no-warn-unused-cli >/dev/null
cmake --build "$out" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for t in "${targets[@]}"; do
  # The corpus grows in the build tree; the committed seeds stay as they are.
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  "$out/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1024 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "fuzz/corpus/$t" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$out/$t.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/$t.log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1)
    echo "fuzz: $t: no findings; ${runs:-?} executions in ${secs:-?} s (${rate:-?} exec/s), $cov, corpus $(ls "$out/corpus/$t" | wc -l) files"
  else
    status=1
    echo "fuzz: $t: FINDING (log $out/$t.log):" >&2
    grep -E 'ERROR|runtime error|broken invariant|deadly signal|Test unit written' "$out/$t.log" | head -8 >&2 || true
  fi
done
exit $status
