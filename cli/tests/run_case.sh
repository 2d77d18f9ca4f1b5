#!/usr/bin/env bash
# Runs one row of the end-to-end table against the built shunshu-cli.
#   run_case.sh CLI LISTING_LINES VERSION TABLE TAG
#
# A row is "TAG | STATUS | ARGS | CHECK". ARGS are shell words (quotes and
# $'..' work); leading NAME=VALUE words set the environment. STATUS is the
# exit status, or "?" for the check "today". CHECK is one of
#   = TEXT       stdout is exactly TEXT and a newline
#   ~ TEXT       stdout holds a line that is exactly TEXT
#   ! TEXT       stderr's first line is "shunshu-cli: TEXT"
#   ~~ TEXT      stderr's first line holds TEXT
#   lines N      stdout has N lines
#   empty        stdout is empty
#   listing M    stdout is, byte for byte, the listing library's lines for month M
#   today        the answer is that of "day <today's date in Japan>" with the same options
#   same ARGS    stdout and status are those of the command line ARGS, in which
#                @TODAY@, @YEAR@ and @MONTH@ stand for today's date, year and
#                YYYY-MM in Japan (STATUS is "?")
# TEXT takes printf %b escapes (\t, \n, \x20); @VERSION@ stands for VERSION.
# Each command line runs in the C locale (LANG=C, no LC_ALL, LC_MESSAGES or
# LANGUAGE), whatever the caller's, so its text is Japanese unless the row
# sets the locale itself.
# In ARGS, @DATA@ stands for the directory data/ beside TABLE, and a word
# '<FILE' (quoted) gives the command FILE as standard input.
# Whatever the check, a status of 2 needs an empty stdout (but for rows
# tagged many/, where day answers its good dates) and a one-line
# message (plus at most a "usage:" line), and statuses 0 and 1 an empty
# stderr, unless the check is on stderr (! or ~~).
set -uo pipefail

cli=$1 listing_lines=$2 version=$3 table=$4 tag=$5

fail() { printf 'FAIL [%s]: %s\n' "$tag" "$*" >&2; exit 1; }

row=
while IFS= read -r line; do
  if [[ $line =~ ^([^|]*[^|\ ])\ +\|\ +([0-9?])\ +\|\ ([^|]*)\|\ (.*)$ ]] &&
     [[ ${BASH_REMATCH[1]} == "$tag" ]]; then
    row=$line want_status=${BASH_REMATCH[2]} args=${BASH_REMATCH[3]} check=${BASH_REMATCH[4]}
    break
  fi
done <"$table"
[[ -n $row ]] || fail "no row tagged '$tag' in $table"

