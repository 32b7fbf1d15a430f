#!/usr/bin/env bash
# The manual page and `lineward --help` name the same options and the same
# environment variables, and the bash completion offers every option:
#   manual_matches_help_test.sh LINEWARD MANUAL-PAGE COMPLETION-FILE
# The options are the tags of the manual page's OPTIONS section and the
# first column of the help text's option lines; the variables, the tags of
# ENVIRONMENT and the names of the help text's "Environment:" lines. Fails,
# listing what one of them lacks.
set -euo pipefail
lineward=$1 manual=$2 completion=$3

# --help must work before any configuration exists.
help=$(LINEWARD_INI=/nonexistent/lineward.ini "$lineward" --help)

# The manual page's source as text: escapes of "-" and font changes gone.
manual_text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(em/--/g' "$manual")

# The tags (the line after each .TP) of section $1 of the manual page, one
# option or variable name per line.
manual_tags() {
  awk -v section="$1" '
    /^\.SH / { in_section = ($2 == section); next }
    in_section && /^\.TP/ { tag = 1; next }
    in_section && tag { print; tag = 0 }
  ' <<<"$manual_text"
}
names() {
  { grep -oE -- '(^|[[:space:]"])(--?[A-Za-z][A-Za-z-]*|/\?|[A-Z][A-Z_]+[A-Z])' || true; } |
    sed -E 's/^[[:space:]"]//' | sort -u
}

manual_options=$(manual_tags OPTIONS | names)
manual_variables=$(manual_tags ENVIRONMENT | names)
help_options=$(awk '
  /^Options/ { in_options = 1; next }
  in_options && /^[^ ]/ { in_options = 0 }
  in_options && /^  [-\/]/ { sub(/^  /, ""); split($0, column, "  "); print column[1] }
' <<<"$help" | tr ',' '\n' | sed -E 's/=.*//' | names)
help_variables=$(awk '
  /^Environment/ { in_env = 1; next }
  in_env && /^[^ ]/ { in_env = 0 }
  in_env && /^  [A-Z]/ { print $1 }
' <<<"$help" | names)
completion_options=$(grep -oE -- "compgen -W '[^']*--help[^']*'" "$completion" |
  sed -E "s/compgen -W '(.*)'/\\1/" | tr ' ' '\n' | sed -E 's/=$//' | grep -vx -- '--' | names)

failures=0
# compare WHAT A-NAME A-LIST B-NAME B-LIST: every name of each list in the other.
compare() {
  local missing
  missing=$(comm -23 <(echo "$3") <(echo "$5"))
  if [ -n "$missing" ]; then
    echo "FAILED: $1 in $2 but not in $4:" $missing
    failures=$((failures + 1))
  fi
}
[ -n "$help_options" ] || { echo "FAILED: no options found in lineward --help"; exit 1; }
[ -n "$manual_options" ] || { echo "FAILED: no options found in the manual page's OPTIONS"; exit 1; }
compare options "lineward --help" "$help_options" "the manual page" "$manual_options"
compare options "the manual page" "$manual_options" "lineward --help" "$help_options"
compare variables "lineward --help" "$help_variables" "the manual page" "$manual_variables"
compare variables "the manual page" "$manual_variables" "lineward --help" "$help_variables"
# "/?" is the usage screen, the one option that takes no completion.
compare options "lineward --help" "$(grep -vxF '/?' <<<"$help_options")" \
  "the bash completion" "$completion_options"
compare options "the bash completion" "$completion_options" "lineward --help" "$help_options"
[ "$failures" -eq 0 ] && echo "options:" $help_options && echo "variables:" $help_variables
exit $((failures > 0))
