#!/usr/bin/python
# -*- coding: utf-8 -*-
"""korvent.panset.panset_discover: the print servers on the networks of the
machine the module runs on, found with pansetctl discover."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: panset_discover
short_description: Find the Korvent print servers on the local networks
description:
  - Runs C(pansetctl discover --format json) on the machine the module runs
    on. That sends an ICMP echo to the broadcast address of each of its IPv4
    networks, then reads the neighbour table and sends an echo to each neighbour whose hardware
    address carries one of the print servers' prefixes (C(FE:FF:FF:FF) or
    the maker's C(02:4B:52)), and asks each device that answers for its
    identification on its device service (TCP 9200).
  - Returns the devices found, with the program and the pansetctl target for
    those whose printer is of one of the five models, ready to be added to
    the inventory with M(ansible.builtin.add_host).
  - Nothing is changed anywhere; the module runs in check mode too.
version_added: 1.1.0
author:
  - Panset developers
options:
  wait:
    description:
      - Seconds to wait for answers to the broadcast before the neighbour
        table is read, passed as C(--wait).
    type: int
    default: 4
  pansetctl_path:
    description:
      - The pansetctl program to run.
      - When not given, C(pansetctl) is looked for on the C(PATH).
    type: path
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
notes:
  - The search needs an ICMP socket. On Linux the module must run as root,
    or pansetctl must have the C(CAP_NET_RAW) privilege, or the user's group
    must be within the sysctl C(net.ipv4.ping_group_range); otherwise the
    task fails and says so. Use C(become) on the control node, or set one of
    these up.
  - Run it once, on the control node (a play on C(localhost) with a local
    connection); the search covers the networks of that machine only, as far
    as their broadcasts reach.
  - A device that answers the echo but not on its device service is
    returned without identification, with a warning; the task does not fail.
requirements:
  - pansetctl on the machine the module runs on.
"""

EXAMPLES = r"""
- name: Find the printers and add them to the inventory
  hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - name: Search the local networks
      korvent.panset.panset_discover:
        wait: 4
      become: true
      register: search

    - name: One host per printer of our models
      ansible.builtin.add_host:
        name: "{{ item.address }}"
        groups: printers
        ansible_host: "{{ item.address }}"
        panset_program: "{{ item.program }}"
      loop: "{{ search.devices | selectattr('target') | list }}"
      loop_control:
        label: "{{ item.target }}"

- name: Read every printer found
  hosts: printers
  connection: local
  gather_facts: false
  tasks:
    - name: Model, panel and settings of each
      korvent.panset.panset_info:
"""

RETURN = r"""
devices:
  description: Every device that answered the search, by address.
  returned: success
  type: list
  elements: dict
  contains:
    address:
      description: The device's IPv4 address.
      type: str
      sample: 192.168.1.40
    mac:
      description: Its hardware address.
      type: str
      sample: "02:4B:52:00:00:28"
    identification:
      description: What its device service answered; null when it did not answer.
      type: str
      sample: "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:TR5100Ace;CLS:PRINTER;"
    model:
      description: The printer model the identification names; null when it names none.
      type: str
      sample: TR5100Ace
    program:
      description: The program that serves that model; null for a model none of the five serves.
      type: str
      sample: PANSETA2
    target:
      description: The printer as pansetctl and the other modules name it; null without a program.
      type: str
      sample: lan:192.168.1.40
    reason:
      description: Why the device has no identification; empty when it has one.
      type: str
      sample: ""
printers:
  description: The targets of the devices whose printers are of our models.
  returned: success
  type: list
  elements: str
  sample: ["lan:192.168.1.40"]
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.korvent.panset.plugins.module_utils.pansetctl import (
    exit_status_meaning,
    PansetctlRun,
)


def device_of(entry):
    """A device of the module's result from pansetctl's entry."""
    return dict(
        address=entry.get("address"),
        mac=entry.get("mac"),
        identification=entry.get("identification"),
        model=entry.get("printer"),
        program=entry.get("model"),
        target=entry.get("target"),
        reason=entry.get("reason") or "",
    )


def main():
    module = AnsibleModule(
        argument_spec=dict(
            wait=dict(type="int", default=4),
            pansetctl_path=dict(type="path"),
        ),
        supports_check_mode=True,
    )
    if module.params["wait"] < 0:
        module.fail_json(msg="wait must be 0 or more seconds")
    run = PansetctlRun(module, ["discover", "--wait", str(module.params["wait"]),
                                "--format", "json"], "discover")
    document = run.document()
    # 0: the search ran; 3: it ran, and a device did not say what it is.
    if run.rc not in (0, 3) or not isinstance(document, dict) or "printers" not in document:
        why = run.messages() or "no reason given"
        module.fail_json(msg="the search did not run: %s (pansetctl exit status %d: %s)"
                         % (why, run.rc, exit_status_meaning(run.rc)),
                         rc=run.rc, cmd=run.cmd, stderr=run.stderr)
    devices = [device_of(entry) for entry in document["printers"]]
    for device in devices:
        if device["identification"] is None:
            module.warn("%s (%s): %s" % (device["address"], device["mac"], device["reason"]))
    module.exit_json(changed=False, devices=devices,
                     printers=[device["target"] for device in devices if device["target"]])


if __name__ == "__main__":
    main()
