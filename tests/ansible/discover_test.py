#!/usr/bin/env python3
"""korvent.panset.panset_discover on the LAN of tests/cli/discover_lan.sh,
run inside its client namespace (the devices' addresses in DEVICE1 ...
DEVICE6).

A playbook with connection: local searches the networks, adds a host per
printer of our models to the inventory and runs a second play on them, as
an administrator builds an inventory; the plays leave the search's result
and each added host's variables in files, which are checked one by one.
Then the module runs (ansible localhost -m) through a pansetctl that may
open no ICMP socket (an unprivileged user, the namespace's
ping_group_range shut) and must fail saying so. ansible-doc shows the
module's whole page.

    discover_test.py --pansetctl PATH --collections DIR --work DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

DEVICE = {n: os.environ["DEVICE%d" % n] for n in range(1, 7)}
RUN_TIMEOUT_S = 120

PLAYBOOK = """\
- name: Find the printers
  hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - name: search
      korvent.panset.panset_discover:
        pansetctl_path: "{{ pansetctl_path }}"
        wait: 1
      register: search

    - name: the search's result
      ansible.builtin.copy:
        content: "{{ search | to_json }}"
        dest: "{{ work }}/search.json"

    - name: inventory
      ansible.builtin.add_host:
        name: "{{ item.address }}"
        groups: printers
        panset_target: "{{ item.target }}"
        panset_program: "{{ item.program }}"
      loop: "{{ search.devices | selectattr('target') | list }}"

- name: Every printer found
  hosts: printers
  connection: local
  gather_facts: false
  tasks:
    - name: found
      ansible.builtin.copy:
        content: "{{ panset_target }} {{ panset_program }}"
        dest: "{{ work }}/found-{{ inventory_hostname }}.txt"
