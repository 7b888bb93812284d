#!/usr/bin/env bash
# Builds the benchmarks optimised and prints each ratio with its goal, in one run: the run-time
# benchmark natively (its own build, no sanitizers, Lua 5.4 embedded as its peer), then the run-time
# and window benchmarks of the cross build under Wine.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-8}"

# quietly <log> <command...>: the command's output goes to the log, shown when it fails.
quietly() {
    local log="$logs/$1"
    shift
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; return 1; }
}

: >"$logs/bench-build.log"
quietly bench-build.log cmake -S "$root/bench/native" -B "$builds/bench-native" \
    -DCMAKE_BUILD_TYPE=Release
quietly bench-build.log cmake --build "$builds/bench-native" -j"$jobs"

# The cross build as the tests use it; optimised when it names no build type of its own.
cross_type=()
grep -q '^CMAKE_BUILD_TYPE:[A-Z]*=.' "$builds/win32/CMakeCache.txt" 2>/dev/null ||
    cross_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
quietly bench-build.log cmake -S "$root" -B "$builds/win32" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" "${cross_type[@]}"
quietly bench-build.log cmake --build "$builds/win32" -j"$jobs" --target runtime_bench window_bench menu_paint_bench \
    tooltip_bench tracker_bench gradient_bench palette_draw_bench dialog_bench listbox_bench

# median_of <command...>: the benchmark run $runs times. Each ratio line is shown from the run whose
# ratio is the median of that measurement's, the other lines from the first run. Within one run
# the sides take their rounds in turn; between runs the figures swing with the processor the
# process lands on, more for one side than for the other, and the median does not.
runs=5
median_of() {
    local dir="$logs/bench-runs" i status=0
    rm -rf "$dir"
    mkdir -p "$dir"
    for ((i = 1; i <= runs; i++)); do
        run "$@" >"$dir/$i" || status=1
    done
    local files=()
    for ((i = 1; i <= runs; i++)); do files+=("$dir/$i"); done
    awk -v runs="$runs" '
        FNR == 1 { file++ }
        {
            if (match($0, /\| ratio +[0-9.]+,/)) {
                key = substr($0, 1, 28)
                ratio = substr($0, RSTART, RLENGTH)
                gsub(/[^0-9.]/, "", ratio)
                n = ++count[key]
                value[key, n] = ratio + 0
                text[key, n] = $0
                if (file == 1) order[++lines] = "ratio" SUBSEP key
            } else if (file == 1) {
                order[++lines] = "text" SUBSEP $0
            }
        }
        END {
            print "(each ratio: the median of " runs " runs)"
            for (l = 1; l <= lines; l++) {
                split(order[l], part, SUBSEP)
                if (part[1] == "text") { print part[2]; continue }
                key = part[2]
                n = count[key]
                for (i = 1; i <= n; i++) pick[i] = i
                for (i = 2; i <= n; i++)
                    for (j = i; j > 1 && value[key, pick[j]] < value[key, pick[j - 1]]; j--) {
                        t = pick[j]; pick[j] = pick[j - 1]; pick[j - 1] = t
                    }
                print text[key, pick[int((n + 1) / 2)]]
            }
        }' "${files[@]}"
    return "$status"
}

export WINEDEBUG=-all
start_xvfb
start_wineserver

status=0
echo "natively:"
median_of "$builds/bench-native/runtime_bench" || status=1
cross_built=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$builds/win32/CMakeCache.txt")
echo "under Wine ($cross_built cross build):"
median_of wine "$builds/win32/bench/runtime_bench.exe" || status=1
median_of wine "$builds/win32/bench/window_bench.exe" || status=1
run wine "$builds/win32/bench/menu_paint_bench.exe" || status=1
run wine "$builds/win32/bench/tooltip_bench.exe" || status=1
run wine "$builds/win32/bench/tracker_bench.exe" || status=1
run wine "$builds/win32/bench/gradient_bench.exe" || status=1
median_of wine "$builds/win32/bench/palette_draw_bench.exe" || status=1
run wine "$builds/win32/bench/dialog_bench.exe" || status=1
run wine "$builds/win32/bench/listbox_bench.exe" || status=1
exit "$status"
