#!/bin/sh
# identify_written.sh <identify> <convert> <name or name=reference...>
# For each fixture, the Wine run wrote written_<name>.bmp (DIBREAD, then DIBWRITE) and
# frombitmap_<name>.bmp (READBITMAP, DIBFROMBITMAP, DIBWRITE). ImageMagick must accept both with
# the fixture's width and height and the same pixels; the first keeps the fixture's depth, the
# second has the screen's 32 bits. A name=reference pair takes the pixels from reference.rgb.
identify=$1 convert=$2
shift 2
status=0
fail() { echo "FAIL $*"; status=1; }

# Bits per pixel from the header: offset 24 for a 12-byte header, else 28.
bpp() {
    size=$(od -An -tu4 -j14 -N4 "$1" | tr -d ' ')
    at=28; [ "$size" = 12 ] && at=24
    od -An -tu2 -j$at -N2 "$1" | tr -d ' '
}

for arg in "$@"; do
    name=${arg%%=*} reference=${arg#*=}
    want=$("$identify" -format '%w %h' "$name.bmp") || { fail "$name.bmp unreadable"; continue; }
    for written in "written_$name.bmp" "frombitmap_$name.bmp"; do
        [ -f "$written" ] || { fail "$written missing"; continue; }
        got=$("$identify" -format '%w %h' "$written") || { fail "$written refused by identify"; continue; }
        [ "$got" = "$want" ] || fail "$written is $got, not $want"
        "$convert" "$written" -depth 8 rgb:- | cmp -s - "$reference.rgb" || fail "$written pixels differ"
    done
    [ "$(bpp "written_$name.bmp")" = "$(bpp "$name.bmp")" ] || fail "written_$name.bmp depth"
    [ "$(bpp "frombitmap_$name.bmp")" = 32 ] || fail "frombitmap_$name.bmp depth"
    echo "ok $name"
done
exit $status
