#!/usr/bin/env bash
# Builds everything and runs every test: the run time natively under the sanitizers, then all Windows
# tests under Wine on a private X display. Arguments go to both CTest runs, e.g. -R window for the
# cases whose names match.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build native
build_win32

export WINEDEBUG=-all
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}"
# The programs with windows each on a desktop of their own, the rest on this one.
while read -r program; do
    start_desktop "$program"
done <"$builds/win32/desktop-tests.txt"
start_xvfb
start_wineserver

status=0
run ctest --test-dir "$builds/native" --output-on-failure "$@" || status=1
run ctest --test-dir "$builds/win32" --output-on-failure "$@" || status=1
exit "$status"
