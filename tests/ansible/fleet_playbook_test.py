#!/usr/bin/env python3
"""The korvent.panset collection against a fleet of simulated printers.

Starts simprinters on 24 loopback addresses (127.0.17.1-24; the last four
already hold the office settings), one silent address (127.0.17.25) and a
printer that never takes MENU1.FONT (127.0.17.27), and names one address
where nothing listens (127.0.17.26). Writes an inventory
and a playbook, and runs ansible-playbook three times, as an administrator
would: with --check --diff, with --diff (the first write, with backups), and
once more, reading every printer back with panset_info. Each run is checked
from the play recap, the printed diffs and module results (-v), the
printers' NVRAM dumps and the backup folder.

Run by CTest (label ansible); every file of the run stays in --work.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

PRINTERS = 24
ALREADY_SET = range(21, 25)  # these printers hold the office settings from the start
CHANGING = range(1, 21)
SILENT, ABSENT, REFUSING = 25, 26, 27
UNREAD = (SILENT, ABSENT)
NAMED = {SILENT: "printer-silent", ABSENT: "printer-absent", REFUSING: "printer-refusing"}
SERVED = list(range(1, PRINTERS + 1)) + [REFUSING]  # the printers with an NVRAM dump

# The two items the office settings change, as the NVRAM dump holds them
# (group and item labels of 8 characters, the option text of 7) and as
# pansetctl names them: (item, before, after).
DUMP_LINES_BEFORE = ["MENU1   FONT    COUR 10", "CONFIG  LOCK    NONE   "]
DUMP_LINES_AFTER = ["MENU1   FONT    PRSTG12", "CONFIG  LOCK    SETUP  "]
ITEMS = [("MENU1.FONT", "COUR 10", "PRSTG12"), ("CONFIG.LOCK", "NONE", "SETUP")]

# One run of ansible-playbook: the printers talk for about 40 s at most.
PLAYBOOK_TIMEOUT_S = 200
SIMPRINTERS_LIFETIME_S = 900
RECAP = re.compile(r"^(\S+)\s*:\s*ok=(\d+)\s+changed=(\d+)\s+unreachable=(\d+)\s+failed=(\d+)")
RESULT = re.compile(r"^(ok|changed|fatal): \[([^\]]+)\](?:: FAILED!)? => ", re.MULTILINE)
TASK = re.compile(r"^TASK \[([^\]]+)\]", re.MULTILINE)
BACKUP_NAME = re.compile(r"^127\.0\.17\.(\d+)-\d{8}-\d{6}\.a2f$")

# The printer is named by the host's ansible_host, the program by the
# collection's module defaults; panset_info runs only when asked to. Each
# printer goes on without waiting for the slowest (strategy free); the
# callback names the task before each result all the same.
PLAYBOOK = """\
- name: The office settings on every printer
  hosts: printers
  connection: local
  gather_facts: false
  strategy: free
  module_defaults:
    group/korvent.panset.panset:
      pansetctl_path: "{{ pansetctl_path }}"
  tasks:
    - name: settings
      korvent.panset.panset_settings:
        src: office.json
        backup: true

    - name: info
      korvent.panset.panset_info:
      when: read_back | bool
"""


class Failure(Exception):
    """A check of the test that did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def host_of(number):
    return NAMED.get(number, "printer%02d" % number)


def address_of(number):
    return "127.0.17.%d" % number


