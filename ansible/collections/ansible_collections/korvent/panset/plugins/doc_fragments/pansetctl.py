# -*- coding: utf-8 -*-
"""The options every korvent.panset module takes: how to reach the printer
and how to run pansetctl."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  target:
    description:
      - The printer, as pansetctl names it, C(lan:ADDRESS) or C(lan:ADDRESS:PORT)
        (raw TCP, port 9100 when not given).
      - When not given, C(lan:) followed by the host's C(ansible_host), or by its
        inventory name when it has no C(ansible_host).
    type: str
  pansetctl_path:
    description:
      - The pansetctl program to run.
      - When not given, C(pansetctl) is looked for on the C(PATH).
    type: path
  model:
    description:
      - The model to expect (C(PANSETA2), C(PANSETB2), C(PANSET), C(PANSETB1),
        C(PANSETA1) or a printer name), passed as C(--model).
      - When not given, the printer's answer decides (and, for
        M(korvent.panset.panset_settings), the model of the settings in C(src)).
    type: str
  timeout:
    description:
      - Seconds the printer may take to answer, passed as C(--timeout); at least 8,
        pansetctl's own bound when not given.
    type: int
  retries:
    description:
      - How often pansetctl tries again at a printer that did not answer before
        anything was written, passed as C(--retries).
    type: int
    default: 0
notes:
  - The module runs pansetctl on the machine it runs on; set the play's
    C(connection) to C(local), so that each printer of the inventory is one
    host and Ansible's forks give the parallelism.
  - A printer's conversation takes tens of seconds (the printer's own pauses);
    give enough forks (C(-f)) for a fleet.
  - Failures carry the printer's target, pansetctl's reason and what its exit
    status means (1 a refusal or a printer of another model, 2 a usage or
    input error, 3 a printer not reached or not read completely).
requirements:
  - pansetctl on the machine the module runs on.
"""
