#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ for the given number of seconds each (60 by default), several at
# once, and fails when any of them finds a fault.  Builds them first with clang 16 (libFuzzer, ASan,
# UBSan) in build/fuzz.  A target's inputs grow in build/fuzz/corpus/<target>, seeded from
# fuzz/<target>/corpus; what it finds lands in build/fuzz/findings/<target>/.  Keep a finding as a
# regression by copying it to fuzz/<target>/crashes/: the normal test run replays it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
builds="${CORVANE_BUILD:-build}"
[[ $builds == /* ]] || builds="$root/$builds"
out="$builds/fuzz"

bash "$root/scripts/setup.sh"
mkdir -p "$builds"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
cmake -S "$root/fuzz" -B "$out" -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >"$out.cmake.log" 2>&1 ||
    { cat "$out.cmake.log" >&2; exit 1; }
cmake --build "$out" -j8 >"$out.build.log" 2>&1 || { tail -50 "$out.build.log" >&2; exit 1; }

targets=$(sed -n 's/^set(CORVANE_FUZZ_TARGETS \(.*\))$/\1/p' "$root/fuzz/CMakeLists.txt")
# Half the machine at most: others build on it too.
jobs=$(( $(nproc) / 2 ))
((jobs >= 1)) || jobs=1

pids=()
names=()
run_target() {
    local target=$1 corpus="$out/corpus/$1" findings="$out/findings/$1/"
    local seeds=("$root/fuzz/$target/corpus")
    [[ -d $root/fuzz/$target/crashes ]] && seeds+=("$root/fuzz/$target/crashes")
    mkdir -p "$corpus" "$findings"
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -print_funcs=0 \
        -artifact_prefix="$findings" "$corpus" "${seeds[@]}" >"$out/$target.log" 2>&1
}

failed=()
wait_one() {
    local i=$1
    if wait "${pids[$i]}"; then
        echo "fuzz: ${names[$i]} ran ${seconds}s, no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/${names[$i]}.log" | grep -o '[0-9]*$') inputs)"
    else
        echo "fuzz: ${names[$i]} FOUND A FAULT: see $out/${names[$i]}.log and $out/findings/${names[$i]}/"
        failed+=("${names[$i]}")
    fi
}

next=0
for target in $targets; do
    if ((${#pids[@]} - next >= jobs)); then
        wait_one "$next"
        next=$((next + 1))
    fi
    run_target "$target" &
    pids+=($!)
    names+=("$target")
done
while ((next < ${#pids[@]})); do
    wait_one "$next"
    next=$((next + 1))
done

if ((${#failed[@]})); then
    echo "fuzz: findings in ${failed[*]}"
    exit 1
fi
echo "fuzz: every target ran ${seconds}s with no finding"
