#!/bin/sh
# The test screens of scripts/wine-env.sh stay apart. A screen made in a
# network namespace of its own picks its display number among that
# namespace's screens only, so it may pick the number of a screen outside;
# it must then leave that screen's socket file alone, since the lane's
# programs (in the lane's own namespace) reach their screen by that file.
# Here a screen outside is marked with a root-window property, a second
# screen starts inside a new namespace, and a client in a third namespace
# (which sees no screen's abstract socket) must still find the mark.
set -eu
[ "$(id -u)" = 0 ] || { echo "needs root for network namespaces"; exit 77; }
for tool in Xvfb xprop unshare; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
envsh=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-env.sh
work=$(mktemp -d /tmp/screens-apart.XXXXXX)
cleanup() {
    [ -z "${holder:-}" ] || kill "$holder" 2>/dev/null || true
    for screen in outside inside; do
        sh "$envsh" screen-stop "$work" "$work/$screen" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/outside" "$work/inside"

outside=$(sh "$envsh" screen "$work" "$work/outside")
# A screen starts afresh when its last client leaves: one stays connected.
DISPLAY=":$outside" xprop -root -spy PANSET_MARK >/dev/null 2>&1 &
holder=$!
sleep 0.5
DISPLAY=":$outside" xprop -root -f PANSET_MARK 8s -set PANSET_MARK outside
# The inner screen is started by a shell that leaves the namespace at once;
# the screen lives on in it.
inside=$(PANSET_WINE_OWN_NET=1 unshare --net sh -c 'ip link set lo up && sh "$0" screen "$1" "$1/inside"' \
    "$envsh" "$work")
echo "outside screen :$outside, inside screen :$inside"

# Through the socket file alone, from a namespace with no screen in it.
seen=$(DISPLAY=":$outside" unshare --net xprop -root PANSET_MARK 2>&1) || true
echo "seen from a third namespace: $seen"
case "$seen" in
*'"outside"'*) ;;
*) echo "FAILED: the outside screen's socket file no longer leads to it"; exit 1 ;;
esac
echo "the screens stayed apart"
