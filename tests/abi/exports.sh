#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the two shared libraries alone, with one compiler and build type,
# and checks that each exports the names its header declares and nothing
# else, each at the version of the interface, under a SONAME that changes
# with every minor version before 1.0 and with every major version after.
#   exports.sh SOURCE_DIR WORK_DIR C_COMPILER CXX_COMPILER BUILD_TYPE MPI_C_COMPILER
set -euo pipefail
src=$1 work=$2 cc=$3 cxx=$4 type=$5 mpicc=$6
source "$(dirname "$0")/symbols.sh"

command -v "$cxx" >/dev/null || { echo "skipped: no $cxx on this host"; exit 77; }
rm -rf "$work"
cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc" \
  -DVARN_UUID_SHARED=ON -DVARN_UUID_BUILD_TESTS=OFF -DVARN_UUID_BUILD_EXAMPLES=OFF \
  -DVARN_UUID_INSTALL=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$work" --target varn_uuid varn_util >/dev/null

version() { sed -nE "s/^#define VARN_UUID_VERSION_$1 ([0-9]+)$/\1/p" "$src/include/varn_uuid.h"; }
major=$(version MAJOR) minor=$(version MINOR)
soversion=$([[ $major == 0 ]] && echo "$major.$minor" || echo "$major")

status=0
for lib in uuid util; do
  path=$(find "$work/src" -name "libvarn_$lib*.so")
  mapfile -t names < <(interface_exports $lib)
  [[ ${#names[@]} -gt 0 ]] || { echo "no names found in varn_$lib.h"; exit 1; }
  expect_exports "$path" "${names[@]}" || status=1
  soname=$(readelf -d "$path" | sed -nE 's/.*Library soname: \[(.*)\]/\1/p')
  [[ $soname == "libvarn_$lib.so.$soversion" ]] || {
    echo "libvarn_$lib's SONAME is $soname, not libvarn_$lib.so.$soversion"
    status=1
  }
done
expect_pmpi_only "$(find "$work/src" -name 'libvarn_uuid*.so')" || status=1
[[ $status == 0 ]] && echo "$cxx $type: both libraries export their interface alone"
exit $status
