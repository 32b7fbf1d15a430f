#!/usr/bin/env bash
# Configures a build directory with the options every build script shares:
#   ./scripts/configure.sh [build-dir] [cmake-option]...
# scripts/example.sh and scripts/test.sh both come here, so that one build
# directory serves both and neither rebuilds what the other has built: the
# program's compile flags are the same whichever ran first. Extra CMake
# options come from LINEWARD_CMAKE_FLAGS, after the script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
generator=()
# A directory made before keeps the generator it was made with.
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
# shellcheck disable=SC2086
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINEWARD_WERROR=ON \
  "$@" ${LINEWARD_CMAKE_FLAGS:-}
