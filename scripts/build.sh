#!/bin/sh
# Configures and builds the three trees:
#   build/native  portable code and unit tests, under AddressSanitizer and UBSan
#   build/win32   the deliverables: PE32 i386 images (MinGW-w64 i686), with
#                 the Windows-side tests of the 32-bit lane (label wine32)
#   build/win64   the same sources for x86-64 with the Windows-side tests; this
#                 machine's kernel runs no 32-bit code, so Wine runs these
# Usage: build.sh [all|native|win32|win64] [TARGET..]
#   TARGET..  only these targets of the tree (e.g. wine_tests: the
#             Windows-side test programs and what they start)
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
what=${1:-all}
[ $# -gt 0 ] && shift
targets=""
for t in "$@"; do targets="$targets --target $t"; done
mkdir -p build

# One build of a tree at a time, however many shells ask for it.
locked() {
    tree=$1
    shift
    flock "build/.$tree.lock" "$@"
}

# The toolchain file counts only when a tree is first configured; CMake warns
# that it went unused when it is given again.
toolchain() {
    [ -f "build/$1/CMakeCache.txt" ] || echo "-DCMAKE_TOOLCHAIN_FILE=cmake/$2.cmake"
}

if [ "$what" = all ] || [ "$what" = native ]; then
    locked native cmake -S . -B build/native -DPANSET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    locked native cmake --build build/native -j"$jobs" $targets
fi
if [ "$what" = all ] || [ "$what" = win32 ]; then
    locked win32 cmake -S . -B build/win32 $(toolchain win32 mingw-i686) \
        -DCMAKE_BUILD_TYPE=Release -DPANSET_WINE32_LANE=ON >/dev/null
    locked win32 cmake --build build/win32 -j"$jobs" $targets
fi
if [ "$what" = all ] || [ "$what" = win64 ]; then
    locked win64 cmake -S . -B build/win64 $(toolchain win64 mingw-x86_64) \
        -DCMAKE_BUILD_TYPE=Release -DPANSET_WINE_TESTS=ON >/dev/null
    locked win64 cmake --build build/win64 -j"$jobs" $targets
fi
