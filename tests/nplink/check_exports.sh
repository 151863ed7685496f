#!/bin/sh
# Compares the export table of a built nplink.dll (names with their
# ordinals) with the expected list, and checks that NpGetStatus and
# NpGetDeviceID are one function.
#   check_exports.sh <nplink.dll> <expected list: "ordinal name" per line>
set -eu
dll=$1
expected=$2
dump=$(i686-w64-mingw32-objdump -p "$dll")
base=$(echo "$dump" | sed -n 's/^Ordinal Base[[:space:]]*//p' | head -n1)
actual=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n "s/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\] \([A-Za-z_0-9@]*\)$/\1 \2/p" |
    awk -v base="$base" '{ print $1 + base, $2 }' | sort -n)
if [ "$actual" != "$(sort -n "$expected")" ]; then
    echo "export table differs from $expected:"
    echo "$actual"
    exit 1
fi
rva() {
    echo "$dump" | sed -n '/Export Address Table -- Ordinal Base/,/^$/p' |
        sed -n "s/.*+base\[[[:space:]]*$1\] \([0-9a-f]*\) Export RVA/\1/p"
}
if [ -z "$(rva 9)" ] || [ "$(rva 9)" != "$(rva 10)" ]; then
    echo "NpGetStatus (9) and NpGetDeviceID (10) are not one function"
    exit 1
fi
echo "ok: $(echo "$actual" | wc -l) exports with their ordinals"