data=$(cd "$(dirname "$table")" && pwd)/data
args=${args//@DATA@/$data}
eval "words=($args)"
envs=()
while [[ ${#words[@]} -gt 0 && ${words[0]} =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
  envs+=("${words[0]}")
  words=("${words[@]:1}")
done
input=
rest=()
for w in ${words[@]+"${words[@]}"}; do
  if [[ $w == '<'?* ]]; then input=${w#<}; else rest+=("$w"); fi
done
words=(${rest[@]+"${rest[@]}"})

locale=(-u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run OUT ERR ARGS...: runs the command line, sets status
  local out=$1 err=$2
  shift 2
  if [[ -n $input ]]; then
    env "${locale[@]}" ${envs[@]+"${envs[@]}"} "$cli" "$@" <"$input" >"$out" 2>"$err"
  else
    env "${locale[@]}" ${envs[@]+"${envs[@]}"} "$cli" "$@" >"$out" 2>"$err"
  fi
  status=$?
}

show() { printf -- '--- stdout:\n'; head -c 2000 "$tmp/out"; printf -- '--- stderr:\n'; cat "$tmp/err"; } >&2

# Runs the row's command line within one day in Japan, whose date it leaves
# in $before, with its status in $got_status.
run_today() {
  local after
  for _ in 1 2; do
    before=$(TZ=Asia/Tokyo date +%F)
    run "$tmp/out" "$tmp/err" ${words[@]+"${words[@]}"}
    after=$(TZ=Asia/Tokyo date +%F)
    [[ $before == "$after" ]] && break  # else midnight passed in Japan: try again
  done
  got_status=$status
}

kind=${check%% *}
text=${check#"$kind"}
text=${text# }
text=${text//@VERSION@/$version}

if [[ $kind == today ]]; then
  # Without its tzdata file a zone silently means UTC, and the row would prove nothing.
  zones=(Asia/Tokyo)
  for e in ${envs[@]+"${envs[@]}"}; do [[ $e == TZ=* ]] && zones+=("${e#TZ=}"); done
  for zone in "${zones[@]}"; do
    [[ -e /usr/share/zoneinfo/$zone ]] || fail "no tzdata for $zone (install tzdata)"
  done
  run_today
  run "$tmp/ref" "$tmp/referr" ${words[@]+"${words[@]}"} "$before"
  [[ $got_status == "$status" ]] || { show; fail "exit status $got_status, but $status for day $before"; }
  cmp -s "$tmp/ref" "$tmp/out" || { show; fail "expected the answer for $before: $(cat "$tmp/ref")"; }
  printf 'ok [%s]: today in Japan is %s (%s)\n' "$tag" "$before" "$(env ${envs[@]+"${envs[@]}"} date '+%F %Z')"
  exit 0
fi

if [[ $kind == same ]]; then
  run_today
  ref=${text//@TODAY@/$before}
  ref=${ref//@YEAR@/${before:0:4}}
  ref=${ref//@MONTH@/${before:0:7}}
  eval "ref_words=($ref)"
  run "$tmp/ref" "$tmp/referr" "${ref_words[@]}"
  [[ $got_status == "$status" ]] || { show; fail "exit status $got_status, but $status for $ref"; }
  cmp -s "$tmp/ref" "$tmp/out" || { show; fail "expected the answer of $ref: $(head -c 500 "$tmp/ref")"; }
  printf 'ok [%s]: the answer of %s\n' "$tag" "$ref"
  exit 0
fi

run "$tmp/out" "$tmp/err" ${words[@]+"${words[@]}"}
[[ $status == "$want_status" ]] || { show; fail "exit status $status, expected $want_status"; }

if [[ $status == 2 ]]; then
  [[ $tag == many/* || ! -s $tmp/out ]] || { show; fail "status 2 with output on stdout"; }
  err_lines=$(wc -l <"$tmp/err")
  [[ $err_lines -ge 1 && $err_lines -le 2 ]] || { show; fail "stderr has $err_lines lines"; }
  [[ $err_lines -eq 1 ]] || [[ $(sed -n 2p "$tmp/err") == usage:* ]] || { show; fail "the second line of stderr is no usage line"; }
elif [[ -s $tmp/err && $kind != '!' && $kind != '~~' ]]; then
  show; fail "status $status with output on stderr"
fi

case $kind in
  =)
    cmp -s <(printf '%b\n' "$text") "$tmp/out" || { show; printf -- '--- expected:\n%b\n' "$text" >&2; fail "stdout differs"; } ;;
  '~')
    grep -Fxq -- "$(printf '%b' "$text")" "$tmp/out" || { show; fail "no line '$(printf '%b' "$text")' on stdout"; } ;;
  '!')
    first=$(head -n 1 "$tmp/err")
    [[ $first == "shunshu-cli: $(printf '%b' "$text")" ]] || { show; fail "expected message 'shunshu-cli: $(printf '%b' "$text")'"; } ;;
  '~~')
    first=$(head -n 1 "$tmp/err")
    [[ $first == *"$(printf '%b' "$text")"* ]] || { show; fail "expected a message holding '$(printf '%b' "$text")'"; } ;;
  lines)
    n=$(wc -l <"$tmp/out")
    [[ $n == "$text" ]] || { show; fail "$n lines on stdout, expected $text"; } ;;
  empty)
    [[ ! -s $tmp/out ]] || { show; fail "stdout is not empty"; } ;;
  listing)
    "$listing_lines" "$text" >"$tmp/ref" || fail "listing_lines $text failed"
    cmp "$tmp/ref" "$tmp/out" >&2 || { diff "$tmp/ref" "$tmp/out" | head -20 >&2; fail "the listing differs from the listing library's"; } ;;
  *)
    fail "unknown check '$kind'" ;;
esac
printf 'ok [%s]\n' "$tag"
