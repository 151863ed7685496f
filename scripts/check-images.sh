#!/bin/sh
# Checks that every deliverable in the folder is a PE32 i386 image that
# needs no DLL beyond the system's (the runtimes are linked statically).
set -eu
dir=$1
status=0
for image in "$dir"/PANSETA2.exe "$dir"/PANSETB2.exe "$dir"/PANSET.exe "$dir"/PANSETB1.exe \
             "$dir"/PANSETA1.exe "$dir"/nplink.dll; do
    case "$image" in
    */nplink.dll) [ -f "$image" ] || continue ;;
    esac
    if ! file "$image" | grep -q "PE32 executable.*Intel 80386"; then
        echo "not a PE32 i386 image: $image"; status=1; continue
    fi
    for dll in $(i686-w64-mingw32-objdump -p "$image" | sed -n 's/.*DLL Name: //p'); do
        case $(echo "$dll" | tr A-Z a-z) in
        libstdc++*|libgcc*|libwinpthread*) echo "$image needs $dll"; status=1 ;;
        esac
    done
    echo "ok: $(basename "$image")"
done
exit $status
