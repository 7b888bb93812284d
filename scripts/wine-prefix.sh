#!/usr/bin/env bash
# Creates the private 32-bit Wine prefix wineprefix in the build tree (build/, or $CORVANE_BUILD)
# and exports the Wine environment; the prefix is made again only when this script or the test
# printers' set-up changes. Source it (the exports stay) or run it.
# Every Wine command here has its standard streams redirected: a wineserver started from a pipe keeps
# the pipe open.
set -euo pipefail

corvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
corvane_builds="${CORVANE_BUILD:-build}"
[[ $corvane_builds == /* ]] || corvane_builds="$corvane_root/$corvane_builds"
export WINEPREFIX="$corvane_builds/wineprefix"
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"

prefix_stamp="$WINEPREFIX/.corvane-ready"
corvane_printing="$corvane_root/tests/printing"
prefix_version=$(cat "${BASH_SOURCE[0]}" "$corvane_printing/add_printers.c" "$corvane_printing/spool_job.sh" | sha1sum)
if [[ $(cat "$prefix_stamp" 2>/dev/null) != "$prefix_version" ]]; then
    echo "wine-prefix: creating $WINEPREFIX"
    [[ -d $WINEPREFIX ]] && { wineserver -k </dev/null >/dev/null 2>&1 || true; }
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    prefix_log="$WINEPREFIX/setup.log"
    wineboot -i </dev/null >"$prefix_log" 2>&1

    # No window manager: let Wine manage top-level windows itself, which removes the 2 s stall on
    # hiding or destroying one. A crash prints its backtrace instead of waiting in a dialog. The
    # common faces map to the Liberation fonts.
    cat >"$WINEPREFIX/drive_c/corvane.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
REG
    wine regedit /S 'C:\corvane.reg' </dev/null >>"$prefix_log" 2>&1
    rm "$WINEPREFIX/drive_c/corvane.reg"

    # Wine 8 does not look in /usr/share/wine/fonts (Marlett, Tahoma, MS Sans Serif, ...).
    ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

    # Two PostScript printers without CUPS, the default one on A4, the other on Letter; their port
    # hands each job to spool_job.sh, which keeps it in the build tree under its title.
    i686-w64-mingw32-gcc -O1 -o "$WINEPREFIX/drive_c/add_printers.exe" \
        "$corvane_printing/add_printers.c" -lwinspool
    corvane_port="|sh $corvane_printing/spool_job.sh $corvane_builds/printed"
    wine 'C:\add_printers.exe' "Corvane PS" "$corvane_port" A4 "Corvane Letter" "$corvane_port" Letter \
        </dev/null >>"$prefix_log" 2>&1
    rm "$WINEPREFIX/drive_c/add_printers.exe"

    wineserver -w </dev/null >>"$prefix_log" 2>&1
    echo "$prefix_version" >"$prefix_stamp"
fi
