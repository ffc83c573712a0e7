#!/usr/bin/env bash
# Runs an MPI job whose ranks each run as on a host of their own, as
# containers on different hosts do: new UTS and PID namespaces, so each rank
# has its own host name, NAME_PREFIX followed by its rank, and every rank has
# process id 1. Open MPI's shared-memory transport cannot cross PID
# namespaces, so the ranks talk over TCP; they still share the network
# namespace, so loopback, which every host has, reaches them all, even on a
# host with no other interface. Exits 77 (skipped) where namespaces cannot
# be made, as for a user other than root.
#   own_hosts.sh NAME_PREFIX MPIEXEC [MPIEXEC_ARGS...] -- PROGRAM [ARGS...]
set -euo pipefail

if [[ ${1-} == --rank ]]; then
  shift
  prefix=$1
  shift
  rank=${OMPI_COMM_WORLD_RANK:-${PMI_RANK:-0}}
  exec unshare --uts --pid --fork -- bash -c 'hostname "$0" && exec "$@"' \
    "$prefix$rank" "$@"
fi

if ! unshare --uts --pid --fork true 2>/dev/null; then
  echo "cannot make UTS and PID namespaces here (root needed): skipped"
  exit 77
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
export OMPI_MCA_btl=self,tcp OMPI_MCA_btl_tcp_if_include=lo VARN_UUID_OWN_HOSTS=1
exec "${launcher[@]}" "$0" --rank "$prefix" "$@"
