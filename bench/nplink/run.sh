#!/bin/sh
# Builds the x86-64 tree's nplink benchmark and runs it under Wine in a
# prefix of its own (this machine runs no 32-bit code).
set -eu
cd "$(dirname "$0")/../.."
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DPANSET_WINE_TESTS=ON >/dev/null
cmake --build build/win64 -j2 --target nplink_bench
env=build/win64/bench-env
export PANSET_WINE_RUN=bench
sh scripts/wine-env.sh setup "$env"
status=0
sh scripts/wine-env.sh run "$env" build/win64/bin/nplink_bench.exe || status=$?
sh scripts/wine-env.sh cleanup "$env"
exit $status
