#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Writes the code blocks of a Markdown document into files, as a reader
copies them, so that a test can run them as they stand.

A block that a reader is told to run or copy is named by an HTML comment on
the line before its fence, which the rendered page does not show:

    <!-- file: app.c -->
    ```c
    ...
    ```

Every other block must be an illustration: a `console` or `text` block with
no command in it (no line that begins with "$ "), which the document says is
one. A block that is neither fails, so that nothing a reader copies goes
untested.

    doc_blocks.py DOCUMENT DIR      writes each named block to DIR/NAME
    doc_blocks.py DOCUMENT DIR NAME...  the same, and fails unless each NAME is there
"""
import re
import sys
from pathlib import Path

NAME = re.compile(r"^<!-- file: (\S+) -->$")
FENCE = re.compile(r"^(```+)(\S*)\s*$")


def blocks(lines):
    """Yields (line number, name or None, info string, text) for each fenced block."""
    name, number = None, 0
    while number < len(lines):
        line = lines[number]
        number += 1
        fence = FENCE.match(line)
        if not fence:
            match = NAME.match(line)
            name = match.group(1) if match else (name if not line.strip() else None)
            continue
        start, body = number, []
        while number < len(lines) and lines[number].rstrip() != fence.group(1):
            body.append(lines[number])
            number += 1
        if number == len(lines):
            sys.exit(f"line {start}: a block that does not end")
        number += 1
        yield start, name, fence.group(2), "".join(body)
        name = None


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: doc_blocks.py DOCUMENT DIR [NAME...]")
    document, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    lines = document.read_text(encoding="utf-8").splitlines(keepends=True)
    written, faults = set(), []
    for start, name, info, text in blocks(lines):
        where = f"{document}:{start}"
        if name is None:
            commands = [l for l in text.splitlines() if l.startswith("$ ")]
            if info not in ("console", "text") or commands:
                faults.append(f"{where}: a {info or 'plain'} block that no test runs "
                              "(name it with <!-- file: NAME --> or make it an illustration)")
            continue
        if name in written:
            faults.append(f"{where}: a second block named {name}")
        written.add(name)
        (out / name).write_text(text, encoding="utf-8")
    for name in sys.argv[3:]:
        if name not in written:
            faults.append(f"{document}: no block named {name}")
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
