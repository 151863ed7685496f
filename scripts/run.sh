#!/bin/sh
# The try-it-out run: builds the programs and starts one of them under Wine
# (default PANSETA2). With a display it runs there for you to use; without
# one it runs on an Xvfb screen of its own and writes a screenshot.
#   run.sh [PROGRAM] [SCREENSHOT.png]
set -eu
cd "$(dirname "$0")/.."
program=${1:-PANSETA2}
shot=${2:-$(pwd)/build/tryout-$program.png}
sh scripts/setup.sh
sh scripts/build.sh win64 >/dev/null
sh scripts/build.sh win32 >/dev/null
env_dir=$(pwd)/build/tryout
export PANSET_WINE_RUN=run
if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$env_dir"
    export WINEPREFIX="$env_dir/prefix" WINEDEBUG=-all
    exec /usr/lib/wine/wine64 "build/win64/bin/$program.exe"
fi
sh scripts/wine-env.sh setup "$env_dir" >/dev/null
trap 'sh scripts/wine-env.sh cleanup "$env_dir"' EXIT
sh scripts/wine-env.sh run "$env_dir" "build/win64/bin/$program.exe" &
sleep 8
. "$env_dir-run/env.sh"
import -window root "$shot"
echo "screenshot of $program written to $shot"
