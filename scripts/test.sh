#!/usr/bin/env bash
# Builds everything and runs every test: the run time natively under the sanitizers, then all Windows
# tests under Wine on a private X display.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build native
build_win32

export WINEDEBUG=-all
start_xvfb
start_wineserver

status=0
run ctest --test-dir "$builds/native" --output-on-failure || status=1
run ctest --test-dir "$builds/win32" --output-on-failure || status=1
exit "$status"