"""

EXPECTED_DEVICES = [
    {"address": DEVICE[1], "mac": "FE:FF:FF:FF:00:01",
     "identification": "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR5100Ace;CLS:PRINTER;",
     "model": "TR5100Ace", "program": "PANSETA2", "target": "lan:" + DEVICE[1], "reason": ""},
    {"address": DEVICE[2], "mac": "02:4B:52:00:00:02",
     "identification": "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR2850+;CLS:PRINTER;",
     "model": "TR2850+", "program": "PANSET", "target": "lan:" + DEVICE[2], "reason": ""},
    {"address": DEVICE[5], "mac": "FE:FF:FF:FF:00:05",
     "identification": "MFG:Other;CMD:ESC/P;MDL:LX-300;", "model": "LX-300",
     "program": None, "target": None, "reason": ""},
    {"address": DEVICE[6], "mac": "02:4B:52:00:00:06", "identification": None,
     "model": None, "program": None, "target": None,
     "reason": "the device service (TCP 9200) took no connection"},
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message, flush=True)


class Ansible:
    def __init__(self, args):
        self.args = args
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(os.path.join(args.work, ".ansible", "tmp"))
        with open(self.path("discover.yml"), "w") as out:
            out.write(PLAYBOOK)
        # A pansetctl that may open no ICMP socket: an unprivileged user in
        # a namespace whose ping_group_range admits no group.
        with open(self.path("pansetctl-unprivileged"), "w") as out:
            out.write("#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "
                      "--inh-caps=-all %s \"$@\"\n" % args.pansetctl)
        os.chmod(self.path("pansetctl-unprivileged"), 0o755)

    def path(self, *names):
        return os.path.join(self.args.work, *names)

    def environment(self):
        env = dict(os.environ)
        env.update({
            "ANSIBLE_COLLECTIONS_PATH": self.args.collections,
            "ANSIBLE_COLLECTIONS_SCAN_SYS_PATH": "False",
            "ANSIBLE_HOME": self.path(".ansible"),
            "ANSIBLE_LOCAL_TEMP": self.path(".ansible", "tmp"),
            "ANSIBLE_REMOTE_TEMP": self.path(".ansible", "tmp"),
            "ANSIBLE_STDOUT_CALLBACK": "default",
            "ANSIBLE_LOAD_CALLBACK_PLUGINS": "True",
            "ANSIBLE_CALLBACKS_ENABLED": "",
            "ANSIBLE_NOCOLOR": "True",
            "ANSIBLE_LOCALHOST_WARNING": "False",
            "ANSIBLE_INVENTORY_UNPARSED_WARNING": "False",
        })
        return env

    def run(self, command):
        done = subprocess.run(command, cwd=self.args.work, env=self.environment(),
                              capture_output=True, text=True, timeout=RUN_TIMEOUT_S)
        log = self.path("%s.log" % command[0])
        with open(log, "a") as out:
            out.write("$ %s -> %d\n%s\n--- stderr\n%s\n"
                      % (" ".join(command), done.returncode, done.stdout, done.stderr))
        print("$ %s -> %d (output in %s)" % (" ".join(command), done.returncode, log), flush=True)
        return done

    def playbook(self):
        return self.run(["ansible-playbook", "-i", "localhost,", "discover.yml",
                         "-e", "ansible_python_interpreter=%s" % sys.executable,
                         "-e", "pansetctl_path=%s" % self.args.pansetctl,
                         "-e", "work=%s" % self.args.work])

    def module(self, pansetctl):
        """The module alone, its result as the one-line callback prints it."""
        done = self.run(["ansible", "localhost", "-i", "localhost,", "-c", "local", "-o",
                         "-e", "ansible_python_interpreter=%s" % sys.executable,
                         "-m", "korvent.panset.panset_discover",
                         "-a", "pansetctl_path=%s wait=0" % pansetctl])
        status, _, result = done.stdout.partition(" => ")
        try:
            return done, status, json.loads(result)
        except ValueError:
            check(False, "ansible printed no result:\n%s\n%s" % (done.stdout, done.stderr))
            return done, status, {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pansetctl", required=True)
    parser.add_argument("--collections", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    ansible = Ansible(args)

    # The playbook builds an inventory from what the search found.
    done = ansible.playbook()
    check(done.returncode == 0, "the playbook ended with %d" % done.returncode)
    search = {}
    if os.path.exists(ansible.path("search.json")):
        with open(ansible.path("search.json")) as result:
            search = json.load(result)
    check(search.get("devices") == EXPECTED_DEVICES,
              "the devices found are\n%s" % json.dumps(search.get("devices"), indent=2))
    check(search.get("printers") == ["lan:" + DEVICE[1], "lan:" + DEVICE[2]],
          "the printers found are %s" % search.get("printers"))
    check(search.get("changed") is False and not search.get("failed"),
          "the search reports changed %s, failed %s" % (search.get("changed"),
                                                       search.get("failed")))
    check(any(DEVICE[6] in warning and "9200" in warning
              for warning in search.get("warnings", [])),
          "no warning about device 6: %s" % search.get("warnings"))
    found = {}
    for name in sorted(os.listdir(args.work)):
        if name.startswith("found-"):
            with open(ansible.path(name)) as host:
                found[name[len("found-"):-len(".txt")]] = host.read()
    check(found == {DEVICE[1]: "lan:%s PANSETA2" % DEVICE[1],
                    DEVICE[2]: "lan:%s PANSET" % DEVICE[2]},
          "the second play ran with %s" % found)

    # Without an ICMP socket the task fails and says why.
    done, status, result = ansible.module(ansible.path("pansetctl-unprivileged"))
    msg = result.get("msg", "")
    check(done.returncode == 2 and status == "localhost | FAILED!" and result.get("rc") == 2 and
          msg.startswith("the search did not run: ") and "CAP_NET_RAW" in msg and
          "ping_group_range" in msg and "exit status 2" in msg,
          "the unprivileged search ended %d %r with %s"
          % (done.returncode, status, json.dumps(result, indent=2)))

    # ansible-doc shows the module's whole page.
    env = ansible.environment()
    doc = subprocess.run(["ansible-doc", "korvent.panset.panset_discover"], env=env,
                         capture_output=True, text=True, timeout=60)
    check(doc.returncode == 0 and "> KORVENT.PANSET.PANSET_DISCOVER" in doc.stdout and
          all(word in doc.stdout for word in ("RETURN VALUES", "EXAMPLES", "pansetctl_path",
                                              "wait", "ping_group_range")),
          "ansible-doc: %d\n%s%s" % (doc.returncode, doc.stdout, doc.stderr))

    print("%d failed checks" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
