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

# The namespace's mounts stay its own: its /proc and /dev are made private
# before anything is mounted on them, which also works where / is no mount
# point (a chroot), as unshare's own --propagation private does not.
mounts='mount --make-rprivate /proc && mount --make-rprivate /dev &&
  mount -t proc proc /proc && mount -t tmpfs -o mode=1777 job /dev/shm'
for own in "" "--map-current-user --keep-caps"; do
  # shellcheck disable=SC2086 # $own is options or none
  if unshare $own --pid --fork --mount --propagation unchanged \
    bash -c "$mounts" 2>/dev/null; then
    TMPDIR=$(mktemp -d)
    export TMPDIR
    # shellcheck disable=SC2086
    exec unshare $own --pid --fork --mount --propagation unchanged --kill-child -- \
      bash -c "$mounts"' || exit
        status=0; "$@" || status=$?; rm -rf "$TMPDIR"; exit $status' job "$@"
  fi
done
# Where no namespace can be made the job runs as it is, silently: a test
# that checks what a job prints must not fail for it.
exec "$@"
