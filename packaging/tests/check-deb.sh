#!/usr/bin/env bash
# Builds the Debian package (or takes the one given) and checks it without
# installing it: its metadata, lintian's verdict, and, unpacked with
# `dpkg-deb -x`, its files, its programs, and an outside project built against
# its CMake package and its pkg-config files.
#
# Under CI (CI=true), or when asked with SHUNSHU_TEST_INSTALL_DEB=1, it then
# also installs the package on this machine with apt-get, checks the installed
# programs, library and desktop entry, and purges the package again. That part
# needs root or password-less sudo, and skips without.
#   check-deb.sh BUILD_DIR SOURCE_DIR [PACKAGE.deb]
# What was built comes in the environment, as for check-install-tree.sh.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
deb=${3:-}

command -v dpkg-deb >/dev/null && command -v dpkg-architecture >/dev/null ||
  { echo "SKIP: no dpkg-deb and dpkg-architecture (dpkg-dev) here"; exit "$SKIP"; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

work=$(mktemp -d)
installed=0
as_root=()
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
version=$(dpkg-deb -f "$deb" Version)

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

# Any error or warning fails. The package never goes to Debian's archive, so
# its first changelog entry closes no request-for-packaging bug.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
    "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings in $(basename "$deb")"; }
  echo "ok: lintian finds no error or warning"
else
  skip_part "lintian is not installed (scripts/deps.sh test installs it)"
fi

# The unpacked package: everything below runs on every machine.
root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
doc=$usr/share/doc/shunshu
libdir=$usr/lib/$multiarch

head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$doc/copyright is not in Debian's machine-readable format"
grep -qx 'Copyright: 2[0-9-]* The Shunshu authors' "$doc/copyright" ||
  fail "$doc/copyright does not name The Shunshu authors"
# The stand-alone licence paragraph at the end, unindented, is LICENSE from
# its permission notice on.
awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$doc/copyright" | sed 's/^ //; s/^\.$//' >"$work/licence"
sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE" | cmp -s - "$work/licence" ||
  fail "the Expat licence in $doc/copyright is not the text of LICENSE"
echo "ok: the copyright file gives the MIT (Expat) licence of LICENSE"

gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog" || fail "$doc/changelog.Debian.gz is not gzip"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
  fail "dpkg-parsechangelog cannot read $doc/changelog.Debian.gz"
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's latest entry is $changelog_version, the package is $version"
echo "ok: changelog.Debian.gz has the entry for $version"

for f in libshunshu-calendar.a pkgconfig/shunshu-calendar.pc cmake/Shunshu/ShunshuConfig.cmake; do
  [ -f "$libdir/$f" ] || fail "the package has no usr/lib/$multiarch/$f"
done
outside=$(find "$usr/lib" -mindepth 1 -maxdepth 1 ! -name "$multiarch")
[ -z "$outside" ] || fail "the package has files in usr/lib outside usr/lib/$multiarch: $outside"
check_no_internal_headers "$usr/include/shunshu"
echo "ok: the libraries, CMake package and pkg-config files are in usr/lib/$multiarch"

