#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks),
# starts a PostgreSQL server of its own and runs every test on SQLite and on
# PostgreSQL; the server it started is stopped again at the end, one that ran
# before is left running. Under CI (CI=true) a compiler warning fails the build.
# Arguments go to ctest (scripts/test.sh -R startup).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
port=${CC_PG_PORT:-55432}
echo "== Checking the Debian packages the program and the tests need"
"$root/scripts/install-deps.sh"
echo "== Building the program, the tests and the benchmarks into $build"
echo "   A first build takes a few minutes."
"$root/scripts/build.sh"
if ! "$root/scripts/test-pg.sh" running; then
  # Stopped on every way out, a failed test run included.
  trap '"$root/scripts/test-pg.sh" stop' EXIT
fi
"$root/scripts/test-pg.sh"
export CC_TEST_PG_SERVER="pg:127.0.0.1:$port" CC_TEST_PG_USER=postgres
echo "== Running every test on SQLite and on PostgreSQL (127.0.0.1:$port) with ctest in $build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
