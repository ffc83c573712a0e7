#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Ends a cluster of cluster.sh with SIGNAL while its command runs, as a
# test's time limit or a user's ^C does, and checks that it is gone within
# 10 s: cluster.sh has ended, with 128 and the signal's number where it
# could handle it, and no process that names the cluster's folder is left.
#   ended.sh SIGNAL CLUSTER_SH DIR HOSTLIST
set -euo pipefail
signal=$1 cluster=$2 dir=$3 hostlist=$4
rm -rf "$dir"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# Started as a job of its own, as from a terminal: a shell starts its
# other background commands with SIGINT ignored.
set -m
# shellcheck disable=SC2016 # expanded by the command's shell
"$cluster" "$dir" "$hostlist" -- sh -c 'touch "$0" && exec sleep 60' "$dir/running" &
pid=$!
for _ in {1..300}; do
  [[ -e $dir/running ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -e $dir/running ]]; then
  status=0
  wait "$pid" || status=$?
  [[ $status -eq 77 ]] && exit 77  # cluster.sh said why it cannot run here
  echo "FAILED: the cluster's command did not start (status $status)"
  exit 1
fi
kill "-$signal" "$pid"
started=$SECONDS
status=0
wait "$pid" || status=$?
echo "cluster.sh ended with status $status"
if [[ $signal != KILL && $status -ne $((128 + $(kill -l "$signal"))) ]]; then
  echo "FAILED: not the status of SIG$signal"
  exit 1
fi

left=()
until ((SECONDS - started > 10)); do
  left=()
  # (of this system's: another chroot may hold a folder of the same name)
  for cmdline in /proc/[0-9]*/cmdline; do
    [[ $cmdline != "/proc/$$/cmdline" && ${cmdline%/cmdline}/root -ef / ]] || continue
    mapfile -d '' args 2>/dev/null <"$cmdline" || continue
    [[ "${args[*]}" != *"$dir/"* ]] || left+=("${cmdline//[^0-9]/} ${args[*]}")
  done
  [[ ${#left[@]} -eq 0 ]] && break
  sleep 0.1
done
if [[ ${#left[@]} -gt 0 ]]; then
  printf 'FAILED: left running 10 s after SIG%s: %s\n' "$signal" "${left[@]}"
  exit 1
fi
if grep -F "$dir/" /proc/mounts; then
  echo "FAILED: the cluster left a mount"
  exit 1
fi
echo "nothing of the cluster is left"
