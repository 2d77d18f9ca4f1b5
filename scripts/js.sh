#!/usr/bin/env bash
# Builds the JavaScript package shunshu: the calendar library compiled to
# WebAssembly with Debian's emscripten, its wrapper, the tests (node --test,
# against BUILD/cli/shunshu-cli, which it builds when missing; BUILD is
# SHUNSHU_BUILD_DIR, by default build), and the
# tarball npm pack makes. The last line printed is the tarball's path.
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
mkdir -p "$out/obj"
# The library's sources, as calendar/CMakeLists.txt lists them.
mapfile -t sources < <(sed -n '/^set(SHUNSHU_CALENDAR_SOURCES/,/)/p' calendar/CMakeLists.txt |
                       sed 's/#.*//; s/set(SHUNSHU_CALENDAR_SOURCES//; s/)//' | tr -s ' \t' '\n' |
                       grep '\.cpp$')
[ ${#sources[@]} -gt 0 ] || { echo "js.sh: no sources in calendar/CMakeLists.txt's SHUNSHU_CALENDAR_SOURCES" >&2; exit 1; }
flags=(-std=c++20 -O3 -fwasm-exceptions -ffp-contract=off -Wall -Wextra -Wpedantic -Werror
       -I"$root" -DSHUNSHU_CALENDAR_STATIC)
objects=()
for src in "${sources[@]}" ../js/src/Binding.cpp; do
  obj="$out/obj/$(echo "${src%.cpp}" | tr -d . | tr / _).o"
  if [ ! -e "$obj" ] || [ "calendar/$src" -nt "$obj" ] || [ -n "$(find calendar js/src -newer "$obj" -name '*.h' -print -quit)" ]; then
    em++ "${flags[@]}" -c "calendar/$src" -o "$obj"
  fi
  objects+=("$obj")
done
exports=$(grep -o '^SS_EXPORT [^(]*(' js/src/Binding.cpp | sed 's/.* \**\([a-z_]*\)($/_\1/' | paste -sd, -)
# A stand-alone module: the wrapper provides its few imports itself.
em++ "${flags[@]}" "${objects[@]}" -o "$out/shunshu.wasm" --no-entry -sSTANDALONE_WASM \
  -sEXPORTED_FUNCTIONS="$exports" -sINITIAL_MEMORY=2MB -sALLOW_MEMORY_GROWTH=1 \
  -sMAXIMUM_MEMORY=256MB -sTOTAL_STACK=256KB -sERROR_ON_UNDEFINED_SYMBOLS=1
mkdir -p js/dist
node js/tools/embed.mjs "$out/shunshu.wasm" js/dist
node js/tools/cjs.mjs js/index.js js/dist/index.cjs
echo "js.sh: built js/dist ($(stat -c %s "$out/shunshu.wasm") bytes of wasm)" >&2
[ "${1:-}" = build ] && exit 0

native=${SHUNSHU_BUILD_DIR:-build}
if [ ! -x "$native/cli/shunshu-cli" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" -j4 --target shunshu-cli
fi
(cd js && SHUNSHU_CLI="$root/$native/cli/shunshu-cli" node --test test/*.test.mjs)
tarball=$(cd js && npm pack --silent --pack-destination "$root/$out" 2>/dev/null | tail -1)
(cd js && SHUNSHU_TARBALL="$root/$out/$tarball" node --test test/package.mjs)
echo "$root/$out/$tarball"
