#!/usr/bin/env bash
# The private PostgreSQL server of the tests, on 127.0.0.1:$CC_PG_PORT
# (default 15432) with its data in $CC_PG_DIR (default
# /tmp/chengchuan-pg-<port>), trusting local connections. The default port
# lies below the range the kernel hands out to the client side of outgoing
# connections (/proc/sys/net/ipv4/ip_local_port_range, 32768-60999 on
# Debian), so that no other program's connection can be holding it.
#   scripts/test-pg.sh          starts it; does nothing when one runs on the port
#   scripts/test-pg.sh running  succeeds when a server answers on the port
#   scripts/test-pg.sh stop     stops the server whose data is in $CC_PG_DIR
set -euo pipefail
port=${CC_PG_PORT:-15432}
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
if read -r low high </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null && ((port >= low && port <= high)); then
  echo "   Port $port lies in the range $low-$high that the system hands out to outgoing connections;"
  echo "   another program's connection may hold it. A port below $low (CC_PG_PORT) avoids that."
fi
# pg_ctl appends to server.log: what this start wrote begins after its present end.
logged=$(stat -c %s "$dir/server.log" 2>/dev/null || echo 0)
if ! run "$bin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 \
  -o "-h 127.0.0.1 -p $port -k /tmp -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null; then
  echo "PostgreSQL did not start; what it wrote to $dir/server.log:" >&2
  tail -c +$((logged + 1)) "$dir/server.log" 2>/dev/null | tail -n 20 >&2
  # A server still coming up after the wait is not left behind.
  if [ -s "$dir/postmaster.pid" ]; then
    run "$bin/pg_ctl" -D "$dir" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  exit 1
fi
