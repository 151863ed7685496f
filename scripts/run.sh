#!/bin/sh
# The try-it-out run: builds the programs and starts one of them under Wine
# (default PANSETA2) with a printer of its model on "USB001" and the port
# monitor stand-in serving it (the printer simulator behind it). With a
# display it runs there for you to use; without one it runs a scripted tour
# on an Xvfb screen of its own (select the printer, read, change a value,
# transfer, default, print the list), writes a screenshot of each screen and
# the simulator's NVRAM. With the word "lan" the printer is on a network
# port carrying the loopback address 127.0.0.90 instead, and the print
# server stand-in serves it there over TCP (through nplink.dll in PANSETA2
# and PANSETB2, through the lxlink32.dll stand-in in the older programs).
#   run.sh [PROGRAM] [lan] [SCREENSHOT.png]
set -eu
cd "$(dirname "$0")/.."
program=${1:-PANSETA2}
lan=
run=$program
if [ "${2:-}" = lan ]; then
    lan="--lan 127.0.0.90"
    run=$program-lan
    shift
fi
shot=${2:-$(pwd)/build/tryout-$run.png}
sh scripts/setup.sh
sh scripts/build.sh win64 >/dev/null
sh scripts/build.sh win32 >/dev/null
env_dir=$(pwd)/build/tryout
nvram_host=$(pwd)/build/tryout-$run-nvram.txt
nvram="Z:$(echo "$nvram_host" | tr / '\\')"
export PANSET_WINE_RUN=run
if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$env_dir"
    export WINEPREFIX="$env_dir/prefix" WINEDEBUG=-all
    exec /usr/lib/wine/wine64 build/win64/bin/pxtour.exe "$program" --nvram "$nvram" $lan
fi
sh scripts/wine-env.sh setup "$env_dir" >/dev/null
trap 'sh scripts/wine-env.sh cleanup "$env_dir"' EXIT
shots=$(pwd)/build/tryout-$run-screens
mkdir -p "$shots"
PANSET_BUILD_DIR=$shots sh scripts/wine-env.sh run "$env_dir" build/win64/bin/pxtour.exe \
    "$program" --tour --nvram "$nvram" $lan || echo "the tour did not finish; see the screenshots"
echo "screenshots of $program in $shots/screenshots"
if cp "$shots/screenshots/tryout-2-read.png" "$shot" 2>/dev/null; then
    echo "the screen after the start-up read is also in $shot"
fi
echo "the simulator's NVRAM after the tour: $nvram_host"
