#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests and
# benchmarks) and starts it on its embedded database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
echo "== Checking the Debian packages the program needs"
"$root/scripts/install-deps.sh"
echo "== Building the program chengchuan-erp into $build (tests and benchmarks are left out; scripts/test.sh builds them)"
echo "   A first build takes a few minutes; the program starts when it is done."
"$root/scripts/build.sh" chengchuan-erp
echo "== Starting $build/chengchuan-erp"
exec "$build/chengchuan-erp" "$@"
