#!/usr/bin/env bash
# Builds lineward and checks the bundled example database:
#   ./scripts/example.sh [build-dir]
# The corrected database is written to examples/run/CHEAT.FIX. The build
# directory is configured as scripts/test.sh configures it
# (scripts/configure.sh), so that either may run first and the other builds
# only what is left.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
./scripts/configure.sh "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target lineward >/dev/null || cmake --build "$build" --target lineward
example=$(pwd)/examples
mkdir -p "$example/run"
cp "$example/cheat.dat" "$example/run/cheat.dat"
cd "$example/run"
status=0
LINEWARD_INI="$example/lineward.ini" "$build/lineward" cheat.dat || status=$?
echo "(exit code $status; corrected database: examples/run/CHEAT.FIX)"
exit $status
