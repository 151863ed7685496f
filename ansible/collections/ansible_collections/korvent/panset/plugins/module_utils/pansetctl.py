# -*- coding: utf-8 -*-
"""Running pansetctl for the printer of one host and reading its results.

Both modules run pansetctl with ``--format json`` and take the printer's
entry of the result: its target, model, result, status, reason and items.
Whatever pansetctl says on its standard error goes into a failure message,
together with what its exit status means.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# The options every module takes; their documentation is the
# korvent.panset.pansetctl documentation fragment.
COMMON_ARGUMENT_SPEC = dict(
    target=dict(type="str", required=True),
    pansetctl_path=dict(type="path"),
    model=dict(type="str"),
    timeout=dict(type="int"),
    retries=dict(type="int", default=0),
)

# What pansetctl's exit statuses mean (its README, "From the command line").
EXIT_STATUS_MEANINGS = {
    0: "success",
    1: "differences found, or the printer refused something",
    2: "a usage or input error, or a search that could not run",
    3: "the printer was not reached, did not answer or did not answer completely",
    130: "stopped by Ctrl-C",
    143: "stopped by SIGTERM",
}


def exit_status_meaning(rc):
    """What pansetctl's exit status ``rc`` says, in words."""
    if rc < 0:
        return "pansetctl was ended by signal %d" % -rc
    return EXIT_STATUS_MEANINGS.get(rc, "an exit status pansetctl does not give")


def pansetctl_command(module, who=None):
    """The program to run: the pansetctl_path option, or pansetctl on PATH.
    The task fails when there is none, its message starting with ``who`` (by
    default the module's target)."""
    target = who or module.params["target"]
    path = module.params["pansetctl_path"]
    if not path:
        path = module.get_bin_path("pansetctl")
        if not path:
            module.fail_json(msg="%s: pansetctl is not on the PATH; give pansetctl_path" % target)
    elif not (os.path.isfile(path) and os.access(path, os.X_OK)):
        module.fail_json(msg="%s: pansetctl_path %s is no program that can be run"
                         % (target, path))
    return path


def common_options(module):
    """The command-line options that follow from the common module options."""
    options = []
    if module.params["model"]:
        options += ["--model", module.params["model"]]
    if module.params["timeout"]:
        options += ["--timeout", str(module.params["timeout"])]
    if module.params["retries"]:
        options += ["--retries", str(module.params["retries"])]
    return options


class PansetctlRun(object):
    """One run of pansetctl: its command line, exit status and output."""

    def __init__(self, module, arguments, who=None):
        self.cmd = [pansetctl_command(module, who)] + arguments
        self.rc, self.stdout, self.stderr = module.run_command(self.cmd)

    def document(self):
        """The JSON result on the standard output, or None when there is none."""
        try:
            return json.loads(self.stdout)
        except ValueError:
            return None

    def printer_entry(self):
        """The first (the only) printer's entry of a fleet result, or None."""
        document = self.document()
        if not isinstance(document, dict):
            return None
        printers = document.get("printers") or []
        return printers[0] if printers else None

    def messages(self):
        """pansetctl's messages on its standard error, as one line."""
        lines = []
        for line in self.stderr.splitlines():
            line = line.strip()
            if line.startswith("pansetctl: "):
                line = line[len("pansetctl: "):]
            if line:
                lines.append(line)
        return "; ".join(lines)

    def failure(self, target, reason=None):
        """The arguments of fail_json for a run that went wrong at ``target``.

        ``reason`` is pansetctl's reason for the printer; without one, its
        messages on the standard error stand for it.
        """
        why = reason or self.messages() or "no reason given"
        return dict(
            msg="%s: %s (pansetctl exit status %d: %s)"
            % (target, why, self.rc, exit_status_meaning(self.rc)),
            rc=self.rc,
            cmd=self.cmd,
            stderr=self.stderr,
        )
