# -*- coding: utf-8 -*-
"""The controller's side of korvent.panset.panset_info (see plugin_utils/printer_action.py)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.korvent.panset.plugins.plugin_utils.printer_action import PrinterAction


class ActionModule(PrinterAction):
    MODULE = "korvent.panset.panset_info"
