#!/usr/bin/env bash
# Creates the private 32-bit Wine prefix wineprefix in the build tree (build/, or $CORVANE_BUILD) and exports the Wine environment; the prefix
# is made again only when this script changes. Source it (the exports stay) or run it.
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
prefix_version=$(sha1sum <"${BASH_SOURCE[0]}")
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

    wineserver -w </dev/null >>"$prefix_log" 2>&1
    echo "$prefix_version" >"$prefix_stamp"
fi
