#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a batch job as sbatch --wait does, and as fast as the job: sbatch
# --wait asks after the job every few seconds, this script every tenth of
# one. Prints the job's output and error files as its own, and ends with
# the job's exit code.
#   batch.sh FILES SBATCH_ARGS... [SCRIPT]
# where the output and error files are FILES.out and FILES.err.
set -euo pipefail
files=$1
shift
rm -f "$files.out" "$files.err"
job=$(sbatch --parsable -o "$files.out" -e "$files.err" "$@")
while [[ -n $(squeue -h -j "$job" -o %T 2>/dev/null) ]]; do sleep 0.1; done
said=$(scontrol show job -o "$job")
cat "$files.out"
cat "$files.err" >&2
[[ $said =~ ' ExitCode='([0-9]+):([0-9]+) ]] || { echo "no exit code: $said" >&2; exit 1; }
exit "${BASH_REMATCH[1]}"
