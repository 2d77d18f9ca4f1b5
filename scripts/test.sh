#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer; then the
# fuzzers for a bounded time, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHUNSHU_BUILD_TESTS=ON -DSHUNSHU_BUILD_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The JavaScript package: WebAssembly build, node --test against build's shunshu-cli, npm pack.
SHUNSHU_REQUIRE_JS=1 scripts/js.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHUNSHU_SANITIZE=ON -DSHUNSHU_BUILD_TESTS=ON -DSHUNSHU_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/fuzz.sh
scripts/windows.sh
