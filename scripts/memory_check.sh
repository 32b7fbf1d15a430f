#!/usr/bin/env bash
# Peak resident memory of lineward on cheat databases of 10 MB, 100 MB and
# 1 GB: the figure stays flat while the database grows, and the corrected
# file holds every line. Not run by CI: it writes about 2 GB to the disk.
#   ./scripts/memory_check.sh [build-dir]     (needs GNU time, /usr/bin/time)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
exe="$build/lineward"
[ -x "$exe" ] || { echo "no $exe: build it first (./scripts/test.sh $build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

# The end-to-end tests' configuration and stand-in MAME, with no cheat limit
# per game, so that every line of the database is copied as it is.
root=$(mktemp -d "${TMPDIR:-/tmp}/lineward-memory-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/mame" "$root/work"
cp "$exe" "$root/bin/lineward"
sed -e "s|@ROOT@|$root|" -e 's/^MaxCheatByGame=.*/MaxCheatByGame=-1/' tests/e2e/base.ini \
  > "$root/bin/lineward.ini"
cp tests/e2e/standin/* "$root/mame/"
chmod 755 "$root/mame/mame"
cd "$root/work"

status=0
printf '%10s %12s %12s %10s\n' database lines peak-KB seconds
for mb in 10 100 1024; do
  # One section of correct cheat lines, about `mb` MB in all.
  awk -v bytes=$((mb * 1048576)) 'BEGIN {
    line = "; [ Pac-Man (Midway) ]\r\n"; printf "%s", line; n = length(line)
    for (i = 0; n < bytes; i++) {
      line = sprintf("pacman:0:4E0E:03:000:Infinite Lives %d\r\n", i); printf "%s", line
      n += length(line)
    }
  }' > cheat.dat
  /usr/bin/time -f '%M %e' -o "$root/time" ../bin/lineward cheat.dat > /dev/null
  read -r peak seconds < "$root/time"
  lines=$(wc -l < cheat.dat)
  # The corrected file: every line, then the missing-games list (an empty
  # line, its title and the six games the database lacks).
  if [ "$(wc -l < CHEAT.FIX)" -ne $((lines + 8)) ]; then
    echo "CHEAT.FIX of the $mb MB database has $(wc -l < CHEAT.FIX) lines, not $((lines + 8))" >&2
    status=1
  fi
  printf '%8s MB %12s %12s %10s\n' "$mb" "$lines" "$peak" "$seconds"
  rm -f cheat.dat CHEAT.FIX
done
exit $status
