#!/bin/sh
# The manual page names every command of the program and its exit
# statuses; the bash completion offers the program's commands and a
# command's options.
set -eu
program=$1 manual=$2 completion=$3
fail=0
commands=$("$program" --help | awk '/^Subcommands:/ {on = 1; next} on && /^  [a-z]/ {print $1} on && /^$/ {on = 0}')
[ -n "$commands" ] || { echo "no commands in --help"; exit 1; }
for command in $commands; do
    # roff writes a hyphen as "\-".
    grep -qxF "$(echo "$command" | sed 's/-/\\-/g')" "$manual" || { echo "manual lacks $command"; fail=1; }
done
grep -q "130 or 143" "$manual" || { echo "manual lacks the exit statuses"; fail=1; }
complete() {
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _pansetctl; echo "${COMPREPLY[*]}"' \
        sh "$completion" "$program" "$@"
}
offered=$(complete "")
[ "$(echo "$offered" | tr ' ' '\n' | grep -v '^-' | sort)" = "$(echo "$commands" | sort)" ] ||
    { echo "completion offers \"$offered\", the program has \"$commands\""; fail=1; }
[ "$(complete apply --ch)" = "--check" ] || { echo "apply --ch does not complete to --check"; fail=1; }
[ "$(complete read --format j)" = "json" ] || { echo "--format j does not complete to json"; fail=1; }
[ "$(complete discover --w)" = "--wait" ] || { echo "discover --w does not complete to --wait"; fail=1; }
[ -z "$(complete discover --wait "")" ] || { echo "discover --wait offers words, not a number"; fail=1; }
exit $fail
