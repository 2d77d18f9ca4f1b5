#!/usr/bin/env bash
# Builds the Debian package (or takes the one given), installs it on this
# machine, checks the installed programs, library and desktop entry, and
# purges the package again.
#   check-deb.sh BUILD_DIR [PACKAGE.deb]
# Needs root or password-less sudo; skips without either. What was built comes
# in the environment, as for check-install-tree.sh.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
deb=${2:-}

command -v dpkg >/dev/null && command -v apt-get >/dev/null ||
  { echo "SKIP: no dpkg and apt-get here"; exit "$SKIP"; }
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "SKIP: installing the package needs root or password-less sudo"
  exit "$SKIP"
fi
# One run at a time on this machine, whichever build tree it comes from.
lock=/tmp/shunshu-check-deb.lock
[ -e "$lock" ] || { : >"$lock" && chmod 666 "$lock"; } 2>/dev/null || true
exec 9<"$lock"
flock -w 240 9 || { echo "SKIP: another run of this check holds the lock for 4 minutes"; exit "$SKIP"; }
if dpkg-query -W -f='${Status}' shunshu 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP: a shunshu package is already installed; this check installs and purges" \
    "its own, so remove that one first (apt-get purge shunshu)"
  exit "$SKIP"
fi

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 shunshu >/dev/null ||
      echo "WARNING: could not purge shunshu" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# apt fetches local packages as the _apt user.
chmod 755 "$work"

if [ -z "$deb" ]; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB fails"; }
  deb=$(ls "$work"/pkg/shunshu_*.deb)
else
  cp "$deb" "$work/" && deb=$work/$(basename "$deb")
fi
chmod 644 "$deb"
echo "== $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -I "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps finds the libraries in the programs; the font is declared.
wanted=()
if [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  wanted+=(libc6 libstdc++6)
fi
if [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  wanted+=(libqt6widgets6 fonts-noto-cjk)
fi
if [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ] && [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  wanted+=(libqt6svg6)  # the equinox chart's SVG export
fi
if [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}" ] && [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  wanted+=(liberfa1)
fi
for want in "${wanted[@]}"; do
  [[ "$depends" == *"$want"* ]] || fail "Depends lacks $want: $depends"
done

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=120 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install $deb fails"; }
installed=1
files=$(dpkg -L shunshu)

cli=$(grep -x '.*/bin/shunshu-cli' <<<"$files" || true)
if [ -n "$cli" ]; then
  check_cli_listing "$cli" "${SHUNSHU_BUILT_SHUNSHU_CLI:-}"
  echo "ok: $cli listing 3 prints the listing"
  upstream=$(dpkg-deb -f "$deb" Version)
  upstream=${upstream%-*}
  "$cli" --version | grep -qF "$upstream" || fail "$cli --version does not name version $upstream"
  man_page=$(grep -x '.*/man1/shunshu-cli\.1\.gz' <<<"$files" || true)
  [ -n "$man_page" ] || fail "the package has no man page for shunshu-cli"
  if [ -f "$man_page" ]; then
    [ "$(man -w shunshu-cli)" = "$man_page" ] || fail "man -w shunshu-cli does not find $man_page"
    echo "ok: man finds $man_page"
  else
    skip_part "dpkg excludes $man_page on this machine (path-exclude)"
  fi
elif [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}" ]; then
  fail "the package holds no shunshu-cli"
else
  skip_part "shunshu-cli is not built"
fi

cmake_dir=$(grep -x '.*/cmake/Shunshu' <<<"$files") || fail "the package has no CMake package"
consumer_args=()
linked=Shunshu::calendar
if [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  consumer_args+=(-DWITH_ASTRONOMY=ON)
  linked+=" and Shunshu::astronomy"
else
  skip_part "the astronomy library is not built"
fi
used=$(build_cmake_consumer "$here/consumer" "$work/consumer" "${consumer_args[@]}")
[ "$used" = "$cmake_dir" ] ||
  fail "the consumer found Shunshu in '$used', not in the package's $cmake_dir"
echo "ok: a consumer outside the tree builds with find_package(Shunshu) from $cmake_dir and links $linked"

desktop=$(grep -x '.*/share/applications/.*\.desktop' <<<"$files" || true)
if [ -n "$desktop" ]; then
  for entry in $desktop; do
    desktop-file-validate "$entry" || fail "$entry does not pass desktop-file-validate"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
    command -v "$exec_name" >/dev/null || fail "$entry runs '$exec_name', which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$entry" | head -n 1)
    grep -q "/share/icons/hicolor/.*/$icon\.\(png\|svg\)$" <<<"$files" ||
      fail "$entry names the icon '$icon', which the package does not put in the hicolor theme"
    echo "ok: $entry passes desktop-file-validate; its program and icon are installed"
  done
elif [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  fail "the package holds no .desktop entry"
else
  skip_part "the window is not built, so there is no .desktop entry"
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 shunshu >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge shunshu fails"; }
installed=0
for f in $files; do
  if [ -f "$f" ]; then fail "$f is left after the purge"; fi
done
echo "ok: the purge removes every file"

finish
