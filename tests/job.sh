#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs an MPI job, launcher and all, in a PID namespace of its own, so that
# when the job's command ends, or is ended by a test's time limit, every
# process it started ends with it: the launcher's daemons and every rank,
# whatever the MPI does on a signal. This script becomes unshare, whose end
# ends the namespace's first process and so the namespace; the command runs
# as that first process's child, as the first process ignores the signals it
# has no handler for. The namespace has its own /proc, where MPICH's UCX
# looks its peers up by their process ids. As another job's namespace gives
# its processes the same ids, and Open MPI names its session folder and its
# shared memory for the launcher's, each job has a temporary folder and a
# /dev/shm of its own. A user other than root makes the namespaces inside a
# user namespace that maps it to itself, keeping there the right to mount.
#   job.sh COMMAND...
set -euo pipefail

for own in "" "--map-current-user --keep-caps"; do
  # shellcheck disable=SC2086 # $own is options or none
  if unshare $own --pid --fork --mount-proc true 2>/dev/null; then
    TMPDIR=$(mktemp -d)
    export TMPDIR
    # shellcheck disable=SC2086
    exec unshare $own --pid --fork --mount-proc --kill-child -- \
      bash -c 'mount -t tmpfs -o mode=1777 job /dev/shm || exit
               status=0; "$@" || status=$?; rm -rf "$TMPDIR"; exit $status' job "$@"
  fi
done
echo "job.sh: no PID namespace here; the job's processes may outlive it" >&2
exec "$@"
