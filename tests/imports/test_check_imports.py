#!/usr/bin/env python3
"""The import check refuses what it must: runs it on a shipped program with the
reviewed list and with lists changed by one line, and on an image built with
Vista's calls.

    test_check_imports.py --checker check_imports.py --reviewed LIST --objdump TOOL
                          --program PANSETA2.exe --vista imports_vista_fixture.exe
"""
import argparse
import os
import subprocess
import sys
import tempfile


def run_checker(options, image, reviewed_text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as listed:
        listed.write(reviewed_text)
    try:
        result = subprocess.run(
            [sys.executable, options.checker, "--reviewed", listed.name, "--newest", "5.1",
             "--objdump", options.objdump, image],
            capture_output=True, text=True)
    finally:
        os.unlink(listed.name)
    return result.returncode, result.stdout + result.stderr


def entry_line(lines, dll, function):
    """The index of the list's line for one import."""
    for index, line in enumerate(lines):
        fields = line.split("#", 1)[0].split()
        if len(fields) == 3 and fields[0].upper() == dll and fields[1] == function:
            return index
    raise SystemExit(f"the reviewed list has no line for {dll} {function}")


def main(argv):
    parser = argparse.ArgumentParser()
    for name in ("--checker", "--reviewed", "--objdump", "--program", "--vista"):
        parser.add_argument(name, required=True)
    options = parser.parse_args(argv[1:])

    sys.path.insert(0, os.path.dirname(os.path.abspath(options.checker)))
    import check_imports  # noqa: E402 (found beside the checker)

    with open(options.reviewed, encoding="utf-8") as source:
        reviewed = source.read()
    lines = reviewed.splitlines(keepends=True)
    # Two imports of the program that every build of it has: its window and
    # the tick it measures waits by.
    window = entry_line(lines, "USER32.DLL", "CreateWindowExA")
    tick = entry_line(lines, "KERNEL32.DLL", "GetTickCount")
    program_imports = check_imports.imports_of(options.program, options.objdump)
    for key in (("USER32.DLL", "CreateWindowExA"), ("KERNEL32.DLL", "GetTickCount")):
        if key not in program_imports:
            raise SystemExit(f"{options.program} does not import {key[0]} {key[1]}")

    def without(index):
        return "".join(lines[:index] + lines[index + 1:])

    def newer(index):
        dll, function, _ = lines[index].split("#", 1)[0].split()
        return "".join(lines[:index] + [f"{dll} {function} 6.0\n"] + lines[index + 1:])

    # (what, image, list, exit status, texts the output must hold)
    cases = [
        ("the reviewed list passes the program", options.program, reviewed, 0,
         ["needs Windows NT"]),
        ("an import missing from the list fails", options.program, without(window), 1,
         ["imports USER32.DLL CreateWindowExA, which is not on the reviewed list"]),
        ("a listed function newer than XP fails", options.program, newer(tick), 1,
         ["KERNEL32.DLL GetTickCount needs Windows NT 6.0, newer than 5.1"]),
        ("a line without its version fails", options.program,
         reviewed + "KERNEL32.dll Sleep\n", 1, ['not "DLL FUNCTION VERSION"']),
        ("an image built with Vista's calls fails", options.vista, reviewed, 1,
         ["imports KERNEL32.DLL InitializeSRWLock, which is not on the reviewed list",
          "imports WS2_32.DLL WSAPoll, which is not on the reviewed list"]),
    ]
    failures = 0
    for what, image, listed, status, texts in cases:
        got_status, output = run_checker(options, image, listed)
        missing = [text for text in texts if text not in output]
        if got_status != status or missing:
            failures += 1
            print(f"FAIL: {what}: exit {got_status} (expected {status}); "
                  f"missing from the output: {missing}\n{output}")
        else:
            print(f"ok: {what}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
