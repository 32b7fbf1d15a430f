#!/usr/bin/env bash
# Builds Release with the benchmarks and runs them:
#   ./scripts/bench.sh [build-dir] [check_bench options, e.g. --runs 9 --no-gigabyte]
# The generated data (about 2.5 GB at its largest) goes to a temporary
# directory under ${TMPDIR:-/tmp}, deleted at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
shift || true
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DLINEWARD_BENCH=ON \
  -DLINEWARD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

data=$(mktemp -d "${TMPDIR:-/tmp}/lineward-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT
df -h "$data" | tail -1 | awk '{print "free space for the data: " $4}'

real_mame=()
[ -x /usr/games/mame ] && real_mame=(--real-mame /usr/games)
"$build/bench/check_bench" "$build/lineward" "$data" "${real_mame[@]}" "$@"

echo
echo "catalogue_bench (in-process: the catalogue with its index against a plain list walk)"
"$build/bench/catalogue_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E "^(BM_|Benchmark|-)"
