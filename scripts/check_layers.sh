#!/usr/bin/env bash
# Checks that every file of src/<area> includes only its own area and the
# areas below it (run -> report -> check -> catalogue -> config -> platform
# -> util), and prints the include graph between areas:
# ./scripts/check_layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
order=(util platform config catalogue check report run)

rank() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for area in "${order[@]}"; do
  own=$(rank "$area")
  used=()
  for file in src/"$area"/*; do
    while IFS= read -r target; do
      [ "$target" = "$area" ] && continue
      other=$(rank "$target")
      if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
        echo "upward include: $file includes $target/" >&2
        status=1
      fi
      used+=("$target")
    done < <(sed -n 's|^#include "\([a-z_]*\)/.*"|\1|p' "$file")
  done
  below=""
  [ ${#used[@]} -gt 0 ] && below=$(printf '%s\n' "${used[@]}" | sort -u | tr '\n' ' ')
  printf '%-10s -> %s\n' "$area" "${below:-(nothing)}"
done
exit "$status"
