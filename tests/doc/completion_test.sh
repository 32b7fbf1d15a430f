#!/usr/bin/env bash
# The bash completion of lineward: what it offers for each word typed.
#   completion_test.sh COMPLETION-FILE
# Bash splits "--report=js" at "=" by default (COMP_WORDBREAKS), so both
# forms are tried. Fails, naming the case, when an answer differs.
set -uo pipefail
# shellcheck source=/dev/null
source "$1" || exit 1
# compopt works only inside a completion that readline started.
compopt() { :; }
failures=0

# expect "WANTED" WORD...: the words of the command line, the last one
# being completed.
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _lineward
  if [ "${COMPREPLY[*]}" != "$wanted" ]; then
    echo "FAILED: [$*] gave [${COMPREPLY[*]}], expected [$wanted]"
    failures=$((failures + 1))
  fi
}

expect "--check --report= --help --version --" lineward --
expect "--report=" lineward --r
expect "--version" lineward cheat.dat --v
# The formats after "--report=", split at "=" or not.
expect "gnu json sarif" lineward --report =
expect "json" lineward --report = j
expect "--report=sarif" lineward --report=s
expect "gnu json sarif" lineward --check --report =
# File names are left to readline: nothing offered for a word that is no
# option, nor for any word after "--".
expect "" lineward ch
expect "" lineward -- --c

if [ "$(complete -p lineward)" != "complete -o default -F _lineward lineward" ]; then
  echo "FAILED: lineward is registered as: $(complete -p lineward)"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "completion: every case passed"
exit $((failures > 0))
