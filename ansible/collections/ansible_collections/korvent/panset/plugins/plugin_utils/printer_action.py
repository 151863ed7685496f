# -*- coding: utf-8 -*-
"""The controller's side of the korvent.panset modules.

Before the module runs for a host, its printer is named when the task does
not name it (C(lan:) and the host's C(ansible_host)), a relative C(src) is
looked for as the copy module looks for it, and C(backup_dir) defaults to the
C(backup) folder beside the playbook, as network modules keep their backups.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os

from ansible.errors import AnsibleError
from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase


class PrinterAction(ActionBase):
    """Fills in the printer's target and the paths, then runs MODULE."""

    MODULE = None
    TRANSFERS_FILES = False
    _supports_check_mode = True
    _supports_async = False

    def run(self, tmp=None, task_vars=None):
        task_vars = task_vars or {}
        result = super(PrinterAction, self).run(tmp, task_vars)
        args = dict(self._task.args)
        if not args.get("target"):
            host = task_vars.get("ansible_host") or task_vars.get("inventory_hostname")
            args["target"] = "lan:%s" % self._templar.template(host)
        src = args.get("src")
        if src and not os.path.isabs(src):
            try:
                args["src"] = self._find_needle("files", src)
            except AnsibleError:
                pass  # the module names the file it cannot read
        if boolean(args.get("backup", False), strict=False) and not args.get("backup_dir"):
            base = task_vars.get("playbook_dir") or self._loader.get_basedir()
            args["backup_dir"] = os.path.join(base, "backup")
        result.update(self._execute_module(module_name=self.MODULE, module_args=args,
                                           task_vars=task_vars))
        return result
