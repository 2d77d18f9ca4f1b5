#!/usr/bin/env bash
# Installs the build tree with `cmake --install --prefix`, moves the result
# elsewhere, and checks that it is complete and relocatable: a CMake project
# and a plain compiler call through pkg-config (told the new prefix, as the
# .pc files name the one it was installed to) both build against it.
#   check-install-tree.sh BUILD_DIR SOURCE_DIR VERSION LIBDIR
# LIBDIR is the build's CMAKE_INSTALL_LIBDIR, e.g. lib/x86_64-linux-gnu.
# What was built comes in the environment: SHUNSHU_BUILT_SHUNSHU_CLI and
# SHUNSHU_BUILT_SHUNSHU hold the programs' paths in the build tree,
# SHUNSHU_BUILT_ASTRONOMY is not empty when the astronomy library is built,
# SHUNSHU_BUILT_PYTHON names the interpreter the Python module is built for;
# SHUNSHU_CALENDAR_SONAME is the SONAME of the calendar's shared library.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
expected_version=$3
libdir=$4
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install fails"; }
# The .pc files name the prefix they were installed to; nothing else may
# depend on where the tree was installed.
check_pc_prefix "$work/installed/$libdir/pkgconfig" "$work/installed"
if [ -n "${SHUNSHU_BUILT_PYTHON:-}" ]; then
  # A user's ~/.local: the module goes to the interpreter's user site, where
  # `import shunshu` finds it with nothing set.
  home=$work/home
  HOME=$home cmake --install "$build" --prefix "$home/.local" --component python \
    >"$work/install-python.log" ||
    { cat "$work/install-python.log" >&2; fail "cmake --install --component python fails"; }
  found=$(cd "$work" && env -u PYTHONPATH -u PYTHONNOUSERSITE HOME="$home" \
          "$SHUNSHU_BUILT_PYTHON" -c 'import shunshu; print(shunshu.__file__)')
  case "$found" in
    "$home/.local/lib/"*) echo "ok: --prefix ~/.local installs the module where python3 finds it" ;;
    *) fail "after --prefix ~/.local, python3 imports shunshu from '$found'" ;;
  esac
fi
mv "$work/installed" "$work/moved"
prefix=$work/moved
cd "$prefix"

for f in \
  include/shunshu/calendar/HolidayCalendar.h \
  include/shunshu/calendar/Text.h \
  "$libdir"/cmake/Shunshu/ShunshuConfig.cmake \
  "$libdir"/cmake/Shunshu/ShunshuConfigVersion.cmake \
  "$libdir"/cmake/Shunshu/ShunshuCalendarTargets.cmake \
  "$libdir"/pkgconfig/shunshu-calendar.pc; do
  [ -f "$f" ] || fail "$f is not installed"
done
cmp -s share/doc/shunshu/LICENSE "$src/LICENSE" || fail "share/doc/shunshu/LICENSE is not the project's LICENSE"
if [ -d include/shunshu/calendar/tests ]; then fail "the calendar's tests are installed as headers"; fi
check_no_internal_headers include/shunshu
check_include_folder "$prefix"
check_calendar_library "$prefix" "$libdir" "${SHUNSHU_CALENDAR_SONAME:?}"

