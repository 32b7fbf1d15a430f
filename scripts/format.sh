#!/usr/bin/env bash
# Formats every C++ file of the tree: ./scripts/format.sh
# With --check, changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format "${mode[@]}"
