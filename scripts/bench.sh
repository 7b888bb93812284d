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
    tooltip_bench tracker_bench gradient_bench palette_draw_bench dialog_bench

export WINEDEBUG=-all
start_xvfb
start_wineserver

status=0
echo "natively:"
run "$builds/bench-native/runtime_bench" || status=1
cross_built=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$builds/win32/CMakeCache.txt")
echo "under Wine ($cross_built cross build):"
run wine "$builds/win32/bench/runtime_bench.exe" || status=1
run wine "$builds/win32/bench/window_bench.exe" || status=1
run wine "$builds/win32/bench/menu_paint_bench.exe" || status=1
run wine "$builds/win32/bench/tooltip_bench.exe" || status=1
run wine "$builds/win32/bench/tracker_bench.exe" || status=1
run wine "$builds/win32/bench/gradient_bench.exe" || status=1
run wine "$builds/win32/bench/palette_draw_bench.exe" || status=1
run wine "$builds/win32/bench/dialog_bench.exe" || status=1
exit "$status"
