#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a command on a Slurm cluster of its own, made on this machine and gone
# when the command ends: a head that runs munged, slurmctld and the command,
# and a node for each name of HOSTLIST (a Slurm host list, as
# 'compute-rack07-chassis3-node[01-06],n[1-2]'), each with a slurmd of its own.
#   cluster.sh [--cpus N] [--share FOLDER]... DIR HOSTLIST -- COMMAND...
# Each node has its own network (a veth on the head's bridge), host name,
# /run, /dev/shm, /tmp, /sys and /etc/hosts; the nodes share the head's process
# ids, and its IPC, as hosts of one machine would not. The head is a network,
# mount, UTS and PID namespace of its own, the nodes are namespaces inside
# it: the bridge, the addresses, the ports and the mounts are seen by no
# other process of the machine, so clusters started at once never meet, and
# whatever is killed, nothing is left behind but DIR (state and logs). The
# command runs on the head with SLURM_CONF set, and its status is the
# script's; N is the CPUs of each node (2). It waits 30 s at most for the
# nodes to be idle. Exits 77 (skipped), saying why, where it cannot run: as
# another user than root, without namespaces or without Slurm's and munge's
# programs.
set -euo pipefail
PATH=$PATH:/usr/sbin:/sbin

skip() {
  echo "skipped: $*"
  exit 77
}

role=outside
if [[ ${1-} == --head ]]; then
  role=inside
  shift
fi
cpus=2
if [[ ${1-} == --cpus ]]; then
  cpus=$2
  shift 2
fi
folders=() shares=()
while [[ ${1-} == --share ]]; do
  folders+=("$2")
  shares+=(--share "$2")
  shift 2
