#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Turns the runs of bench/floor into floor.md (the tables) and floor.dat
(the chart's data).

    floor_report.py RUNS_DIR DOCS_DIR

RUNS_DIR holds one folder per complete run, with its jobs' data.tsv (a line
a job: the MPI, check or make, ranks, identifiers a rank, command or floor,
the repetition, its status, seconds and rank 0's largest resident KiB) and
its context.tsv. Of each job, the medians of its repetitions; the ratio is
the command's median time over its floor's. The tables show the last run
beside the one before it where that measured the same code with as many
repetitions, and how far each ratio moved between them; rank 0's memory for
each further identifier a rank is the slope of a least-squares line over
the counts of identifiers, for each count of ranks.
"""
import csv
import pathlib
import statistics
import sys

from cluster_report import slope  # beside this script

MPIS = [("openmpi", "Open MPI"), ("mpich", "MPICH")]
ORDINALS = ["1st", "2nd"]
MIB = 1024


def read_run(folder):
    """A run's context, and the medians of its jobs: {(mpi, job, ranks, K,
    program): (seconds, rank 0 KiB)}, or the failing status where any
    repetition failed, and the loads seen while it ran."""
    context = dict(line.rstrip("\n").split("\t", 1)
                   for line in open(folder / "context.tsv") if "\t" in line)
    with open(folder / "data.tsv", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    grouped = {}
    for r in rows:
        key = (r["mpi"], r["job"], int(r["ranks"]), int(r["identifiers"]), r["program"])
        grouped.setdefault(key, []).append(r)
    medians = {}
    for key, group in grouped.items():
        failed = [r["status"] for r in group if r["status"] not in ("0", "1")]
        if failed:
            medians[key] = failed[0]
        else:
            medians[key] = (statistics.median(float(r["seconds"]) for r in group),
                            statistics.median(int(r["rank0_kib"]) for r in group))
    loads = [float(r["load"]) for r in rows]
    return {"name": folder.name, "context": context, "medians": medians,
            "loads": (min(loads), max(loads)) if loads else None}


def comparable(a, b):
    """Of the same code (the measured trees, or else the commit), machine and
    repetitions."""
    code = "measured" if "measured" in a["context"] else "code"
    return all(a["context"].get(k) == b["context"].get(k)
               for k in (code, "repetitions", "machine"))


def runs_to_show(runs_dir):
    """The last complete run, after the one before it if that is comparable."""
    folders = sorted(p for p in runs_dir.iterdir()
                     if p.is_dir() and not p.name.endswith(".partial"))
    if not folders:
        sys.exit(f"no runs in {runs_dir}: run bench/floor first")
    last = read_run(folders[-1])
    for folder in reversed(folders[:-1]):
        earlier = read_run(folder)
        if comparable(earlier, last):
            return [earlier, last]
    return [last]


def ratio(run, mpi, job, ranks, k):
    """The command's median time over its floor's; None where either failed."""
    command = run["medians"].get((mpi, job, ranks, k, "command"))
    floor = run["medians"].get((mpi, job, ranks, k, "floor"))
    if not isinstance(command, tuple) or not isinstance(floor, tuple):
        return None
    return command[0] / floor[0]


def seconds(run, key):
    found = run["medians"].get(key)
    if found is None:
        return "-"
    return f"{found[0]:.2f}" if isinstance(found, tuple) else f"status {found}"


def mib(run, key):
    found = run["medians"].get(key)
    return f"{found[1] / MIB:.1f}" if isinstance(found, tuple) else "-"


def ranks_text(ranks):
    """0 ranks: a process started alone, without mpiexec."""
    return str(ranks) if ranks else "1, alone"


def blocks(dat):
    """The chart's data, a block for each MPI, job and count of ranks, each
    in the order of its identifiers, blocks apart by two empty lines (the
    chart's index: MPI * 4 + the count of ranks' place among 1, 2, 4, 8,
    for check)."""
    rows = [line.split() for line in dat[1:]]
    rows.sort(key=lambda r: (int(r[1]), int(r[0]), int(r[2]), int(r[3])))
    out, previous = [dat[0]], None
    for r in rows:
        if previous is not None and r[:3] != previous:
            out += ["", ""]
        out.append(" ".join(r))
        previous = r[:3]
    return "\n".join(out) + "\n"


def main():
    runs_dir, docs = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    runs = runs_to_show(runs_dir)
    last = runs[-1]
    jobs = sorted({key[1:4] for key in last["medians"]},
                  key=lambda j: (j[0], j[2], j[1]))

    out = ["# varn-uuid beside its floors",
           "",
           "Written by `bench/floor` (run it twice; `bench/floor --report` writes "
           "this again). Each job runs the command, then its floor, the least "
           "work of the same job written in the project "
           "(`bench/check_floor.cpp`: each rank makes its identifiers with the "
           "library, one `MPI_Alltoallv` sends each to the rank its 64-bit key "
           "falls to, which sorts what it received by the key and compares all "
           "32 bytes where keys are equal, the counts summed on rank 0; "
           "`bench/make_floor.cpp`: the lines of `make --hex`, one `printf` a "
           "line, standard output as the MPI leaves it), the first of the two "
           "changing with each repetition. Of each: the time from `mpiexec`'s "
           "start to its end (`mpiexec --bind-to none` with Open MPI, "
           "`mpiexec.mpich` as it is), and rank 0's largest resident memory "
           "(`/usr/bin/time`'s), medians of the repetitions; the ratio is the "
           "command's median time over its floor's. `make` writes to a file: "
           "from a process started alone (\"1, alone\": its standard output is "
           "the file, buffered as its MPI leaves it), or from a job, whose "
           "launcher forwards what rank 0 writes. "
           "The load is the machine's load average over a minute, as the jobs "
           "ran.",
           ""]
    for i, run in enumerate(runs):
        context = run["context"]
        loads = run["loads"]
        seen = f"{loads[0]:.1f} to {loads[1]:.1f}" if loads else "?"
        ordinal = f"{ORDINALS[i]} run, " if len(runs) > 1 else ""
        out.append(f"- {ordinal}{run['name']}: {context.get('machine', '?')}; "
                   f"code {context.get('code', '?')}; "
                   f"medians of {context.get('repetitions', '?')}; load "
                   f"{context.get('load at the start', '?')} at its start, "
                   f"{seen} as it ran")
    if len(runs) == 1:
        out.append("- one run: run it again to see how far the ratios move")
    out.append("")

    header = ["job", "ranks", "K"]
    for _, name in MPIS:
        header += [f"{name} (s)", "its floor (s)"]
        header += [f"{name} / floor" + (f", {ORDINALS[i]} run" if len(runs) > 1 else "")
                   for i in range(len(runs))]
    if len(runs) > 1:
        header.append("moved")
    out += ["Time: the command's median, its floor's, and their ratio.", "",
            "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    dat = ["# mpi(0 Open MPI, 1 MPICH) job(0 check, 1 make) ranks identifiers "
           "ratio command_mib floor_mib (the last run)"]
    for job, ranks, k in jobs:
        cells = [job, ranks_text(ranks), f"{k:,}"]
        changes = []
        for m, (mpi, _) in enumerate(MPIS):
            cells += [seconds(last, (mpi, job, ranks, k, "command")),
                      seconds(last, (mpi, job, ranks, k, "floor"))]
            ratios = [ratio(run, mpi, job, ranks, k) for run in runs]
            cells += ["-" if r is None else f"{r:.2f}" for r in ratios]
            if None not in ratios:
                changes += [abs(b / a - 1) for a, b in zip(ratios, ratios[1:])]
            command = last["medians"].get((mpi, job, ranks, k, "command"))
            floor = last["medians"].get((mpi, job, ranks, k, "floor"))
            if ratios[-1] is not None:
                dat.append(f"{m} {0 if job == 'check' else 1} {ranks} {k} {ratios[-1]:.3f} "
                           f"{command[1] / MIB:.2f} {floor[1] / MIB:.2f}")
        if len(runs) > 1:
            cells.append(f"{100 * max(changes):.0f} %" if changes else "-")
        out.append("| " + " | ".join(cells) + " |")

    header = ["job", "ranks", "K"]
    for _, name in MPIS:
        header += [name, "its floor", f"{name} / floor"]
    out += ["", "Rank 0's largest resident memory (MiB, medians, the last run).", "",
            "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for job, ranks, k in jobs:
        cells = [job, ranks_text(ranks), f"{k:,}"]
        for mpi, _ in MPIS:
            command = last["medians"].get((mpi, job, ranks, k, "command"))
            floor = last["medians"].get((mpi, job, ranks, k, "floor"))
            cells += [mib(last, (mpi, job, ranks, k, "command")),
                      mib(last, (mpi, job, ranks, k, "floor"))]
            both = isinstance(command, tuple) and isinstance(floor, tuple)
            cells.append(f"{command[1] / floor[1]:.2f}" if both else "-")
        out.append("| " + " | ".join(cells) + " |")

    out += ["", "Rank 0's memory for each further identifier a rank makes "
            "(bytes: the slope of a least-squares line over the counts of "
            "identifiers of `check`, the last run):", ""]
    header = ["ranks"] + [f"{name}{what}" for _, name in MPIS
                          for what in ("", ", its floor")]
    out += ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for ranks in sorted({r for job, r, _ in jobs if job == "check"}):
        cells = [str(ranks)]
        for mpi, _ in MPIS:
            for program in ("command", "floor"):
                points = [(k, found[1] * 1024) for (m, job, r, k, p), found
                          in last["medians"].items()
                          if (m, job, r, p) == (mpi, "check", ranks, program)
                          and isinstance(found, tuple)]
                cells.append(f"{slope(points):.1f}" if len(points) > 1 else "-")
        out.append("| " + " | ".join(cells) + " |")

    (docs / "floor.md").write_text("\n".join(out) + "\n")
    (docs / "floor.dat").write_text(blocks(dat))


if __name__ == "__main__":
    main()
