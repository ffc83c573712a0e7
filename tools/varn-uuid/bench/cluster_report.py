#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Turns the runs of bench/cluster into cluster.md (the table) and
cluster.dat (the chart's data).

    cluster_report.py RUNS_DIR DOCS_DIR

RUNS_DIR holds one folder per complete run, with its jobs' data.tsv and its
context.tsv (machine, code, load). The table shows the last run beside the
one before it, and how far each figure moved between them; rank 0's memory
for each further rank is the slope of a least-squares line over the ranks,
for each count of identifiers.
"""
import csv
import pathlib
import sys


def read_run(folder):
    with open(folder / "data.tsv", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    context = dict(line.rstrip("\n").split("\t", 1)
                   for line in open(folder / "context.tsv") if "\t" in line)
    return {(int(r["nodes"]), int(r["ranks_a_node"]), int(r["identifiers"])): r
            for r in rows}, context


def slope(points):
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0


def moved(a, b):
    return f"{(b - a) / a * 100:+.0f}%" if a else "-"


def main():
    runs_dir, docs = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    folders = sorted(p for p in runs_dir.iterdir()
                     if p.is_dir() and not p.name.endswith(".partial"))
    if not folders:
        sys.exit(f"no runs in {runs_dir}: run bench/cluster first")
    shown = folders[-2:]
    runs = [read_run(f) for f in shown]
    names = [f.name for f in shown]
    last = runs[-1][0]

    out = ["# varn-uuid check through Slurm",
           "",
           "Written by `bench/cluster` (run it twice; `bench/cluster --report` "
           "writes this again). Each job is `salloc -N NODES "
           "--ntasks-per-node=R mpiexec --bind-to none varn-uuid check -n K` "
           "(Open MPI) on a cluster of 64 nodes of 4 CPUs that "
           "`tests/cluster/cluster.sh` makes on one machine, all named "
           "alike in their first 20 bytes: the time from salloc's start to "
           "its end, and rank 0's largest resident memory (`/usr/bin/time`'s "
           "maximum resident set size). A status other than 0 or 1 is the "
           "job's failure (124: ended after 300 s). The ranks yield "
           "their core while they wait (`OMPI_MCA_mpi_yield_when_idle=1`), "
           "as up to 256 of them share the machine's cores.",
           ""]
    for name, (_, context) in zip(names, runs):
        out.append(f"- run {name}: {context.get('machine', '?')}; load "
                   f"{context.get('load', '?')}; code {context.get('code', '?')}")
    out.append("")
    header = ["nodes", "ranks a node", "ranks", "K"]
    for name in names:
        header += [f"status {name}", f"time {name} (s)", f"rank 0 {name} (MiB)"]
    if len(runs) == 2:
        header += ["time moved", "memory moved"]
    out.append("| " + " | ".join(header) + " |")
    out.append("|" + "---|" * len(header))
    dat = ["# ranks identifiers nodes ranks_a_node seconds rank0_mib (the last run)"]
    for key in sorted(last, key=lambda k: (k[2], k[0] * k[1], k[0])):
        nodes, per, k = key
        cells = [str(nodes), str(per), str(nodes * per), f"{k:,}"]
        figures = []
        for data, _ in runs:
            row = data.get(key)
            if row is None:
                cells += ["-", "-", "-"]
                figures.append(None)
                continue
            seconds, mib = float(row["seconds"]), int(row["rank0_kib"]) / 1024
            if row["status"] not in ("0", "1"):
                cells += [row["status"], f"{seconds:.2f}", "-"]
                figures.append(None)
                continue
            cells += [row["status"], f"{seconds:.2f}", f"{mib:.1f}"]
            figures.append((seconds, mib))
        if len(runs) == 2:
            if None in figures:
                cells += ["-", "-"]
            else:
                cells += [moved(figures[0][0], figures[1][0]),
                          moved(figures[0][1], figures[1][1])]
        out.append("| " + " | ".join(cells) + " |")
        row = last[key]
        dat.append(f"{nodes * per} {k} {nodes} {per} {row['seconds']} "
                   f"{int(row['rank0_kib']) / 1024:.2f}")
    out += ["", "Rank 0's memory for each further rank (the slope of a "
            "least-squares line over all the jobs of each K):", ""]
    for k in sorted({key[2] for key in last}):
        slopes = []
        for name, (data, _) in zip(names, runs):
            points = [(n * r, int(row["rank0_kib"]) / 1024)
                      for (n, r, kk), row in data.items()
                      if kk == k and row["status"] in ("0", "1")]
            if len(points) > 1:
                slopes.append(f"{slope(points) * 1024:.0f} KiB (run {name})")
        out.append(f"- K = {k:,}: " + ", ".join(slopes))
    (docs / "cluster.md").write_text("\n".join(out) + "\n")
    (docs / "cluster.dat").write_text("\n".join(dat) + "\n")


if __name__ == "__main__":
    main()
