#!/usr/bin/env bash
# The emulator of the test programs: runs one under Wine and hands its output on in Unix lines
# (Wine's C run time writes CR LF, which would end up in the case names). A program with windows
# (CORVANE_DESKTOP names it) runs on its own desktop when the test run made one, and otherwise
# waits for the shared desktop.
set -o pipefail
if [[ -n ${CORVANE_DESKTOP:-} ]]; then
    desktop="${CORVANE_BUILD:-}/desktops/$CORVANE_DESKTOP"
    if [[ -n ${CORVANE_BUILD:-} && -s $desktop/display ]]; then
        export WINEPREFIX="$desktop/wineprefix" DISPLAY=$(<"$desktop/display")
    elif [[ -n ${WINEPREFIX:-} ]]; then
        exec {lock}>"$WINEPREFIX/.corvane-desktop.lock"
        flock "$lock"
    fi
fi
wine "$@" 2>&1 | tr -d '\r'
