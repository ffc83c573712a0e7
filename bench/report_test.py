#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""report.py over two made-up runs of the same code: a target that holds in
one run and not in the other does not hold, and the row says how far its
ratios moved."""
import json
import pathlib
import subprocess
import sys
import tempfile

REPORT = pathlib.Path(__file__).resolve().parent / "report.py"
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(REPORT.parent))
import report  # noqa: E402

NAMES = {name for _, op, floor, _ in report.RATIOS for name in (op, floor)} | {
    name for _, a, b in report.CONTEXT for name in (a, b)}
CLOCK = {"library": "x", "max_processor_name": 1, "wtime_at_init": 0.0,
         "utc_seconds_into_the_hour": 0.0, "wtime_100_ms_later": 0.1, "wtick": 1e-9,
         "smallest_step": 1e-9}


CONTEXT = {"machine": "m", "code": "c", "date": "2026-12-23T10:00:00+00:00",
           "load_avg": [0.5, 0.4, 0.3]}


def write_run(folder, swap_bytes_time):
    folder.mkdir()
    times = dict.fromkeys(NAMES, 10.0)
    times["BM_SwapBytes"] = swap_bytes_time
    for key, _ in report.IMPLEMENTATIONS:
        for name in [key] + [f"{key}-ranks-{n}" for n in report.RANKS]:
            (folder / f"{name}.json").write_text(json.dumps({"context": CONTEXT, "benchmarks": [
                {"run_name": n, "run_type": "aggregate", "aggregate_name": "median",
                 "repetitions": 3, "real_time": t} for n, t in times.items()]}))
        (folder / f"{key}-clock.json").write_text(json.dumps(CLOCK))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        runs, results = tmp / "runs", tmp / "results"
        runs.mkdir()
        results.mkdir()
        target = dict((op, t) for _, op, _, t in report.RATIOS)["BM_SwapBytes"]
        write_run(runs / "1", 10.0 * target * 1.05)  # over the target
        write_run(runs / "2", 10.0 * target * 0.95)  # the last run: within it
        subprocess.run([sys.executable, str(REPORT), str(runs), str(results)], check=True)
        rows = {line.split(" | ")[0]: line for line in
                (results / "results.md").read_text().splitlines() if line.startswith("| ")}
        swap = rows["| byte order of a record"]
        generation = rows["| generation"]
        assert swap.endswith(f"| 10 % | ≤ {target:.2f} | **no** |"), swap
        assert generation.endswith("| 0 % | ≤ 1.10 | yes |"), generation


if __name__ == "__main__":
    main()
