#!/usr/bin/python
# -*- coding: utf-8 -*-
"""korvent.panset.panset_info: what the printer of a host is and holds, read
with pansetctl read."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: panset_info
short_description: Read a printer's model, panel type, firmware level and settings
description:
  - Reads the printer of the host with C(pansetctl read TARGET --format json)
    (the start-up read of the programs) and returns what it answered, also as
    the fact C(panset).
  - Nothing is written to the printer; the module runs in check mode too.
version_added: 1.0.0
author:
  - Panset developers
extends_documentation_fragment:
  - korvent.panset.pansetctl
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
"""

EXAMPLES = r"""
- name: Which printers are out there, and how are they set
  hosts: printers
  connection: local
  gather_facts: false
  tasks:
    - name: Read each printer
      korvent.panset.panset_info:
      register: printer

    - name: The printers whose menu is not locked
      ansible.builtin.debug:
        msg: "{{ inventory_hostname }}: {{ printer.model }}, lock {{ printer.settings.CONFIG.LOCK }}"
      when: printer.settings.CONFIG.LOCK == "NONE"

    - name: The same from the facts
      ansible.builtin.debug:
        var: ansible_facts.panset.firmware_level
"""

RETURN = r"""
target:
  description: The printer, as pansetctl names it.
  returned: always
  type: str
  sample: lan:192.168.1.40
model:
  description: The program that serves the printer's model.
  returned: success
  type: str
  sample: PANSETA2
printer:
  description: The printer models that program serves.
  returned: success
  type: str
  sample: TR5100Ace
model_answer:
  description: The model the printer answered, as it answered it.
  returned: success
  type: str
  sample: TR5100-E
panel:
  description: The printer's panel type, C(LED) or C(LCD).
  returned: success
  type: str
  sample: LED
firmware_level:
  description: The printer's firmware level.
  returned: success
  type: int
  sample: 0
settings:
  description:
    - Every item's value page by page (C(settings.MENU1.FONT)); null for an item
      whose value lies outside its option list.
  returned: success
  type: dict
  sample: {"MENU1": {"EMULATE": "DPL24C+", "FONT": "COUR 10"}, "CONFIG": {"LOCK": "NONE"}}
valid:
  description: Whether every item holds a value of its option list.
  returned: success
  type: bool
  sample: true
invalid:
  description: The items whose value lies outside their option lists, with the byte they hold.
  returned: success
  type: list
  elements: dict
  sample: []
ansible_facts:
  description: All of the above (and the target) as the fact C(panset).
  returned: success
  type: dict
  contains:
    panset:
      description: The printer's model, panel, firmware level and settings.
      type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.korvent.panset.plugins.module_utils.pansetctl import (
    COMMON_ARGUMENT_SPEC,
    PansetctlRun,
    common_options,
)


def main():
    module = AnsibleModule(argument_spec=dict(COMMON_ARGUMENT_SPEC), supports_check_mode=True)
    target = module.params["target"]
    run = PansetctlRun(module, ["read", target, "--format", "json"] + common_options(module))
    view = run.document()
    if run.rc != 0 or not isinstance(view, dict) or "items" not in view:
        # A failed read prints no settings; its reason is on the standard error.
        module.fail_json(**run.failure(target))
    printer = dict(
        target=target,
        model=view["model"],
        printer=view["printer"],
        model_answer=view.get("modelAnswer"),
        panel=view["panel"],
        firmware_level=view["firmwareLevel"],
        settings=view["items"],
        valid=view["valid"],
        invalid=view["invalid"],
    )
    module.exit_json(changed=False, ansible_facts=dict(panset=printer), **printer)


if __name__ == "__main__":
    main()
