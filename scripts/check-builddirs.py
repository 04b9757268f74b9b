#!/usr/bin/env python3
"""Each build folder the scripts configure is configured the same way by every script that uses it,
so that running one script after another never rebuilds the other's folder from scratch."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
configured = {}
faults = []
for script in sorted((root / "scripts").glob("*.sh")):
    for line in script.read_text(encoding="utf-8").splitlines():
        match = re.match(r"\s*cmake -S \S+ -B (\S+)(.*?)(>|$)", line)
        if not match:
            continue
        folder, options = match.group(1), " ".join(sorted(match.group(2).split()))
        if folder in configured and configured[folder][1] != options:
            faults.append(f"{folder}: {configured[folder][0]} ({configured[folder][1]}) and {script.name} ({options})")
        configured.setdefault(folder, (script.name, options))
for fault in faults:
    print("configured two ways:", fault)
if not configured:
    print("no build folder found in scripts/*.sh")
    sys.exit(1)
sys.exit(1 if faults else 0)
