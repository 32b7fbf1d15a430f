#!/usr/bin/env bash
# Writes a cheat database made from the installed MAME's own listing, to try
# lineward against real names and descriptions:
#   ./scripts/real_like_database.sh OUT [MAME]
# One section for every seventh machine of `MAME -listfull` (MAME is
# /usr/games/mame unless given), in MAME's order, its header the machine's
# description and two cheat lines of its name. As in databases kept by
# hand, one header in ten is the description cut to its first 60
# characters, and one section in five hundred has a note of 300
# characters. Nothing is kept in the repository: the database is made anew.
set -euo pipefail
out=${1:?usage: $0 OUT [MAME]}
mame=${2:-/usr/games/mame}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# MAME may look for its ini files under HOME; it gets an empty one.
HOME=$home "$mame" -listfull 2>/dev/null | awk '
  NR == 1 { next }
  (NR - 1) % 7 != 0 { next }
  {
    name = $1
    description = $0
    sub(/^[^"]*"/, "", description)
    sub(/"$/, "", description)
    ++sections
    header = description
    if (sections % 10 == 0) header = substr(description, 1, 60)
    printf "; [ %s ]\r\n", header
    if (sections % 500 == 0) {
      note = "; note:"
      while (length(note) < 300) note = note " the cheats of this game were tested on real hardware"
      printf "%s\r\n", substr(note, 1, 300)
    }
    printf "%s:0:%04X:%02X:000:Infinite Lives\r\n", name, (sections * 37) % 65536, sections % 256
    printf "%s:0:%04X:01:000:Invincibility\r\n", name, (sections * 53) % 65536
    printf "\r\n"
  }' > "$out"
