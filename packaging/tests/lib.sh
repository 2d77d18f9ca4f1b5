# Helpers shared by the packaging checks; sourced, not run.

# Exit status that CTest reports as a skip.
SKIP=77

fail() { echo "FAIL: $*" >&2; exit 1; }

# Parts of a check that cannot run here; `finish` ends the check with SKIP
# (after every part that could run has passed) when there are any, and with
# success otherwise.
skipped=()
skip_part() { echo "SKIPPED: $*"; skipped+=("$*"); }
finish() {
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "passed, except for ${#skipped[@]} skipped part(s):"
    printf '  - %s\n' "${skipped[@]}"
    exit "$SKIP"
  fi
  echo "passed"
  exit 0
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

# Builds the consumer programs in $1 with a plain compiler call and the flags
# pkg-config gives for the .pc files that PKG_CONFIG_PATH leads to (with $2 not
# empty: the astronomy library too), and checks what they print. Fails unless
# the files give their prefix as $3.
build_pkgconfig_consumer() {
  local here_consumer=$here/consumer bin=$1 astronomy=$2 want_prefix=$3 prefix out
  prefix=$(pkg-config --variable=prefix shunshu-calendar) ||
    fail "pkg-config finds no shunshu-calendar"
  [ "$(realpath -m "$prefix")" = "$(realpath -m "$want_prefix")" ] ||
    fail "shunshu-calendar.pc gives the prefix '$prefix', not '$want_prefix'"
  # shellcheck disable=SC2046
  c++ -std=c++20 "$here_consumer/main.cpp" -o "$bin-calendar" \
    $(pkg-config --cflags --libs shunshu-calendar) ||
    fail "the consumer does not build with the flags from pkg-config"
  out=$("$bin-calendar") || fail "the pkg-config consumer exits with $?"
  [ "$out" = "$consumer_expected" ] || fail "the pkg-config consumer prints '$out'"
  echo "ok: a consumer builds with pkg-config shunshu-calendar (prefix $(realpath -m "$prefix"))"
  [ -n "$astronomy" ] || return 0
  # shellcheck disable=SC2046
  c++ -std=c++20 "$here_consumer/astronomy.cpp" -o "$bin-astronomy" \
    $(pkg-config --cflags --libs shunshu-astronomy) ||
    fail "the astronomy consumer does not build with the flags from pkg-config"
  out=$("$bin-astronomy") || fail "the pkg-config astronomy consumer exits with $?"
  [ "$out" = 2024-03-20 ] || fail "the pkg-config astronomy consumer prints '$out'"
  echo "ok: a consumer builds with pkg-config shunshu-astronomy"
}

