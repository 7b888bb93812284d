#!/usr/bin/env bash
# Builds the Windows programs and starts the sample under Wine: on $DISPLAY when it can be reached,
# otherwise on a private X display, saving a screenshot to build/demo.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

build_win32 demo
demo="$builds/win32/samples/demo.exe"

if [[ -n ${DISPLAY:-} ]] && xwd -root -silent >/dev/null 2>&1; then
    start_wineserver
    run wine "$demo" >"$logs/demo.log" 2>&1
    exit
fi

start_xvfb
start_wineserver
wine "$demo" --auto-close 4000 </dev/null >"$logs/demo.log" 2>&1 &
child_pid=$!
sleep 2
import -window root "$builds/demo.png"
wait "$child_pid"
child_pid=
echo "demo: screenshot in $builds/demo.png"
