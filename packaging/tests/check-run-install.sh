#!/usr/bin/env bash
# Builds a fresh tree exactly as scripts/run.sh does (without a display it
# stops after the build, with exit 1), then installs that tree and checks it
# as check-install-tree.sh does: `cmake --install` works after the run
# command as well as after the test command.
#   check-run-install.sh SOURCE_DIR VERSION LIBDIR
# SHUNSHU_CALENDAR_SONAME comes in the environment, as for check-install-tree.sh.
set -euo pipefail
src=$(realpath "$1")
version=$2
libdir=$3
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"

# scripts/run.sh installs what is missing; this check installs nothing.
missing=$("$src/scripts/deps.sh" build --check) ||
  { echo "SKIP: scripts/run.sh would install packages first ($missing)"; exit "$SKIP"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY SHUNSHU_BUILD_DIR="$work/build" \
  "$src/scripts/run.sh" >"$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -qF "no display to open the window on" "$work/run.log"; then
  cat "$work/run.log" >&2
  fail "scripts/run.sh without a display exits with $status, not 1 after building"
fi
echo "ok: scripts/run.sh builds $work/build and stops for want of a display"

# run.sh builds with the project's defaults: the window, the command line and
# the astronomical reference.
export SHUNSHU_BUILT_SHUNSHU=$work/build/app/shunshu
export SHUNSHU_BUILT_SHUNSHU_CLI=$work/build/cli/shunshu-cli
export SHUNSHU_BUILT_ASTRONOMY=1
for program in "$SHUNSHU_BUILT_SHUNSHU" "$SHUNSHU_BUILT_SHUNSHU_CLI"; do
  [ -x "$program" ] || fail "scripts/run.sh does not build $program"
done
status=0
bash "$here/check-install-tree.sh" "$work/build" "$src" "$version" "$libdir" || status=$?
exit "$status"
