#!/bin/sh
# Every test: installs what is missing, builds both trees and runs CTest in
# each (native unit tests under the sanitizers, then the Windows-side tests
# under Wine and Xvfb).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/build.sh
status=0
(cd build/native && ctest --output-on-failure -j"$(nproc)") || status=1
(cd build/win32 && ctest --output-on-failure) || status=1
(cd build/win64 && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=1
if [ -x build/native/tests/fuzz/run_short.sh ]; then
    build/native/tests/fuzz/run_short.sh || status=1
fi
exit $status
