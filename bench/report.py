#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Turns the benchmark runs of bench/run into results.md (the tables) and
results.dat (the chart's data).

    report.py RUNS_DIR RESULTS_DIR

RUNS_DIR holds one folder per complete run, each benchmark's output with the
context of its run (machine, code, date, load average). The tables show the
last run beside the one before it if that measured the same code with the same
repetitions, and a target holds only if it holds in every run shown.
"""
import json
import pathlib
import sys

IMPLEMENTATIONS = [("openmpi", "Open MPI"), ("mpich", "MPICH")]

# (what, benchmark, its floor, target ratio or None)
RATIOS = [
    ("generation", "BM_Generate", "BM_Generate_Floor", 1.10),
    ("text form", "BM_Sprint", "BM_Sprint_Floor", 1.10),
    ("equality", "BM_IsEqual", "BM_Memcmp32_Floor", 2.0),
    ("ordering", "BM_Compare", "BM_Memcmp32_Floor", 2.0),
    ("copy", "BM_Copy", "BM_Memcpy32_Floor", 2.0),
    ("byte order of a record", "BM_SwapBytes", "BM_SwapBytes_Floor", 1.25),
    ("bulk swap, width 2", "BM_UtilSwapBytes/2", "BM_UtilSwapBytes_Floor/2", 1.5),
    ("bulk swap, width 4", "BM_UtilSwapBytes/4", "BM_UtilSwapBytes_Floor/4", 1.5),
    ("bulk swap, width 8", "BM_UtilSwapBytes/8", "BM_UtilSwapBytes_Floor/8", 1.5),
]
# For the reader, no target: what the floors and the compiler's inline
# expansions cost, the general path, and the peers, all against our own.
CONTEXT = [
    ("equality / inline memcmp", "BM_IsEqual", "BM_Memcmp32_Inline"),
    ("copy / inline memcpy", "BM_Copy", "BM_Memcpy32_Inline"),
    ("byte order of a record / inline bswap", "BM_SwapBytes", "BM_SwapBytes_Inline"),
    ("bulk swap width 3 / width 4", "BM_UtilSwapBytes/3", "BM_UtilSwapBytes/4"),
    ("lrand48 / generation", "BM_Call_lrand48", "BM_Generate"),
    ("PMPI_Wtime / generation", "BM_Call_PMPI_Wtime", "BM_Generate"),
    ("PMPI_Get_processor_name / generation", "BM_Call_PMPI_Get_processor_name", "BM_Generate"),
    ("libuuid uuid_generate_random / generation", "BM_Peer_libuuid_generate_random", "BM_Generate"),
    ("libuuid uuid_generate_time / generation", "BM_Peer_libuuid_generate_time", "BM_Generate"),
    ("Boost random_generator / generation", "BM_Peer_boost_random_generator", "BM_Generate"),
    ("Boost random_generator_mt19937 / generation", "BM_Peer_boost_random_generator_mt19937", "BM_Generate"),
    ("libuuid uuid_unparse / text form", "BM_Peer_libuuid_unparse", "BM_Sprint"),
]
RANKS = [1, 2, 4]
SCALE_CONTEXT = [("generation's floor", "BM_Generate_Floor"),
                 ("PMPI_Get_processor_name", "BM_Call_PMPI_Get_processor_name")]
RANK_TARGET = {2: 1.2}
ORDINALS = ["1st", "2nd"]


def medians(output):
    """Each benchmark's median time; with one repetition, its one time."""
    runs = output["benchmarks"]
    found = {r["run_name"]: r["real_time"] for r in runs if r["run_type"] == "iteration"}
    found.update({r["run_name"]: r["real_time"] for r in runs
                  if r.get("aggregate_name") == "median"})
    return found


class Run:
    """One complete run of bench/run: its circumstances and medians."""

    def __init__(self, folder):
        def output(name):
            return json.loads((folder / f"{name}.json").read_text())
        keys = [key for key, _ in IMPLEMENTATIONS]
        first, last = output(keys[0]), output(f"{keys[-1]}-ranks-{RANKS[-1]}")
        self.about = {"machine": first["context"]["machine"],
                      "code": first["context"]["code"],
                      "date": first["context"]["date"][:10],
                      "repetitions": first["benchmarks"][0]["repetitions"],
                      "load_before": first["context"]["load_avg"][0],
                      "load_after": last["context"]["load_avg"][0]}
        self.found = {key: medians(output(key)) for key in keys}
        self.scale = {key: {n: medians(output(f"{key}-ranks-{n}")) for n in RANKS}
                      for key in keys}
        self.clocks = {key: json.loads((folder / f"{key}-clock.json").read_text())
                       for key, _ in IMPLEMENTATIONS}


def runs_to_show(runs_dir):
    """The last complete run, after the one before it if that is comparable."""
    folders = sorted(f for f in runs_dir.iterdir()
                     if f.is_dir() and not f.name.endswith(".partial"))
    if not folders:
        sys.exit(f"no complete run in {runs_dir}")
    last = Run(folders[-1])
    same = ("code", "repetitions", "machine")
    for folder in reversed(folders[:-1]):
        earlier = Run(folder)
        if all(earlier.about.get(k) == last.about.get(k) for k in same):
            return [earlier, last]
    return [last]


def moved(ratios):
    """How far the ratios of one row moved between runs: the largest change."""
    return max(abs(b / a - 1) for a, b in zip(ratios, ratios[1:]))


def row(what, ratios, target=False):
    """A row of a table: for each implementation, its ratio in each run, then
    how far they moved; for a target (None: no target), whether it holds in
    every run."""
    cells = [f"{r:.2f}" for each in ratios for r in each]
    if len(ratios[0]) > 1:
        cells.append(f"{100 * max(moved(each) for each in ratios):.0f} %")
    if target is not False:
        if target is None:
            cells += ["", ""]
        else:
            holds = all(r <= target for each in ratios for r in each)
            cells += [f"≤ {target:.2f}", "yes" if holds else "**no**"]
    return f"| {what} | " + " | ".join(cells) + " |"


def series(runs):
    """A name for each implementation in each run, in the order of a row."""
    return [name if len(runs) == 1 else f"{name}, {ORDINALS[i]} run"
            for _, name in IMPLEMENTATIONS for i in range(len(runs))]


def header(first, runs, last_columns):
    columns = series(runs)
    if len(runs) > 1:
        columns.append("moved")
    columns += last_columns
    return [f"| {first} | " + " | ".join(columns) + " |",
            "|---|" + "---|" * len(columns)]


def circumstances(runs):
    about = runs[-1].about
    each = "; ".join(f"{ORDINALS[i] + ' run ' if len(runs) > 1 else ''}{r.about['date']}, "
                     f"load average {r.about['load_before']:.2f} at its start, "
                     f"{r.about['load_after']:.2f} at its last benchmark"
                     for i, r in enumerate(runs))
    if len(runs) > 1:
        how = ("in two runs of the same code; a target holds only if it holds in "
               "both, and \"moved\" is the largest change of a ratio between them")
    else:
        how = "in one run (run it again to see how far the ratios move)"
    return [f"Measured on {about['machine']} by `bench/run`, {how}: medians of "
            f"{about['repetitions']} repetitions each, interleaved at random "
            f"({each}). Ratios, not times.", ""]


def main():
    runs_dir, results = (pathlib.Path(arg) for arg in sys.argv[1:3])
    runs = runs_to_show(runs_dir)
    keys = [key for key, _ in IMPLEMENTATIONS]

    def ratio(op, floor):
        return [[r.found[k][op] / r.found[k][floor] for r in runs] for k in keys]

    def scaled(n, name, m=1, base=None):
        return [[r.scale[k][n][name] / r.scale[k][m][base or name] for r in runs] for k in keys]

    lines = circumstances(runs) + header("operation / floor", runs, ["target", "holds"])
    chart = []
    for what, op, floor, target in RATIOS:
        lines.append(row(what, ratio(op, floor), target))
        chart.append((what, ratio(op, floor), target))
    for n in RANKS[1:]:
        ratios = scaled(n, "BM_Generate")
        what = f"generation per rank, {n} ranks / 1 rank"
        lines.append(row(what, ratios, RANK_TARGET.get(n)))
        chart.append((f"generation, {n} ranks", ratios, RANK_TARGET.get(n)))

    lines += ["", "For the reader, with no target:", ""] + header("ratio", runs, [])
    for what, a, b in CONTEXT:
        lines.append(row(what, ratio(a, b)))
    for n in RANKS[1:]:
        for what, name in SCALE_CONTEXT:
            lines.append(row(f"{what}, {n} ranks / 1 rank", scaled(n, name)))
        lines.append(row(f"generation / its floor, each on {n} ranks",
                         scaled(n, "BM_Generate", n, "BM_Generate_Floor")))

    clocks = runs[-1].clocks
    names = [name for _, name in IMPLEMENTATIONS]
    lines += ["", "What the implementations differ in, as this module sees it"
              + (" (the last run):" if len(runs) > 1 else ":"), "",
              "| | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    rows = [("library", lambda c: c["library"]),
            ("`MPI_MAX_PROCESSOR_NAME`", lambda c: str(c["max_processor_name"])),
            ("`PMPI_Wtime` right after `MPI_Init`", lambda c: f"{c['wtime_at_init']:.6f} s"),
            ("real time then, seconds into the UTC hour", lambda c: f"{c['utc_seconds_into_the_hour']:.6f} s"),
            ("`PMPI_Wtime` 100 ms later", lambda c: f"{c['wtime_100_ms_later']:.6f} s"),
            ("`PMPI_Wtick`", lambda c: f"{c['wtick']:g} s"),
            ("smallest step seen between two calls", lambda c: f"{c['smallest_step']:g} s")]
    for what, show in rows:
        lines.append(f"| {what} | " + " | ".join(show(clocks[key]) for key in keys) + " |")
    found = runs[-1].found
    lines.append("| `PMPI_Get_processor_name` / `PMPI_Wtime` | " + " | ".join(
        f"{found[key]['BM_Call_PMPI_Get_processor_name'] / found[key]['BM_Call_PMPI_Wtime']:.1f}"
        for key in keys) + " |")

    (results / "results.md").write_text("\n".join(lines) + "\n")
    with open(results / "results.dat", "w") as dat:
        dat.write('operation target ' + " ".join(f'"{name}"' for name in series(runs)) + "\n")
        for what, ratios, target in chart:
            dat.write(f'"{what}" {target if target else "NaN"} '
                      + " ".join(f"{r:.3f}" for each in ratios for r in each) + "\n")


if __name__ == "__main__":
    main()
