#!/usr/bin/env bash
# Builds everything and runs every test: ./scripts/test.sh [build-dir]
# Extra CMake options come from LINEWARD_CMAKE_FLAGS. The build directory is
# reused: a second call builds only what changed, and a directory that
# scripts/example.sh built is configured the same way (scripts/configure.sh),
# so its program is not built again. Keep one directory per set of options
# (build, build-sanitize): changing the compiler of a directory makes CMake
# start it afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# LINEWARD_TESTS=ON: a missing GoogleTest is an error here, never a run
# without tests.
./scripts/configure.sh "$build" -DLINEWARD_TESTS=ON
cmake --build "$build" -j "$(nproc)"
# The SARIF schema the report tests read (the npm registry; once).
./scripts/install_test_tools.sh
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
