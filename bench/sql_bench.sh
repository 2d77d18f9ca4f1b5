#!/usr/bin/env bash
# Runs bench/sql_bench.py against a PostgreSQL server of its own that has the
# extension of the build tree BUILD (default build-test), as the tests start
# one (sql/postgresql/tests/pg-server.sh), and the SQLite extension of BUILD.
#   bench/sql_bench.sh [BUILD] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
shift || true
bindir=$(pg_config --bindir)
exec bash sql/postgresql/tests/pg-server.sh --bindir "$bindir" \
  --module "$build/sql/postgresql/lib/shunshu.so" --extension "$build/sql/postgresql/extension" \
  -- /usr/bin/python3 bench/sql_bench.py --sqlite "$(realpath "$build")/sql/sqlite/shunshu" "$@"