class Run:
    """What one ansible-playbook run printed, read back."""

    def __init__(self, name, output):
        self.name = name
        self.output = output
        self.recap = {}
        for line in output.split("PLAY RECAP", 1)[-1].splitlines():
            match = RECAP.match(line)
            if match:
                self.recap[match.group(1)] = dict(zip(("ok", "changed", "unreachable", "failed"),
                                                      map(int, match.groups()[1:])))
        # Every task result by task and host: its status and its JSON.
        self.results = {}
        tasks = [(match.start(), match.group(1)) for match in TASK.finditer(output)]
        decoder = json.JSONDecoder()
        for match in RESULT.finditer(output):
            task = [name for start, name in tasks if start < match.start()][-1]
            result, _ = decoder.raw_decode(output, match.end())
            self.results[(task, match.group(2))] = (match.group(1), result)

    def result(self, task, host):
        check((task, host) in self.results, "%s: no result of %s for %s" % (self.name, task, host))
        return self.results[(task, host)]

    def expect_recap(self, changed_numbers, ok_tasks, failing_numbers):
        """Every printer ok with `ok_tasks` tasks, those of `changed_numbers`
        changed; those of `failing_numbers` failed, and nothing else."""
        check(len(self.recap) == PRINTERS + len(NAMED),
              "%s: the recap names %d hosts" % (self.name, len(self.recap)))
        for number in list(range(1, PRINTERS + 1)) + list(NAMED):
            host = host_of(number)
            if number in failing_numbers:
                check(self.recap[host]["failed"] == 1 and self.recap[host]["ok"] == 0,
                      "%s: %s has %s, not one failure" % (self.name, host, self.recap[host]))
                continue
            wanted = {"ok": ok_tasks, "changed": 1 if number in changed_numbers else 0,
                      "unreachable": 0, "failed": 0}
            check(self.recap[host] == wanted,
                  "%s: %s has %s, not %s" % (self.name, host, self.recap[host], wanted))

    def expect_unread_failures(self):
        """The silent and the absent printer fail with their target and reason."""
        for number in UNREAD:
            status, result = self.result("settings", host_of(number))
            msg = result.get("msg", "")
            check(status == "fatal" and msg.startswith("lan:%s: not read: " % address_of(number))
                  and "exit status 3" in msg and result.get("rc") == 3,
                  "%s: %s ended %s with %r" % (self.name, host_of(number), status, msg))
        msg = self.result("settings", host_of(SILENT))[1]["msg"]
        check("gave no answer" in msg, "%s: the silent printer's failure: %r" % (self.name, msg))

    def expect_refusal(self):
        """The refusing printer is written, and fails with the value it did not take."""
        status, result = self.result("settings", host_of(REFUSING))
        check(status == "fatal" and result.get("rc") == 1 and result.get("changed") is True and
              result.get("msg", "").startswith(
                  "lan:%s: refused 1 item: MENU1.FONT (sent PRSTG12, the printer has COUR 10)"
                  % address_of(REFUSING)) and
              result.get("items") == [{"item": "MENU1.FONT", "wanted": "PRSTG12",
                                       "printer": "COUR 10"}],
              "%s: the refusing printer ended %s with %r" % (self.name, status, result))

    def expect_diffs(self, src, numbers):
        """A before/after diff of the two items for the printers of `numbers` only."""
        blocks = re.findall(r"^--- before: lan:127\.0\.17\.(\d+)\n\+\+\+ after: (.*)\n@@[^\n]*\n"
                            r"((?:[-+ ][^\n]*\n)+)", self.output, re.MULTILINE)
        check(sorted(int(number) for number, _, _ in blocks) == sorted(numbers),
              "%s: diffs shown for %s" % (self.name, sorted(number for number, _, _ in blocks)))
        wanted = sorted(["-%s = %s" % (item, before) for item, before, _ in ITEMS] +
                        ["+%s = %s" % (item, after) for item, _, after in ITEMS])
        for number, after, lines in blocks:
            check(after == src, "%s: the diff of printer %s is against %r"
                  % (self.name, number, after))
            check(sorted(lines.splitlines()) == wanted,
                  "%s: the diff of printer %s is %r" % (self.name, number, lines))

    def expect_settings(self, number, changed, result, items):
        status, reported = self.result("settings", host_of(number))
        got = sorted((item["item"], item["printer"], item["wanted"])
                     for item in reported["items"])
        check(status == ("changed" if changed else "ok") and reported["changed"] == changed and
              reported["result"] == result and got == sorted(items) and
              reported["target"] == "lan:" + address_of(number) and
              reported["model"] == "PANSETA2",
              "%s: printer %d reports %s %r" % (self.name, number, status, reported))
        return reported


