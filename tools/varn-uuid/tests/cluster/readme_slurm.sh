#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The README's Slurm blocks as they stand, on the cluster of cluster.sh,
# with the program installed under its name (varn-uuid, or a suffixed one's,
# varn-uuid-mpich) and the variables that the README's block for that
# install sets: the batch script, which must end with the verdict's status
# and leave the findings in its report, and without one where the launcher
# fails; the salloc line; SRUN_BLOCK, where one is given; and the batch
# script of PAGE, varn-uuid(1). The script's counts are those the other
# blocks give, and the job's ranks NODES times its tasks per node: the test
# sets the node count alone.
#   readme_slurm.sh DOC_BLOCKS README PAGE WORK_DIR PROGRAM MPIEXEC NODES [SRUN_BLOCK]
set -euo pipefail
doc_blocks=$1 readme=$2 page=$3 work=$4 program=$5 mpiexec=$6 nodes=$7 srun_block=${8-}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

command -v mandoc >/dev/null || { echo "skipped: no mandoc to read varn-uuid(1) with (Debian package mandoc)"; exit 77; }
# The blocks use --output and --timeout, which a program without them
# refuses, as its --help tells.
help=$("$program" --help 2>&1 </dev/null) || true
for option in --output --timeout; do
  [[ $help == *"$option"* ]] || { echo "skipped: $program has no $option, which the README's blocks use"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/bin" "$work/job"
blocks=$work/blocks
"$doc_blocks" "$readme" "$blocks" slurm.sh slurm-openmpi.sh slurm-mpich.sh check.sbatch \
  salloc.sh srun-openmpi.sh srun-mpich.sh >/dev/null

# The install's block, by the program's name.
name=$(basename "$program")
suffix=${name#varn-uuid}
env_block=$blocks/slurm${suffix}.sh
[[ -e $env_block ]] || { echo "FAILED: the README has no block for $name (slurm$suffix.sh)"; exit 1; }
# shellcheck disable=SC1090 # the README's
source "$env_block"
[[ ${VARN_UUID-} == "$name" ]] || fail "slurm$suffix.sh names the program ${VARN_UUID-}, not $name"
ln -s "$program" "$work/bin/$VARN_UUID"
# The launcher under the name the block gives it, a script, not a link:
# MPICH's finds its proxy beside the name it was started by.
printf '#!/bin/sh\nexec %q "$@"\n' "$mpiexec" >"$work/bin/$MPIEXEC"
chmod +x "$work/bin/$MPIEXEC"
# The nodes share this machine's cores, and Open MPI binds each node's
# ranks to the first of them: it is told not to bind, as on nodes of their
# own it need not.
export PATH=$work/bin:$PATH OMPI_MCA_hwloc_base_binding_policy=none

# The script's counts, which every other block gives too.
counts=$(sed -n 's/^#SBATCH .*\(--nodes=[0-9]* --ntasks-per-node=[0-9]*\).*/\1/p' "$blocks/check.sbatch")
[[ $counts =~ --ntasks-per-node=([0-9]+) ]] || { echo "FAILED: check.sbatch sets no tasks per node"; exit 1; }
tasks=${BASH_REMATCH[1]}
ranks=$((nodes * tasks))
for block in salloc.sh srun-openmpi.sh srun-mpich.sh; do
  grep -qF -- "$counts" "$blocks/$block" || fail "$block does not ask for check.sbatch's $counts"
done
shown=$(grep -oE '^ranks +[0-9]+ ranks on [0-9]+ hosts' "$readme" | tail -n 1)
[[ $shown =~ ([0-9]+)\ ranks\ on\ ([0-9]+) && ${BASH_REMATCH[1]} -eq \
  $((${BASH_REMATCH[2]} * tasks)) ]] ||
  fail "the README's table of its Slurm cluster ($shown) is not of $tasks ranks a node"

# run NAME COMMAND...: COMMAND in the job's folder, its output in NAME.out
# and its status in $ran.
run() {
  local name=$1
  shift
  ran=0
  (cd "$work/job" && timeout -k 5 60 "$@") >"$work/$name.out" 2>&1 || ran=$?
  echo "== $name, status $ran"
  cat "$work/$name.out"
}

# The batch script, on this cluster's nodes: the verdict in its output, the
# findings in its report, its status the verdict's.
run sbatch "$here/batch.sh" "$work/job/slurm" --nodes="$nodes" "$blocks/check.sbatch"
[[ $ran -eq 0 ]] || fail "check.sbatch ended with $ran, not 0"
grep -q '^varn-uuid check: distinct: no two of these identifiers can be equal' "$work/sbatch.out" ||
  fail "check.sbatch did not print the verdict"
reports=("$work"/job/varn-uuid-check-*.json)
if [[ ${#reports[@]} -ne 1 || ! -e ${reports[0]} ]]; then
  fail "check.sbatch left no report, or more than one"
else
  python3 -c 'import json, sys
j = json.load(open(sys.argv[1]))
sys.exit(0 if (j["ranks"], j["hosts"], j["verdict"], j["status"]) == (int(sys.argv[2]), int(sys.argv[3]), "distinct", 0) else 1)' \
    "${reports[0]}" "$ranks" "$nodes" ||
    fail "the report is not of $ranks ranks on $nodes hosts, distinct: $(cat "${reports[0]}")"
fi
# ... and where the launcher fails, here with 1, no verdict, and a status
# that reads as none.
run sbatch_of_a_launcher_that_fails env MPIEXEC=false \
  "$here/batch.sh" "$work/job/slurm" --nodes="$nodes" "$blocks/check.sbatch"
[[ $ran -ge 3 ]] || fail "check.sbatch of a launcher that fails ended with $ran, which reads as a verdict"
grep -q '^varn-uuid check: no verdict, status ' "$work/sbatch_of_a_launcher_that_fails.out" ||
  fail "check.sbatch of a launcher that fails did not say that it has no verdict"

# The page's batch script, as mandoc shows it.
mandoc -T ascii "$page" | col -bx | sed -n '/^ *#!\/bin\/sh$/,/^ *exit "\$said"$/p' | sed 's/^ *//' \
  >"$work/page.sbatch"
grep -q '^#SBATCH ' "$work/page.sbatch" || fail "varn-uuid(1) shows no batch script"
rm -f "$work"/job/varn-uuid-check-*.json
run page_sbatch "$here/batch.sh" "$work/job/slurm" --nodes="$nodes" "$work/page.sbatch"
[[ $ran -eq 0 ]] || fail "varn-uuid(1)'s batch script ended with $ran, not 0"
compgen -G "$work/job/varn-uuid-check-*.json" >/dev/null || fail "varn-uuid(1)'s batch script left no report"

# The lines of a login shell, on this cluster's nodes.
rows="^ranks +$ranks ranks on $nodes hosts, 1000 identifiers each$"
for block in salloc.sh $srun_block; do
  sed "s/--nodes=[0-9]*/--nodes=$nodes/" "$blocks/$block" >"$work/$block"
  run "$block" sh "$work/$block"
  [[ $ran -eq 0 ]] || fail "$block ended with $ran, not 0"
  grep -qE "$rows" "$work/$block.out" || fail "$block did not report $ranks ranks on $nodes hosts"
done
[[ $failures -eq 0 ]]
