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
run() { wine "$@" 2>&1 | tr -d '\r'; }
run "$@"
status=$?
# Now and then Wine 8 itself dies of SIGSEGV (139) while a finished program exits, more often on a
# loaded machine. Such a run is made once more; a program that really crashes does so again.
if ((status == 139)); then
    echo "wine-lines: wine died of SIGSEGV; running the program once more"
    run "$@"
    status=$?
fi
exit "$status"
