#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds an enclosing library that has the module in it and installs and
# exports its own package, by the package config of docs/embedding.md, then
# builds a third project on that package and runs its program as a job of 2
# ranks; a shared enclosing library holds the module as one unit (as
# enclosing.sh checks).
#   exporting.sh EMBED SOURCE_DIR C_COMPILER CXX_COMPILER MPI_C_COMPILER
#                DOC_BLOCKS DOCUMENT WORK_DIR MPIEXEC...
# DOC_BLOCKS writes out the blocks of DOCUMENT.
# EMBED: shared (the archives whole), static, or objects (a static library
# with the module's objects in it).
set -euo pipefail
embed=$1 src=$2 cc=$3 cxx=$4 mpicc=$5 doc_blocks=$6 document=$7 work=$8
shift 8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

compilers=(-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc")
rm -rf "$work"
quietly "$doc_blocks" "$document" "$work/blocks" varn.c VarnConfig.cmake
quietly cmake -S "$here/exporting" -B "$work/enclosing" "${compilers[@]}" \
  -DVARN_UUID_SOURCE_DIR="$src" -DEMBEDDING_BLOCKS="$work/blocks" -DEMBED="$embed"
quietly cmake --build "$work/enclosing"
quietly cmake --install "$work/enclosing" --prefix "$work/prefix"

if [[ $embed == shared ]]; then
  expect_enclosing "$(find "$work/prefix" -name libvarn.so)"
fi
quietly cmake -S "$here/exporting/consumer" -B "$work/consumer" "${compilers[@]}" \
  -DCMAKE_PREFIX_PATH="$work/prefix"
quietly cmake --build "$work/consumer"
"$@" "$work/consumer/varn_job"
