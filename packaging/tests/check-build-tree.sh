#!/usr/bin/env bash
# Builds the outside consumer project against the CMake package of the build
# tree itself (export(EXPORT ...) at its top), without installing anything:
# find_package(Shunshu) finds it through CMAKE_PREFIX_PATH, and the programs
# run on the libraries where the build made them.
#   check-build-tree.sh BUILD_DIR
# SHUNSHU_BUILT_ASTRONOMY is not empty when the astronomy library is built.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=(-DCMAKE_PREFIX_PATH="$build")
linked=Shunshu::calendar
if [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  args+=(-DWITH_ASTRONOMY=ON)
  linked+=" and Shunshu::astronomy"
else
  skip_part "the astronomy library is not built"
fi
used=$(build_cmake_consumer "$here/consumer" "$work/consumer" "${args[@]}")
[ "$used" = "$build" ] || fail "the consumer found Shunshu in '$used', not in the build tree $build"
ldd "$work/consumer/consumer" | grep -qF "$build/" ||
  fail "the consumer does not load the calendar library of the build tree: $(ldd "$work/consumer/consumer" | grep shunshu)"
echo "ok: a consumer builds with find_package(Shunshu) from the build tree and links $linked"
finish
