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
# The target kinds come from the program's help; a device file completes
# as a path.
kinds=$("$program" --help | sed -nE 's/^(TARGET:)? +([a-z]+:)[A-Z].*/\2/p' | sort | tr '\n' ' ')
case " $kinds" in *" lan: "*) ;; *) echo "no lan: among the help's target kinds \"$kinds\""; fail=1 ;; esac
offered=$(complete read "" | tr ' ' '\n' | grep ':$' | sort | tr '\n' ' ')
[ "$offered" = "$kinds" ] || { echo "read offers the kinds \"$offered\", the help \"$kinds\""; fail=1; }
[ "$(complete read device:/de)" = "device:/dev" ] ||
    { echo "device:/de completes to \"$(complete read device:/de)\""; fail=1; }
exit $fail
