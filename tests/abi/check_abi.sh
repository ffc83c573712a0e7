#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Compares the ABI of each built shared library with a baseline of the
# interface (libvarn_uuid.abi and libvarn_util.abi in BASELINE_DIR: the
# committed ones beside this script, or a release's), and fails on any
# difference.
#   check_abi.sh BASELINE_DIR INCLUDE_DIR LIBRARY...
set -euo pipefail
baselines=$1 include=$2
shift 2

command -v abidiff >/dev/null || { echo "skipped: no abidiff (Debian's abigail-tools)"; exit 77; }
status=0
for lib in "$@"; do
  [[ $lib == *.so ]] || { echo "skipped: static libraries have no ABI of their own"; exit 77; }
  name=$(basename "$lib")
  name=libvarn_${name:8:4}  # the baseline of libvarn_uuid or libvarn_util, whatever the suffix
  baseline=$baselines/$name.abi
  sections=$(readelf -S "$lib")  # read whole: grep -q on a pipe would cut it short
  if ! grep -q '\.debug_info' <<<"$sections"; then
    echo "skipped: $name has no debug information to read its types from"
    exit 77
  fi
  # The SONAME is the baseline's, with the build's suffix, if any, after the
  # library's name (libvarn_uuid_mpich.so.0.1); the rest is compared as it is.
  file=$(basename "$lib")
  suffix=${file#"$name"}
  suffix=${suffix%.so}
  expected=$(grep -o "soname='[^']*'" "$baseline" | sed "s/^soname='$name/$name$suffix/; s/'$//")
  soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]$/\1/p')
  if [[ $soname != "$expected" ]]; then
    echo "$file: its SONAME is $soname, not $expected as $baseline has it"
    status=1
  fi
  if ! abidiff --ignore-soname --headers-dir2 "$include" "$baseline" "$lib"; then
    echo "$name: its ABI differs from $baseline, as above."
    status=1
  fi
done
if [[ $status != 0 ]]; then
  echo "A change of the interface is made on purpose only: with a new version in"
  echo "include/varn_uuid.h, a new node in the version script, and a new baseline"
  echo "written by scripts/abi-baseline, committed together."
fi
exit $status
