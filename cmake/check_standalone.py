#!/usr/bin/env python3
"""Compiles each source of a batched (unity) build on its own, syntax only,
with its batch's flags: a source that leans on an earlier one's includes
fails here although its batch builds.

    check_standalone.py <build dir> <source folder> [jobs]

Only sources under the source folder are checked (the app's modules).
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

build = sys.argv[1]
sources = os.path.join(os.path.realpath(sys.argv[2]), "")
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 1
include = re.compile(r'^#include\s+"([^"]+\.(?:cpp|cc|cxx))"', re.M)

checks = []
with open(os.path.join(build, "compile_commands.json")) as f:
    for entry in json.load(f):
        unity = entry["file"]
        if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", unity):
            continue
        args = shlex.split(entry["command"])
        while args and os.path.basename(args[0]) in ("ccache", "sccache"):
            args.pop(0)
        base = []
        skip = False
        for a in args:
            if skip:
                skip = False
            elif a in ("-o", "-c"):
                skip = True
            else:
                base.append(a)
        with open(unity) as u:
            for source in include.findall(u.read()):
                if not os.path.realpath(source).startswith(sources):
                    continue
                checks.append((entry["directory"], base + ["-fsyntax-only", source], source))


def run(check):
    directory, cmd, source = check
    done = subprocess.run(cmd, cwd=directory, capture_output=True, text=True)
    return source, done.returncode, done.stderr


failed = 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, code, err in pool.map(run, checks):
        if code != 0:
            failed += 1
            print(f"not standalone: {source}\n{err}", file=sys.stderr)
print(f"check_standalone: {len(checks)} sources compiled alone, {failed} failed")
sys.exit(1 if failed else 0)
