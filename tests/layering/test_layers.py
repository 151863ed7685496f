#!/usr/bin/env python3
"""The layering of the tree, and that the check sees a broken layering."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

ROOT = os.path.abspath(os.environ.get("PANSET_SOURCE_DIR",
                                      os.path.join(os.path.dirname(__file__), "..", "..")))


def tree(files):
    """A small repository with the given files and texts."""
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
    return root


class Layering(unittest.TestCase):
    def test_the_tree_keeps_its_layers(self):
        self.assertEqual(layers.violations(ROOT), [])

    def test_every_product_file_has_a_layer(self):
        self.assertEqual([p for p in layers.product_files(ROOT) if layers.layer_of(p) is None], [])

    def test_layer_of_particular_files(self):
        cases = {
            "settings/catalogue.h": "catalogue and profiles",
            "settings/pages_win.cpp": "front end",
            "session/program_state.h": "session",
            "link/conversations.cpp": "printer rules, link and files",
            "commands/commands.cpp": "commands",
            "shell/startup.cpp": "front end",
            "shell/program_main_win.cpp": "programs",
            "profiles/panset/current_profile.cpp": "programs",
            "profiles/panset/profile.cpp": "catalogue and profiles",
            "nplink/wire.cpp": "lan library",
            "nplink/nplink.h": "front end",
        }
        for path, layer in cases.items():
            with self.subTest(path=path):
                self.assertEqual(layers.LAYERS[layers.layer_of(path)][0], layer)

    def test_breaks_are_found(self):
        cases = [
            ("an include upwards", {"shell/ui_win.h": "",
                                    "settings/rules.cpp": '#include "shell/ui_win.h"\n'}),
            ("the link includes a command", {"commands/commands.h": "",
                                             "link/talk.cpp": '#include "commands/commands.h"\n'}),
            ("a Windows header below the front end", {"files/store.cpp": "#include <windows.h>\n"}),
            ("a Windows header in the session", {"session/state.h": "#  include <WinSock2.h>\n"}),
            ("a file beside it, upwards", {"link/a_win.h": "", "link/talk.cpp": '#include "a_win.h"\n'}),
        ]
        for what, files in cases:
            with self.subTest(what):
                self.assertEqual(len(layers.violations(tree(files))), 1)

    def test_allowed_includes_pass(self):
        root = tree({
            "settings/catalogue.h": "",
            "link/conversations.h": '#include "settings/catalogue.h"\n#include <string>\n',
            "link/conversations_win.cpp": '#include <windows.h>\n#include "link/conversations.h"\n',
            "shell/main_win.cpp": '#include "link/conversations.h"\n',
        })
        self.assertEqual(layers.violations(root), [])


if __name__ == "__main__":
    unittest.main()
