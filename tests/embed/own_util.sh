#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Adds the module to a parent that defines its own varn_util, and checks
# that the parent's program links and runs as a job, or that the configure
# stops and says what to change; and that a shared libvarn_uuid exports
# its interface alone, never the parent's VARN_Util_swap_bytes. With
# "installs", the parent installs the module's package with its own utility,
# and a third project builds on that package and runs as a job.
#   own_util.sh UTIL_TYPE UTIL_PIC MODULE_SHARED links|stops|installs SOURCE_DIR
#               C_COMPILER CXX_COMPILER MPI_C_COMPILER WORK_DIR MPIEXEC...
set -euo pipefail
type=$1 pic=$2 shared=$3 outcome=$4 src=$5 cc=$6 cxx=$7 mpicc=$8 work=$9
shift 9
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../abi/symbols.sh"

rm -rf "$work"
status=0
log=$(cmake -S "$here/own_util" -B "$work" -DVARN_UUID_SOURCE_DIR="$src" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc" \
  -DUTIL_TYPE="$type" -DUTIL_PIC="$pic" -DVARN_UUID_SHARED="$shared" \
  -DUTIL_INSTALL="$([[ $outcome == installs ]] && echo ON || echo OFF)" 2>&1) || status=$?
if [[ $outcome == stops ]]; then
  if [[ $status == 0 ]] || ! grep -q 'POSITION_INDEPENDENT_CODE ON' <<<"$log"; then
    echo "$log"
    echo "expected the configure to stop and say to set POSITION_INDEPENDENT_CODE ON"
    exit 1
  fi
  echo "the configure stops and says what to change:"
  grep -A6 'CMake Error' <<<"$log"
  exit 0
fi
[[ $status == 0 ]] || { echo "$log"; exit 1; }
cmake --build "$work" >/dev/null
if [[ $shared == ON ]]; then
  mapfile -t names < <(interface_exports uuid)
  expect_exports "$(find "$work/varn-uuid/src" -name 'libvarn_uuid*.so')" "${names[@]}"
fi
"$@" "$work/own_util_job"
[[ $outcome == installs ]] || exit 0

# The package is the module's alone: none of our utility, nor its manual
# page, and no pkg-config module that would name it.
prefix=$work/prefix
cmake --install "$work" --prefix "$prefix" >/dev/null
ours=$(find "$prefix" -name 'varn-util*.pc' -o -name 'libvarn_util*.so*' \
  -o -name 'VARN_Util_swap_bytes.3')
[[ -z $ours ]] || { echo "the package installs our utility beside the parent's: $ours"; exit 1; }
if grep -n 'varn-util' "$(find "$prefix" -name varn-uuid.pc)"; then
  echo "varn-uuid.pc requires our utility's module, which is not installed"
  exit 1
fi
cmake -S "$here/own_util/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DMPI_C_COMPILER="$mpicc" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$@" "$work/consumer/own_util_job"
