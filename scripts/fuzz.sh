#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (under AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz and runs each of them for a
# bounded time, side by side: ./scripts/fuzz.sh [seconds-per-target]
# Each run starts from a copy of fuzz/corpus/<target>/ in a temporary
# directory, so the seed corpus in the repository never grows. Prints the
# executions, time and corpus size of every target; exits non-zero when a
# target fails, its reproducer kept in build-fuzz/fuzz-artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in
  '' | *[!0-9]*) echo "usage: $0 [seconds-per-target]" >&2; exit 2 ;;
esac
targets=(fuzz_configuration fuzz_listings fuzz_scan fuzz_game_lists)
build="build-fuzz"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLINEWARD_FUZZ=ON -DLINEWARD_SANITIZE=ON \
  -DLINEWARD_TESTS=OFF -DLINEWARD_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
# The targets run in sessions of their own, out of reach of the terminal's
# Ctrl-C: a script that stops early stops those it has not waited for yet.
declare -A running=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local pid
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  # No standard input and, in a session of its own, no terminal: a
  # configuration that names one as MAMEExe must not wait for it. A unit
  # slower than 10 s counts as a hang.
  setsid "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
    </dev/null >"$work/$target/log" 2>&1 &
  running[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${running[$target]}" || status=$?
  unset "running[$target]"
  log=$work/$target/log
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  run_time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  # The corpus as libFuzzer's last status line gives it: inputs/size.
  corpus=$(sed -n 's/.* corp: \([0-9]*\)\/\([0-9]*[a-zA-Z]*\) .*/\1 inputs, \2/p' "$log" | tail -n 1)
  echo "$target: ${executions:-?} executions in ${run_time:-?} s, corpus ${corpus:-?}"
  if [ "$status" -ne 0 ]; then
    failed=1
    kept=$build/fuzz-artifacts/$target
    mkdir -p "$kept"
    cp "$work/$target/artifacts/"* "$kept/" 2>/dev/null || true
    echo "$target FAILED (exit code $status); reproducer in $kept/, the end of its log:"
    tail -n 60 "$log"
  fi
done
exit $failed
