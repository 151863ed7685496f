#!/usr/bin/env python3
"""pansetctl discover on the LAN of discover_lan.sh, run inside its client
namespace (the devices' addresses in DEVICE1 ... DEVICE6, the client's
links in DISCOVER_LINKS).

Exactly the print servers that answer the verification echo and carry an
accepted hardware address are reported (1, 2, 5 and 6), with their
identification; the targets of those whose model is ours (1 and 2) feed
another command through --targets-from; a raw ICMP socket (root) and a
datagram one (an unprivileged user whose group net.ipv4.ping_group_range
allows) find the same devices.

    discover_test.py PANSETCTL
"""
import json
import os
import subprocess
import sys

PANSETCTL = sys.argv[1]
DEVICE = {n: os.environ["DEVICE%d" % n] for n in range(1, 7)}
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--inh-caps=-all"]
RUN_TIMEOUT_S = 60

IDENTIFICATION = {
    1: "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR5100Ace;CLS:PRINTER;",
    2: "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR2850+;CLS:PRINTER;",
    5: "MFG:Other;CMD:ESC/P;MDL:LX-300;",
}
# The JSON entry of each device reported (the time left out).
EXPECTED = [
    {"target": "lan:" + DEVICE[1], "model": "PANSETA2", "result": "identified", "status": 0,
     "reason": "", "items": [], "address": DEVICE[1], "mac": "FE:FF:FF:FF:00:01",
     "identification": IDENTIFICATION[1], "printer": "TR5100Ace"},
    {"target": "lan:" + DEVICE[2], "model": "PANSET", "result": "identified", "status": 0,
     "reason": "", "items": [], "address": DEVICE[2], "mac": "02:4B:52:00:00:02",
     "identification": IDENTIFICATION[2], "printer": "TR2850+"},
    {"target": None, "model": None, "result": "other model", "status": 0, "reason": "",
     "items": [], "address": DEVICE[5], "mac": "FE:FF:FF:FF:00:05",
     "identification": IDENTIFICATION[5], "printer": "LX-300"},
    {"target": None, "model": None, "result": "not identified", "status": 3,
     "reason": "the device service (TCP 9200) took no connection", "items": [],
     "address": DEVICE[6], "mac": "02:4B:52:00:00:06", "identification": None,
     "printer": None},
]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message, flush=True)


def run(arguments, user=None, stdin_text=None):
    command = (user or []) + arguments
    done = subprocess.run(command, capture_output=True, text=True, timeout=RUN_TIMEOUT_S,
                          input=stdin_text)
    print("$ %s -> %d\n%s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr),
          flush=True)
    return done


def sysctl(name, value):
    subprocess.run(["sysctl", "-q", "-w", "%s=%s" % (name, value)], check=True)


def without_time(document):
    for entry in document.get("printers", []):
        entry.pop("seconds", None)
    return document


def check_json(done, who):
    check(done.returncode == 3, "%s: exit status %d, not 3 (device 6 not identified)"
          % (who, done.returncode))
    try:
        document = without_time(json.loads(done.stdout))
    except ValueError:
        check(False, "%s: no JSON on the standard output" % who)
        return
    check(document == {"schema": 1, "command": "discover", "status": 3, "printers": EXPECTED},
          "%s: the result is\n%s" % (who, json.dumps(document, indent=2)))
    check("4 devices found on 6 networks" in done.stderr,
          "%s: the standard error does not sum up 4 devices on 6 networks" % who)


def main():
    # The client reaches the six devices' links and nothing else.
    links = subprocess.run(["ip", "-o", "link", "show"], capture_output=True, text=True).stdout
    names = sorted(line.split(":")[1].strip().split("@")[0] for line in links.splitlines())
    check(names == sorted(os.environ["DISCOVER_LINKS"].split()),
          "the client namespace has the links %s" % names)

    # Raw ICMP socket (root): the table, a line per device, target first.
    done = run([PANSETCTL, "discover", "--wait", "1"])
    check(done.returncode == 3, "table: exit status %d, not 3" % done.returncode)
    lines = done.stdout.splitlines()
    check(lines and lines[0].split()[:3] == ["#", "TARGET", "ADDRESS"],
          "table: the heading is %r" % (lines[:1],))
    rows = [line.split(None, 4) for line in lines[1:]]
    wanted = [
        ["lan:" + DEVICE[1], DEVICE[1], "FE:FF:FF:FF:00:01", "PANSETA2", IDENTIFICATION[1]],
        ["lan:" + DEVICE[2], DEVICE[2], "02:4B:52:00:00:02", "PANSET", IDENTIFICATION[2]],
    ]
    check(rows[:2] == wanted, "table: the printers of our models are %r" % rows[:2])
    others = [line.split() for line in lines[3:]]
    check([row[:5] for row in others] ==
          [["#", "-", DEVICE[5], "FE:FF:FF:FF:00:05", "-"],
           ["#", "-", DEVICE[6], "02:4B:52:00:00:06", "-"]] and
          others[0][5:] == [IDENTIFICATION[5]] and
          " ".join(others[1][5:]) == "(the device service (TCP 9200) took no connection)",
          "table: the other devices are %r" % others)
    for n in (3, 4):
        check(DEVICE[n] not in done.stdout, "table: device %d is reported" % n)

    # Both devices left out were candidates: the client knows their hardware
    # addresses (device 3 does not answer the echo, device 4 is another
    # maker's).
    with open("/proc/net/arp") as table:
        known = {line.split()[0]: line.split()[3] for line in table.read().splitlines()[1:]}
    check(known.get(DEVICE[3]) == "fe:ff:ff:ff:00:03" and
          known.get(DEVICE[4]) == "02:00:00:00:00:04",
          "devices 3 and 4 are not in the neighbour table: %s" % known)

    check_json(run([PANSETCTL, "discover", "--wait", "1", "--format", "json"]), "json (raw)")

    # The table feeds --targets-from: the printers of our models, and only
    # they, are read (nothing listens on their port 9100, so each read ends
    # at once as unreachable).
    read = run([PANSETCTL, "read", "--targets-from", "-", "--format", "json"],
               stdin_text=done.stdout)
    try:
        targets = [entry["target"] for entry in json.loads(read.stdout)["printers"]]
    except (ValueError, KeyError):
        targets = None
    check(targets == ["lan:" + DEVICE[1], "lan:" + DEVICE[2]],
          "--targets-from took the targets %s from the table" % targets)

    # A datagram ICMP socket: an unprivileged user whose group may open one.
    sysctl("net.ipv4.ping_group_range", "0 2147483647")
    try:
        check_json(run([PANSETCTL, "discover", "--wait", "1", "--format", "json"], user=NOBODY),
                   "json (datagram socket, unprivileged)")
    finally:
        sysctl("net.ipv4.ping_group_range", "1 0")

    print("%d failed checks" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