for program in "$usr"/bin/*; do
  [ -f "$program" ] || continue
  missing=$(ldd "$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program needs libraries that are not here: $missing"
done
cli=$usr/bin/shunshu-cli
if [ -x "$cli" ]; then
  check_cli_listing "$cli" "${SHUNSHU_BUILT_SHUNSHU_CLI:-}"
  "$cli" --version | grep -qF "${version%-*}" || fail "$cli --version does not name version ${version%-*}"
  gzip -t "$usr/share/man/man1/shunshu-cli.1.gz" || fail "the package has no man page for shunshu-cli"
  echo "ok: the packaged shunshu-cli prints the listing and its version; its man page is there"
elif [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}" ]; then
  fail "the package holds no shunshu-cli"
else
  skip_part "shunshu-cli is not built"
fi

# Checks the package's desktop entries in the tree at $1 (/ or the unpacked
# package): they pass desktop-file-validate, and their program and icon are in
# the tree.
check_desktop_entries() {
  local tree=${1%/} entry exec_name icon found=0
  for entry in "$root"/usr/share/applications/*.desktop; do
    [ -f "$entry" ] || continue
    found=1
    entry=$tree/usr/share/applications/$(basename "$entry")
    desktop-file-validate "$entry" || fail "$entry does not pass desktop-file-validate"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
    [ -x "$tree/usr/bin/$exec_name" ] || fail "$entry runs '$exec_name', which is not in $tree/usr/bin"
    icon=$(sed -n 's/^Icon=//p' "$entry" | head -n 1)
    compgen -G "$tree/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
      compgen -G "$tree/usr/share/icons/hicolor/*/apps/$icon.svg" >/dev/null ||
      fail "$entry names the icon '$icon', which is not in the hicolor theme"
    echo "ok: $entry passes desktop-file-validate; its program and icon are there"
  done
  [ "$found" -eq 1 ] || fail "the package holds no .desktop entry"
}
if [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  check_desktop_entries "$root"
else
  skip_part "the window is not built, so there is no .desktop entry"
fi

consumer_args=()
astronomy=
linked=Shunshu::calendar
if [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  consumer_args+=(-DWITH_ASTRONOMY=ON)
  astronomy=1
  linked+=" and Shunshu::astronomy"
else
  skip_part "the astronomy library is not built"
fi
used=$(build_cmake_consumer "$here/consumer" "$work/consumer-unpacked" \
  -DCMAKE_PREFIX_PATH="$usr" "${consumer_args[@]}")
[ "$used" = "$libdir/cmake/Shunshu" ] ||
  fail "the consumer found Shunshu in '$used', not in the unpacked $libdir/cmake/Shunshu"
echo "ok: a consumer builds with find_package(Shunshu) from the unpacked package and links $linked"
PKG_CONFIG_PATH=$libdir/pkgconfig build_pkgconfig_consumer "$work/pc-unpacked" "$astronomy" "$usr"

# The real install, only where this machine is meant for it.
if [ "${CI:-}" != true ] && [ "${SHUNSHU_TEST_INSTALL_DEB:-}" != 1 ]; then
  echo "note: the package is not installed on this machine; CI=true or SHUNSHU_TEST_INSTALL_DEB=1 installs and purges it"
  finish
fi
echo "== installing $(basename "$deb") on this machine (CI=${CI:-}, SHUNSHU_TEST_INSTALL_DEB=${SHUNSHU_TEST_INSTALL_DEB:-})"
if ! command -v apt-get >/dev/null; then
  skip_part "installing the package needs apt-get"
  finish
fi
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    skip_part "installing the package needs root or password-less sudo"
    finish
  fi
fi
# One install at a time on this machine, whichever build tree it comes from.
lock=/tmp/shunshu-check-deb.lock
[ -e "$lock" ] || { : >"$lock" && chmod 666 "$lock"; } 2>/dev/null || true
exec 9<"$lock"
if ! flock -w 240 9; then
  skip_part "another run of this check holds the install lock for 4 minutes"
  finish
fi
if dpkg-query -W -f='${Status}' shunshu 2>/dev/null | grep -q 'ok installed'; then
  skip_part "a shunshu package is already installed; this check installs and purges its own, so remove that one first (apt-get purge shunshu)"
  finish
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=120 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install $deb fails"; }
installed=1
files=$(dpkg -L shunshu)

if [ -x /usr/bin/shunshu-cli ]; then
  check_cli_listing /usr/bin/shunshu-cli "${SHUNSHU_BUILT_SHUNSHU_CLI:-}"
  man_page=/usr/share/man/man1/shunshu-cli.1.gz
  if [ -f "$man_page" ]; then
    [ "$(man -w shunshu-cli)" = "$man_page" ] || fail "man -w shunshu-cli does not find $man_page"
    echo "ok: the installed shunshu-cli prints the listing; man finds $man_page"
  else
    skip_part "dpkg excludes $man_page on this machine (path-exclude)"
  fi
fi

used=$(build_cmake_consumer "$here/consumer" "$work/consumer-installed" "${consumer_args[@]}")
[ "$used" = "/usr/lib/$multiarch/cmake/Shunshu" ] ||
  fail "the consumer found Shunshu in '$used', not in the installed /usr/lib/$multiarch/cmake/Shunshu"
echo "ok: a consumer builds with find_package(Shunshu) from /usr and links $linked"
# pkg-config's own search path, with nothing added.
PKG_CONFIG_PATH='' build_pkgconfig_consumer "$work/pc-installed" "$astronomy" /usr

if [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  check_desktop_entries /
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 shunshu >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge shunshu fails"; }
installed=0
for f in $files; do
  if [ -f "$f" ]; then fail "$f is left after the purge"; fi
done
echo "ok: the purge removes every file"

finish
