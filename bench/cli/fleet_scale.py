#!/usr/bin/env python3
"""pansetctl against thousands of printers at once, on demand.

simprinters serves PRINTERS simulated printers on loopback addresses
(127.20.0.1 on), in one process where the bench may raise the print
server's descriptor limit to hold a listener and a connection per printer,
else in as few processes as the limit allows (one up to about 10000 with a
limit of 20000). The bench runs `apply --verify` and `audit` to
one printer alone and then to all of them with --jobs PRINTERS, and prints
for each: the wall time, the ratio to one printer, the peak resident memory
(and what each printer in flight added to a one-printer run), the peak
thread and descriptor counts of pansetctl, and how long the printers' own
conversations took (shortest, median, longest, from the JSON result): what
the fleet adds beyond the longest is the time to start them all.

    python3 bench/cli/fleet_scale.py [PRINTERS]      (default 10000)

It builds a Release tree of its own (build/bench-native). Goals: a ratio
under 1.1 and under 50 KB per printer in flight. pansetctl's descriptor
limit must hold one descriptor per printer (it raises its soft limit to the
hard one by itself).
"""

import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TREE = os.path.join(ROOT, "build", "bench-native")
PANSETCTL = os.path.join(TREE, "cli", "pansetctl")
SIMPRINTERS = os.path.join(TREE, "tools", "simprinters", "simprinters")


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", TREE, "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", TREE, "-j2", "--target", "pansetctl", "simprinters"],
                   check=True, stdout=subprocess.DEVNULL)


def address(index):
    """The index-th fleet address from 127.20.0.1 on."""
    value = (127 << 24 | 20 << 16) + 1 + index
    return ".".join(str(value >> shift & 255) for shift in (24, 16, 8, 0))


class Sampler(threading.Thread):
    """Peak threads and descriptors of one process, looked at every 500 ms (a fleet holds
    its descriptors for seconds; listing ten thousand of them more often would take the
    processors from the run it measures)."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.threads = 0
        self.descriptors = 0
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set():
            try:
                with open("/proc/%d/status" % self.pid) as status:
                    for line in status:
                        if line.startswith("Threads:"):
                            self.threads = max(self.threads, int(line.split()[1]))
                self.descriptors = max(self.descriptors,
                                       len(os.listdir("/proc/%d/fd" % self.pid)))
            except (FileNotFoundError, ProcessLookupError):
                return
            self.done.wait(0.5)


def measure(args, targets_file):
    """Runs pansetctl; returns (seconds, status, peak RSS in KB, threads, fds, CPU seconds,
    the printers' own seconds sorted)."""
    with open(targets_file) as targets:
        start = time.monotonic()
        process = subprocess.Popen([PANSETCTL] + args + ["--targets-from", "-", "--format", "json"],
                                   stdin=targets, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        sampler = Sampler(process.pid)
        sampler.start()
        errors = []
        output = []
        readers = [threading.Thread(target=lambda: errors.append(process.stderr.read()),
                                    daemon=True),
                   threading.Thread(target=lambda: output.append(process.stdout.read()),
                                    daemon=True)]
        for reader in readers:
            reader.start()
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.monotonic() - start
        sampler.done.set()
        sampler.join()
        for reader in readers:
            reader.join()
        process.returncode = os.waitstatus_to_exitcode(status)
    failed = [line for line in errors[0].decode(errors="replace").splitlines()
              if line.endswith(("unreachable", "no answer", "no descriptor", "incomplete"))]
    if failed:
        print("  %d printers failed, e.g. %s" % (len(failed), failed[0]))
    own = sorted(printer["seconds"] for printer in json.loads(output[0])["printers"])
    return (seconds, process.returncode, usage.ru_maxrss, sampler.threads, sampler.descriptors,
            usage.ru_utime + usage.ru_stime, own)


def main():
    printers = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    if not 1 <= printers <= 16000:
        sys.exit("usage: fleet_scale.py [PRINTERS 1..16000]")
    build()
    work = tempfile.mkdtemp(prefix="pansetctl-scale-")
    last = address(printers)  # one more: the printer alone
    # Each printer holds a listener and a connection in the print server,
    # so one process serves as many as its descriptor limit allows. Where
    # the bench may raise the hard limit (root with CAP_SYS_RESOURCE), it
    # gives the print server, and only it, a limit that holds them all, so
    # that one process serves the whole fleet; pansetctl keeps the limit it
    # is given.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    needed = 2 * (printers + 1) + 64
    raise_limit = None
    if needed > soft:
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (soft, max(hard, needed)))
            resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))
            soft = needed
            raise_limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (needed, needed))
        except (ValueError, OSError):
            pass
    share = max(1, (soft - 64) // 2)
    servers = []
    try:
        for first in range(0, printers + 1, share):
            end = min(first + share, printers + 1) - 1
            server = subprocess.Popen([SIMPRINTERS, "--model", "PANSETA2", "--lifetime", "3600",
                                       address(first) + "-" + address(end)],
                                      stdout=subprocess.PIPE, preexec_fn=raise_limit)
            servers.append(server)
            ready = server.stdout.readline().decode()
            if "listening" not in ready:
                sys.exit("simprinters did not start: " + ready)
        alone = os.path.join(work, "alone.txt")
        fleet = os.path.join(work, "fleet.txt")
        with open(alone, "w") as out:
            out.write("lan:%s\n" % last)
        with open(fleet, "w") as out:
            out.writelines("lan:%s\n" % address(i) for i in range(printers))
        golden = os.path.join(work, "golden.a2f")
        subprocess.run([PANSETCTL, "read", "lan:" + last, "-o", golden], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([PANSETCTL, "set", golden, "MENU1.FONT=OCR-B", "CONFIG.LOCK=SETUP"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        print("%d printers, %d simprinters process(es), pansetctl Release build" % (
            printers, len(servers)))
        print("%-16s %9s %9s %6s %11s %13s %8s %6s %8s" % (
            "run", "1 printer", "fleet", "ratio", "peak RSS", "KB/printer", "threads", "fds",
            "CPU"))
        for name, args in (("apply --verify", ["apply", golden, "--verify"]),
                           ("audit", ["audit", golden])):
            one = measure(args, alone)
            many = measure(args + ["--jobs", str(printers)], fleet)
            per_printer = (many[2] - one[2]) / printers
            print("%-16s %8.1fs %8.1fs %6.3f %8d KB %10.1f KB %8d %6d %7.1fs  (status %d, %d)" % (
                name, one[0], many[0], many[0] / one[0], many[2], per_printer, many[3], many[4],
                many[5], one[1], many[1]))
            own = many[6]
            print("%-16s each printer's own conversations: %.1f s shortest, %.1f s median,"
                  " %.1f s longest (alone: %.1f s)" % (
                      "", own[0], own[len(own) // 2], own[-1], one[6][0]))
            sys.stdout.flush()
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
