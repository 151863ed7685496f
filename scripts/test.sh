#!/bin/sh
# Every test: installs what is missing, builds the trees and runs CTest in
# each (native unit tests under the sanitizers, the checks of the
# deliverables, the Windows-side tests of the x86-64 build under Wine and
# Xvfb, then the same tests on the shipped i686 images in the 32-bit lane).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/wine32-lane.sh setup
sh scripts/build.sh
status=0
(cd build/native && ctest --output-on-failure -j"$(nproc)") || status=1
(cd build/win32 && ctest --output-on-failure -LE wine32) || status=1
(cd build/win64 && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=1
(cd build/win32 && ctest --output-on-failure -L wine32 -j"$(nproc)" --timeout 600) || status=1
if [ -x build/native/tests/fuzz/run_short.sh ]; then
    build/native/tests/fuzz/run_short.sh || status=1
fi
exit $status
