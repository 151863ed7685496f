#!/bin/sh
# Runs the fleet benchmark in a release tree of its own (the test tree runs
# under the sanitizers).   bench/cli/run.sh [PRINTERS] [JOBS]
# With the defaults (32 printers, 16 at a time) the run with one job at a
# time alone takes about a quarter of an hour: every printer costs about
# half a minute of fixed pauses.
set -eu
cd "$(dirname "$0")/../.."
cmake -S . -B build/bench-native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-native -j2 --target bench_cli_fleet >/dev/null
build/bench-native/bench/cli/bench_cli_fleet "${1:-32}" "${2:-16}"
