#!/bin/sh
# The lxlink32 stand-in exports the 17 Lx names the programs bind, plain and
# undecorated, and nothing else.
#   check_exports.sh <lxlink32.dll>
set -eu
dll=$1
actual=$(i686-w64-mingw32-objdump -p "$dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\] \([A-Za-z_0-9@]*\)$/\1/p' | sort)
expected=$(printf '%s\n' LxStartup LxCleanup LxOpenPort LxClosePort LxReadPort LxWritePort \
    LxOpenStatus LxCloseStatus LxGetStatus LxGetDeviceID LxOpenSearch LxCloseSearch \
    LxSendSearch LxGetError LxSetUseICMP LxSendCancel LxSendICMP | sort)
if [ "$actual" != "$expected" ]; then
    echo "export table of $dll differs:"
    echo "$actual"
    exit 1
fi
echo "ok: $(echo "$actual" | wc -l) Lx exports"