# Every #include "calendar/..." or "astronomy/..." of an installed header
# resolves in the tree.
grep -rho '#include "\(calendar\|astronomy\)/[^"]*"' include/shunshu | sort -u |
  while read -r _ inc; do
    inc=${inc//\"/}
    [ -f "include/shunshu/$inc" ] || fail "an installed header includes $inc, which is not installed"
  done

# The build and source trees must not leak into what consumers read.
if grep -rlF -e "$build" -e "$src" "$libdir"/cmake "$libdir"/pkgconfig; then
  fail "the files above name the build or source tree"
fi

# The database extensions: PostgreSQL's where pg_config says, under the
# prefix (SHUNSHU_BUILT_POSTGRESQL is PKGLIBDIR:SHAREDIR, relative to it).
if [ -n "${SHUNSHU_BUILT_POSTGRESQL:-}" ]; then
  pg_lib=${SHUNSHU_BUILT_POSTGRESQL%%:*}
  pg_share=${SHUNSHU_BUILT_POSTGRESQL#*:}
  for f in "$pg_lib/shunshu.so" "$pg_share/extension/shunshu.control" \
    "$pg_share/extension/shunshu--$expected_version.sql"; do
    [ -f "$f" ] || fail "the PostgreSQL extension's $f is not installed"
  done
  echo "ok: the PostgreSQL extension is in $pg_lib and $pg_share/extension"
fi
if [ -n "${SHUNSHU_BUILT_SQLITE:-}" ]; then
  [ -f "$libdir/shunshu/shunshu.so" ] || fail "the SQLite extension $libdir/shunshu/shunshu.so is not installed"
  echo "ok: the SQLite extension is $libdir/shunshu/shunshu.so"
fi

for program in shunshu shunshu-cli; do
  var=SHUNSHU_BUILT_${program//-/_}
  var=${var^^}
  if [ -n "${!var:-}" ]; then
    [ -x "bin/$program" ] || fail "bin/$program is not installed"
    [ -f "share/man/man1/$program.1.gz" ] || fail "the man page of $program is not installed"
  else
    skip_part "$program is not built"
  fi
done
if [ -n "${SHUNSHU_BUILT_SHUNSHU_CLI:-}" ]; then
  check_cli_listing bin/shunshu-cli "$SHUNSHU_BUILT_SHUNSHU_CLI"
  echo "ok: bin/shunshu-cli listing 3 prints the listing"
  completion=share/bash-completion/completions/shunshu-cli
  [ -f "$completion" ] && bash -n "$completion" || fail "$completion is not installed, or is no bash"
fi
if [ -n "${SHUNSHU_BUILT_SHUNSHU:-}" ]; then
  for f in share/applications/*.desktop; do
    [ -f "$f" ] || fail "no .desktop entry is installed"
    desktop-file-validate "$f" || fail "$f does not pass desktop-file-validate"
  done
  ls share/icons/hicolor/*/apps/* >/dev/null 2>&1 || fail "no icon is installed in the hicolor theme"
fi

consumer_args=(-DCMAKE_PREFIX_PATH="$prefix")
linked=Shunshu::calendar
if [ -n "${SHUNSHU_BUILT_ASTRONOMY:-}" ]; then
  [ -f "$libdir"/cmake/Shunshu/ShunshuAstronomyTargets.cmake ] || fail "Shunshu::astronomy is not installed"
  [ -f include/shunshu/astronomy/EquinoxReference.h ] || fail "the astronomy headers are not installed"
  consumer_args+=(-DWITH_ASTRONOMY=ON)
  linked+=" and Shunshu::astronomy"
else
  skip_part "the astronomy library is not built"
fi
used=$(build_cmake_consumer "$here/consumer" "$work/consumer-cmake" "${consumer_args[@]}")
[ "$used" = "$prefix/$libdir/cmake/Shunshu" ] ||
  fail "the consumer found Shunshu in '$used', not in the installed tree"
echo "ok: a CMake consumer builds with find_package(Shunshu) and links $linked (shared and static)"
build_readme_example "$src/README.md" "$prefix" "$work/readme"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
# The tree was moved: its prefix is given to pkg-config.
export SHUNSHU_PC_FLAGS=--define-variable=prefix=$prefix
version=$(pkg-config --modversion shunshu-calendar)
[ "$version" = "$expected_version" ] ||
  fail "pkg-config gives version '$version', not '$expected_version'"
build_pkgconfig_consumer "$work/consumer-pc" "${SHUNSHU_BUILT_ASTRONOMY:-}" "$prefix"

finish
