#!/usr/bin/env bash
# Installs, with apt-get, whichever Debian packages of a set are missing.
#   scripts/deps.sh build   what building the library, the window, the command line and
#                           the Python module needs, with pip as the README gives it
#   scripts/deps.sh test    that, and what the tests need
#   scripts/deps.sh build|test --check
#                           only says what is missing (exit 1 when anything is)
# apt-get runs through sudo when not root.
set -euo pipefail

build_pkgs=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  liberfa-dev
  fonts-noto-cjk fonts-liberation
  pybind11-dev python3-dev python3-numpy
  postgresql-server-dev-15 libsqlite3-dev
  python3-skbuild python3-build python3-venv python3-pip python3-wheel
)
test_pkgs=(
  "${build_pkgs[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libquantlib0-dev python3-numpy
  xvfb xauth imagemagick xdotool x11-utils desktop-file-utils
  tzdata
  postgresql-15 sqlite3
  time
  python3-icalendar
  python3-pandas python3-pytest python3-hypothesis python3-distributed python3-holidays
  python3-build python3-skbuild python3-venv python3-pip python3-wheel mypy
  dpkg-dev file groff-base man-db lintian
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64 wine64
  python3-sphinx python3-myst-parser furo doxygen python3-breathe chromium
  emscripten nodejs node-typescript esbuild
)

case "${1:-}" in
  build) want=("${build_pkgs[@]}") ;;
  test) want=("${test_pkgs[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "${2:-}" = --check ]; then
  echo "missing: ${missing[*]}"
  exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
