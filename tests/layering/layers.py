#!/usr/bin/env python3
"""The layers of the product code and the check that the includes keep them.

A file may include files of its own layer and of the layers below it. Below
the front end nothing includes a Windows header. The layer order is written
here once; tests/layering/test_layers.py runs the check on the tree.
"""
import fnmatch
import os
import re
import sys

# Bottom to top. The first pattern that matches a path (relative to the
# repository, with forward slashes) decides the file's layer; the more
# particular layers are therefore tried first (see layer_of).
LAYERS = [
    # What every image needs below all of our code: the tick with its wraps
    # counted, and what the compiler's runtime takes from Windows beyond XP.
    ("runtime support", ["runtime/*"]),
    ("lan library", ["nplink/*"]),
    ("catalogue and profiles", ["settings/*", "profiles/*"]),
    ("session", ["session/*"]),
    ("printer rules, link and files", ["printers/*", "link/*", "files/*"]),
    ("commands", ["commands/*"]),
    # The command-line program, a second front end on the commands' level and
    # below the windows, so that it borrows nothing from the shell; its Win32
    # files (*_win.cpp) belong to the front end above.
    ("command-line front end", ["cli/*"]),
    ("front end", ["shell/*", "*_win.h", "*_win.cpp", "*.rc", "*_rc.h", "nplink/nplink.h"]),
    ("programs", ["shell/program_main_win.cpp", "profiles/*/current_profile.cpp"]),
]

PRODUCT_FOLDERS = ["runtime", "nplink", "settings", "profiles", "session", "printers", "link", "files",
                   "commands", "cli", "shell"]

FRONT_END = [name for name, _ in LAYERS].index("front end")

WINDOWS_HEADER = re.compile(
    r"^(windows|win\w*|ws2\w*|commctrl|commdlg|shlobj|shellapi|shfolder|iphlpapi|icmpapi|"
    r"objbase|htmlhelp|mmsystem)\.h$", re.IGNORECASE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The index of the layer of a repository path, or None outside them."""
    for index in reversed(range(len(LAYERS))):
        if any(fnmatch.fnmatch(path, pattern) for pattern in LAYERS[index][1]):
            return index
    return None


def product_files(root):
    for folder in PRODUCT_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp", ".rc")):
                    full = os.path.join(base, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def resolve(root, including, target):
    """The repository path of a quoted include: from the root, else beside the file."""
    if os.path.isfile(os.path.join(root, target)):
        return os.path.normpath(target).replace(os.sep, "/")
    beside = os.path.join(os.path.dirname(including), target)
    if os.path.isfile(os.path.join(root, beside)):
        return os.path.normpath(beside).replace(os.sep, "/")
    return None


def violations(root):
    """Every include that breaks the layering, as readable lines."""
    found = []
    for path in product_files(root):
        own = layer_of(path)
        if own is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, target = match.groups()
                where = f"{path}:{number}"
                if kind == "<":
                    if own < FRONT_END and WINDOWS_HEADER.match(target):
                        found.append(f"{where}: <{target}> in the layer '{LAYERS[own][0]}', "
                                     "below the front end")
                    continue
                included = resolve(root, path, target)
                if included is None:
                    continue
                theirs = layer_of(included)
                if theirs is not None and theirs > own:
                    found.append(f"{where}: '{LAYERS[own][0]}' includes {included} of the "
                                 f"higher layer '{LAYERS[theirs][0]}'")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    found = violations(os.path.abspath(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
