#!/usr/bin/env bash
# Runs a command against a PostgreSQL server of its own that has the
# extension shunshu, then stops the server, also when the command fails.
#
#   pg-server.sh --bindir DIR --module shunshu.so --extension DIR [--data FILE]...
#                [--sanitized] -- COMMAND [ARG]...
#
# PostgreSQL finds its share and library folders relative to its own program,
# so a copy of the programs in a temporary tree, beside a share folder and a
# library folder that link to the system's and hold the extension's files,
# runs a server with the extension that was never installed into the system.
# The server: initdb into the temporary folder, a Unix socket there and no
# TCP port (listen_addresses=''), run as the postgres account (through
# runuser) when this runs as root, since PostgreSQL refuses root; COMMAND
# runs as the caller, a client on the socket. Each --data
# FILE is copied into the data folder, where pg_read_binary_file('NAME')
# finds it. COMMAND runs with PGHOST, PGPORT, PGUSER and PGDATABASE set; a
# pg_regress command also gets --host, --port, --bindir and an --outputdir
# in the temporary folder, and its differences are shown when it fails.
# SHUNSHU_PG_RESULTS=DIR keeps pg_regress's results there, to review them
# as the new expected output.
# --sanitized (a module built with the sanitizers) skips the run, with exit
# status 77: the server, which is not built with them, would need their
# run-times preloaded, and Debian's postgres then hangs at its start (a lock
# in glibc's bindtextdomain, taken under AddressSanitizer's interceptors).
# The calendar's C interface that the module calls runs sanitized in the
# SQLite extension's tests.
set -euo pipefail

bindir= module= extension= sanitized=0
data=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bindir) bindir=$2; shift 2 ;;
    --module) module=$2; shift 2 ;;
    --extension) extension=$2; shift 2 ;;
    --data) data+=("$2"); shift 2 ;;
    --sanitized) sanitized=1; shift ;;
    --) shift; break ;;
    *) echo "pg-server.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
if [ -z "$bindir" ] || [ -z "$module" ] || [ -z "$extension" ] || [ $# -eq 0 ]; then
  echo "usage: pg-server.sh --bindir DIR --module FILE --extension DIR [--data FILE]... -- COMMAND" >&2
  exit 2
fi

if [ "$sanitized" -eq 1 ]; then
  echo "pg-server.sh: skipped in a sanitizer build: the system's postgres hangs with the" \
       "sanitizers' run-times preloaded; the SQLite tests run the same calendar interface sanitized"
  exit 77
fi

as_server=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "pg-server.sh: running as root needs the postgres account (Debian's postgresql-15)" >&2
    exit 1
  fi
  as_server=(runuser -u postgres --)
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/shunshu-pg.XXXXXX")
data_dir=$tmp/data
stop() {
  if [ -f "$data_dir/postmaster.pid" ]; then
    "${as_server[@]}" "$tmp/root$bindir/pg_ctl" -D "$data_dir" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap stop EXIT

sharedir=$("$bindir/pg_config" --sharedir)
pkglibdir=$("$bindir/pg_config" --pkglibdir)
mkdir -p "$tmp/root$bindir" "$tmp/root$sharedir/extension" "$tmp/root$pkglibdir"
# Copies, not links: PostgreSQL resolves links to find its own folder.
cp "$bindir/postgres" "$bindir/initdb" "$bindir/pg_ctl" "$tmp/root$bindir/"
for entry in "$sharedir"/*; do
  [ "$(basename "$entry")" = extension ] || ln -s "$entry" "$tmp/root$sharedir/"
done
ln -s "$sharedir"/extension/* "$tmp/root$sharedir/extension/"
rm -f "$tmp/root$sharedir"/extension/shunshu.control "$tmp/root$sharedir"/extension/shunshu--*
cp "$extension"/shunshu.control "$extension"/shunshu--*.sql "$tmp/root$sharedir/extension/"
ln -s "$pkglibdir"/* "$tmp/root$pkglibdir/"
rm -f "$tmp/root$pkglibdir/shunshu.so"
cp "$module" "$tmp/root$pkglibdir/shunshu.so"
mkdir -p "$tmp/regress"
chmod 755 "$tmp"
if [ ${#as_server[@]} -gt 0 ]; then chown -R postgres "$tmp"; fi

"${as_server[@]}" "$tmp/root$bindir/initdb" -D "$data_dir" -U postgres -E UTF8 --no-locale \
  --auth=trust >"$tmp/initdb.log" 2>&1 || { cat "$tmp/initdb.log"; exit 1; }
for file in "${data[@]}"; do
  cp "$file" "$data_dir/"
done
if [ ${#as_server[@]} -gt 0 ]; then chown -R postgres "$data_dir"; fi

if ! "${as_server[@]}" "$tmp/root$bindir/pg_ctl" -D "$data_dir" -l "$tmp/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$tmp' -c port=5432 -c fsync=off" \
    start >/dev/null; then
  cat "$tmp/server.log"
  exit 1
fi

export PGHOST=$tmp PGPORT=5432 PGUSER=postgres PGDATABASE=postgres
command=("$@")
regress=0
if [ "$(basename "$1")" = pg_regress ]; then
  regress=1
  command+=(--host="$tmp" --port=5432 --user=postgres --bindir="$bindir" --outputdir="$tmp/regress")
fi
status=0
"${command[@]}" || status=$?
if [ "$regress" -eq 1 ] && [ -n "${SHUNSHU_PG_RESULTS:-}" ]; then
  mkdir -p "$SHUNSHU_PG_RESULTS" && cp "$tmp"/regress/results/*.out "$SHUNSHU_PG_RESULTS/"
fi
if [ "$status" -ne 0 ]; then
  [ "$regress" -eq 1 ] && [ -f "$tmp/regress/regression.diffs" ] && cat "$tmp/regress/regression.diffs"
  grep -E "PANIC|terminated by signal|ERROR: *AddressSanitizer|runtime error" "$tmp/server.log" || true
fi
# A backend that crashed fails the run even when the output matched.
if grep -qE "terminated by signal|AddressSanitizer|runtime error:" "$tmp/server.log"; then
  echo "pg-server.sh: the server log shows a crash:" >&2
  grep -E -A20 "terminated by signal|AddressSanitizer|runtime error:" "$tmp/server.log" >&2
  status=1
fi
exit "$status"
