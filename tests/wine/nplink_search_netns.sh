#!/bin/sh
# Runs nplink_search_netns.exe inside network namespaces of its own, so the
# search's broadcasts never reach the machine's real interfaces.
#   nplink_search_netns.sh <wine-env dir> <test program dir>
# The program runs under a copy of the test prefix (scripts/wine-env.sh)
# with a wineserver of its own started inside the namespace (Wine's sockets
# live in the wineserver).
set -eu
envdir=$1
tests=$(realpath "$2")
export PANSET_WINE_RUN=${PANSET_WINE_RUN:-$PPID}
export WINEDEBUG=${WINEDEBUG:--all}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINE" ] || WINE=wine
[ -x "$WINESERVER" ] || WINESERVER=wineserver

tag=npl$$
client=${tag}c
peer=${tag}p
other=${tag}o
work=$(mktemp -d /tmp/nplink-search.XXXXXX)
cleanup() {
    [ -z "${screen:-}" ] || sh "$(dirname "$0")/../../scripts/wine-env.sh" screen-stop "$envdir" "$work"
    if ip netns list | grep -q "^$client"; then
        WINEPREFIX=$work/prefix ip netns exec "$client" "$WINESERVER" -k 2>/dev/null || true
    fi
    for ns in "$client" "$peer" "$other"; do ip netns del "$ns" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

for ns in "$client" "$peer" "$other"; do
    ip netns add "$ns"
    ip -n "$ns" link set lo up
done
# The print server's subnet first, so its address row comes before the last.
ip link add "${tag}a" type veth peer name "${tag}b"
ip link set "${tag}a" netns "$client"
ip link set "${tag}b" netns "$peer"
ip -n "$client" addr add 198.18.0.1/24 dev "${tag}a"
ip -n "$peer" link set "${tag}b" address fe:ff:ff:ff:00:02
ip -n "$peer" addr add 198.18.0.2/24 dev "${tag}b"
ip -n "$client" link set "${tag}a" up
ip -n "$peer" link set "${tag}b" up
ip netns exec "$peer" sysctl -q -w net.ipv4.icmp_echo_ignore_broadcasts=0
# A device of another maker that answers.
ip link add "${tag}x" type veth peer name "${tag}y"
ip link set "${tag}x" netns "$client"
ip link set "${tag}y" netns "$other"
ip -n "$client" addr add 198.18.1.1/24 dev "${tag}x"
ip -n "$other" link set "${tag}y" address 02:00:00:00:00:09
ip -n "$other" addr add 198.18.1.2/24 dev "${tag}y"
ip -n "$client" link set "${tag}x" up
ip -n "$other" link set "${tag}y" up
ip -n "$client" neigh add 198.18.1.2 lladdr 02:00:00:00:00:09 dev "${tag}x" nud permanent
# An accepted MAC that nobody owns.
ip -n "$client" neigh add 198.18.0.3 lladdr fe:ff:ff:ff:00:03 dev "${tag}a" nud permanent

sh "$(dirname "$0")/../../scripts/wine-env.sh" clone "$envdir" "$work/prefix"
# Wine's desktop (and with it the search's echo requests) needs a screen.
export DISPLAY=":$(sh "$(dirname "$0")/../../scripts/wine-env.sh" screen "$envdir" "$work")"
screen=yes
status=0
WINEPREFIX=$work/prefix ip netns exec "$client" "$WINE" "$tests/nplink_search_netns.exe" || status=$?
echo "neighbours seen by the client:"
ip -n "$client" neigh show
exit $status
