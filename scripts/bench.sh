#!/usr/bin/env bash
# Builds Release with the benchmarks and runs them:
#   ./scripts/bench.sh [build-dir] [check_bench options: --runs N, --no-gigabyte,
#                                   --figures 1,1t,1p,2,2t,1b,4,4t,5,5j,6,
#                                   --options "--check", --against OTHER_LINEWARD]
# The generated data (about 2.3 GB at its largest: a 1 GB database and its
# corrected copy) goes to a temporary directory under ${TMPDIR:-/tmp} that
# is deleted at the end. Never part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-bench}")
shift || true
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DLINEWARD_BENCH=ON \
  -DLINEWARD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null || cmake --build "$build"

data=$(mktemp -d "${TMPDIR:-/tmp}/lineward-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT
df -h "$data" | awk 'NR == 2 { print "free space for the data: " $4 }'

"$build/bench/check_bench" "$build/lineward" "$data" "$@"

echo
echo "query_bench: the whole run on an empty database against MAME's own listings"
# A real MAME, when installed, gives the catalogue phase's figure against real work.
real_mame=()
[ -x /usr/games/mame ] && real_mame=(--real-mame /usr/games)
mkdir "$data/queries"
"$build/bench/query_bench" "$build/lineward" "$data/queries" "${real_mame[@]}"

echo
echo "game_list_bench: the whole run with a game list file against xmlwf and cat of the file"
mkdir "$data/game-lists"
"$build/bench/game_list_bench" "$build/lineward" "$data/game-lists" "${real_mame[@]}"

echo
echo "scan_bench: the check's phases in this process (20 MB database in memory)"
"$build/bench/scan_bench" --benchmark_min_time=0.5 2>/dev/null | grep -E "^(BM_|Benchmark|-)"
echo
echo "catalogue_bench: the catalogue with its index against a plain list walk"
"$build/bench/catalogue_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E "^(BM_|Benchmark|-)"