done
if [[ $# -lt 4 || $3 != -- ]]; then
  echo "usage: cluster.sh [--cpus N] [--share FOLDER]... DIR HOSTLIST -- COMMAND..." >&2
  exit 2
fi
dir=$1 hostlist=$2
shift 3

if [[ $role == outside ]]; then
  [[ $(id -u) -eq 0 ]] || skip "a Slurm cluster needs root (slurmd starts jobs as their users)"
  missing=()
  for program in munged slurmctld slurmd srun salloc sbatch sinfo scontrol ip setpriv; do
    command -v "$program" >/dev/null || missing+=("$program")
  done
  [[ ${#missing[@]} -eq 0 ]] ||
    skip "no ${missing[*]} (Debian: slurmctld slurmd slurm-client munge iproute2)"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # Each node has a /tmp of its own, which shows it the folder of the
  # machine's that DIR is in, but not /tmp itself.
  if [[ $dir == /tmp ]]; then
    echo "cluster.sh: DIR is /tmp, which each node has a folder of its own for: give a" \
      "folder in it, or one elsewhere" >&2
    exit 2
  fi
  # No mount of the cluster's may reach this namespace: the cluster's are
  # made private, which needs / to be a mount point. Where it is not (a
  # chroot), they keep the propagation they have, once a mount made in a
  # namespace of its own is seen to stay there.
  namespaces=(--net --uts --mount --pid --fork)
  export cluster_propagation=private
  if ! said=$(unshare "${namespaces[@]}" --propagation private true 2>&1); then
    [[ $said == *"root filesystem propagation"* ]] || skip "no namespaces for the cluster: $said"
    mkdir -p "$dir/probe"
    unshare --mount --propagation unchanged mount -t tmpfs probe "$dir/probe" ||
      skip "no mounts in a namespace of its own"
    if mountpoint -q "$dir/probe"; then
      umount "$dir/probe"
      skip "mounts made in a namespace of its own reach this one, as / is no mount point here" \
        "and the mount that holds it is shared"
    fi
    cluster_propagation=unchanged
  fi
  namespaces+=(--propagation "$cluster_propagation")
  # The head is a child of unshare, which ignores SIGTERM while it waits:
  # a signal to this script is passed on to the head, which stops the
  # cluster; if this script is killed, unshare is killed with it (setpriv's
  # parent-death signal) and the head with unshare, and with the head the
  # kernel ends every process of the cluster.
  setpriv --pdeathsig KILL unshare "${namespaces[@]}" --kill-child -- \
    "$0" --head --cpus "$cpus" "${shares[@]}" "$dir" "$hostlist" -- "$@" &
  unshare=$!
  # shellcheck disable=SC2317 # run by the traps
  stop() {
    local head
    ended=$1
    head=$(ps -o pid= --ppid "$unshare") || return 0
    kill -TERM "${head//[^0-9]/}" 2>/dev/null || true
  }
  trap 'stop 130' INT
  trap 'stop 143' TERM
  ended=
  status=0
  wait "$unshare" || status=$?
  while kill -0 "$unshare" 2>/dev/null; do  # a signal ended the wait
    status=0
    wait "$unshare" || status=$?
  done
  status=${ended:-$status}
  # Nothing of the cluster is left: no process that names its folder (of
  # this system's: another chroot may hold a folder of the same name).
  for cmdline in /proc/[0-9]*/cmdline; do
    [[ $cmdline != "/proc/$$/cmdline" && ${cmdline%/cmdline}/root -ef / ]] || continue
    mapfile -d '' args 2>/dev/null <"$cmdline" || continue
    if [[ "${args[*]}" == *"$dir/"* ]]; then
      echo "FAILED: the cluster left a process running: ${cmdline//[^0-9]/} ${args[*]}"
      status=1
    fi
  done
  exit "$status"
fi

# The head: process 1 of the cluster's namespaces.
rm -rf "${dir:?}/state" "$dir/log"
mkdir -p "$dir/state" "$dir/log" "$dir/munge"
chmod 700 "$dir/munge"

mount -t proc proc /proc
mount -t tmpfs -o mode=755 run /run
mount -t tmpfs -o mode=1777 shm /dev/shm
hostname head
ip link set lo up
ip link add vcbr type bridge
ip addr add 10.23.0.1/16 dev vcbr
ip link set vcbr up

munge='' controller='' nodes=()
# end SECONDS PID...: ends the processes, TERM, and KILL for any still there
# after SECONDS.
# shellcheck disable=SC2317 # run by stop
end() {
  local pid deadline=$((SECONDS + $1))
  shift
  kill -TERM "$@" 2>/dev/null || true
  for pid; do
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
    kill -KILL "$pid" 2>/dev/null || true
  done
}
# Stops the command and the daemons, by their process ids: the controller
# first, which would otherwise wait for the nodes that went before it, then
# the nodes, then munged. The controller gets a second, where it would wait
# 3 s for a node that is gone: what it saves is not read again.
# shellcheck disable=SC2317,SC2086 # run by the trap; each a process id or none
stop() {
  trap - INT TERM
  end 5 ${command_pid-}
  end 1 $controller
  end 5 "${nodes[@]}" $munge
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Every name and its address, in /etc/hosts for every node and the head.
conf=$dir/slurm.conf
cat >"$conf" <<EOF
ClusterName=varn
SlurmctldHost=head(10.23.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=/run/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=/run/slurmd
SlurmctldPidFile=$dir/state/slurmctld.pid
SlurmdPidFile=$dir/state/%n.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/%n.log
SlurmdParameters=config_overrides
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
SlurmdTimeout=10
InactiveLimit=0
KillWait=2
MinJobAge=10
PartitionName=all Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$conf
mapfile -t names < <(scontrol show hostnames "$hostlist")
hosts="127.0.0.1 localhost
10.23.0.1 head"
# The folders of /tmp that DIR, each FOLDER and the working folder are in,
# which every node sees as the machine does, as hosts share a network file
# system: the programs that the nodes run, the libraries they load and the
# folder a job starts in.
shared=()
for folder in "$dir" "${folders[@]}" "$PWD"; do
  if [[ $folder == /tmp/* ]]; then
    folder=${folder#/tmp/}
    folder=/tmp/${folder%%/*}
    [[ " ${shared[*]} " == *" $folder "* ]] || shared+=("$folder")
  fi
done
for i in "${!names[@]}"; do
  address=10.23.$(((i + 2) / 256)).$(((i + 2) % 256))
  echo "NodeName=${names[i]} NodeAddr=$address CPUs=$cpus" >>"$conf"
  hosts+=$'\n'"$address ${names[i]}"
done
echo "$hosts" >"$dir/hosts"
mount --bind "$dir/hosts" /etc/hosts

dd if=/dev/urandom of="$dir/munge/key" bs=1024 count=1 status=none
chmod 600 "$dir/munge/key"
mkdir /run/munge
mount --bind "$dir/munge" /run/munge
munged --foreground --force --socket=/run/munge/socket --key-file="$dir/munge/key" \
  --pid-file="$dir/munge/pid" --log-file="$dir/log/munged.log" \
  --seed-file="$dir/munge/seed" 2>>"$dir/log/munged.log" &
munge=$!
for _ in {1..100}; do [[ -S /run/munge/socket ]] && break; sleep 0.05; done
slurmctld -D -f "$conf" 2>>"$dir/log/slurmctld.log" &
controller=$!

# Each node makes its own end of its link, named eth0, from inside its
# namespaces, with the other end in the head's (process 1's), which puts it
# on the bridge; then it becomes its slurmd.
# shellcheck disable=SC2016 # expanded by the node's shell
node='i=$1 name=$2 address=$3 conf=$4 log=$5 munge=$6
  shift 6
  hostname "$name"
  mount -t tmpfs -o mode=755 run /run
  mkdir /run/munge
  mount --bind "$munge" /run/munge
  mount -t tmpfs -o mode=1777 shm /dev/shm
  for shared in "$@"; do
    mkdir -p "/run/shared$shared"
    mount --bind "$shared" "/run/shared$shared"
  done
  mount -t tmpfs -o mode=1777 tmp /tmp
  for shared in "$@"; do
    mkdir -p "$shared"
    mount --bind "/run/shared$shared" "$shared"
  done
  mount -t sysfs sysfs /sys
  mount -t tmpfs -o mode=755 cgroup /sys/fs/cgroup
  mkdir /sys/fs/cgroup/systemd
  mount -t cgroup -o ro,none,name=systemd cgroup /sys/fs/cgroup/systemd
  ip link set lo up
  ip link add eth0 type veth peer name "vcv$i" netns 1
  nsenter -t 1 -n ip link set "vcv$i" master vcbr up
  ip addr add "$address/16" dev eth0
  ip link set eth0 up
  exec slurmd -D -N "$name" -f "$conf" 2>>"$log"'
for i in "${!names[@]}"; do
  address=10.23.$(((i + 2) / 256)).$(((i + 2) % 256))
  unshare --net --uts --mount --propagation "$cluster_propagation" -- \
    bash -c "$node" node "$i" "${names[i]}" "$address" "$conf" "$dir/log/${names[i]}.log" "$dir/munge" \
    "${shared[@]}" &
  nodes+=("$!")
done

deadline=$((SECONDS + 30))
until [[ $(sinfo -h -N -t idle -o %N 2>/dev/null | sort -u | wc -l) -eq ${#names[@]} ]]; do
  for pid in "$munge" "$controller" "${nodes[@]}"; do
    kill -0 "$pid" 2>/dev/null || deadline=0
  done
  if ((SECONDS >= deadline)); then
    echo "FAILED: the nodes were not idle within 30 s, or a daemon ended:"
    sinfo -N || true
    tail -n 5 "$dir"/log/*.log
    exit 1
  fi
  sleep 0.1
done

# The command runs in the background, so that a signal stops the cluster at
# once rather than when the command ends.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
