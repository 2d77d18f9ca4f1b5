#!/usr/bin/env bash
# Builds QuantLib as its users build it, for calendar_bench_quantlib_default:
# the date and calendar sources of Debian's source package of QuantLib (the
# release of the installed libquantlib0-dev), compiled by QuantLib's own CMake
# build with its default configuration (Release, high-resolution dates off),
# unlike Debian's libquantlib0, which has high-resolution dates on. Then
# reconfigures the build tree, whose calendar_bench_quantlib_default target
# links them, and whose calendar_bench_quantlib_same_flags target builds the
# same sources with our calendar's flags.
#
#   bench/quantlib_default.sh [BUILD_DIR]      (default: build)
#   cmake --build BUILD_DIR --target calendar_bench_quantlib_default \
#     calendar_bench_quantlib_same_flags
#
# The build is kept in BUILD_DIR/quantlib-default, and a second run only
# reconfigures. `apt-get source` needs a deb-src line: the script writes one,
# from Debian's deb lines in /etc/apt, into a sources list of its own that
# only its apt calls read (with their own lists and cache), and removes it
# with them when it ends, so the machine's apt setup stays as it was.
# Needs the network, dpkg-dev (dpkg-source), cmake, ninja and the Boost
# headers (libboost-dev, which libquantlib0-dev brings). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
[ -f "$build/CMakeCache.txt" ] || { echo "quantlib_default.sh: $build is no configured build tree" >&2; exit 2; }
out=$build/quantlib-default

# QuantLib's sources of Japan's calendar and what they need, under ql/.
sources=(time/date time/calendar time/calendars/japan time/period time/timeunit time/weekday
         time/businessdayconvention time/frequency errors settings patterns/observable
         utilities/dataformatters)

if [ ! -f "$out/lib/libQuantLibDates.a" ]; then
  for tool in apt-get dpkg-source cmake ninja ar; do
    command -v "$tool" >/dev/null || { echo "quantlib_default.sh: $tool is missing" >&2; exit 2; }
  done
  version=$(dpkg-query -W -f='${source:Version}' libquantlib0-dev 2>/dev/null || true)
  [ -n "$version" ] || { echo "quantlib_default.sh: install libquantlib0-dev first (its release is the one built)" >&2; exit 2; }

  apt=$(mktemp -d)
  trap 'rm -rf "$apt"' EXIT
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  # The deb-src line: each deb822 stanza of Debian's own sources, as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types: deb$/Types: deb-src/; p' "$f"
    echo
  done >"$apt/parts/deb-src.sources"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt/parts/deb-src.list"
  fi
  opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  [ "$(id -u)" -eq 0 ] && opts+=(-o APT::Sandbox::User=root)
  echo "quantlib_default.sh: fetching Debian's source of quantlib $version"
  apt-get "${opts[@]}" -q update >"$apt/update.log" 2>&1 ||
    { cat "$apt/update.log" >&2; exit 1; }
  rm -rf "$out"
  mkdir -p "$out/src" "$out/lib"
  (cd "$out/src" && apt-get "${opts[@]}" -q source "quantlib=$version") >"$apt/source.log" 2>&1 ||
    { cat "$apt/source.log" >&2; exit 1; }
  src=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'quantlib-*' | head -n 1)
  [ -f "$src/ql/time/calendars/japan.cpp" ] || { echo "quantlib_default.sh: no QuantLib source in $out/src" >&2; exit 1; }

  # QuantLib's configuration with every option at its default; only the
  # parts that are not the library are left out.
  cmake -S "$src" -B "$out/build" -G Ninja -DQL_BUILD_BENCHMARK=OFF -DQL_BUILD_EXAMPLES=OFF \
    -DQL_BUILD_TEST_SUITE=OFF >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
  grep -q '^/\* #undef QL_HIGH_RESOLUTION_DATE \*/' "$out/build/ql/config.hpp" ||
    { echo "quantlib_default.sh: QuantLib's default configuration has high-resolution dates on" >&2; exit 1; }
  objects=()
  for s in "${sources[@]}"; do objects+=("ql/CMakeFiles/ql_library.dir/$s.cpp.o"); done
  ninja -C "$out/build" -j 4 "${objects[@]}" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }
  (cd "$out/build" && ar rcs "$out/lib/libQuantLibDates.a" "${objects[@]}")
fi

# Written on every run, so that a build tree made by an earlier version of
# this script gets the list of sources too.
src=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'quantlib-*' | head -n 1)
version=$(sed -n 's/^#define QL_VERSION "\(.*\)"$/\1/p' "$src/ql/version.hpp")
cat >"$out/QuantLibDefault.cmake" <<EOF
# Written by bench/quantlib_default.sh: QuantLib $version from Debian's source,
# its date and calendar sources in QuantLib's default configuration, and the
# same sources for the bench's own build (calendar_bench_quantlib_same_flags).
set(SHUNSHU_QUANTLIB_DEFAULT_INCLUDE_DIRS "$out/build" "$src")
set(SHUNSHU_QUANTLIB_DEFAULT_LIBRARY "$out/lib/libQuantLibDates.a")
set(SHUNSHU_QUANTLIB_SOURCES $(for s in "${sources[@]}"; do printf '"%s" ' "$src/ql/$s.cpp"; done))
EOF

cmake "$build" >/dev/null
echo "quantlib_default.sh: QuantLib's default build is in $out; build the benchmarks that use it:"
echo "  cmake --build $build --target calendar_bench_quantlib_default calendar_bench_quantlib_same_flags"
