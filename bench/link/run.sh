#!/bin/sh
# Runs the link benchmarks: the native one, then the mailbox one under Wine
# against the port monitor stand-in.   bench/link/run.sh [PROGRAM] [ROUNDS]
# With "lan": the LAN conversations of PANSETA2 (nplink.dll) and PANSET (the
# lxlink32.dll stand-in) against the print server stand-in instead.
#   bench/link/run.sh lan [ROUNDS]
set -eu
cd "$(dirname "$0")/../.."
if [ "${1:-}" = lan ]; then
    rounds=${2:-3}
    sh scripts/build.sh win64 >/dev/null
    env_dir=$(pwd)/build/bench-lan
    export PANSET_WINE_RUN=bench
    sh scripts/wine-env.sh setup "$env_dir" >/dev/null
    trap 'sh scripts/wine-env.sh cleanup "$env_dir"' EXIT
    sh scripts/wine-env.sh run "$env_dir" build/win64/bin/link_lan_bench.exe "$rounds"
    exit
fi
program=${1:-PANSETA2}
rounds=${2:-5}
# The native benchmark in a release tree of its own (the test tree runs
# under the sanitizers).
cmake -S . -B build/bench-native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-native -j2 --target bench_link_decode >/dev/null
build/bench-native/bench/link/bench_link_decode
sh scripts/build.sh win64 >/dev/null
env_dir=$(pwd)/build/bench-link
export PANSET_WINE_RUN=bench
sh scripts/wine-env.sh setup "$env_dir" >/dev/null
trap 'sh scripts/wine-env.sh cleanup "$env_dir"' EXIT
sh scripts/wine-env.sh run "$env_dir" build/win64/bin/pxmonitor.exe "$program" --global \
    --seconds $((rounds * 15 + 30)) >/dev/null &
sleep 3
sh scripts/wine-env.sh run "$env_dir" build/win64/bin/link_mailbox_bench.exe "$program" "$rounds"
