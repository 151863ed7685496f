#!/bin/sh
# pansetctl discover run by a user who may open no ICMP socket: neither a raw
# one (no CAP_NET_RAW) nor a datagram one (no group in the
# net.ipv4.ping_group_range of a network namespace made for the test). It
# says so, naming both ways out, prints no result and exits 2.
#   discover_no_icmp.sh PANSETCTL
set -eu
pansetctl=$(realpath "$1")
if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null; then
    echo "needs root and unshare -n"
    exit 77
fi
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
unshare -n sh -c '
    ip link set lo up
    sysctl -q -w net.ipv4.ping_group_range="1 0"
    exec setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all \
        "$1" discover --wait 0 --format json' sh "$pansetctl" >"$out" 2>"$err" || status=$?
cat "$err"
fail=0
[ "$status" = 2 ] || { echo "exit status $status, not 2"; fail=1; }
[ ! -s "$out" ] || { echo "a result was printed:"; cat "$out"; fail=1; }
for word in "ICMP socket" CAP_NET_RAW root net.ipv4.ping_group_range; do
    grep -q "$word" "$err" || { echo "the message does not name $word"; fail=1; }
done

status=0
unshare -n sh -c 'ip link set lo up; exec "$1" discover --wait 0' sh "$pansetctl" \
    >"$out" 2>"$err" || status=$?
cat "$out" "$err"
[ "$status" = 0 ] || { echo "nothing found: exit status $status, not 0"; fail=1; }
[ "$(wc -l <"$out")" = 1 ] && grep -q "^# TARGET" "$out" ||
    { echo "nothing found: not the heading alone"; fail=1; }
grep -q "0 devices found on 0 networks" "$err" ||
    { echo "nothing found: no summary"; fail=1; }
exit $fail
