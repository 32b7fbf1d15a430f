#!/usr/bin/env bash
# A user's build and install, without GoogleTest: configures with GoogleTest
# hidden from CMake, builds, installs into a temporary prefix, then checks
# what was installed and runs the installed program on the installed
# examples (and, when MAME is installed in /usr/games, on the installed MAME
# with the configuration copied to ~/.config/lineward/ as the README says).
#   ./scripts/install_check.sh [build-dir]      (default build-install)
# The build directory is made afresh; the prefix is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=$(realpath -m "${1:-build-install}")
if [ -e "$build" ]; then
  [ -f "$build/CMakeCache.txt" ] || { echo "$build exists and is no build directory" >&2; exit 1; }
  rm -rf "$build"
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lineward-prefix.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/lineward-user.XXXXXX")
trap 'rm -rf "$prefix" "$work"' EXIT
fail() { echo "install check FAILED: $*" >&2; exit 1; }
step() { printf '\n== %s\n' "$*"; }

step "configure (GoogleTest hidden), prefix $prefix"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DLINEWARD_WERROR=ON
step "build"
cmake --build "$build" -j "$(nproc)"
[ ! -e "$build/tests" ] || fail "the tests were configured without GoogleTest"
step "install"
cmake --install "$build"

step "installed files"
(cd "$prefix" && find . -type f -printf '%m %p\n' | sort -k2)
docdir=$prefix/share/doc/lineward
for file in bin/lineward share/man/man1/lineward.1 share/doc/lineward/README.md \
  share/doc/lineward/lineward.ini share/doc/lineward/examples/cheat.dat \
  share/doc/lineward/examples/lineward.ini share/doc/lineward/examples/mame/mame \
  share/doc/lineward/messages.md share/doc/lineward/reports.md share/doc/lineward/game-lists.md \
  share/doc/lineward/examples/mame/listfull.txt share/doc/lineward/examples/mame/listclones.txt \
  share/doc/lineward/examples/libretro-core/lineward.ini \
  share/bash-completion/completions/lineward; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$docdir/examples/mame/mame" ] || fail "the stand-in MAME is not executable"

step "the manual page names the files under the prefix"
man=$prefix/share/man/man1/lineward.1
! grep -q '@[A-Z_]*@' "$man" || fail "the manual page holds an unreplaced @VARIABLE@"
grep -qF "$docdir/lineward.ini" "$man" || fail "the manual page does not name $docdir/lineward.ini"
if grep -v "$prefix" "$man" | grep -q '/usr/local/share/doc'; then
  fail "the manual page names /usr/local/share/doc under the prefix $prefix"
fi
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$man" 2>/dev/null | sed -n '/^FILES/,/^[A-Z]/p' | head -n 12 || true
fi

step "bash completion, as bash-completion loads it"
completion=$prefix/share/bash-completion/completions/lineward
bash -c 'source "$1" && complete -p lineward' _ "$completion" ||
  fail "the installed completion does not register itself for lineward"

step "lineward --version"
"$prefix/bin/lineward" --version

# The user's environment: a home of its own, no configuration anywhere yet.
export HOME=$work/home
unset LINEWARD_INI XDG_CONFIG_HOME
mkdir -p "$HOME"
[ ! -e /etc/lineward.ini ] || echo "(note: /etc/lineward.ini exists on this machine)"

step "no configuration yet: the hints name the installed example"
status=0
(cd "$work" && "$prefix/bin/lineward" cheat.dat) >"$work/out" 2>"$work/err" || status=$?
cat "$work/out" "$work/err"
[ "$status" -eq 1 ] || fail "exit code $status without a configuration, not 1"
grep -qF "$docdir/lineward.ini" "$work/err" || fail "the hint does not name $docdir/lineward.ini"

step "the installed stand-in example"
cp -r "$docdir/examples" "$work/examples"
mkdir "$work/examples/run"
cp "$work/examples/cheat.dat" "$work/examples/run/"
(cd "$work/examples/run" && LINEWARD_INI=../lineward.ini "$prefix/bin/lineward" cheat.dat)
grep -q "Missing games" "$work/examples/run/CHEAT.FIX" || fail "no corrected file from the example"

if [ -x /usr/games/mame ]; then
  step "the installed MAME, configuration copied to ~/.config/lineward/"
  mkdir -p "$HOME/.config/lineward"
  cp "$docdir/lineward.ini" "$HOME/.config/lineward/"
  mkdir "$work/mine"
  printf '; [ Pac-Man (Midway) ]\npacman:0:4E14:03:000:Infinite Lives\n' >"$work/mine/cheat.dat"
  (cd "$work/mine" && "$prefix/bin/lineward" cheat.dat)
  head -n 4 "$work/mine/CHEAT.FIX"
  ! grep -q $'\r' "$work/mine/CHEAT.FIX" || fail "the corrected copy of an LF file has CR LF lines"
else
  step "no MAME in /usr/games: the run on the installed MAME is left out"
fi

step "install check passed"
