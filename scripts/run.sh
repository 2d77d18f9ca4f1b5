#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window. The build tree is
# build/ (SHUNSHU_BUILD_DIR to choose another); it holds everything
# `cmake --install` puts in place, not only the window. scripts/test.sh
# builds into build-test/ and build-test-asan/, so neither undoes the other.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SHUNSHU_BUILD_DIR:-build}

scripts/deps.sh build

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHUNSHU_BUILD_TESTS=OFF -DSHUNSHU_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "shunshu: no display to open the window on; run it under a desktop session or 'xvfb-run scripts/run.sh', or use $build/cli/shunshu-cli" >&2
  exit 1
fi
exec "$build/app/shunshu" "$@"
