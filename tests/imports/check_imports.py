#!/usr/bin/env python3
"""Checks that Windows images import only reviewed functions of a Windows version.

    check_imports.py --reviewed LIST [--newest 5.1] [--objdump TOOL] [--print] IMAGE...

The reviewed list names every function an image may import, one per line:

    DLL FUNCTION VERSION

VERSION is the first Windows NT version that has the function in that DLL
(major.minor, 5.0 for Windows 2000, 5.1 for XP, 6.0 for Vista), as the
platform's documentation gives it. Blank lines and text after "#" are left
out. The check fails when an image imports a function the list lacks, when
the list allows a function newer than --newest, and when a line of the list
cannot be read. --print lists every import of every image with its version.
"""
import argparse
import os
import re
import subprocess
import sys

DLL_LINE = re.compile(r"^\s*DLL Name:\s*(\S+)")
# "\t<hint-name address>\t <hint>  <name>"; an import by ordinal shows
# "<none>" for its name.
FUNCTION_LINE = re.compile(r"^\t[0-9a-fA-F]+\t\s*(\d+)\s+(\S+)")
VERSION = re.compile(r"^(\d+)\.(\d+)$")


def version_key(text):
    major, minor = VERSION.match(text).groups()
    return (int(major), int(minor))


def imports_of(image, objdump):
    """The image's imports as a sorted list of (DLL, function) in upper-case DLL names."""
    dump = subprocess.run([objdump, "-p", image], check=True, capture_output=True,
                          text=True).stdout
    found = set()
    dll = None
    in_table = False
    for line in dump.splitlines():
        match = DLL_LINE.match(line)
        if match:
            dll = match.group(1).upper()
            in_table = True
            continue
        if not line.strip():
            in_table = False
            continue
        match = FUNCTION_LINE.match(line)
        if in_table and dll and match:
            number, name = match.groups()
            found.add((dll, name if name != "<none>" else "#" + number))
    return sorted(found)


def read_reviewed(path):
    """The list as {(DLL, function): version} and the problems of its lines."""
    reviewed = {}
    problems = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            where = f"{path}:{number}"
            if len(fields) != 3 or not VERSION.match(fields[2]):
                problems.append(f"{where}: not \"DLL FUNCTION VERSION\": {line.strip()}")
                continue
            key = (fields[0].upper(), fields[1])
            if key in reviewed:
                problems.append(f"{where}: {key[0]} {key[1]} is listed twice")
                continue
            reviewed[key] = fields[2]
    return reviewed, problems


def check(images, reviewed_path, newest, objdump, show):
    reviewed, problems = read_reviewed(reviewed_path)
    limit = version_key(newest)
    for (dll, function), version in sorted(reviewed.items()):
        if version_key(version) > limit:
            problems.append(f"{reviewed_path}: {dll} {function} needs Windows NT {version}, "
                            f"newer than {newest}")
    used = set()
    for image in images:
        name = os.path.basename(image)
        if not os.path.isfile(image):
            problems.append(f"{name}: no such image ({image})")
            continue
        imports = imports_of(image, objdump)
        used.update(imports)
        missing = [key for key in imports if key not in reviewed]
        for dll, function in missing:
            problems.append(f"{name}: imports {dll} {function}, which is not on the reviewed list")
        if show:
            for dll, function in imports:
                print(f"{name} {dll} {function} {reviewed.get((dll, function), '?')}")
        listed = [key for key in imports if key in reviewed]
        if not missing and listed:
            dlls = sorted({dll for dll, _ in imports})
            top = max(listed, key=lambda key: version_key(reviewed[key]))
            print(f"{name}: {len(imports)} functions from {', '.join(dlls)}; the newest, "
                  f"{top[0]} {top[1]}, needs Windows NT {reviewed[top]}")
    for dll, function in sorted(set(reviewed) - used):
        print(f"note: {dll} {function} is on the list but none of these images imports it")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--reviewed", required=True, help="the reviewed list")
    parser.add_argument("--newest", default="5.1", help="the newest version allowed (5.1)")
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--print", dest="show", action="store_true",
                        help="list every import with its version")
    parser.add_argument("images", nargs="+")
    options = parser.parse_args(argv[1:])
    if not VERSION.match(options.newest):
        parser.error("--newest takes major.minor, for example 5.1")
    return check(options.images, options.reviewed, options.newest, options.objdump, options.show)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
