#!/bin/sh
# pansetctl.exe discover on the LAN of network namespaces of
# tests/cli/discover_lan.sh: the Winsock side of the search (a raw ICMP
# socket, the IP helper's address and neighbour tables) finds exactly what
# the native program finds.
#   cli_discover_netns.sh <wine-env dir> <bin dir> <simprinters>
# The print servers are the native build's simprinters (skipped, 77, when
# the native tree is not built). The program runs under a copy of the test
# prefix with a wineserver of its own started inside the client namespace
# (Wine's sockets live in the wineserver).
set -eu
envdir=$1
bin=$(realpath "$2")
simprinters=$3
here=$(dirname "$(realpath "$0")")
[ -x "$simprinters" ] || { echo "no native simprinters at $simprinters"; exit 77; }
export PANSET_WINE_RUN=${PANSET_WINE_RUN:-$PPID}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINE" ] || WINE=wine
[ -x "$WINESERVER" ] || WINESERVER=wineserver
work=$(mktemp -d /tmp/discover-wine.XXXXXX)
cleanup() {
    [ -z "${screen:-}" ] || sh "$here/../../scripts/wine-env.sh" screen-stop "$envdir" "$work"
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
sh "$here/../../scripts/wine-env.sh" clone "$envdir" "$work/prefix"
# Wine's desktop needs a screen.
export DISPLAY=":$(sh "$here/../../scripts/wine-env.sh" screen "$envdir" "$work")"
screen=yes
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINE WINESERVER bin work
sh "$here/../cli/discover_lan.sh" "$simprinters" sh -c '
    status=0
    "$WINE" "$bin/pansetctl.exe" discover --wait 1 --format json >"$work/out.json" \
        2>"$work/err.txt" || status=$?
    "$WINESERVER" -k 2>/dev/null || true
    cat "$work/err.txt"
    exec python3 - "$status" "$work/out.json" <<PY
import json, os, sys
status, path = int(sys.argv[1]), sys.argv[2]
device = {n: os.environ["DEVICE%d" % n] for n in range(1, 7)}
with open(path) as out:
    text = out.read()
print(text)
document = json.loads(text)
got = [(p["address"], p["mac"], p["target"], p["model"], p["result"])
       for p in document["printers"]]
wanted = [(device[1], "FE:FF:FF:FF:00:01", "lan:" + device[1], "PANSETA2", "identified"),
          (device[2], "02:4B:52:00:00:02", "lan:" + device[2], "PANSET", "identified"),
          (device[5], "FE:FF:FF:FF:00:05", None, None, "other model"),
          (device[6], "02:4B:52:00:00:06", None, None, "not identified")]
ok = status == 3 and document["status"] == 3 and got == wanted
print("exit status %d; devices %s" % (status, got))
sys.exit(0 if ok else 1)
PY'
