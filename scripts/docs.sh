#!/usr/bin/env bash
# Builds the manual (docs/, Sphinx with MyST Markdown, doxygen and breathe
# for the C++ reference, autodoc for the Python one) with warnings as errors,
# into BUILD/docs/html, and prints the path of its index.html last.
#
#   scripts/docs.sh [BUILD]     BUILD: a build tree (default build-test)
#
# The Python reference imports the module from BUILD/python: a build tree
# without it is configured and the module built first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${SHUNSHU_BUILD_DIR:-build-test}}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${SHUNSHU_JOBS:-4}" --target shunshu_core >/dev/null

out=$build/docs
rm -rf "$out/doxygen" "$out/html"
mkdir -p "$out"
SHUNSHU_DOXYGEN_OUT=$out/doxygen doxygen docs/Doxyfile
SHUNSHU_PYTHON_DIR=$(realpath "$build/python") \
SHUNSHU_DOXYGEN_XML=$(realpath "$out/doxygen/xml") \
  /usr/bin/python3 -m sphinx -W --keep-going -q -b html -d "$out/doctrees" docs "$out/html"
# Every public declaration is in the C++ reference.
/usr/bin/python3 docs/tests/check_cpp_reference.py "$out/html/cpp-reference.html" \
  calendar/*.h astronomy/EquinoxReference.h >&2
# The Python reference has no link made of a message's "FILE:LINE" and no
# signature that names a C++ type.
if grep -o 'href="FILE:[^"]*"\|shunshu_py::[A-Za-z_:()]*' "$out/html/python-reference.html" >&2; then
  echo "docs: the Python reference shows the text above" >&2
  exit 1
fi
realpath "$out/html/index.html"
