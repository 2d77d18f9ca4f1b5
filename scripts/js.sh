#!/usr/bin/env bash
# Builds the JavaScript package shunshu: the calendar library compiled to
# WebAssembly with Debian's emscripten (through CMake with its toolchain
# file, into build-wasm/), its wrapper, the tests (node --test,
# against BUILD/cli/shunshu-cli, which it builds when missing; BUILD is
# SHUNSHU_BUILD_DIR, by default build), and the
# tarball npm pack makes, of version VERSION. The last line printed is the tarball's path.
#   scripts/js.sh            build, test, pack
#   scripts/js.sh build      only build js/dist
# Without emcc or node it says so in one line and exits 0; with
# SHUNSHU_REQUIRE_JS=1 it fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

for tool in emcc em++ node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "js.sh: $tool not found (scripts/deps.sh test installs it): the JavaScript package is not built" >&2
    [ "${SHUNSHU_REQUIRE_JS:-0}" = 1 ] && exit 1
    exit 0
  fi
done
# Debian's emscripten runs its tools under node, which finds their modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

out=build-wasm
# The module through CMake with Emscripten's toolchain file: the library's
# sources, flags and dependencies (headers and generated tables alike) are
# CMake's, and Ninja builds it in parallel.
if [ ! -e "$out/build.ninja" ]; then
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHUNSHU_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$out" -j "${SHUNSHU_JOBS:-4}" --target shunshu_wasm
mkdir -p js/dist
node js/tools/embed.mjs "$out/js/shunshu.wasm" js/dist
node js/tools/cjs.mjs js/index.js js/dist/index.cjs
echo "js.sh: built js/dist ($(stat -c %s "$out/js/shunshu.wasm") bytes of wasm)" >&2
[ "${1:-}" = build ] && exit 0

native=${SHUNSHU_BUILD_DIR:-build}
if [ ! -x "$native/cli/shunshu-cli" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" -j4 --target shunshu-cli
fi
(cd js && SHUNSHU_CLI="$root/$native/cli/shunshu-cli" node --test test/*.test.mjs)
# npm pack from a copy of the package whose version is VERSION's, the one
# version number of the project.
rm -rf "$out/package" && mkdir -p "$out/package"
mapfile -t files < <(node -p 'require("./js/package.json").files.join("\n")')
(cd js && cp -r package.json "${files[@]}" "$root/$out/package/")
(cd "$out/package" && npm pkg set version="$(cat "$root/VERSION")")
tarball=$(cd "$out/package" && npm pack --silent --pack-destination "$root/$out" 2>/dev/null | tail -1)
(cd js && SHUNSHU_TARBALL="$root/$out/$tarball" node --test test/package.mjs test/vite.mjs)
echo "$root/$out/$tarball"
