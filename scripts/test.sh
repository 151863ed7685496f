#!/bin/sh
# Every test: installs what is missing, builds the trees and runs CTest in
# each (native unit tests under the sanitizers, the checks of the
# deliverables, the Windows-side tests of the x86-64 build under Wine and
# Xvfb, and the same tests on the shipped i686 images in the 32-bit lane).
#
# The Windows-side tests spend their time waiting on the protocol's pauses,
# each in an environment of its own (scripts/wine-env.sh), so they run
# several at a time, and the lane runs beside the native and x86-64 tests
# once everything is built; its output follows theirs.
# PANSET_WINE_JOBS and PANSET_LANE_JOBS set how many run at a time.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/wine32-lane.sh setup
sh scripts/build.sh native
sh scripts/build.sh win32
# Only what the Windows-side tests need of the x86-64 tree.
sh scripts/build.sh win64 wine_tests
jobs=$(nproc)
wine_jobs=${PANSET_WINE_JOBS:-$((jobs * 3))}
lane_jobs=${PANSET_LANE_JOBS:-$((jobs * 2))}
status=0
lane_log=build/win32/lane-tests.log
(cd build/win32 && ctest --output-on-failure -L wine32 -j"$lane_jobs" --timeout 600) \
    >"$lane_log" 2>&1 &
lane=$!
(cd build/native && ctest --output-on-failure -j"$jobs") || status=1
(cd build/win32 && ctest --output-on-failure -LE wine32) || status=1
(cd build/win64 && ctest --output-on-failure -j"$wine_jobs" --timeout 600) || status=1
lane_status=0
wait "$lane" || lane_status=$?
echo "---- the 32-bit lane (build/win32, label wine32) ----"
cat "$lane_log"
[ "$lane_status" -eq 0 ] || status=1
if [ -x build/native/tests/fuzz/run_short.sh ]; then
    build/native/tests/fuzz/run_short.sh || status=1
fi
exit $status
