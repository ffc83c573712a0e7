#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Turns the runs of bench/cluster into cluster.md (the tables and the
model) and cluster.dat (the chart's data).

    cluster_report.py RUNS_DIR DOCS_DIR

RUNS_DIR holds one folder per complete run, with its context.tsv (machine,
code, load) and a folder for each MPI, whose data.tsv has a line a job: the
command's or its floor's, its nodes, ranks a node, identifiers a rank,
status, seconds, and the largest resident KiB of rank 0 and of the other
ranks. The tables show the last run, and how far each of the command's
figures moved from the run before it. Each rank's memory for each further
rank is the slope of a least-squares line over the ranks; the model of the
time is a fit of a + b R + c R^2 over the ranks R (the least squares of the
relative misses, none of a, b, c below zero), for each MPI, program and
count of identifiers, read at 10^4 and 10^5 ranks.
"""
import csv
import pathlib
import sys

MPIS = [("openmpi", "Open MPI"), ("mpich", "MPICH")]
PROGRAMS = ["command", "floor"]
PREDICTED = [10_000, 100_000]


def read_run(folder):
    """{(mpi, program, nodes, ranks a node, K): row} and the run's context."""
    context = dict(line.rstrip("\n").split("\t", 1)
                   for line in open(folder / "context.tsv") if "\t" in line)
    data = {}
    for mpi, _ in MPIS:
        path = folder / mpi / "data.tsv"
        if not path.exists():
            continue
        with open(path, newline="") as f:
            for r in csv.DictReader(f, delimiter="\t"):
                data[(mpi, r["program"], int(r["nodes"]), int(r["ranks_a_node"]),
                      int(r["identifiers"]))] = r
    return data, context


def ran(row):
    return row is not None and row["status"] in ("0", "1")


def mib(row, column):
    return int(row[column]) / 1024


def slope(points):
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0


def solve(matrix, vector):
    """Gaussian elimination with partial pivoting, for the normal equations."""
    n = len(vector)
    m = [row[:] + [v] for row, v in zip(matrix, vector)]
    for i in range(n):
        pivot = max(range(i, n), key=lambda r: abs(m[r][i]))
        m[i], m[pivot] = m[pivot], m[i]
        for r in range(i + 1, n):
            f = m[r][i] / m[i][i]
            for c in range(i, n + 1):
                m[r][c] -= f * m[i][c]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (m[i][n] - sum(m[i][c] * x[c] for c in range(i + 1, n))) / m[i][i]
    return x


def quadratic(points):
    """a, b, c >= 0 of a + b x + c x^2 nearest the points, each miss weighed
    by its point (least squares of the relative misses): of every subset of
    the three terms, the fit of least misses whose terms are none negative."""
    best = None
    for terms in ([0, 1, 2], [0, 1], [0, 2], [1, 2], [0], [1], [2]):
        rows = [[x ** p / y for p in terms] for x, y in points]
        matrix = [[sum(r[i] * r[j] for r in rows) for j in range(len(terms))]
                  for i in range(len(terms))]
        vector = [sum(r[i] for r in rows) for i in range(len(terms))]
        try:
            found = solve(matrix, vector)
        except ZeroDivisionError:
            continue
        if min(found) < 0:
            continue
        coefficients = [0.0, 0.0, 0.0]
        for p, value in zip(terms, found):
            coefficients[p] = value
        misses = sum((sum(c * x ** p for p, c in enumerate(coefficients)) / y - 1) ** 2
                     for x, y in points)
        if best is None or misses < best[0]:
            best = (misses, coefficients)
    return best[1]


def blocks(dat):
    """The chart's data, a block for each MPI, program and K, each in the
    order of its ranks, blocks apart by two empty lines (the chart's index:
    MPI * 4 + program * 2 + K's place among 1,000 and 100,000)."""
    rows = [line.split() for line in dat[1:]]
    rows.sort(key=lambda r: (int(r[0]), int(r[1]), int(r[3]), int(r[2])))
    out, previous = [dat[0]], None
    for r in rows:
        if previous is not None and [r[0], r[1], r[3]] != previous:
            out += ["", ""]
        out.append(" ".join(r))
        previous = [r[0], r[1], r[3]]
    return "\n".join(out) + "\n"


def moved(a, b):
    return f"{(b - a) / a * 100:+.0f}%" if a else "-"


def seconds_text(seconds):
    if seconds >= 86400:
        return f"{seconds / 86400:.1f} days"
    if seconds >= 3600:
        return f"{seconds / 3600:.1f} h"
    if seconds >= 60:
        return f"{seconds / 60:.1f} min"
    return f"{seconds:.1f} s"


def main():
    runs_dir, docs = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    folders = sorted(p for p in runs_dir.iterdir()
                     if p.is_dir() and not p.name.endswith(".partial"))
    if not folders:
        sys.exit(f"no runs in {runs_dir}: run bench/cluster first")
    shown = folders[-2:]
    runs = [read_run(f) for f in shown]
    names = [f.name for f in shown]
    last, last_context = runs[-1]
    earlier = runs[0][0] if len(runs) == 2 else None

    out = ["# varn-uuid check through Slurm",
           "",
           "Written by `bench/cluster` (run it twice; `bench/cluster --report` "
           "writes this again). Each job is `salloc -N NODES "
           "--ntasks-per-node=R MPIEXEC varn-uuid check -n K` on a cluster of "
           "64 nodes of 4 CPUs that `tests/cluster/cluster.sh` makes on one "
           "machine, all named alike in their first 20 bytes, with Open MPI "
           "(`mpiexec --bind-to none`) and MPICH (`mpiexec.mpich`), and the "
           "same job of the check's floor (`bench/check_floor.cpp`, the least "
           "work of the check: one `MPI_Alltoallv` of every rank's identifiers "
           "by their keys), which shows what the MPI itself costs as the ranks "
           "grow. Of each: the time from salloc's start to its end, and every "
           "rank's largest resident memory (`/usr/bin/time`'s maximum resident "
           "set size): rank 0's, and the largest of the other ranks'. A status "
           "other than 0 or 1 is the job's failure (124: ended after 300 s). "
           "Open MPI's ranks yield their core while they wait "
           "(`OMPI_MCA_mpi_yield_when_idle=1`), as up to 256 of them share the "
           "machine's cores; MPICH's poll.",
           ""]
    for name, (_, context) in zip(names, runs):
        loads = "; ".join(f"{key} {value}" for key, value in context.items()
                          if key.startswith("load"))
        out.append(f"- run {name}: {context.get('machine', '?')}; code "
                   f"{context.get('code', '?')}; {loads}")
    out.append("")
    if earlier is not None:
        out += [f"The tables are of the last run, {names[-1]}; \"moved\" is how "
                f"far the command's figure moved from run {names[0]}.", ""]

    dat = ["# mpi(0 Open MPI, 1 MPICH) program(0 command, 1 floor) ranks identifiers "
           "nodes ranks_a_node seconds rank0_mib others_max_mib (the last run)"]
    for m, (mpi, mpi_name) in enumerate(MPIS):
        shapes = sorted({key[2:] for key in last if key[0] == mpi},
                        key=lambda s: (s[2], s[0] * s[1], s[0]))
        if not shapes:
            continue
        header = ["nodes", "ranks a node", "ranks", "K", "status", "time (s)",
                  "floor's (s)", "rank 0 (MiB)", "floor's", "other ranks' largest (MiB)",
                  "floor's"]
        if earlier is not None:
            header += ["time moved", "rank 0 moved", "others moved"]
        out += [f"## {mpi_name}", "", "| " + " | ".join(header) + " |",
                "|" + "---|" * len(header)]
        for nodes, per, k in shapes:
            command = last.get((mpi, "command", nodes, per, k))
            floor = last.get((mpi, "floor", nodes, per, k))
            cells = [str(nodes), str(per), str(nodes * per), f"{k:,}",
                     command["status"] if command else "-"]
            cells.append(f"{float(command['seconds']):.2f}" if command else "-")
            cells.append(f"{float(floor['seconds']):.2f}" if ran(floor) else "-")
            for column in ("rank0_kib", "others_max_kib"):
                cells.append(f"{mib(command, column):.1f}" if ran(command) else "-")
                cells.append(f"{mib(floor, column):.1f}" if ran(floor) else "-")
            if earlier is not None:
                before = earlier.get((mpi, "command", nodes, per, k))
                if ran(before) and ran(command):
                    cells += [moved(float(before["seconds"]), float(command["seconds"])),
                              moved(mib(before, "rank0_kib"), mib(command, "rank0_kib")),
                              moved(mib(before, "others_max_kib"),
                                    mib(command, "others_max_kib"))]
                else:
                    cells += ["-", "-", "-"]
            out.append("| " + " | ".join(cells) + " |")
            for p, program in enumerate(PROGRAMS):
                row = last.get((mpi, program, nodes, per, k))
                if ran(row):
                    dat.append(f"{m} {p} {nodes * per} {k} {nodes} {per} {row['seconds']} "
                               f"{mib(row, 'rank0_kib'):.2f} {mib(row, 'others_max_kib'):.2f}")

        out += ["", f"Each rank's memory for each further rank ({mpi_name}; KiB, "
                "the slope of a least-squares line over the jobs of each K), and "
                "what the fitted line gives at 10,000 and 100,000 ranks:", "",
                "| K | program | rank 0 (KiB a rank) | other ranks' largest (KiB a rank) "
                "| rank 0 at 10^4 / 10^5 ranks | others at 10^4 / 10^5 ranks |",
                "|---|---|---|---|---|---|"]
        growth = {}
        for k in sorted({s[2] for s in shapes}):
            for program in PROGRAMS:
                slopes, predictions = [], []
                for column in ("rank0_kib", "others_max_kib"):
                    points = [(n * r, int(row[column]))
                              for (mm, pp, n, r, kk), row in last.items()
                              if (mm, pp, kk) == (mpi, program, k) and ran(row)]
                    if len(points) < 2:
                        slopes.append("-")
                        predictions.append("-")
                        continue
                    s = slope(points)
                    growth[(k, program, column)] = s
                    mean_x = sum(x for x, _ in points) / len(points)
                    mean_y = sum(y for _, y in points) / len(points)
                    slopes.append(f"{s:.1f}")
                    predictions.append(" / ".join(
                        f"{(mean_y + s * (r - mean_x)) / 1024 ** 2:.2f} GiB" for r in PREDICTED))
                cells = [f"{k:,}", program] + slopes + predictions
                out.append("| " + " | ".join(cells) + " |")
        out.append("")
        for k in sorted({s[2] for s in shapes}):
            for column, who in (("rank0_kib", "rank 0"), ("others_max_kib", "the other ranks")):
                c, f = growth.get((k, "command", column)), growth.get((k, "floor", column))
                if c is not None and f is not None:
                    out.append(f"- K = {k:,}: {who} grow {c:.1f} KiB a rank with the "
                               f"command, {f:.1f} with the floor: the command's own "
                               f"{c - f:+.1f} KiB a rank.")
        out.append("")

        cores = int(last_context.get("cores") or last_context["machine"].split()[0])
        out += [f"The time as the ranks grow ({mpi_name}): a + b R + c R^2 fitted "
                "over the jobs of each K (all their ranks a node; the least squares "
                "of the relative misses, none of a, b, c below zero), its largest "
                "miss of a measured job, and what it gives at 10,000 and 100,000 "
                f"ranks. Here all the ranks share the machine's {cores} cores, and "
                "their work is done one core among many: b R holds what grows with "
                "the ranks (each rank's own identifiers, its start), c R^2 what "
                "grows with their pairs (each rank's messages to every other, the "
                "MPI's connections). Where each rank has a core of its own, and the "
                "work is spread over the ranks, as the floor's is, each core does a "
                f"{cores}-th of the ranks' work: a + {cores} b + {cores} c R, the "
                "last columns, which take the network to cost what the shared "
                "memory does here; work that one rank does for all (rank 0 merging "
                "every rank's identifiers) is not spread, and takes longer.", "",
                "| K | program | a (s) | b (ms a rank) | c (µs a rank²) | largest miss "
                "| 10^4 ranks here | 10^5 ranks here | 10^4, a core a rank "
                "| 10^5, a core a rank |",
                "|---|---|---|---|---|---|---|---|---|---|"]
        for k in sorted({s[2] for s in shapes}):
            for program in PROGRAMS:
                points = [(n * r, float(row["seconds"]))
                          for (mm, pp, n, r, kk), row in last.items()
                          if (mm, pp, kk) == (mpi, program, k) and ran(row)]
                if len({x for x, _ in points}) < 3:
                    continue
                a, b, c = quadratic(points)
                miss = max(abs(a + b * x + c * x * x - y) / y for x, y in points)
                out.append(f"| {k:,} | {program} | {a:.2f} | {b * 1e3:.2f} | {c * 1e6:.2f} | "
                           f"{miss * 100:.0f} % | "
                           + " | ".join(seconds_text(a + b * r + c * r * r) for r in PREDICTED)
                           + " | "
                           + " | ".join(seconds_text(a + cores * (b + c * r)) for r in PREDICTED)
                           + " |")
        out.append("")

    (docs / "cluster.md").write_text("\n".join(out).rstrip("\n") + "\n")
    (docs / "cluster.dat").write_text(blocks(dat))


if __name__ == "__main__":
    main()
