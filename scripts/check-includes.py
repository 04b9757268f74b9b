#!/usr/bin/env python3
"""Checks the include graph between the folders of src (a folder and its ui/ counted apart):
no cycle, core folders never include a ui folder, the document uses only the model and the
platform, and only src/app and main.cpp include the window. Also checks that only src/document
and src/model reach the fund file: no other file builds SQL, holds the database, or writes
through a recordset or a table model."""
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
# Only the document writes the fund file (in one of its changes), and only it and the model read
# it with SQL: everyone else calls them.
WRITERS = ("document", "model")
# The converter runs in a child process of its own and writes the new file it was asked to make.
OWN_PROCESS = ("jetreader",)
# Files that still reach the file themselves: none is left, and none is to be added.
STILL_ALLOWED = set()
FILE_ACCESS = [
    (re.compile(r"\bQSqlQuery\b"), "builds SQL (QSqlQuery)"),
    (re.compile(r"\bQSqlDatabase\b"), "holds the database (QSqlDatabase)"),
    (re.compile(r"\bsqlite3_\w+\s*\("), "calls SQLite itself"),
    (re.compile(r"\.db\(\)"), "takes the document's database (.db())"),
    (re.compile(r"(\.|->)(edit|addNew|deleteCurrent|cancelUpdate)\(\)"), "writes through a recordset"),
    (re.compile(r"\bsubmitAll\s*\("), "writes a table model itself (submitAll)"),
    (re.compile(r"\bOn(Field|Row)Change\b"), "lets a table model write by itself"),
]
# The grid's table model reads the holdings view through the document's connection and hands
# its rows to the document to write; nobody else takes that connection.
GRID_CONNECTION = re.compile(r"\bgridConnection\s*\(")
GRID_MODEL = "holdings/holdingsmodel.cpp"
for root, _, files in os.walk(SRC):
    for name in files:
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(root, name)
        rel = os.path.relpath(path, SRC).replace(os.sep, "/")
        top = rel.split("/")[0]
        if top in WRITERS or top in OWN_PROCESS or rel in STILL_ALLOWED:
            continue
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            code = line.split("//")[0]
            for pattern, what in FILE_ACCESS:
                if pattern.search(code):
                    problems.append(f"{rel}:{number} {what}: only the document reaches the fund file")
            if rel != GRID_MODEL and GRID_CONNECTION.search(code):
                problems.append(f"{rel}:{number} takes the grid's connection: only {GRID_MODEL} does")
for rel in sorted(STILL_ALLOWED):
    if not os.path.exists(os.path.join(SRC, rel)):
        problems.append(f"{rel} is still allowed to reach the fund file but is gone: take it off the list")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
