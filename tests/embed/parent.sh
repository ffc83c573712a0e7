#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Adds the module to a parent that sets nothing for it, with the CMake
# arguments given, and checks the parent's library type and the module's,
# that no flag of the module reaches the parent's code, that warnings are
# no errors outside the module's own development build, and runs the
# parent's program.
#   parent.sh PARENT_TYPE MODULE_TYPE SOURCE_DIR C_COMPILER CXX_COMPILER MPI_C_COMPILER
#             WORK_DIR MPIEXEC... -- [CMAKE_ARGS...]
set -euo pipefail
parent_type=$1 module_type=$2 src=$3 cc=$4 cxx=$5 mpicc=$6 work=$7
shift 7
job=()
while [[ $1 != -- ]]; do job+=("$1"); shift; done
shift
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
log=$(cmake -S "$here/parent" -B "$work" -DVARN_UUID_SOURCE_DIR="$src" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" 2>&1) || { echo "$log"; exit 1; }
want="types: parent ${parent_type}_LIBRARY, module ${module_type}_LIBRARY"
grep -qF -- "$want" <<<"$log" || { echo "$log"; echo "expected $want"; exit 1; }
cmake --build "$work" >/dev/null

commands=$work/compile_commands.json
parent_command=$(grep -E '"command": .*parent\.c' "$commands")
if grep -E -- ' -W| -D_XOPEN| -fvisibility' <<<"$parent_command"; then
  echo "the parent's code is compiled with the module's flags, above"
  exit 1
fi
# Headers from outside the module (MPI's) are system headers to its code,
# so that a parent's warning flags are not about them.
module_command=$(grep -E '"command": .*uuid_generate\.cpp' "$commands")
if grep -oE -- ' -I ?[^ ]+' <<<"$module_command" | grep -vE -- "-I ?($src|$work)/"; then
  echo "the module's code includes the headers above as its own, not as system headers"
  exit 1
fi
if grep -E -- '-Werror' "$commands"; then
  echo "warnings are errors in a build that is not the module's own development build"
  exit 1
fi
"${job[@]}" "$work/parent_job"
