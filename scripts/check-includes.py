#!/usr/bin/env python3
"""Checks the include graph between the folders of src (a folder and its ui/ counted apart):
no cycle, core folders never include a ui folder, the document uses only the model and the
platform, and only src/app and main.cpp include the window."""
import os, re, sys

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
UI_FOLDERS = {"app", "app/ui", "prices"}


def is_ui(folder):
    return folder in UI_FOLDERS or folder.endswith("/ui")


graph, problems = {}, []
for root, _, files in os.walk(SRC):
    for name in files:
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(root, name)
        folder = os.path.relpath(root, SRC).replace(os.sep, "/")
        for inc in re.findall(r'^#include "([^"]+)"', open(path, encoding="utf-8").read(), re.M):
            target = os.path.normpath(os.path.join(root, inc))
            if not os.path.exists(target):
                target = os.path.normpath(os.path.join(SRC, inc))
            if not os.path.exists(target):
                continue
            to = os.path.relpath(os.path.dirname(target), SRC).replace(os.sep, "/")
            rel = os.path.relpath(path, SRC)
            if inc.endswith("frmvesk.h") and not (rel.startswith("app" + os.sep) and folder == "app" or rel == "main.cpp"):
                problems.append(f"{rel} includes the window")
            if to == folder:
                continue
            if folder == "document" and to not in ("model", "platform"):
                problems.append(f"the document {rel} includes {to}")
            if folder != "." and not is_ui(folder) and is_ui(to):
                problems.append(f"core {rel} includes ui folder {to}")
            graph.setdefault(folder, set()).add(to)

# A cycle through folders, found by a depth-first walk.
state, stack = {}, []


def walk(node):
    state[node] = 1
    stack.append(node)
    for nxt in sorted(graph.get(node, ())):
        if state.get(nxt) == 1:
            problems.append("cycle: " + " -> ".join(stack[stack.index(nxt):] + [nxt]))
        elif nxt not in state:
            walk(nxt)
    stack.pop()
    state[node] = 2


for node in sorted(graph):
    if node not in state:
        walk(node)
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
