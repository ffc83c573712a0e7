#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a rank of a job as where its host has AVAILABLE kB of memory
# available (MemAvailable; - keeps this host's, none is a kernel that does
# not tell) and it runs in control
# groups with the limits given, whatever this machine has: in a mount
# namespace of its own, with /proc/meminfo and its /proc/PID/cgroup copies
# that say so, and a /sys/fs/cgroup of its own. Exits 77 (skipped) where no
# such namespace can be made.
#   limited_memory.sh AVAILABLE GROUPS PROGRAM [ARGS...]
# where GROUPS is [v1:]PATH[,FOLDER=MAX:CURRENT...]: the process's control
# group, of cgroup v2 or, after v1:, of cgroup v1's memory controller, then
# for each folder that has them its limit and usage: cgroup v2's memory.max
# (a number of bytes or max) and memory.current, or cgroup v1's
# memory.limit_in_bytes and memory.usage_in_bytes, in /sys/fs/cgroup/memory.
set -euo pipefail
available=$1 groups=$2
shift 2

if [[ ${1-} != --inside ]]; then
  for own in "" "--map-current-user --keep-caps"; do
    # shellcheck disable=SC2086 # $own is options or none
    if unshare $own --mount --propagation unchanged true 2>/dev/null; then
      # shellcheck disable=SC2086
      exec unshare $own --mount --propagation unchanged -- \
        "$0" "$available" "$groups" --inside "$@"
    fi
  done
  echo "skipped: no mount namespace here"
  exit 77
fi
shift

# The namespace's mounts stay its own: /proc and /sys are made private before
# anything is mounted on them, which also works where / is no mount point (a
# chroot). The copies lie in the namespace's own /sys/fs/cgroup, which ends
# with it; bash becomes the program, which then reads its own /proc/PID as
# them.
if ! { mount --make-rprivate /proc && mount --make-rprivate /sys &&
  mount -t tmpfs limited_memory /sys/fs/cgroup; }; then
  echo "skipped: no /sys/fs/cgroup of its own"
  exit 77
fi
copies=/sys/fs/cgroup/.copies
mkdir "$copies"
awk -v kb="$available" '/^MemAvailable:/ && kb == "none" { next }
  /^MemAvailable:/ && kb != "-" { $2 = kb } { print }' \
  /proc/meminfo >"$copies/meminfo"
IFS=, read -r -a group <<<"$groups"
awk -F: '$1 != 0 && $2 !~ /(^|,)memory(,|$)/' "/proc/$$/cgroup" >"$copies/cgroup"
if [[ ${group[0]} == v1:* ]]; then
  echo "4:memory:${group[0]#v1:}" >>"$copies/cgroup"
  root=/sys/fs/cgroup/memory most=memory.limit_in_bytes usage=memory.usage_in_bytes
else
  echo "0::${group[0]}" >>"$copies/cgroup"
  root=/sys/fs/cgroup most=memory.max usage=memory.current
fi
if ! mount --bind "$copies/meminfo" /proc/meminfo ||
  ! mount --bind "$copies/cgroup" "/proc/$$/cgroup"; then
  echo "skipped: the copies cannot be mounted"
  exit 77
fi
for limit in "${group[@]:1}"; do
  folder=$root${limit%%=*}
  mkdir -p "$folder"
  values=${limit#*=}
  echo "${values%%:*}" >"$folder/$most"
  echo "${values#*:}" >"$folder/$usage"
done
exec "$@"
