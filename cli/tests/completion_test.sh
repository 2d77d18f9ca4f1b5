#!/usr/bin/env bash
# The bash completion of shunshu-cli: sources the script, completes command
# lines through its function as bash would, and checks that every option it
# offers for a command is one the built program takes there.
#   completion_test.sh COMPLETION_SCRIPT CLI
set -uo pipefail
script=$1 cli=$2
# shellcheck source=/dev/null
source "$script"
failures=0

# complete EXPECTED WORD...: completes the last WORD of the command line.
complete_words() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _shunshu_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  expected=$(tr ' ' '\n' <<<"$expected" | sort | paste -sd' ')
  if [[ $got != "$expected" ]]; then
    printf 'FAIL: %s: got "%s", expected "%s"\n' "$*" "$got" "$expected" >&2
    ((failures++))
  fi
}

complete_words "business" shunshu-cli bus
complete_words "month" shunshu-cli mo
complete_words "--help --version" shunshu-cli -
complete_words "is adjust add count list closed" shunshu-cli business ''
complete_words "government" shunshu-cli business is x --calendar g
complete_words "exchange" shunshu-cli business is x --calendar=e
complete_words "--roll" shunshu-cli business adjust x --ro
complete_words "is" shunshu-cli business --calendar banks i  # the value of --calendar is no action
complete_words "is" shunshu-cli --lang en business i
complete_words "--format --formula" shunshu-cli year 2019 --for
complete_words "csv" shunshu-cli year 2019 --format c
complete_words "csv" shunshu-cli year --format = c        # bash split the word at "="
complete_words "text csv json ics" shunshu-cli year --format =
complete_words "csv" shunshu-cli year --format=c          # it did not
complete_words "text csv json" shunshu-cli business count a b --format ''
complete_words "text csv json ics" shunshu-cli business closed a b --format ''
complete_words "ja en" shunshu-cli day --lang ''
complete_words "new" shunshu-cli day --formula n
complete_words "modified-following modified-preceding" shunshu-cli business add --roll mod
complete_words "sat,sat sat,sun" shunshu-cli business is --weekend sat,s
complete_words "--roll" shunshu-cli business add 2019-01-01 1 --ro
complete_words "" shunshu-cli business is 2019-01-01 --ro
complete_words "--astro" shunshu-cli listing --a
complete_words "march" shunshu-cli listing m
complete_words "today" shunshu-cli day t
complete_words "today" shunshu-cli business is t
complete_words "--bom" shunshu-cli range a b --b
complete_words "" shunshu-cli day --b
complete_words "" shunshu-cli next --count ''
complete_words "is" shunshu-cli business --weekend sat i  # the value of --weekend is no action
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/closed.txt" "$tmp/other.txt"
printf '2019/1/1,元日\r\n' >"$tmp/official.csv"
complete_words "$tmp/closed.txt" shunshu-cli business is x --closed-file "$tmp/c"

# Each option offered for a command is one that the program takes there.
declare -A args=([listing]="3" [day]="2019-01-01" [year]="2019" [month]="2019-05"
  [range]="2019-01-01 2019-01-02" [next]="2019-01-01" [previous]="2019-01-01"
  [business is]="is 2019-01-01" [business adjust]="adjust 2019-01-01" [business add]="add 2019-01-01 1" [business count]="count 2019-01-01 2019-01-02"
  [business list]="list 2019-01-01 2019-01-02" [business closed]="closed 2019-01-01 2019-01-02"
  [verify]="$tmp/official.csv")
declare -A values=([--formula]="new" [--lang]="en" [--format]="csv" [--count]="2" [--roll]="preceding"
  [--calendar]="exchange"
  [--weekend]="sat" [--closed-file]="$tmp/closed.txt" [--open-file]="$tmp/closed.txt" [--bom]="--format csv"
  [--official]="$tmp/official.csv")
checked=0
for key in "${!args[@]}"; do
  read -ra command <<<"$key"
  read -ra words <<<"${args[$key]}"
  words=("${command[0]}" "${words[@]}")
  COMP_WORDS=(shunshu-cli "${words[@]}" --)
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _shunshu_cli
  ((${#COMPREPLY[@]} > 0)) || { echo "FAIL: no options offered for $key" >&2; ((failures++)); }
  for option in "${COMPREPLY[@]}"; do
    extra=()
    [[ -n ${values[$option]:-} ]] && read -ra extra <<<"${values[$option]}"
    if ! err=$("$cli" "${words[@]}" "$option" "${extra[@]}" 2>&1 >/dev/null) && [[ $err == *option* ]]; then
      printf 'FAIL: %s offers %s, which the program refuses: %s\n' "$key" "$option" "$err" >&2
      ((failures++))
    fi
    ((checked++))
  done
done

if ((failures > 0)); then
  echo "completion: $failures failures" >&2
  exit 1
fi
echo "completion: ok ($checked options checked against the program)"