class Fleet:
    """The files of the run, the simulated printers and ansible-playbook."""

    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.state = os.path.join(self.work, "state")
        self.backups = os.path.join(self.work, "backup")  # beside the playbook
        self.simprinters = []

    def path(self, *names):
        return os.path.join(self.work, *names)

    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        for folder in ("state", "files", ".ansible"):
            os.makedirs(self.path(folder))
        # A dump of a few lines is what simprinters takes up again at the
        # start: these printers hold the office values already.
        for number in ALREADY_SET:
            with open(self.dump_path(number), "w") as dump:
                dump.write("".join(line + "\n" for line in DUMP_LINES_AFTER))
        # Pipelining and a slower poll keep the controller's own work small
        # beside 26 hosts at once.
        with open(self.path("ansible.cfg"), "w") as config:
            config.write("[defaults]\nforks = 32\nhost_key_checking = False\n"
                         "retry_files_enabled = False\nnocolor = True\n"
                         "internal_poll_interval = 0.05\n"
                         "[connection]\npipelining = True\n")
        # The silent printer keeps its host longest: it starts first.
        numbers = sorted(NAMED) + list(range(1, PRINTERS + 1))
        hosts = {host_of(n): {"ansible_host": address_of(n)} for n in numbers}
        inventory = {"printers": {
            "hosts": hosts,
            "vars": {"ansible_connection": "local",
                     "ansible_python_interpreter": "{{ ansible_playbook_python }}",
                     "pansetctl_path": self.args.pansetctl}}}
        with open(self.path("inventory.json"), "w") as out:
            json.dump(inventory, out, indent=2)
        with open(self.path("settings.yml"), "w") as out:
            out.write(PLAYBOOK)

    def dump_path(self, number):
        return os.path.join(self.state, address_of(number) + ".nvram")

    def dumps(self):
        """Every printer's NVRAM dump, by number."""
        result = {}
        for number in SERVED:
            with open(self.dump_path(number)) as dump:
                result[number] = dump.read()
        return result

    def start_printers(self, name, *arguments):
        """Starts a simprinters process and waits until it listens."""
        command = [self.args.simprinters] + list(arguments) + [
            "--state", self.state, "--lifetime", str(SIMPRINTERS_LIFETIME_S)]
        with open(self.path(name + ".log"), "w") as log:
            process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
        self.simprinters.append(process)
        ready = process.stdout.readline()
        check("listening" in ready,
              "simprinters did not start (%r); see %s" % (ready, self.path(name + ".log")))

    def stop_printers(self):
        """Ends every simprinters; their exit statuses (None for one that had
        to be killed)."""
        statuses = []
        for process in self.simprinters:
            process.send_signal(signal.SIGTERM)
        for process in self.simprinters:
            try:
                statuses.append(process.wait(timeout=30))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                statuses.append(None)
            process.stdout.close()
        self.simprinters = []
        return statuses

    def environment(self):
        env = dict(os.environ)
        env.update({
            "ANSIBLE_CONFIG": self.path("ansible.cfg"),
            "ANSIBLE_COLLECTIONS_PATH": self.args.collections,
            "ANSIBLE_COLLECTIONS_SCAN_SYS_PATH": "False",
            "ANSIBLE_HOME": self.path(".ansible"),
            "ANSIBLE_LOCAL_TEMP": self.path(".ansible", "tmp"),
            "ANSIBLE_REMOTE_TEMP": self.path(".ansible", "tmp"),
            "ANSIBLE_STDOUT_CALLBACK": "default",
            "ANSIBLE_CALLBACKS_ENABLED": "",
        })
        return env

    def pansetctl(self, *arguments):
        done = subprocess.run([self.args.pansetctl] + list(arguments), cwd=self.work,
                              capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, "pansetctl %s: %d %s" % (" ".join(arguments),
                                                              done.returncode, done.stderr))
        return done.stdout

    def playbook(self, name, *options, read_back=False):
        """Runs the playbook with -v (every result printed) and reads it back."""
        command = ["ansible-playbook", "-v", "-i", "inventory.json", "settings.yml", "-f", "32",
                   "-e", "read_back=%s" % read_back] + list(options)
        started = time.monotonic()
        done = subprocess.run(command, cwd=self.work, env=self.environment(),
                              capture_output=True, text=True, timeout=PLAYBOOK_TIMEOUT_S)
        took = time.monotonic() - started
        log = self.path(name + ".log")
        with open(log, "w") as out:
            out.write("$ %s\n%s\n--- stderr\n%s" % (" ".join(command), done.stdout, done.stderr))
        print("%s: ansible-playbook %s took %.1f s (exit status %d); output in %s"
              % (name, " ".join(options), took, done.returncode, log), flush=True)
        # The silent and the absent printer fail: that is all that fails.
        check(done.returncode == 2, "%s: ansible-playbook ended with %d, not 2 (failed hosts)"
              % (name, done.returncode))
        return Run(name, done.stdout)


