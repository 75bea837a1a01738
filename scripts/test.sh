#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks),
# starts a PostgreSQL server of its own and runs every test on SQLite and on
# PostgreSQL. Under CI (CI=true) a compiler warning fails the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/test-pg.sh"
export CC_TEST_PG_SERVER="pg:127.0.0.1:${CC_PG_PORT:-55432}" CC_TEST_PG_USER=postgres
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
