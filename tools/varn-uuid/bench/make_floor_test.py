#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""make's floor writes the command's lines: of a job of 2 ranks, 3 each,
every line of `varn-uuid make -n 3 --hex` and of the floor's is the rank
(in rank order), the text form that its 32 bytes give, escaped as the
command escapes it, and those bytes in hexadecimal.

    make_floor_test.py JOB... -- PROGRAM FLOOR
"""
import struct
import subprocess
import sys

split = sys.argv.index("--")
job, (program, floor) = sys.argv[1:split], sys.argv[split + 1:]


def escaped(text):
    return "".join(c if " " < c < "\x7f" and c not in '\\"' else f"\\x{ord(c):02x}"
                   for c in text)


def check(what, output):
    lines = output.splitlines()
    assert [line.split(" ")[0] for line in lines] == ["0"] * 3 + ["1"] * 3, (what, lines)
    for line in lines:
        rank, text, hexadecimal = line.split(" ")
        record = bytes.fromhex(hexadecimal)
        assert len(record) == 32 and hexadecimal == record.hex(), (what, line)
        random, time = struct.unpack("=id", record[:12])
        name = record[12:].split(b"\0")[0].decode("latin-1")
        assert text == escaped(f"{random}-{time:f}-{name}"), (what, line)


for what, command in (("command", [program, "make", "-n", "3", "--hex"]),
                      ("floor", [floor, "3"])):
    done = subprocess.run(job + command, capture_output=True, text=True, timeout=60,
                          encoding="latin-1")
    if done.returncode == 77:
        print(done.stdout, end="")
        sys.exit(77)
    assert done.returncode == 0, (what, done.returncode, done.stderr)
    check(what, done.stdout)
print("the floor's lines are the command's")
