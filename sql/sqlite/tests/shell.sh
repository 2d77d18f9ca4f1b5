#!/usr/bin/env bash
# Runs shunshu.sql in the sqlite3 shell with the extension loaded and compares
# what it prints, errors included, with shunshu.out.
#   shell.sh EXTENSION TESTS_DIR OFFICIAL_FILE
set -euo pipefail
extension=$(realpath "$1") tests=$(realpath "$2") official=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$official" "$tmp/official-2027.csv"
cd "$tmp"
{ echo ".load $extension"; cat "$tests/shunshu.sql"; } >input.sql
# Unbuffered, so that each error comes where its statement does.
stdbuf -o0 sqlite3 -batch :memory: <input.sql >actual.out 2>&1 || true
if ! diff -u "$tests/shunshu.out" actual.out; then
  echo "shell.sh: the output differs from $tests/shunshu.out (above)" >&2
  exit 1
fi
