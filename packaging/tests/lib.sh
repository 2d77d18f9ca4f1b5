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

# Fails unless the program $1 loads the calendar's shared library (with $2
# "shared") or does not (with $2 "static").
check_calendar_link() {
  local program=$1 want=$2 loaded
  loaded=$(ldd "$program" | grep -F 'libshunshu-calendar.so' || true)
  if [ "$want" = shared ]; then
    [ -n "$loaded" ] || fail "$program does not load libshunshu-calendar.so"
    [[ "$loaded" != *"not found"* ]] || fail "$program does not find $loaded"
  else
    [ -z "$loaded" ] || fail "$program, linked with the archive, loads $loaded"
  fi
}

# Builds the consumer project in $2 from $1 with the extra cmake arguments that
# follow (-DWITH_ASTRONOMY=ON adds Shunshu::astronomy), runs its programs and
# checks what they print and which calendar library they load: consumer the
# shared one (Shunshu::calendar), consumer_static none (the archive). Prints
# the Shunshu_DIR it used.
build_cmake_consumer() {
  local src=$1 bin=$2
  shift 2
  local gen=()
  if command -v ninja >/dev/null; then gen=(-G Ninja); fi
  cmake -S "$src" -B "$bin" "${gen[@]}" "$@" >"$bin.log" 2>&1 ||
    { cat "$bin.log" >&2; fail "the consumer project does not configure"; }
  cmake --build "$bin" >>"$bin.log" 2>&1 ||
    { cat "$bin.log" >&2; fail "the consumer project does not build"; }
  local out program
  for program in consumer consumer_static; do
    out=$("$bin/$program") || fail "the $program exits with $?"
    [ "$out" = "$consumer_expected" ] ||
      fail "the $program prints '$out', not '$consumer_expected'"
  done
  check_calendar_link "$bin/consumer" shared
  check_calendar_link "$bin/consumer_static" static
  if [ -e "$bin/consumer_astronomy" ]; then
    out=$("$bin/consumer_astronomy") || fail "the astronomy consumer exits with $?"
    [ "$out" = 2024-03-20 ] || fail "the astronomy consumer prints '$out', not 2024-03-20"
  fi
  sed -n 's/^Shunshu_DIR:[A-Z]*=//p' "$bin/CMakeCache.txt"
}

# The installed calendar library of the tree at $1 (a prefix, e.g. /usr),
# with its libraries in $1/$2: the shared library has the SONAME $3, which
# names a link to it, and is reached through libshunshu-calendar.so; it
# exports the public interface and only that. A function is public when the
# installed headers declare its name (or, for a member, its class's name);
# every function the archive defines is exported by the shared library when
# it is public and hidden otherwise.
check_calendar_library() {
  local prefix=$1 libdir=$1/$2 soname=$3 so actual headers exported defined
  [ -f "$libdir/libshunshu-calendar.a" ] || fail "$libdir/libshunshu-calendar.a is not installed"
  so=$(readlink -f "$libdir/libshunshu-calendar.so") || fail "$libdir has no libshunshu-calendar.so"
  [ -f "$so" ] || fail "$libdir/libshunshu-calendar.so leads to no file"
  actual=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$actual" = "$soname" ] || fail "$so has the SONAME '$actual', not '$soname'"
  [ "$(readlink -f "$libdir/$soname")" = "$so" ] || fail "$libdir/$soname does not lead to $so"

  headers=$(mktemp)
  exported=$(mktemp)
  defined=$(mktemp)
  # The headers without their comments, and the names they declare.
  sed 's://.*$::' "$prefix"/include/shunshu/calendar/*.h >"$headers"
  nm -D --defined-only -C "$so" | cut -d ' ' -f 3- | sort -u >"$exported"
  local leak
  leak=$(grep -v -E '^((typeinfo|typeinfo name|vtable) for )?calendar::' "$exported" | head -n 5 || true)
  [ -z "$leak" ] || fail "$so exports names outside namespace calendar: $leak"
  # Functions, by their qualified name without parameters.
  nm --defined-only -C "$libdir/libshunshu-calendar.a" 2>/dev/null | sed -n 's/^[0-9a-f]* T \(calendar::.*\)$/\1/p' |
    sed 's/(.*//; s/\[abi:[a-z0-9]*\]//g' | sort -u >"$defined"
  sed -n 's/^\(calendar::[^(]*\)(.*/\1/p' "$exported" | sed 's/\[abi:[a-z0-9]*\]//g' | sort -u >"$exported.functions"
  local function name public=0 internal=0
  while read -r function; do
    # The first part that is no namespace: the function, or a member's class.
    name=$(echo "$function" | sed 's/^calendar::\(names::\|detail::\)\?//; s/::.*//')
    if grep -qw -- "$name" "$headers"; then
      grep -qxF -- "$function" "$exported.functions" || fail "$so does not export the public $function"
      public=$((public + 1))
    else
      if grep -qxF -- "$function" "$exported.functions"; then fail "$so exports the internal $function"; fi
      internal=$((internal + 1))
    fi
  done <"$defined"
  [ "$public" -gt 0 ] && [ "$internal" -gt 0 ] || fail "the archive defines $public public and $internal internal functions"
  rm -f "$headers" "$exported" "$exported.functions" "$defined"
  echo "ok: $so ($soname) exports the $public public functions of the archive and none of its $internal internal ones"
}

