#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks),
# makes the Debian package and checks it with lintian, starts a PostgreSQL
# server of its own and runs every test on SQLite and on PostgreSQL; the
# server it started is stopped again at the end, one that ran before is left
# running. Under CI (CI=true) a compiler warning fails the build, and the
# package is installed, so that the tests start the installed program too.
# Arguments go to ctest (scripts/test.sh -R startup).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
port=${CC_PG_PORT:-15432}
echo "== Checking the Debian packages the program and the tests need"
"$root/scripts/install-deps.sh"
echo "== Building the program, the tests and the benchmarks into $build"
echo "   A first build takes a few minutes."
"$root/scripts/build.sh"
if [ "${CI:-}" = "true" ]; then
  "$root/scripts/package.sh" --install
else
  "$root/scripts/package.sh"
fi
ranBefore=no
"$root/scripts/test-pg.sh" running && ranBefore=yes
"$root/scripts/test-pg.sh"
# A server started here is stopped on every way out, a failed test run
# included; one that did not start is not there to stop (the line above
# ended the script), one that ran before is left running.
[ "$ranBefore" = yes ] || trap '"$root/scripts/test-pg.sh" stop' EXIT
export CC_TEST_PG_SERVER="pg:127.0.0.1:$port" CC_TEST_PG_USER=postgres
echo "== Running every test on SQLite and on PostgreSQL (127.0.0.1:$port) with ctest in $build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
