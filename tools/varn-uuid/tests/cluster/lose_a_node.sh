#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a job on the cluster of cluster.sh and loses NODE half-way through
# it: once a rank of PROGRAM runs on NODE, it is stopped, so that no rank
# can end the job before the node is gone; a second later every process of
# the node, its slurmd among them, is killed, as a node that fails takes
# them all. The job must then end within 60 s, with a status that is not 0.
# Prints the job's output, and its status and time last.
#   lose_a_node.sh NODE PROGRAM -- COMMAND...
set -euo pipefail
node=$1 program=$2
shift 3

# The processes of the node are those in its slurmd's UTS namespace; the
# tests compare files (-ef), the namespaces' and the programs', with no
# process started, so that the rank is found within a millisecond.
slurmd=$(<"$(dirname "$SLURM_CONF")/state/$node.pid")
on_node() {
  local entry
  for entry in /proc/[0-9]*; do
    [[ $entry/ns/uts -ef /proc/$slurmd/ns/uts ]] && echo "${entry#/proc/}"
  done
  return 0
}

start=$SECONDS
timeout -k 5 60 "$@" &
job=$!
rank=
until [[ -n $rank ]]; do
  kill -0 "$job" 2>/dev/null || { echo "FAILED: the job ended before a rank ran on $node"; exit 1; }
  for entry in /proc/[0-9]*; do
    if [[ $entry/ns/uts -ef /proc/$slurmd/ns/uts && $entry/exe -ef $program ]]; then
      rank=${entry#/proc/}
      break
    fi
  done
  [[ -n $rank ]] || sleep 0.01
done
kill -STOP "$rank"
sleep 1
mapfile -t gone < <(on_node)
kill -KILL "${gone[@]}" 2>/dev/null || true
echo "lost $node: killed ${#gone[@]} processes, slurmd $slurmd among them"
status=0
wait "$job" || status=$?
echo "the job ended with status $status after $((SECONDS - start)) s"
if [[ $status -eq 0 || $status -eq 124 || $status -eq 137 ]]; then
  echo "FAILED: the job did not end with a status of its own within 60 s of losing a node"
  exit 1
fi
