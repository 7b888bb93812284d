# Sourced by test.sh and demo.sh: set-up, builds, private X displays, persistent wineservers, and
# the clean-up of exactly what was started here.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# CORVANE_BUILD names another build tree (builds, Wine prefix, logs), relative to the repository or
# absolute, so that several runs can go on side by side.
builds="${CORVANE_BUILD:-build}"
[[ $builds == /* ]] || builds="$root/$builds"
export CORVANE_BUILD="$builds"
logs="$builds/logs"

bash "$root/scripts/setup.sh"
mkdir -p "$logs"

# The Wine prefix is made, when it must be, while the builds run.
bash "$root/scripts/wine-prefix.sh" </dev/null &
prefix_pid=$!

# Waits for the Wine prefix and exports its environment, once.
prefix_ready() {
    [[ -n $prefix_pid ]] || return 0
    wait "$prefix_pid"
    prefix_pid=
    source "$root/scripts/wine-prefix.sh"
}

xvfb_pids=()
wineservers=()   # "<pid> <prefix>" of each wineserver started here
child_pid=

cleanup() {
    [[ -z $child_pid ]] || kill "$child_pid" 2>/dev/null || true
    [[ -z $prefix_pid ]] || wait "$prefix_pid" 2>/dev/null || true
    local server pid
    for server in "${wineservers[@]}"; do
        pid=${server%% *}
        WINEPREFIX=${server#* } wineserver -k </dev/null >>"$logs/wineserver.log" 2>&1 || true
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for pid in "${xvfb_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -f "$builds"/desktops/*/display
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command in the background and waits for it: an interrupt then reaches the traps at once,
# while a foreground command would hold it back until the command ends.
run() {
    local status=0
    "$@" </dev/null &
    child_pid=$!
    wait "$child_pid" || status=$?
    child_pid=
    return "$status"
}

# Parallel jobs of every build; CMAKE_BUILD_PARALLEL_LEVEL, when set, chooses another number.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# configure <dir under the build tree> [cmake options...]
configure() {
    local dir="$builds/$1"
    shift
    cmake -S "$root" -B "$dir" "$@"
}

# compile <dir under the build tree> [targets...]: every target when none is named.
compile() {
    local dir="$builds/$1"
    shift
    cmake --build "$dir" ${1:+--target "$@"}
}

# build <dir under the build tree> [cmake options...]: configures, then builds every target.
build() {
    configure "$@"
    compile "$1"
}

# build_win32 [targets...]: the Windows programs, every target when none is named.
build_win32() {
    configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake"
    compile win32 "$@"
}

# start_xvfb [log dir]: Xvfb on a free display; exports DISPLAY.
start_xvfb() {
    local log_dir="${1:-$logs}"
    local displayfd="$log_dir/xvfb.display"
    : >"$displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfd" </dev/null >"$log_dir/xvfb.log" 2>&1 &
    local xvfb_pid=$!
    xvfb_pids+=("$xvfb_pid")
    for _ in $(seq 100); do
        [[ -s $displayfd ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$log_dir/xvfb.log" >&2; return 1; }
        sleep 0.1
    done
    [[ -s $displayfd ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$displayfd")"
}

# start_wineserver [log dir]: one wineserver of $WINEPREFIX for the whole run, then a warm-up
# process so that Wine's background services start now, on log files, instead of inheriting the
# pipes of whatever runs next. Then a console process that stays for the run: Wine closes the
# desktop when no process uses it, and every program that makes a window would then wait about a
# second for a new one. It reads a pipe that only this script writes, so it ends with the script
# at the latest.
start_wineserver() {
    local log_dir="${1:-$logs}"
    prefix_ready
    local wineserver_pid attempt
    : >"$log_dir/wineserver.log"
    # On a loaded machine the warm-up can come before the server is listening and start a server
    # of its own, which ours then gives way to: stop that one and try again.
    for attempt in 1 2 3; do
        wineserver -f -p </dev/null >>"$log_dir/wineserver.log" 2>&1 &
        wineserver_pid=$!
        sleep 0.2
        wine cmd /c exit </dev/null >"$log_dir/warm-up.log" 2>&1
        kill -0 "$wineserver_pid" 2>/dev/null && break
        wineserver -k </dev/null >>"$log_dir/wineserver.log" 2>&1 || true
        timeout 30 wineserver -w </dev/null >>"$log_dir/wineserver.log" 2>&1 || true
    done
    wineservers+=("$wineserver_pid $WINEPREFIX")
    kill -0 "$wineserver_pid" 2>/dev/null || { echo "wineserver did not start" >&2; return 1; }

    local pipe="$log_dir/desktop-holder.pipe" holder
    rm -f "$pipe"
    mkfifo "$pipe"
    wine cmd <"$pipe" >"$log_dir/desktop-holder.log" 2>&1 &
    exec {holder}>"$pipe"
    rm "$pipe"
}

# copy_prefix <from> <to>: a Wine prefix that shares the read-only program files of another by hard
# links and has copies of its own of everything else (registry, INI files), which programs rewrite.
copy_prefix() {
    cp -al "$1" "$2"
    find "$2" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' -o -iname '*.drv' \
        -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \
        -o -iname '*.vxd' -o -iname '*.ttf' \) -print0 |
        while IFS= read -r -d '' file; do
            cp -a --remove-destination "$1/${file#"$2"/}" "$file"
        done
}

# start_desktop <name>: a desktop of its own for one test program, so that programs with windows
# run side by side without meeting: a copy of the Wine prefix with its own wineserver on its own
# X display, which cmake/wine-lines.sh finds in $builds/desktops/<name>.
start_desktop() {
    local dir="$builds/desktops/$1"
    prefix_ready
    if [[ ! -e $dir/wineprefix/.corvane-ready || $WINEPREFIX/.corvane-ready -nt $dir/wineprefix/.corvane-ready ]]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        copy_prefix "$WINEPREFIX" "$dir/wineprefix"
    fi
    mkdir -p "$dir/logs"
    local -x WINEPREFIX="$dir/wineprefix" DISPLAY=
    start_xvfb "$dir/logs"
    start_wineserver "$dir/logs"
    echo "$DISPLAY" >"$dir/display"
}
