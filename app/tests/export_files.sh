#!/usr/bin/env bash
# What shunshu --export-chart does to the files around its target: it never
# writes through a symbolic link or into a FIFO or device, never detaches a
# hard link, and on a full disk or a read-only folder it exits 2 with one line
# naming the file and leaves every file as it was. A replaced file keeps its
# permission bits. Each case checks the exit status, the message and the
# files afterwards.
#   export_files.sh PROGRAM
set -euo pipefail

program=$1
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "export_files: SKIPPED: $*"; }

run() {
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --export-chart 3 "$@"
}

# Exports to FILE and expects exit 2 and one line holding MESSAGE.
#   refused TAG FILE MESSAGE [ARGUMENT...]
refused() {
  local status=0
  run "$2" "${@:4}" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$1: exit $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$3" "$work/err" ||
    fail "$1: message '$(cat "$work/err")' lacks '$3'"
}

# Nothing in FOLDER but NAME... (no temporary file left behind).
only() {
  local folder=$1 tag=$2
  shift 2
  local found
  found=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | tr '\n' ' ')
  local wanted
  wanted=$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')
  [ "$found" = "$wanted" ] || fail "$tag: the folder holds '$found', not '$wanted'"
}

# Links and special files: refused, and left as they were.
links=$work/links
mkdir "$links"
echo "a file of its own" >"$links/regular.svg"
cp "$links/regular.svg" "$work/regular.copy"
mkfifo "$links/fifo.svg"
ln -s fifo.svg "$links/to-fifo.svg"
ln -s regular.svg "$links/to-regular.svg"
ln -s missing.svg "$links/dangling.svg"
ln "$links/regular.svg" "$links/hard.svg"
device=
if mknod "$links/full" c 1 7 2>/dev/null; then
  # A twin of /dev/full, so that a fault replaces no device of the system's.
  device=$links/full
  ln -s full "$links/to-device.svg"
else
  skip "a link to a device: mknod is not allowed here"
fi

refused "a link to a FIFO" "$links/to-fifo.svg" \
  "cannot write '$links/to-fifo.svg': it is a symbolic link"
refused "a FIFO itself" "$links/fifo.svg" \
  "cannot write '$links/fifo.svg': it exists and is not a regular file"
[ -p "$links/fifo.svg" ] || fail "the FIFO is no longer a FIFO"
if [ -n "$device" ]; then
  refused "a link to a device" "$links/to-device.svg" \
    "cannot write '$links/to-device.svg': it is a symbolic link"
  [ -c "$device" ] || fail "the device is no longer a device"
fi
refused "a link to a regular file" "$links/to-regular.svg" \
  "cannot write '$links/to-regular.svg': it is a symbolic link"
refused "a dangling link" "$links/dangling.svg" \
  "cannot write '$links/dangling.svg': it is a symbolic link"
[ ! -e "$links/missing.svg" ] || fail "the dangling link's target was made"
refused "a file with two hard links" "$links/hard.svg" \
  "cannot write '$links/hard.svg': it has 2 hard links"
for link in to-fifo:fifo.svg to-regular:regular.svg dangling:missing.svg ${device:+to-device:full}; do
  [ "$(readlink "$links/${link%%:*}.svg")" = "${link#*:}" ] || fail "${link%%:*}.svg was changed"
done
cmp -s "$links/regular.svg" "$work/regular.copy" || fail "the linked regular file was changed"
[ "$(stat -c %i "$links/regular.svg")" = "$(stat -c %i "$links/hard.svg")" ] ||
  fail "the hard link was detached"
only "$links" "links" regular.svg fifo.svg to-fifo.svg to-regular.svg dangling.svg hard.svg \
  ${device:+full to-device.svg}

# A file of its own is replaced whole and keeps its permission bits, the
# setgid bit among them.
for mode in 640 2644; do
  echo old >"$work/own.svg"
  chmod "$mode" "$work/own.svg"
  if [ "$(stat -c %a "$work/own.svg")" != "$mode" ]; then
    skip "mode $mode: the file system or the group does not allow it here"
    continue
  fi
  status=0
  run "$work/own.svg" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "own.svg ($mode): exit $status, stderr '$(cat "$work/err")'"
  grep -q '</svg>' "$work/own.svg" || fail "own.svg ($mode) was not replaced by a whole SVG"
  [ "$(stat -c %a "$work/own.svg")" = "$mode" ] ||
    fail "own.svg has mode $(stat -c %a "$work/own.svg"), not $mode"
done

# A full disk and a read-only folder: a small tmpfs where this test may mount
# one (as root), otherwise skipped.
mount_tmpfs() {  # FOLDER OPTIONS
  mkdir -p "$1"
  mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
}
full=$work/full
if mount_tmpfs "$full" size=40k; then
  refused "SVG on a full disk" "$full/chart.svg" \
    "cannot write '$full/chart.svg': $(/usr/bin/python3 -c 'import os; print(os.strerror(28))')"
  only "$full" "SVG on a full disk"
  # The old file stays whole when the new one does not fit.
  echo old >"$full/kept.svg"
  refused "replacing a file on a full disk" "$full/kept.svg" "cannot write '$full/kept.svg'"
  [ "$(cat "$full/kept.svg")" = old ] || fail "kept.svg was changed on a full disk"
  only "$full" "replacing a file on a full disk" kept.svg
  # The disk filled up to its last block.
  head -c 40960 /dev/zero >"$full/filler" 2>/dev/null || true
  refused "the smallest PNG on a full disk" "$full/small.png" "cannot write '$full/small.png'" --size 600x400
  only "$full" "the smallest PNG on a full disk" kept.svg filler
else
  skip "a full disk: no tmpfs can be mounted here"
fi

readonly_dir=$work/readonly
if mount_tmpfs "$readonly_dir" size=1m && echo old >"$readonly_dir/kept.svg" &&
  mount -o remount,ro "$readonly_dir" 2>/dev/null; then
  refused "a new file in a read-only folder" "$readonly_dir/chart.svg" \
    "cannot write '$readonly_dir/chart.svg': $(/usr/bin/python3 -c 'import os; print(os.strerror(30))')"
  refused "a file in a read-only folder" "$readonly_dir/kept.svg" "cannot write '$readonly_dir/kept.svg'"
  [ "$(cat "$readonly_dir/kept.svg")" = old ] || fail "kept.svg was changed in a read-only folder"
  only "$readonly_dir" "a read-only folder" kept.svg
elif [ "$(id -u)" -ne 0 ]; then
  # Permissions hold for anyone but root.
  mkdir -p "$readonly_dir"
  chmod 555 "$readonly_dir"
  refused "a new file in a read-only folder" "$readonly_dir/chart.svg" \
    "cannot write '$readonly_dir/chart.svg'"
  only "$readonly_dir" "a read-only folder"
  chmod 755 "$readonly_dir"
else
  skip "a read-only folder: root ignores permissions, and no read-only tmpfs can be mounted here"
fi

[ "$failures" -eq 0 ] || exit 1
echo "export_files: all passed"