# Fails unless the tree at $1 installs every header under include/shunshu/
# and nothing else at the top of include/.
check_include_folder() {
  local top
  top=$(find "$1/include" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')
  [ "$top" = "shunshu " ] || fail "$1/include holds '$top', not only shunshu/"
  echo "ok: every header is under include/shunshu/"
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

# Checks that every .pc file in the folder $1 names the prefix $2 as it is,
# with no path relative to the file's own place.
check_pc_prefix() {
  local dir=$1 want=$2 pc found=0
  for pc in "$dir"/*.pc; do
    [ -f "$pc" ] || continue
    found=1
    grep -qxF "prefix=$want" "$pc" || fail "$(basename "$pc") does not give prefix=$want: $(grep '^prefix=' "$pc")"
    if grep -q 'pcfiledir\|/\.\./' "$pc"; then fail "$(basename "$pc") has a relative path"; fi
  done
  [ "$found" -eq 1 ] || fail "there is no .pc file in $dir"
  echo "ok: the .pc files give prefix=$want"
}

# Builds the consumer programs in $1 with a plain compiler call and the flags
# pkg-config gives for the .pc files that PKG_CONFIG_PATH leads to (with $2 not
# empty: the astronomy library too), and checks what they print. Fails unless
# the files give their prefix as $3. SHUNSHU_PC_FLAGS, when set, go to every
# pkg-config call (--define-variable=prefix=DIR for a tree that was moved or
# unpacked elsewhere).
build_pkgconfig_consumer() {
  local here_consumer=$here/consumer bin=$1 astronomy=$2 want_prefix=$3 prefix out
  prefix=$(pkg-config ${SHUNSHU_PC_FLAGS:-} --variable=prefix shunshu-calendar) ||
    fail "pkg-config finds no shunshu-calendar"
  [ "$(realpath -m "$prefix")" = "$(realpath -m "$want_prefix")" ] ||
    fail "shunshu-calendar.pc gives the prefix '$prefix', not '$want_prefix'"
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++20 "$here_consumer/main.cpp" -o "$bin-calendar" \
    $(pkg-config ${SHUNSHU_PC_FLAGS:-} --cflags --libs shunshu-calendar) ||
    fail "the consumer does not build with the flags from pkg-config"
  # The shared library, from the .pc file's libdir when that is no standard one.
  local libdir
  libdir=$(pkg-config ${SHUNSHU_PC_FLAGS:-} --variable=libdir shunshu-calendar)
  out=$(LD_LIBRARY_PATH=$libdir "$bin-calendar") || fail "the pkg-config consumer exits with $?"
  [ "$out" = "$consumer_expected" ] || fail "the pkg-config consumer prints '$out'"
  LD_LIBRARY_PATH=$libdir check_calendar_link "$bin-calendar" shared
  echo "ok: a consumer builds with pkg-config shunshu-calendar (prefix $(realpath -m "$prefix")) and loads the shared library"
  [ -n "$astronomy" ] || return 0
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++20 "$here_consumer/astronomy.cpp" -o "$bin-astronomy" \
    $(pkg-config ${SHUNSHU_PC_FLAGS:-} --cflags --libs shunshu-astronomy) ||
    fail "the astronomy consumer does not build with the flags from pkg-config"
  out=$("$bin-astronomy") || fail "the pkg-config astronomy consumer exits with $?"
  [ "$out" = 2024-03-20 ] || fail "the pkg-config astronomy consumer prints '$out'"
  echo "ok: a consumer builds with pkg-config shunshu-astronomy"
}

# Builds the example of the README's section "Using the library from CMake"
# (its CMake lines and its program, the first cmake and cpp blocks there)
# in $3 against the prefix $2, from the README at $1, and checks what the
# program prints: the holiday of 2020-07-24, then the 18 holidays of 2026.
build_readme_example() {
  local readme=$1 prefix=$2 bin=$3 block
  mkdir -p "$bin/src"
  for block in cmake cpp; do
    awk -v want="$block" '
      /^### Using the library from CMake/ { section = 1; next }
      section && /^##/ { exit }
      section && !done && $0 == "```" want { inside = 1; next }
      inside && /^```/ { inside = 0; done = 1; next }
      inside { print }' "$readme" >"$bin/src/$block"
    [ -s "$bin/src/$block" ] || fail "the README's section 'Using the library from CMake' has no $block block"
  done
  { echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(ReadmeExample LANGUAGES CXX)'
    cat "$bin/src/cmake"; } >"$bin/src/CMakeLists.txt"
  local source
  source=$(sed -n 's/^add_executable([a-z_]* \([A-Za-z_.]*\.cpp\))$/\1/p' "$bin/src/cmake")
  [ -n "$source" ] || fail "the README's CMake example adds no executable from a .cpp file"
  mv "$bin/src/cpp" "$bin/src/$source"
  cmake -S "$bin/src" -B "$bin/build" -DCMAKE_PREFIX_PATH="$prefix" >"$bin.log" 2>&1 &&
    cmake --build "$bin/build" >>"$bin.log" 2>&1 ||
    { cat "$bin.log" >&2; fail "the README's CMake example does not build"; }
  local program out
  program=$(find "$bin/build" -maxdepth 1 -type f -executable | head -n 1)
  out=$("$program") || fail "the README's example program exits with $?"
  [ "$(echo "$out" | head -n 1)" = '2020-07-24 スポーツの日' ] &&
    [ "$(echo "$out" | sed -n 2p)" = "2026-01-01 元日 (New Year's Day)" ] &&
    [ "$(echo "$out" | wc -l)" -eq 19 ] ||
    fail "the README's example program prints: $out"
  echo "ok: the README's CMake example builds against the tree and prints what it says"
}
