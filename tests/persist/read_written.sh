#!/bin/sh
# read_written.sh <pgdbf> <identify>
# Independent readers of what the Wine run wrote: pgdbf must read the control table GenDbf made with
# its fifteen fields in order, and ImageMagick the window picture SaveToBmp made at the window's
# size (written to window.size beside it). Without WNDBITMAP in the build there is no picture and
# the step is skipped (exit 77) once the table is checked.
pgdbf=$1 identify=$2
status=0
fail() { echo "FAIL $*"; status=1; }

sql=$("$pgdbf" Controls.dbf 2>&1) || fail "pgdbf refused Controls.dbf: $sql"
want='CREATE TABLE controls (control VARCHAR(15), caption VARCHAR(40), id NUMERIC(4), top NUMERIC(4), left NUMERIC(4), width NUMERIC(4), height NUMERIC(4), style NUMERIC(15), clrfore NUMERIC(8), clrback NUMERIC(8), fntname VARCHAR(15), fntwidth NUMERIC(4), fntheight NUMERIC(4), fntbold BOOLEAN, fntitalic BOOLEAN);'
echo "$sql" | grep -qF "$want" || fail "pgdbf read other fields: $sql"
[ "$(echo "$sql" | grep -A1 '^\\COPY controls FROM STDIN$' | tail -1)" = '\.' ] ||
    fail "pgdbf found rows in the table: $sql"
[ $status = 0 ] && echo "ok Controls.dbf"

if [ ! -f window.bmp ]; then
    [ $status = 0 ] && exit 77
    exit $status
fi
got=$("$identify" -format '%w %h' window.bmp) || { fail "identify refused window.bmp"; exit 1; }
[ "$got" = "$(cat window.size)" ] || fail "window.bmp is $got, not $(cat window.size)"
[ $status = 0 ] && echo "ok window.bmp"
exit $status
