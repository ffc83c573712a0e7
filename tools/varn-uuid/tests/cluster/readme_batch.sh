#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Submits the README's batch script as it stands, with the program and the
# MPI's launcher under the names it gives them, and prints what the job
# printed, ending with its exit code (batch.sh). SBATCH_ARGS come before the
# script and so override its own: this cluster's node count.
#   readme_batch.sh DOC_BLOCKS README WORK_DIR PROGRAM MPIEXEC SBATCH_ARGS...
set -euo pipefail
doc_blocks=$1 readme=$2 work=$3 program=$4 mpiexec=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/bin"
"$doc_blocks" "$readme" "$work" check.sbatch >/dev/null
ln -s "$program" "$work/bin/varn-uuid"
# A launcher, not a link to it: MPICH's finds its proxy beside the name it
# was started by.
printf '#!/bin/sh\nexec %q "$@"\n' "$mpiexec" >"$work/bin/mpiexec"
chmod +x "$work/bin/mpiexec"
# The nodes share this machine's cores, and Open MPI binds each node's
# ranks to the first of them: it is told not to bind, as the README's
# script, on nodes of their own, need not.
export PATH=$work/bin:$PATH OMPI_MCA_hwloc_base_binding_policy=none
exec "$here/batch.sh" "$work/job" "$@" "$work/check.sbatch"
