#!/bin/sh
# The try-it-out run: builds the programs and starts them under Wine, each
# with a printer of its model on "USB001" and the port monitor stand-in
# serving it (the printer simulator behind it). With the word "lan" the
# printer is on a network port carrying the loopback address 127.0.0.90
# instead, and the print server stand-in serves it there over TCP (through
# nplink.dll in PANSETA2 and PANSETB2, through the lxlink32.dll stand-in in
# the older programs).
#
# Without a display it runs a scripted tour on an Xvfb screen of its own
# (select the printer, read, change a value, transfer, default, print the
# list, quit), writes a screenshot of each screen and the simulator's NVRAM.
# With no program named it tours all five programs, each on a local and on a
# LAN port, and ends with a summary. With a display it starts the program
# there for you to use; with no program named it asks which.
#   run.sh [PROGRAM [lan] [SCREENSHOT.png]]
set -eu
cd "$(dirname "$0")/.."
programs="PANSETA2 PANSETB2 PANSET PANSETB1 PANSETA1"
tour_steps=6
env_dir=$(pwd)/build/tryout
export PANSET_WINE_RUN=run

# Starts PROGRAM for the user on this display (lan: on a LAN port).
use() {
    program=$1
    lan=
    [ "${2:-}" = lan ] && lan="--lan 127.0.0.90"
    nvram_host=$(pwd)/build/tryout-$program-nvram.txt
    mkdir -p "$env_dir"
    export WINEPREFIX="$env_dir/prefix" WINEDEBUG=-all
    exec /usr/lib/wine/wine64 build/win64/bin/pxtour.exe "$program" \
        --nvram "Z:$(echo "$nvram_host" | tr / '\\')" $lan
}

# Tours PROGRAM in the prepared environment (lan: on a LAN port); prints
# the steps it passed as the last line of its output.
tour() {
    program=$1
    run=$program
    lan=
    if [ "${2:-}" = lan ]; then
        lan="--lan 127.0.0.90"
        run=$program-lan
    fi
    nvram_host=$(pwd)/build/tryout-$run-nvram.txt
    shots=$(pwd)/build/tryout-$run-screens
    mkdir -p "$shots"
    log=$shots/tour.log
    status=0
    PANSET_BUILD_DIR=$shots sh scripts/wine-env.sh run "$env_dir" build/win64/bin/pxtour.exe \
        "$program" --tour --nvram "Z:$(echo "$nvram_host" | tr / '\\')" $lan >"$log" 2>&1 ||
        status=$?
    started=$(grep -c '^tour: ' "$log" || true)
    if [ "$status" -eq 0 ]; then passed=$started; else passed=$((started > 0 ? started - 1 : 0)); fi
    echo "$passed"
}

sh scripts/setup.sh
sh scripts/build.sh win64 >/dev/null
sh scripts/build.sh win32 >/dev/null

if [ -n "${DISPLAY:-}" ]; then
    if [ $# -gt 0 ]; then use "$@"; fi
    echo "Which program? (add \"lan\" for a printer on the LAN)"
    n=1
    for p in $programs; do
        echo "  $n) $p"
        n=$((n + 1))
    done
    printf "number [lan]: "
    read -r choice way
    n=1
    for p in $programs; do
        if [ "$n" = "$choice" ]; then use "$p" "${way:-}"; fi
        n=$((n + 1))
    done
    echo "no such program" >&2
    exit 2
fi

sh scripts/wine-env.sh setup "$env_dir" >/dev/null
trap 'sh scripts/wine-env.sh cleanup "$env_dir"' EXIT

if [ $# -gt 0 ]; then
    program=$1
    way=local
    if [ "${2:-}" = lan ]; then
        way=lan
        shift
    fi
    run=$program
    [ "$way" = lan ] && run=$program-lan
    passed=$(tour "$program" "$way")
    shots=$(pwd)/build/tryout-$run-screens
    cat "$shots/tour.log"
    echo "$program ($way): $passed of $tour_steps steps; screenshots in $shots/screenshots"
    shot=${2:-$(pwd)/build/tryout-$run.png}
    if cp "$shots/screenshots/tryout-2-read.png" "$shot" 2>/dev/null; then
        echo "the screen after the start-up read is also in $shot"
    fi
    echo "the simulator's NVRAM after the tour: $(pwd)/build/tryout-$run-nvram.txt"
    [ "$passed" -eq "$tour_steps" ]
    exit
fi

summary=""
all=0
for program in $programs; do
    for way in local lan; do
        run=$program
        [ "$way" = lan ] && run=$program-lan
        echo "touring $program ($way) ..."
        passed=$(tour "$program" "$way")
        [ "$passed" -eq "$tour_steps" ] || all=1
        summary="$summary$(printf '%-9s %-6s %d of %d   build/tryout-%s-screens/screenshots' \
            "$program" "$way" "$passed" "$tour_steps" "$run")
"
    done
done
echo
printf '%-9s %-6s %-10s %s\n' program port steps screenshots
printf '%s' "$summary"
exit $all
