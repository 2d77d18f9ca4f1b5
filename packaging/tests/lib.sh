# Helpers shared by the packaging checks; sourced, not run.

# Exit status that CTest reports as a skip.
SKIP=77

fail() { echo "FAIL: $*" >&2; exit 1; }

# Parts of a check that cannot run here; the check ends with SKIP (after every
# part that could run has passed) when there are any.
skipped=()
skip_part() { echo "SKIPPED: $*"; skipped+=("$*"); }
finish() {
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "passed, except for ${#skipped[@]} skipped part(s):"
    printf '  - %s\n' "${skipped[@]}"
    exit "$SKIP"
  fi
  echo "passed"
}

# Fails when the installed headers under $1 hold a library's internal/ folder,
# which is for the library's own sources only.
check_no_internal_headers() {
  local internal
  internal=$(find "$1" -path '*/internal/*' -o -name internal | head -n 5)
  [ -z "$internal" ] || fail "internal headers are installed: $internal"
}

# The expected output of the consumer project.
consumer_expected='2020-07-24 スポーツの日'

# Builds the consumer project in $2 from $1 with the extra cmake arguments that
# follow (-DWITH_ASTRONOMY=ON adds Shunshu::astronomy), runs it and checks what
# it prints. Prints the Shunshu_DIR it used.
build_cmake_consumer() {
  local src=$1 bin=$2
  shift 2
  local gen=()
  if command -v ninja >/dev/null; then gen=(-G Ninja); fi
  cmake -S "$src" -B "$bin" "${gen[@]}" "$@" >"$bin.log" 2>&1 ||
    { cat "$bin.log" >&2; fail "the consumer project does not configure"; }
  cmake --build "$bin" >>"$bin.log" 2>&1 ||
    { cat "$bin.log" >&2; fail "the consumer project does not build"; }
  local out
  out=$("$bin/consumer") || fail "the consumer exits with $?"
  [ "$out" = "$consumer_expected" ] ||
    fail "the consumer prints '$out', not '$consumer_expected'"
  if [ -e "$bin/consumer_astronomy" ]; then
    out=$("$bin/consumer_astronomy") || fail "the astronomy consumer exits with $?"
    [ "$out" = 2024-03-20 ] || fail "the astronomy consumer prints '$out', not 2024-03-20"
  fi
  sed -n 's/^Shunshu_DIR:[A-Z]*=//p' "$bin/CMakeCache.txt"
}

# Checks the listing that the shunshu-cli at $1 prints for March; compares it
# whole with the one at $2 when that exists.
check_cli_listing() {
  local cli=$1 reference=$2 out
  out=$(mktemp)
  "$cli" listing 3 >"$out" || fail "$cli listing 3 exits with $?"
  local lines first
  lines=$(wc -l <"$out")
  [ "$lines" -eq 202 ] || fail "$cli listing 3 prints $lines lines, not 202"
  first=$(head -n 1 "$out")
  [ "$first" = '1949年 : 21日  21日  ' ] ||
    fail "$cli listing 3 starts with '$first'"
  if [ -x "$reference" ]; then
    "$reference" listing 3 | cmp -s - "$out" ||
      fail "$cli listing 3 differs from $reference listing 3"
  fi
  rm -f "$out"
}
