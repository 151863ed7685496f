#!/usr/bin/python
# -*- coding: utf-8 -*-
"""korvent.panset.panset_settings: a printer gets the values of a setting
file or a settings document, through pansetctl apply."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: panset_settings
short_description: Give a printer the menu settings of a setting file
description:
  - Writes the values of a setting file, or of a settings document (the JSON of
    C(pansetctl show --format json)), to the printer of the host with
    C(pansetctl apply --verify), and reports C(changed) only when the printer
    held another value for an item the file sends.
  - The printer is read first; one that already holds every value is left alone
    (pansetctl's C(unchanged) result). After a write the printer is read back,
    and the task fails when it did not take a value.
  - In check mode the printer is only read (C(pansetctl apply --check)), and
    the items that would change are reported.
  - In diff mode the items are shown item by item, the printer's value before
    and the file's after; the printer is then read once more before the write,
    to know them.
version_added: 1.0.0
author:
  - Panset developers
options:
  src:
    description:
      - The setting file (its extension names the model and panel type, for
        example C(.a2f)) or settings document (C(.json)) to write.
      - A relative path is looked for in the C(files) folders of the role and
        the playbook, as the copy module looks for it, then taken as it is.
    type: path
    required: true
  backup:
    description:
      - Save the printer's settings in a dated setting file
        (C(ADDRESS-YYYYmmdd-HHMMSS.EXT)) in C(backup_dir) before writing to it,
        with C(pansetctl apply --backup). Nothing is saved when nothing changes,
        nor in check mode.
    type: bool
    default: false
  backup_dir:
    description:
      - The folder for the backups, made when missing.
      - When not given, the C(backup) folder beside the playbook.
    type: path
extends_documentation_fragment:
  - korvent.panset.pansetctl
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
"""

EXAMPLES = r"""
- name: Every office printer gets the office settings
  hosts: printers
  connection: local
  gather_facts: false
  tasks:
    - name: Office settings, with a backup of each printer that changes
      korvent.panset.panset_settings:
        src: office.a2f
        backup: true
      register: office

    - name: Where the old settings went
      ansible.builtin.debug:
        msg: "{{ office.backup_file }}"
      when: office is changed

- name: A settings document kept in version control, on another port
  hosts: label_printers
  connection: local
  gather_facts: false
  tasks:
    - korvent.panset.panset_settings:
        src: "{{ playbook_dir }}/settings/labels.json"
        target: "lan:{{ ansible_host }}:9101"
        pansetctl_path: /opt/panset/bin/pansetctl
"""

RETURN = r"""
target:
  description: The printer, as pansetctl names it.
  returned: always
  type: str
  sample: lan:192.168.1.40
model:
  description: The model the printer answered, as its program names it.
  returned: when the printer answered
  type: str
  sample: PANSETA2
result:
  description:
    - pansetctl's result for the printer, for example C(unchanged),
      C(would change 2 items), C(verified) or C(refused 1 item).
  returned: when the printer was reached
  type: str
  sample: verified
items:
  description:
    - In check mode and in diff mode, the items that change (or would change),
      with the value the file sends and the value the printer held.
    - When the printer did not take a value, the items it did not take, with the
      value it holds.
  returned: always
  type: list
  elements: dict
  contains:
    item:
      description: The item, as C(PAGE.ITEM).
      type: str
      sample: MENU1.FONT
    wanted:
      description: The value the file sends.
      type: str
      sample: PRSTG12
    printer:
      description: The printer's value (C(-) when it holds no valid one).
      type: str
      sample: COUR 10
backup_file:
  description: The setting file that holds the printer's settings from before the write.
  returned: when backup is true and the printer was written
  type: str
  sample: /home/admin/playbooks/backup/192.168.1.40-20240312-101502.a2f
seconds:
  description: How long the conversations with the printer took.
  returned: when the printer was reached
  type: float
  sample: 28.4
"""

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.korvent.panset.plugins.module_utils.pansetctl import (
    COMMON_ARGUMENT_SPEC,
    PansetctlRun,
    common_options,
)


def item_lines(items, key):
    """One "PAGE.ITEM = VALUE" line per item, with the value under ``key``."""
    return "".join("%s = %s\n" % (item["item"], item[key]) for item in items)


def diff_of(target, src, items):
    """Ansible's before/after view of the items that change."""
    return dict(
        before=item_lines(items, "printer"),
        after=item_lines(items, "wanted"),
        before_header=target,
        after_header=src,
    )


def entry_or_fail(module, run, target):
    """The printer's entry of the run's result; the task fails without one."""
    entry = run.printer_entry()
    if entry is None:
        module.fail_json(**run.failure(target))
    return entry


def finish(module, result, items):
    """Ends the task, with the diff when diff mode is on."""
    if module._diff:
        result["diff"] = diff_of(result["target"], module.params["src"], items)
    module.exit_json(**result)


def main():
    argument_spec = dict(
        src=dict(type="path", required=True),
        backup=dict(type="bool", default=False),
        backup_dir=dict(type="path"),
    )
    argument_spec.update(COMMON_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    target = module.params["target"]
    src = module.params["src"]
    apply = ["apply", src, target, "--format", "json"] + common_options(module)
    result = dict(changed=False, target=target, items=[])

    # What would change: all that check mode does, and what diff mode shows.
    changes = []
    if module.check_mode or module._diff:
        run = PansetctlRun(module, apply + ["--check"])
        entry = entry_or_fail(module, run, target)
        result.update(model=entry["model"], result=entry["result"], seconds=entry["seconds"])
        if entry["status"] == 0:
            finish(module, result, [])
        if entry["status"] != 1 or not entry["items"]:
            module.fail_json(**run.failure(target, entry["reason"] or entry["result"]))
        changes = entry["items"]
        if module.check_mode:
            result.update(changed=True, items=changes)
            finish(module, result, changes)

    write = apply + ["--verify"]
    if module.params["backup"]:
        backup_dir = module.params["backup_dir"] or "backup"
        try:
            os.makedirs(backup_dir, exist_ok=True)
        except OSError as error:
            module.fail_json(msg="%s: the backup folder %s cannot be made: %s"
                             % (target, backup_dir, error))
        write += ["--backup", backup_dir]
    run = PansetctlRun(module, write)
    entry = entry_or_fail(module, run, target)
    result.update(model=entry["model"], result=entry["result"], seconds=entry["seconds"])
    if entry.get("backup"):
        result["backup_file"] = entry["backup"]
    written = "backup" in entry or entry["result"].startswith("written")
    if entry["status"] == 1 and entry["items"]:
        # Written and read back: these values the printer did not take.
        not_taken = ", ".join("%s (sent %s, the printer has %s)"
                              % (item["item"], item["wanted"], item["printer"])
                              for item in entry["items"])
        failure = run.failure(target, "%s: %s" % (entry["result"], not_taken))
        module.fail_json(changed=True, items=entry["items"], **failure)
    if entry["status"] != 0:
        module.fail_json(changed=written, **run.failure(target, entry["reason"]))
    if entry["result"] == "unchanged":
        # Another hand set the values since the first read.
        finish(module, result, [])
    result.update(changed=True, items=changes)
    finish(module, result, changes)


if __name__ == "__main__":
    main()
