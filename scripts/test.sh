#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build (build-test/), once under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-test-asan/); builds the manual and shoots two of its pages; then the
# fuzzers for a bounded time, and the Windows build under Wine. scripts/run.sh
# builds into build/, which this command leaves alone.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHUNSHU_BUILD_TESTS=ON -DSHUNSHU_BUILD_BENCH=ON \
  -DSHUNSHU_BUILD_POSTGRESQL=ON -DSHUNSHU_BUILD_SQLITE=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
# The JavaScript package: WebAssembly build, node --test against build-test's
# shunshu-cli, npm pack.
SHUNSHU_BUILD_DIR=build-test SHUNSHU_REQUIRE_JS=1 scripts/js.sh

cmake -S . -B build-test-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHUNSHU_SANITIZE=ON -DSHUNSHU_BUILD_TESTS=ON -DSHUNSHU_BUILD_BENCH=OFF \
  -DSHUNSHU_BUILD_POSTGRESQL=ON -DSHUNSHU_BUILD_SQLITE=ON
cmake --build build-test-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-test-asan --output-on-failure -j "$jobs"

scripts/docs.sh build-test
docs/tests/screenshots.sh build-test/docs

scripts/fuzz.sh
scripts/windows.sh