def check_documentation(fleet):
    """ansible-doc shows every module with its options, examples and returns."""
    modules = ["korvent.panset.panset_settings", "korvent.panset.panset_info",
               "korvent.panset.panset_discover"]
    doc = subprocess.run(["ansible-doc"] + modules, env=fleet.environment(),
                         capture_output=True, text=True, timeout=60)
    check(doc.returncode == 0, "ansible-doc: %d %s" % (doc.returncode, doc.stderr))
    pages = doc.stdout.split("> KORVENT.PANSET.")[1:]
    check(len(pages) == len(modules) and all("RETURN VALUES" in page and "EXAMPLES" in page and
                                  "pansetctl_path" in page for page in pages),
          "ansible-doc shows no whole page of each module:\n%s" % doc.stdout)


def run_fleet(fleet):
    fleet.start_printers("simprinters", "127.0.17.1-%d" % PRINTERS,
                         "--silent", address_of(SILENT))
    fleet.start_printers("simprinters-refusing", address_of(REFUSING), "--refuse", "MENU1.FONT")
    before = fleet.dumps()
    for number in ALREADY_SET:
        check(all(line in before[number].splitlines() for line in DUMP_LINES_AFTER),
              "printer %d did not take up the dump it was started with" % number)

    # The office settings: a printer's own, with two items changed, as a
    # settings document in the playbook's files folder.
    fleet.pansetctl("read", "lan:" + address_of(1), "-o", "office")
    with open(fleet.path("office.a2f"), "rb") as printer:
        printer_image = printer.read()
    fleet.pansetctl("set", "office.a2f", "MENU1.FONT=PRSTG12", "CONFIG.LOCK=SETUP")
    document = fleet.pansetctl("show", "office.a2f", "--format", "json")
    src = fleet.path("files", "office.json")
    with open(src, "w") as out:
        out.write(document)
    before = fleet.dumps()

    # --check --diff: every printer is read and what would change is shown;
    # nothing is written, nothing is backed up.
    run = fleet.playbook("check", "--check", "--diff")
    run.expect_recap(list(CHANGING) + [REFUSING], ok_tasks=1, failing_numbers=UNREAD)
    run.expect_unread_failures()
    run.expect_diffs(src, list(CHANGING) + [REFUSING])
    for number in SERVED:
        if number in CHANGING or number == REFUSING:
            run.expect_settings(number, True, "would change 2 items", ITEMS)
        else:
            run.expect_settings(number, False, "unchanged", [])
    check(fleet.dumps() == before, "check: a printer's NVRAM changed in check mode")
    check(not os.path.exists(fleet.backups), "check: a backup was made in check mode")

    # The first write, with --diff: the changing printers are backed up,
    # written and verified, the others left alone; the refusing printer is
    # backed up and written too, and fails.
    run = fleet.playbook("write", "--diff")
    run.expect_recap(CHANGING, ok_tasks=1, failing_numbers=UNREAD + (REFUSING,))
    run.expect_unread_failures()
    run.expect_refusal()
    run.expect_diffs(src, CHANGING)
    after = fleet.dumps()
    check(DUMP_LINES_BEFORE[0] in after[REFUSING].splitlines() and
          DUMP_LINES_AFTER[1] in after[REFUSING].splitlines(),
          "write: the refusing printer holds\n%s" % after[REFUSING])
    for number in range(1, PRINTERS + 1):
        lines = after[number].splitlines()
        check(all(line in lines for line in DUMP_LINES_AFTER),
              "write: printer %d does not hold the office settings" % number)
        # Nothing but the two items changed.
        kept = [line for line in before[number].splitlines()
                if line not in DUMP_LINES_BEFORE + DUMP_LINES_AFTER]
        check([line for line in lines if line not in DUMP_LINES_AFTER] == kept,
              "write: printer %d changed more than the two items" % number)
    backups = sorted(os.listdir(fleet.backups))
    named = [BACKUP_NAME.match(name) for name in backups]
    check(all(named) and sorted(int(match.group(1)) for match in named) ==
          list(CHANGING) + [REFUSING],
          "write: the backups are %s, not one per written printer" % backups)
    for name, match in zip(backups, named):
        number = int(match.group(1))
        if number == REFUSING:
            continue
        reported = run.expect_settings(number, True, "verified", ITEMS)
        check(reported.get("backup_file") == os.path.join(fleet.backups, name),
              "write: printer %d names its backup %r" % (number, reported.get("backup_file")))
        with open(os.path.join(fleet.backups, name), "rb") as backup:
            check(backup.read() == printer_image,
                  "write: %s does not hold the printer's settings before the write" % name)
    for number in ALREADY_SET:
        reported = run.expect_settings(number, False, "unchanged", [])
        check("backup_file" not in reported, "write: printer %d was backed up" % number)

    # Once more: nothing changes, and every printer reads back as the
    # office settings, also as facts; the refusing printer is backed up and
    # written again, and fails again.
    run = fleet.playbook("again", read_back=True)
    run.expect_recap([], ok_tasks=2, failing_numbers=UNREAD + (REFUSING,))
    run.expect_unread_failures()
    run.expect_refusal()
    check("--- before" not in run.output, "again: a diff was shown without --diff")
    again = sorted(set(os.listdir(fleet.backups)) - set(backups))
    check(len(again) == 1 and again[0].startswith(address_of(REFUSING) + "-"),
          "again: the new backups are %s" % again)
    check(fleet.dumps() == after, "again: a printer's NVRAM changed")
    wanted_settings = json.loads(document)["items"]
    for number in range(1, PRINTERS + 1):
        run.expect_settings(number, False, "unchanged", [])
        _, info = run.result("info", host_of(number))
        facts = info["ansible_facts"]["panset"]
        check(facts["target"] == "lan:" + address_of(number) and facts["model"] == "PANSETA2" and
              facts["panel"] == "LED" and isinstance(facts["firmware_level"], int) and
              facts["valid"] and facts["settings"] == wanted_settings and
              info["settings"] == facts["settings"],
              "again: printer %d has the facts %r" % (number, facts))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pansetctl", required=True)
    parser.add_argument("--simprinters", required=True)
    parser.add_argument("--collections", required=True, help="the folder of ansible_collections")
    parser.add_argument("--work", required=True, help="a folder for the run's files (emptied)")
    args = parser.parse_args()
    for name in ("pansetctl", "simprinters", "collections", "work"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    fleet = Fleet(args)
    fleet.prepare()
    started = time.monotonic()
    check_documentation(fleet)
    try:
        run_fleet(fleet)
    finally:
        statuses = fleet.stop_printers()
    check(statuses == [0, 0], "simprinters ended with %r after SIGTERM" % statuses)
    print("all checks held in %.1f s; the run's files are in %s"
          % (time.monotonic() - started, fleet.work))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
