#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""floor_report.py over made-up runs of bench/floor: the ratio is of the
medians, a run of other code between two of the same (each commit its own,
the code measured the same) is left out, each row
says how far its ratios moved, a failed job shows its status, and rank 0's
memory for each further identifier is the slope over K."""
import pathlib
import subprocess
import sys
import tempfile

REPORT = pathlib.Path(__file__).resolve().parent / "floor_report.py"


def write_run(folder, code, command_seconds):
    """Each job's floor takes 1, 1, 2, 2, 2 s (median 2) and the command
    COMMAND_SECONDS; rank 0 holds 10 MiB and 32 bytes an identifier with the
    command, 64 with its floor. A job of MPICH's make ends after 300 s once;
    of 0 ranks, it is a process started alone."""
    folder.mkdir()
    (folder / "context.tsv").write_text(
        f"machine\tm\ncode\t{folder.name}\nmeasured\t{code}\nrepetitions\t5\n"
        "load at the start\t1.0 1.0 1.0\n")
    lines = ["mpi\tjob\tranks\tidentifiers\tprogram\trepetition\tstatus\tseconds\trank0_kib\tload"]
    floor_seconds = [1, 1, 2, 2, 2]
    for mpi in ("openmpi", "mpich"):
        jobs = [("check", ranks, k) for k in (1000, 100000, 1000000) for ranks in (1, 8)]
        for job, ranks, k in jobs + [("make", 0, 1000000), ("make", 1, 1000000)]:
            for repetition in range(5):
                for program, seconds, each in (("command", command_seconds, 32),
                                               ("floor", floor_seconds, 64)):
                    status = "0"
                    if (mpi, job, program) == ("mpich", "make", "command") and repetition == 3:
                        status = "124"
                    kib = 10240 + k * each // 1024
                    lines.append(f"{mpi}\t{job}\t{ranks}\t{k}\t{program}\t{repetition + 1}\t"
                                 f"{status}\t{seconds[repetition]}\t{kib}\t2.5")
    (folder / "data.tsv").write_text("\n".join(lines) + "\n")


with tempfile.TemporaryDirectory() as tmp:
    runs, docs = pathlib.Path(tmp, "runs"), pathlib.Path(tmp, "docs")
    runs.mkdir()
    docs.mkdir()
    # Medians 3 s and 3.6 s: ratios 1.50 and 1.80; their means would be 4.2 and 4.4.
    write_run(runs / "20260101T000000Z", "abc", [1, 3, 3, 9, 5])
    write_run(runs / "20260101T010000Z", "other", [9, 9, 9, 9, 9])
    write_run(runs / "20260101T020000Z", "abc", [3.6, 3.6, 1, 9, 9])
    subprocess.run([sys.executable, "-B", str(REPORT), str(runs), str(docs)], check=True)
    table = (docs / "floor.md").read_text()
    print(table)
    assert "20260101T010000Z" not in table, "a run of other code is shown"
    for row in ("| check | 8 | 1,000,000 | 3.60 | 2.00 | 1.50 | 1.80 | 3.60 | 2.00 | 1.50 | 1.80 | 20 % |",
                "| make | 1 | 1,000,000 | 3.60 | 2.00 | 1.50 | 1.80 | status 124 | 2.00 | - | - | 20 % |",
                "| make | 1, alone | 1,000,000 | 3.60 | 2.00 | 1.50 | 1.80 | status 124 | 2.00 | - | - | 20 % |",
                "| check | 8 | 1,000,000 | 40.5 | 71.0 | 0.57 | 40.5 | 71.0 | 0.57 |",
                "| 8 | 32.0 | 64.0 | 32.0 | 64.0 |"):
        assert row in table, f"no row {row}"
    chart = (docs / "floor.dat").read_text()
    points = [line for line in chart.splitlines() if line and not line.startswith("#")]
    assert "0 0 8 1000000 1.800 40.52 71.04" in points, points
    assert len(points) == 2 * 8 - 2, "a failed job is drawn"
    # a block of each MPI, job and count of ranks, in the order of K
    blocks = chart.split("\n\n\n")
    assert len(blocks) == 2 * 2 + 2 and blocks[3].split("\n")[-1].startswith("1 0 8 1000000"), blocks
