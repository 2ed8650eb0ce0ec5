#!/usr/bin/env python3
"""Runs one of our tools or scripts with command lines it must answer or refuse.

Usage: check_tool_arguments.py [--help-only] [--case "STATUS ARGS..."]... PROGRAM [ARGS...]

Always tried: --help and -h (status 0, the usage on stdout, nothing on
stderr) and, unless --help-only (a script that hands its options on), an
unknown option (status 2, a first line on stderr naming it, then the usage,
nothing on stdout). Each --case runs PROGRAM ARGS and the case's words
("{scratch}" stands for the run's folder) and expects STATUS; a refused one
(status 2) must say why in a first line on stderr, followed by the usage.

Every run starts in an empty folder that is also its HOME, XDG folders and
TMPDIR; after a run that answered the help or refused its arguments that
folder must still be empty, so nothing was written.
Prints one line per fault and exits with 1 when there is any.
"""

import os
import shlex
import subprocess
import sys
import tempfile

LIMIT_SECONDS = 120


def run(command, scratch):
    environment = dict(os.environ)
    for name in ("HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"):
        environment[name] = scratch
    return subprocess.run(command, cwd=scratch, env=environment, capture_output=True, text=True,
                          errors="replace", timeout=LIMIT_SECONDS, check=False)


def check(program, words, status, named=None):
    """The faults of one run, as lines."""
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        command = [program] + [word.replace("{scratch}", scratch) for word in words]
        shown = " ".join(shlex.quote(word) for word in [os.path.basename(program)] + words)
        try:
            result = run(command, scratch)
        except subprocess.TimeoutExpired:
            return [f"{shown}: no end within {LIMIT_SECONDS} s"]
        except OSError as error:
            return [f"{shown}: cannot start: {error.strerror}"]
        errors = result.stderr.splitlines()
        if result.returncode != status:
            faults.append(f"{shown}: status {result.returncode}, expected {status}"
                          + (f" ({errors[0]})" if errors else ""))
        answered = "-h" in words or "--help" in words
        if answered:
            if "usage:" not in result.stdout.lower():
                faults.append(f"{shown}: no usage on stdout")
            if result.stderr:
                faults.append(f"{shown}: stderr not empty: {errors[0]}")
        if status == 2:
            if result.stdout:
                faults.append(f"{shown}: stdout not empty: {result.stdout.splitlines()[0]}")
            if not errors or "usage:" in errors[0].lower():
                faults.append(f"{shown}: no first line on stderr saying what is wrong")
            elif named is not None and named not in errors[0]:
                faults.append(f"{shown}: the first line does not name {named}: {errors[0]}")
            if "usage:" not in result.stderr.lower():
                faults.append(f"{shown}: no usage on stderr")
        if answered or status == 2:
            left = sorted(os.listdir(scratch))
            if left:
                faults.append(f"{shown}: wrote {', '.join(left)}")
    return faults


def main(arguments):
    cases = []
    help_only = False
    while arguments and arguments[0].startswith("--"):
        option = arguments.pop(0)
        if option == "--help-only":
            help_only = True
        elif option == "--case" and arguments:
            words = shlex.split(arguments.pop(0))
            cases.append((int(words[0]), words[1:]))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    program, fixed = arguments[0], arguments[1:]
    # The runs start in their own folder.
    if os.sep in program:
        program = os.path.abspath(program)
    faults = check(program, fixed + ["--help"], 0) + check(program, fixed + ["-h"], 0)
    if not help_only:
        faults += check(program, fixed + ["--no-such-option"], 2, "--no-such-option")
    for status, words in cases:
        faults += check(program, fixed + words, status)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
