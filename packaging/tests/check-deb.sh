#!/usr/bin/env bash
# Builds the Debian packages (or takes those in the folder given) and checks
# them without installing them: each one's metadata, contents and lintian's
# verdict, and, unpacked together with `dpkg-deb -x`, the programs, the
# shared library and an outside project built against the CMake package and
# the pkg-config files.
#
# Under CI (CI=true), or when asked with SHUNSHU_TEST_INSTALL_DEB=1, it then
# also installs the packages on this machine with apt-get, checks the
# installed programs, library and desktop entry, and purges them again. That
# part needs root or password-less sudo, and skips without.
#   check-deb.sh BUILD_DIR SOURCE_DIR [FOLDER_OF_DEBS]
# What was built comes in the environment, as for check-install-tree.sh.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
debs_given=${3:-}

command -v dpkg-deb >/dev/null && command -v dpkg-architecture >/dev/null ||
  { echo "SKIP: no dpkg-deb and dpkg-architecture (dpkg-dev) here"; exit "$SKIP"; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
soname=${SHUNSHU_CALENDAR_SONAME:?}

# The packages the build makes, one per install component with files, as
# CPack's configuration lists them: component=package.
config=$build/CPackConfig.cmake
components=$(sed -n 's/^set(CPACK_COMPONENTS_ALL "\(.*\)")$/\1/p' "$config" | tr ';' ' ')
declare -A package_of
for component in $components; do
  upper=${component^^}
  package_of[$component]=$(sed -n "s/^set(CPACK_DEBIAN_${upper}_PACKAGE_NAME \"\(.*\)\")$/\1/p" "$config")
  [ -n "${package_of[$component]}" ] || fail "CPack names no package for the component $component"
done
# The runtime library's package is named after its SONAME, the Debian way:
# libshunshu-calendar.so.0 goes in libshunshu-calendar0.
library_package=${soname%%.so.*}${soname##*.so.}
[ "${package_of[library]:-}" = "$library_package" ] ||
  fail "the shared library $soname is in the package '${package_of[library]:-}', not $library_package"
[ "${package_of[dev]:-}" = libshunshu-dev ] || fail "there is no libshunshu-dev package"
if [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  [ "${package_of[programs]:-}" = shunshu ] || fail "the programs are built, but there is no package shunshu"
fi
if [ -n "${package_of[python]:-}" ]; then
  [ "${package_of[python]}" = python3-shunshu ] || fail "the Python module is in '${package_of[python]}', not python3-shunshu"
fi
packages=()
for component in $components; do packages+=("${package_of[$component]}"); done

work=$(mktemp -d)
installed=0
as_root=()
cleanup() {
  if [ "$installed" -eq 1 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 "${packages[@]}" >/dev/null ||
      echo "WARNING: could not purge ${packages[*]}" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# apt fetches local packages as the _apt user.
chmod 755 "$work"

mkdir "$work/pkg"
if [ -z "$debs_given" ]; then
  (cd "$work" && cpack --config "$config" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB fails"; }
else
  cp "$debs_given"/*.deb "$work/pkg/"
fi
declare -A deb_of
for package in "${packages[@]}"; do
  deb=$(ls "$work"/pkg/"${package}"_*.deb 2>/dev/null || true)
  [ -f "$deb" ] || fail "there is no package $package: $(ls "$work/pkg")"
  chmod 644 "$deb"
  deb_of[$package]=$deb
done
count=$(find "$work/pkg" -maxdepth 1 -name "*.deb" | wc -l)
[ "$count" -eq ${#packages[@]} ] || fail "there are $count packages, not the ${#packages[@]} of ${packages[*]}"
version=$(dpkg-deb -f "${deb_of[$library_package]}" Version)

# Checks that the package $1 depends on each of the rest.
check_depends() {
  local package=$1 depends want
  shift
  depends=$(dpkg-deb -f "${deb_of[$package]}" Depends)
  for want in "$@"; do
    [[ ", $depends" == *", $want"* ]] || fail "the Depends of $package lack $want: $depends"
  done
}

for package in "${packages[@]}"; do
  deb=${deb_of[$package]}
  echo "== $(basename "$deb"), $(stat -c %s "$deb") bytes"
  dpkg-deb -I "$deb"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package is not of version $version"
  [ "$(dpkg-deb -f "$deb" Source)" = shunshu ] || fail "$package does not name its source, shunshu"
  # Any error or warning fails. The packages never go to Debian's archive, so
  # their first changelog entry closes no request-for-packaging bug.
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
      "$deb" >"$work/lintian.log" 2>&1 ||
      { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings in $(basename "$deb")"; }
    echo "ok: lintian finds no error or warning in $package"
  else
    skip_part "lintian is not installed (scripts/deps.sh test installs it)"
  fi
  dpkg-deb -x "$deb" "$work/$package"
  dpkg-deb -x "$deb" "$work/root"
done

# The shared library alone in its package, which dpkg-shlibdeps finds for
# programs that link it (shlibs) and whose ldconfig dpkg's trigger runs.
check_depends "$library_package" libc6 libstdc++6
find "$work/$library_package" ! -type d | sed "s|^$work/$library_package/||" | sort >"$work/files"
printf '%s\n' "usr/lib/$multiarch/$soname" "usr/lib/$multiarch/$(readlink "$work/$library_package/usr/lib/$multiarch/$soname")" \
  "usr/share/doc/$library_package/changelog.Debian.gz" "usr/share/doc/$library_package/copyright" | sort |
  cmp -s - "$work/files" || fail "$library_package holds more or less than the shared library: $(cat "$work/files")"
dpkg-deb -e "${deb_of[$library_package]}" "$work/control"
grep -qx "${soname%%.so.*} ${soname##*.so.} $library_package (>= $version)" "$work/control/shlibs" ||
  fail "$library_package has no shlibs entry for $soname: $(cat "$work/control/shlibs" 2>/dev/null)"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "$library_package does not activate the ldconfig trigger"
[ "$(dpkg-deb -f "${deb_of[$library_package]}" Multi-Arch)" = same ] || fail "$library_package is not Multi-Arch: same"
echo "ok: $library_package holds $soname alone, with its shlibs entry and the ldconfig trigger; Multi-Arch: same"

# The development files, with the exact library they link.
check_depends libshunshu-dev "$library_package (= $version)"
# The astronomy archive links ERFA and its .pc requires erfa.
if [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then check_depends libshunshu-dev liberfa-dev; fi
dev=$work/libshunshu-dev/usr
for f in "lib/$multiarch/libshunshu-calendar.a" "lib/$multiarch/libshunshu-calendar.so" \
  "lib/$multiarch/pkgconfig/shunshu-calendar.pc" "lib/$multiarch/cmake/Shunshu/ShunshuConfig.cmake" \
  include/shunshu/calendar/HolidayCalendar.h; do
  [ -e "$dev/$f" ] || [ -L "$dev/$f" ] || fail "libshunshu-dev has no usr/$f"
done
[ -z "$(find "$dev" -name "*.so.*")" ] || fail "libshunshu-dev holds a shared library"
echo "ok: libshunshu-dev holds the headers, the archives, the link to the shared library, the CMake package and the .pc files"

if [ -n "${package_of[programs]:-}" ]; then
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
  check_depends shunshu "${wanted[@]}"
  [ ! -e "$work/shunshu/usr/include" ] && [ ! -e "$work/shunshu/usr/lib/$multiarch/cmake" ] ||
    fail "the package shunshu holds development files"
  echo "ok: the package shunshu holds the programs and depends on what they need"
fi

if [ -n "${package_of[python]:-}" ]; then
  check_depends python3-shunshu python3 python3-numpy
  [ -d "$work/python3-shunshu/usr/lib/python3/dist-packages/shunshu" ] ||
    fail "python3-shunshu has no usr/lib/python3/dist-packages/shunshu"
  echo "ok: python3-shunshu holds the module and depends on python3 and python3-numpy"
else
  echo "note: the Python module is not built, so there is no python3-shunshu"
fi

pg_package=
for component in $components; do
  if [ "$component" = postgresql ]; then pg_package=${package_of[postgresql]}; fi
done
if [ -n "$pg_package" ]; then
  # Named after the server's major version, with the module, control file
  # and script where that server looks for them.
  major=${pg_package#postgresql-}
  major=${major%-shunshu}
  check_depends "$pg_package" "postgresql-$major" libc6 libstdc++6
  pg=$work/$pg_package/usr
  for f in "lib/postgresql/$major/lib/shunshu.so" "share/postgresql/$major/extension/shunshu.control" \
    "share/postgresql/$major/extension/shunshu--${version%-*}.sql"; do
    [ -f "$pg/$f" ] || fail "$pg_package has no usr/$f"
  done
  echo "ok: $pg_package holds the extension where PostgreSQL $major looks for it"
else
  echo "note: the PostgreSQL extension is not built, so there is no postgresql-*-shunshu"
fi

# Each package's Debian documents: the copyright file and the changelog.
for package in "${packages[@]}"; do
  doc=$work/$package/usr/share/doc/$package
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
  gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog" || fail "$doc/changelog.Debian.gz is not gzip"
  changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
    fail "dpkg-parsechangelog cannot read $doc/changelog.Debian.gz"
  [ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is $changelog_version, the package is $version"
done
echo "ok: each package has the copyright file with the MIT (Expat) licence of LICENSE and changelog.Debian.gz for $version"

# The packages unpacked together.
root=$work/root
usr=$root/usr
libdir=$usr/lib/$multiarch
outside=$(find "$usr/lib" -mindepth 1 -maxdepth 1 ! -name "$multiarch" ! -name python3 ! -name postgresql)
[ -z "$outside" ] || fail "the packages have files in usr/lib outside usr/lib/$multiarch: $outside"
check_no_internal_headers "$usr/include/shunshu"
check_include_folder "$usr"
check_calendar_library "$usr" "lib/$multiarch" "$soname"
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
check_pc_prefix "$libdir/pkgconfig" /usr
PKG_CONFIG_PATH=$libdir/pkgconfig SHUNSHU_PC_FLAGS=--define-variable=prefix=$usr \
  build_pkgconfig_consumer "$work/pc-unpacked" "$astronomy" "$usr"

# The real install, only where this machine is meant for it.
if [ "${CI:-}" != true ] && [ "${SHUNSHU_TEST_INSTALL_DEB:-}" != 1 ]; then
  echo "note: the packages are not installed on this machine; CI=true or SHUNSHU_TEST_INSTALL_DEB=1 installs and purges them"
  finish
fi
echo "== installing ${packages[*]} on this machine (CI=${CI:-}, SHUNSHU_TEST_INSTALL_DEB=${SHUNSHU_TEST_INSTALL_DEB:-})"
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
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    skip_part "the package $package is already installed; this check installs and purges its own, so remove that one first (apt-get purge ${packages[*]})"
    finish
  fi
done

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=120 "${deb_of[@]}" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install ${packages[*]} fails"; }
installed=1
files=$(dpkg -L "${packages[@]}")
# ldconfig, through its trigger, has made the library known.
ldconfig -p | grep -qF "$soname (" || fail "ldconfig does not know $soname after the install"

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

if [ -n "${package_of[python]:-}" ]; then
  # The installed module answers from where the interpreter itself looks.
  got=$(cd / && env -u PYTHONPATH /usr/bin/python3 -c \
    'import shunshu; print(shunshu.__file__, shunshu.holiday_on("2019-05-06").name)') ||
    fail "the installed module shunshu does not import"
  [ "$got" = "/usr/lib/python3/dist-packages/shunshu/__init__.py 振替休日" ] ||
    fail "the installed module answers '$got'"
  echo "ok: /usr/bin/python3 imports the installed shunshu: $got"
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 "${packages[@]}" >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge ${packages[*]} fails"; }
installed=0
for f in $files; do
  if [ -f "$f" ]; then fail "$f is left after the purge"; fi
done
echo "ok: the purge removes every file"

finish
