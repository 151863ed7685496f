#!/bin/sh
# scripts/wine-env.sh runs a test again, once, when its environment broke
# under it, and never when the test failed on its own. Each case is a small
# stand-in test run through `wine-env.sh run`; a counter file tells how many
# times it ran.
#   environment_faults.sh <wine-env dir>     (the prefix made by setup)
set -eu
envdir=$1
# The prefix of the CTest run that started this script.
export PANSET_WINE_RUN=${PANSET_WINE_RUN:-$PPID}
envsh=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-env.sh
work=$(mktemp -d /tmp/environment-faults.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

# The stand-in test: counts its runs; on the runs listed in $2 it reports a
# broken line to the wineserver (as a process whose line broke does) and
# then hangs, as the tests did, or (with $4 = emulator) reports that the
# emulator died under it and fails at once; otherwise it exits with $3.
cat >"$work/stand_in.sh" <<'SH'
count=$(($(cat "$1" 2>/dev/null || echo 0) + 1))
echo "$count" >"$1"
case " $2 " in
*" $count "*)
    if [ "$4" = emulator ]; then
        echo "qemu: uncaught target signal 11 (Segmentation fault) - core dumped"
        exit 1
    fi
    echo "wine client error:64: read: Bad file descriptor"
    exec sleep 600 ;;
esac
exit "$3"
SH

failed=0
# name | runs that break | exit status of the others | how they break |
# wanted status | wanted runs
while IFS='|' read -r name broken code how wanted_status wanted_runs; do
    counter="$work/$name.count"
    status=0
    PANSET_WINE_TEST=$name timeout 120 sh "$envsh" run "$envdir" \
        sh "$work/stand_in.sh" "$counter" "$broken" "$code" "$how" >"$work/$name.log" 2>&1 ||
        status=$?
    runs=$(cat "$counter" 2>/dev/null || echo 0)
    if [ "$status" -ne "$wanted_status" ] || [ "$runs" -ne "$wanted_runs" ]; then
        echo "FAILED $name: exit status $status after $runs run(s);" \
            "wanted $wanted_status after $wanted_runs"
        sed 's/^/    /' "$work/$name.log"
        failed=1
    else
        echo "ok $name: exit status $status after $runs run(s)"
    fi
done <<'CASES'
passes_at_once|none|0|line|0|1
fails_on_its_own|none|3|line|3|1
broken_then_passes|1|0|line|0|2
broken_twice|1 2|0|line|1|2
emulator_died_then_passes|1|0|emulator|0|2
CASES
exit $failed
