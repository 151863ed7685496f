#!/bin/sh
# A small LAN of network namespaces for pansetctl discover, made by the test
# itself, so that the search's broadcasts and echoes never reach the
# machine's real interfaces:
#   discover_lan.sh SIMPRINTERS COMMAND [ARGUMENT...]
# runs COMMAND in the machine's namespace ("client"), which has loopback and
# one veth link per device and nothing else, with each device's address in
# DEVICE1 ... DEVICE6 and the client's links in DISCOVER_LINKS:
#   1 FE:FF:FF:FF:00:01  a TR5100Ace print server (simprinters, device service)
#   2 02:4B:52:00:00:02  a TR2850+ print server (PANSET's printer)
#   3 FE:FF:FF:FF:00:03  a print server that answers no echo (known to the
#                        neighbour table all the same)
#   4 02:00:00:00:00:04  another maker's device that answers everything
#   5 FE:FF:FF:FF:00:05  a print server that names a printer of another model
#   6 02:4B:52:00:00:06  a print server without a device service
# Each device is on a /24 of its own (10.77.N.0/24: the client .1, the
# device .2). The printers' data port is moved to 9101, so that a command
# sent to a discovered target finds nothing on 9100 and ends at once.
# Exits 77 when network namespaces cannot be made here.
set -eu
simprinters=$(realpath "$1")
shift

if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null; then
    echo "needs root and ip(8) to make network namespaces"
    exit 77
fi
tag=dsc$$
client=${tag}c
work=$(mktemp -d /tmp/discover-lan.XXXXXX)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    for n in 1 2 3 4 5 6; do ip netns del "${tag}$n" 2>/dev/null || true; done
    ip netns del "$client" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if ! ip netns add "$client" 2>/dev/null; then
    echo "network namespaces cannot be made here"
    exit 77
fi
ip -n "$client" link set lo up
DISCOVER_LINKS=lo
export DISCOVER_LINKS

# device N MAC [simprinters options...]: the device's namespace and link;
# with options, simprinters serves it.
device() {
    n=$1 mac=$2
    shift 2
    ns=${tag}$n
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    ip link add "${tag}c$n" type veth peer name "${tag}d$n"
    ip link set "${tag}c$n" netns "$client"
    ip link set "${tag}d$n" netns "$ns"
    ip -n "$ns" link set "${tag}d$n" address "$mac"
    ip -n "$client" addr add "10.77.$n.1/24" dev "${tag}c$n"
    ip -n "$ns" addr add "10.77.$n.2/24" dev "${tag}d$n"
    ip -n "$client" link set "${tag}c$n" up
    ip -n "$ns" link set "${tag}d$n" up
    # A print server answers the search's broadcast.
    ip netns exec "$ns" sysctl -q -w net.ipv4.icmp_echo_ignore_broadcasts=0
    export "DEVICE$n=10.77.$n.2"
    DISCOVER_LINKS="$DISCOVER_LINKS ${tag}c$n"
    [ $# -gt 0 ] || return 0
    ip netns exec "$ns" "$simprinters" "10.77.$n.2" --port 9101 --lifetime 300 "$@" \
        >"$work/simprinters$n.log" 2>&1 &
    pids="$pids $!"
}

device 1 fe:ff:ff:ff:00:01 --model PANSETA2 --identify
device 2 02:4b:52:00:00:02 --model PANSET --identify
device 3 fe:ff:ff:ff:00:03 --model PANSETA2 --identify
ip netns exec "${tag}3" sysctl -q -w net.ipv4.icmp_echo_ignore_all=1
ip -n "$client" neigh add 10.77.3.2 lladdr fe:ff:ff:ff:00:03 dev "${tag}c3" nud permanent
device 4 02:00:00:00:00:04 --model PANSETA2 --identify
device 5 fe:ff:ff:ff:00:05 --model PANSETA2 --identification "MFG:Other;CMD:ESC/P;MDL:LX-300;"
device 6 02:4b:52:00:00:06

# Every simprinters listens before the command starts.
for n in 1 2 3 4 5; do
    tries=0
    until grep -q listening "$work/simprinters$n.log" 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then
            echo "simprinters of device $n did not start:"
            cat "$work/simprinters$n.log"
            exit 1
        fi
        sleep 0.1
    done
done

status=0
ip netns exec "$client" "$@" || status=$?
echo "neighbours seen by the client:"
ip -n "$client" neigh show
exit $status
