#!/usr/bin/env bash
# Builds the Windows programs and starts a sample under Wine: on $DISPLAY when it can be reached,
# otherwise on a private X display, saving a screenshot to build/<sample>.png.
#   bash scripts/demo.sh          the demo window
#   bash scripts/demo.sh viewer   the document viewer, with the two files of samples/viewer open
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

sample="${1:-demo}"
case "$sample" in
    demo | viewer) ;;
    *) echo "demo.sh: no sample '$sample' (demo, viewer)" >&2; exit 2 ;;
esac

build_win32 "$sample"
program="$builds/win32/samples/$sample.exe"
args=()

run_sample() {
    if [[ $sample == viewer ]]; then
        local file
        for file in "$root"/samples/viewer/*.txt; do args+=("$(winepath -w "$file" 2>/dev/null)"); done
    fi
    wine "$program" "${args[@]}" "$@"
}

if [[ -n ${DISPLAY:-} ]] && xwd -root -silent >/dev/null 2>&1; then
    start_wineserver
    run run_sample >"$logs/$sample.log" 2>&1
    exit
fi

start_xvfb
start_wineserver
run_sample --auto-close 4000 </dev/null >"$logs/$sample.log" 2>&1 &
child_pid=$!
sleep 2
import -window root "$builds/$sample.png"
wait "$child_pid"
child_pid=
echo "$sample: screenshot in $builds/$sample.png"
