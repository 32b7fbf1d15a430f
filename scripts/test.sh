#!/usr/bin/env bash
# Builds everything and runs every test: ./scripts/test.sh [build-dir]
# Extra CMake options come from LINEWARD_CMAKE_FLAGS. The build directory is
# reused: a second call builds only what changed. Keep one directory per set
# of options (build, build-sanitize): changing the compiler of a directory
# makes CMake start it afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
generator=()
# A directory made before keeps the generator it was made with.
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
# LINEWARD_TESTS=ON: a missing GoogleTest is an error here, never a run
# without tests.
# shellcheck disable=SC2086
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINEWARD_WERROR=ON \
  -DLINEWARD_TESTS=ON ${LINEWARD_CMAKE_FLAGS:-}
cmake --build "$build" -j "$(nproc)"
# The SARIF schema the report tests read (the npm registry; once).
./scripts/install_test_tools.sh
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
