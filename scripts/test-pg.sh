#!/usr/bin/env bash
# Starts a private PostgreSQL server for the tests on 127.0.0.1:$CC_PG_PORT
# (default 55432), trusting local connections. Does nothing when one runs.
set -euo pipefail
port=${CC_PG_PORT:-55432}
dir=${CC_PG_DIR:-/tmp/chengchuan-pg-$port}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)
run() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
if "$bin/pg_isready" -q -h 127.0.0.1 -p "$port"; then exit 0; fi
if [ ! -s "$dir/PG_VERSION" ]; then
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir"
  run "$bin/initdb" -D "$dir" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
fi
run "$bin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 \
  -o "-h 127.0.0.1 -p $port -k /tmp -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null
