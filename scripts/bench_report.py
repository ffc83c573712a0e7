#!/usr/bin/env python3
"""Turns the benchmark runs of scripts/bench into docs/bench.md (the tables),
docs/bench.dat (the chart's data) and the table of targets in README.md,
between its bench markers.

    bench_report.py RAW_DIR DOCS_DIR README MACHINE DATE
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
    ("byte order of a record", "BM_SwapBytes", "BM_SwapBytes_Floor", 3.0),
    ("bulk swap, width 2", "BM_UtilSwapBytes/2", "BM_UtilSwapBytes_Floor/2", 1.5),
    ("bulk swap, width 4", "BM_UtilSwapBytes/4", "BM_UtilSwapBytes_Floor/4", 1.5),
    ("bulk swap, width 8", "BM_UtilSwapBytes/8", "BM_UtilSwapBytes_Floor/8", 1.5),
]
# For the reader, no target: what the floors and the compiler's inline
# expansions cost, the general path, and the peers, all against our own.
CONTEXT = [
    ("equality / inline memcmp", "BM_IsEqual", "BM_Memcmp32_Inline"),
    ("copy / inline memcpy", "BM_Copy", "BM_Memcpy32_Inline"),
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


def medians(path):
    runs = json.loads(path.read_text())["benchmarks"]
    return {r["run_name"]: r["real_time"] for r in runs
            if r.get("aggregate_name") == "median"}


def target_row(what, ratios, target):
    """A row of the table of targets: the ratios, the target, whether it holds."""
    cells = [f"{r:.2f}" for r in ratios]
    if target is None:
        cells += ["", ""]
    else:
        cells += [f"≤ {target:.2f}", "yes" if all(r <= target for r in ratios) else "**no**"]
    return f"| {what} | " + " | ".join(cells) + " |"


def main():
    raw, docs, readme = (pathlib.Path(arg) for arg in sys.argv[1:4])
    machine, date = sys.argv[4:6]
    found = {key: medians(raw / f"{key}.json") for key, _ in IMPLEMENTATIONS}
    scale = {key: {n: medians(raw / f"{key}-ranks-{n}.json") for n in RANKS}
             for key, _ in IMPLEMENTATIONS}
    clocks = {key: json.loads((raw / f"{key}-clock.json").read_text())
              for key, _ in IMPLEMENTATIONS}

    names = [name for _, name in IMPLEMENTATIONS]
    lines = [f"Measured on {machine}, {date}, by `scripts/bench`: medians of "
             "repeated runs, interleaved at random, in one run. Ratios, not times.", ""]
    lines += ["| operation / floor | " + " | ".join(names) + " | target | holds |",
              "|---|" + "---|" * len(names) + "---|---|"]
    chart = []
    for what, op, floor, target in RATIOS:
        ratios = [found[key][op] / found[key][floor] for key, _ in IMPLEMENTATIONS]
        lines.append(target_row(what, ratios, target))
        chart.append((what, ratios, target))
    for n in RANKS[1:]:
        ratios = [scale[key][n]["BM_Generate"] / scale[key][1]["BM_Generate"]
                  for key, _ in IMPLEMENTATIONS]
        target = RANK_TARGET.get(n)
        lines.append(target_row(f"generation per rank, {n} ranks / 1 rank", ratios, target))
        chart.append((f"generation, {n} ranks", ratios, target))

    targets = list(lines)
    lines += ["", "For the reader, with no target:", "",
              "| ratio | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    for what, a, b in CONTEXT:
        lines.append(f"| {what} | " + " | ".join(
            f"{found[key][a] / found[key][b]:.2f}" for key, _ in IMPLEMENTATIONS) + " |")
    for n in RANKS[1:]:
        for what, name in SCALE_CONTEXT:
            lines.append(f"| {what}, {n} ranks / 1 rank | " + " | ".join(
                f"{scale[key][n][name] / scale[key][1][name]:.2f}"
                for key, _ in IMPLEMENTATIONS) + " |")
        lines.append(f"| generation / its floor, each on {n} ranks | " + " | ".join(
            f"{scale[key][n]['BM_Generate'] / scale[key][n]['BM_Generate_Floor']:.2f}"
            for key, _ in IMPLEMENTATIONS) + " |")

    lines += ["", "What the implementations differ in, as this module sees it:", "",
              "| | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    rows = [("library", lambda c: c["library"]),
            ("`MPI_MAX_PROCESSOR_NAME`", lambda c: str(c["max_processor_name"])),
            ("`PMPI_Wtime` right after `MPI_Init`", lambda c: f"{c['wtime_at_init']:.6f} s"),
            ("real time then, seconds into the UTC hour", lambda c: f"{c['utc_seconds_into_the_hour']:.6f} s"),
            ("`PMPI_Wtime` 100 ms later", lambda c: f"{c['wtime_100_ms_later']:.6f} s"),
            ("`PMPI_Wtick`", lambda c: f"{c['wtick']:g} s"),
            ("smallest step seen between two calls", lambda c: f"{c['smallest_step']:g} s")]
    for what, show in rows:
        lines.append(f"| {what} | " + " | ".join(show(clocks[key]) for key, _ in IMPLEMENTATIONS) + " |")
    lines.append("| `PMPI_Get_processor_name` / `PMPI_Wtime` | " + " | ".join(
        f"{found[key]['BM_Call_PMPI_Get_processor_name'] / found[key]['BM_Call_PMPI_Wtime']:.1f}"
        for key, _ in IMPLEMENTATIONS) + " |")

    (docs / "bench.md").write_text("\n".join(lines) + "\n")
    start, end = "<!-- bench:start -->\n", "<!-- bench:end -->"
    text = readme.read_text()
    before, rest = text.split(start)
    readme.write_text(before + start + "\n".join(targets) + "\n" + end + rest.split(end)[1])
    with open(docs / "bench.dat", "w") as dat:
        dat.write("# operation " + " ".join(k for k, _ in IMPLEMENTATIONS) + " target\n")
        for what, ratios, target in chart:
            dat.write(f'"{what}" ' + " ".join(f"{r:.3f}" for r in ratios)
                      + f" {target if target else 'NaN'}\n")


if __name__ == "__main__":
    main()
