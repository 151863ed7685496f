#!/bin/sh
# Regenerates the screenshots of the user guide (docs/images) from the real
# programs: runs the Windows-side tests that take them under Xvfb in the
# x86-64 tree, then crops each screen to its windows.
# Usage: make-docs-screenshots.sh
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/build.sh win64

shots=build/win64/screenshots
mkdir -p "$shots" docs/images
status=0
(cd build/win64 &&
    ctest -R '^wine\.(printers_selection|shell_pages|installer)$' --output-on-failure) ||
    status=$?

for name in printers-selection-PANSETA2 PANSETA2-MENU1 PANSETA2-ADJUST PANSETA2-CONFIG \
    Installer-PANSETA2-running; do
    if [ -f "$shots/$name.png" ]; then
        convert "$shots/$name.png" -trim +repage "docs/images/$name.png"
        echo "docs/images/$name.png"
    else
        echo "missing screenshot: $name" >&2
        status=1
    fi
done
exit $status
