#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""cluster_report.py over two made-up runs of bench/cluster, of both MPIs:
each row shows the last run and how far the command's figures moved, each
rank's memory for each further rank is the slope over the ranks of each K,
set beside the floor's, and the model of the time, fitted to the ranks,
finds the curve the jobs were made on and reads it at 10^4 and 10^5 ranks,
on cores shared as the cluster's were and with a core a rank."""
import pathlib
import subprocess
import sys
import tempfile

REPORT = pathlib.Path(__file__).resolve().parent / "cluster_report.py"


def write_run(folder, scale):
    """Jobs take SCALE (1 + 0.01 R + 0.0001 R^2) s with 1,000 identifiers, and
    SCALE (1 + 0.1 R - 0.0005 R^2) s with 100,000, a curve that a fit of no
    term below zero takes for a line; rank 0 holds 10 MiB and
    512 KiB a rank with the command, 256 with its floor, the other ranks
    8 MiB and 64 KiB a rank. One job of MPICH's floor ends after 300 s."""
    folder.mkdir()
    (folder / "context.tsv").write_text("machine\tm\ncores\t10\ncode\tc\nload\t0.1 0.1 0.1\n")
    for mpi in ("openmpi", "mpich"):
        (folder / mpi).mkdir()
        lines = ["mpi\tprogram\tnodes\tranks_a_node\tranks\tidentifiers\tstatus\tseconds"
                 "\trank0_kib\tothers_max_kib\tothers_min_kib"]
        for k in (1000, 100000):
            for nodes in (4, 8, 16):
                for per in (1, 4):
                    ranks = nodes * per
                    seconds = scale * (1 + 0.01 * ranks + 0.0001 * ranks * ranks
                                       if k == 1000 else 1 + 0.1 * ranks - 0.0005 * ranks * ranks)
                    for program, each in (("command", 512), ("floor", 256)):
                        status = 124 if (mpi, program, nodes, per) == ("mpich", "floor", 16, 4) else 0
                        lines.append(f"{mpi}\t{program}\t{nodes}\t{per}\t{ranks}\t{k}\t{status}\t"
                                     f"{seconds:.3f}\t{10240 + each * ranks}\t{8192 + 64 * ranks}"
                                     f"\t{8192}")
        (folder / mpi / "data.tsv").write_text("\n".join(lines) + "\n")


with tempfile.TemporaryDirectory() as tmp:
    runs, docs = pathlib.Path(tmp, "runs"), pathlib.Path(tmp, "docs")
    runs.mkdir()
    docs.mkdir()
    write_run(runs / "20260101T000000Z", 1.0)
    write_run(runs / "20260101T010000Z", 1.25)
    subprocess.run([sys.executable, "-B", str(REPORT), str(runs), str(docs)], check=True)
    table = (docs / "cluster.md").read_text()
    print(table)
    open_mpi, mpich = table.split("## MPICH")
    for part, rows in (
        (open_mpi, ["| 8 | 4 | 32 | 100,000 | 0 | 4.61 | 4.61 | 26.0 | 18.0 | 10.0 | 10.0 | +25% | +0% | +0% |",
                    "| 1,000 | command | 512.0 | 64.0 |",
                    "- K = 1,000: rank 0 grow 512.0 KiB a rank with the command, 256.0 with the "
                    "floor: the command's own +256.0 KiB a rank.",
                    "| 1,000 | command | 1.25 | 12.50 | 125.00 | 0 % | 3.5 h | 14.5 days | 13.9 s | 2.1 min |"]),
        (mpich, ["| 16 | 4 | 64 | 1,000 | 0 | 2.56 | - | 42.0 | - | 12.0 | - | +25% | +0% | +0% |",
                 "| 100,000 | floor | 256.0 | 64.0 |"])):
        for row in rows:
            assert row in part, f"no row {row}"
        fit = [line for line in part.splitlines() if line.startswith("| 100,000 | command | ")][-1]
        assert fit.split(" | ")[4] == "0.00", f"a term below zero: {fit}"
    chart = (docs / "cluster.dat").read_text()
    points = [line for line in chart.splitlines() if line and not line.startswith("#")]
    assert len(points) == 2 * 2 * 2 * 6 - 2, "a failed job is drawn"
    # a block of each MPI, program and K, in the order of the ranks
    blocks = chart.split("\n\n\n")
    assert len(blocks) == 2 * 2 * 2 and blocks[5].split("\n")[-1].startswith("1 0 64 100000"), blocks
