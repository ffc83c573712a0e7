#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs an MPI job whose ranks each run as on a host of their own, as
# containers on different hosts do: new UTS and PID namespaces, so each rank
# has its own host name, NAME_PREFIX followed by its rank, and every rank has
# process id 1, with a /proc of its own that says so (MPICH's UCX reads its
# own process's entry there; the program may be a child of a wrapper, with
# another id). A user other than root makes them inside a user namespace in
# which it is root. Open MPI's shared-memory transport cannot cross PID
# namespaces, so the ranks talk over TCP; they still share the network
# namespace, so loopback, which every host has, reaches them all, even on a
# host with no other interface. Exits 77 (skipped) only where none of these
# namespaces can be made.
#   own_hosts.sh NAME_PREFIX MPIEXEC [MPIEXEC_ARGS...] -- PROGRAM [ARGS...]
set -euo pipefail

if [[ ${1-} == --rank ]]; then
  shift
  prefix=$1
  shift
  rank=${OMPI_COMM_WORLD_RANK:-${PMI_RANK:-0}}
  exec unshare --uts --pid --fork --mount --propagation unchanged -- bash -c \
    'mount --make-rprivate /proc && mount -t proc proc /proc && hostname "$0" && exec "$@"' \
    "$prefix$rank" "$@"
fi

# Why no user namespace could be made: the kernel's switch, if it is off,
# else what unshare said.
no_user_namespace() {
  local switch
  for switch in kernel/unprivileged_userns_clone user/max_user_namespaces; do
    if [[ -r /proc/sys/$switch && $(</proc/sys/$switch) == 0 ]]; then
      echo "${switch//\//.} is 0"
      return
    fi
  done
  echo "$1"
}

# A user other than root runs the whole job in a user namespace of its own,
# so that mpiexec and every rank agree on who they are (Open MPI's handshake
# compares user ids); there they are root, as Open MPI must be told. Open MPI
# names its session directory for the user id, 0 in there as for root's jobs,
# so the job keeps that directory in a temporary one of its own.
if ! unshare --uts --pid --fork true 2>/dev/null; then
  if ! failure=$(unshare --user --map-root-user --uts --pid --fork true 2>&1); then
    echo "skipped: no UTS and PID namespaces for uid $(id -u), nor a user" \
      "namespace to make them in: $(no_user_namespace "${failure%%$'\n'*}")"
    exit 77
  fi
  export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
  TMPDIR=$(mktemp -d)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
  status=0
  unshare --user --map-root-user -- "$0" "$@" || status=$?
  exit "$status"
fi
prefix=$1
shift
launcher=()
while [[ $1 != -- ]]; do
  launcher+=("$1")
  shift
done
shift
# (Open MPI takes a list of interfaces to use or one to leave out, not both.)
unset OMPI_MCA_btl_tcp_if_exclude
export OMPI_MCA_btl=self,tcp OMPI_MCA_btl_tcp_if_include=lo VARN_UUID_OWN_HOSTS=$prefix
# MPICH's UCX over System V shared memory, which the ranks share as they share
# the IPC namespace: its other shared memories cannot cross PID namespaces,
# and over TCP its MPI_Finalize hangs now and then.
export UCX_TLS=self,sysv
exec "${launcher[@]}" "$0" --rank "$prefix" "$@"
