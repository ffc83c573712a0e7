#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""cluster_report.py over two made-up runs of bench/cluster: each row shows
both runs and how far they moved, and rank 0's memory for each further rank
is the slope over the ranks of each K."""
import pathlib
import subprocess
import sys
import tempfile

REPORT = pathlib.Path(__file__).resolve().parent / "cluster_report.py"


def write_run(folder, seconds):
    """Rank 0 takes 10 MiB and 512 KiB for each rank; jobs take SECONDS."""
    folder.mkdir()
    (folder / "context.tsv").write_text("machine\tm\ncode\tc\nload\t0.1 0.1 0.1\n")
    lines = ["nodes\tranks_a_node\tranks\tidentifiers\tstatus\tseconds\trank0_kib"]
    for k in (1000, 100000):
        for nodes in (4, 8):
            for per in (1, 2):
                ranks = nodes * per
                lines.append(f"{nodes}\t{per}\t{ranks}\t{k}\t0\t{seconds}\t{10240 + 512 * ranks}")
    (folder / "data.tsv").write_text("\n".join(lines) + "\n")


with tempfile.TemporaryDirectory() as tmp:
    runs, docs = pathlib.Path(tmp, "runs"), pathlib.Path(tmp, "docs")
    runs.mkdir()
    docs.mkdir()
    write_run(runs / "20260101T000000Z", "2.000")
    write_run(runs / "20260101T010000Z", "2.500")
    subprocess.run([sys.executable, "-B", str(REPORT), str(runs), str(docs)], check=True)
    table = (docs / "cluster.md").read_text()
    print(table)
    row = "| 8 | 2 | 16 | 100,000 | 0 | 2.00 | 18.0 | 0 | 2.50 | 18.0 | +25% | +0% |"
    assert row in table, f"no row {row}"
    assert "- K = 1,000: 512 KiB (run 20260101T000000Z), 512 KiB (run 20260101T010000Z)" in table
    assert len((docs / "cluster.dat").read_text().splitlines()) == 1 + 8
