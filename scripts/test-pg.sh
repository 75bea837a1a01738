#!/usr/bin/env bash
# The private PostgreSQL server of the tests, on 127.0.0.1:$CC_PG_PORT
# (default 55432) with its data in $CC_PG_DIR (default
# /tmp/chengchuan-pg-<port>), trusting local connections.
#   scripts/test-pg.sh          starts it; does nothing when one runs on the port
#   scripts/test-pg.sh running  succeeds when a server answers on the port
#   scripts/test-pg.sh stop     stops the server whose data is in $CC_PG_DIR
set -euo pipefail
port=${CC_PG_PORT:-55432}
dir=$(realpath -m "${CC_PG_DIR:-/tmp/chengchuan-pg-$port}")
# The server's user (postgres, when run as root) may not enter the folder
# the script was started from.
cd /
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)
run() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
running() { "$bin/pg_isready" -q -h 127.0.0.1 -p "$port"; }
case "${1:-start}" in
running)
  running
  exit
  ;;
stop)
  echo "== Stopping the PostgreSQL server on 127.0.0.1:$port (data folder $dir)"
  run "$bin/pg_ctl" -D "$dir" -m fast -w stop >/dev/null
  exit
  ;;
start) ;;
*)
  echo "usage: $0 [start|running|stop]" >&2
  exit 2
  ;;
esac
if running; then
  echo "== A PostgreSQL server already runs on 127.0.0.1:$port: the tests use it and leave it running"
  exit 0
fi
if [ ! -s "$dir/PG_VERSION" ]; then
  echo "== Making a PostgreSQL data folder in $dir"
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir"
  run "$bin/initdb" -D "$dir" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
fi
echo "== Starting PostgreSQL on 127.0.0.1:$port (data folder $dir, log $dir/server.log)"
if ! run "$bin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 \
  -o "-h 127.0.0.1 -p $port -k /tmp -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null; then
  echo "PostgreSQL did not start; the end of $dir/server.log:" >&2
  tail -n 20 "$dir/server.log" >&2
  exit 1
fi
