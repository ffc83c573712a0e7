#!/usr/bin/env bash
# Builds the module into an enclosing shared library as one unit, checks
# that this library exports the module's interface beside its own name and
# reaches MPI by PMPI_ names alone, and runs its program as a job of 2 ranks.
#   enclosing.sh WAY SOURCE_DIR C_COMPILER CXX_COMPILER MPI_C_COMPILER WORK_DIR
#                MPIEXEC... -- [CMAKE_ARGS...]
# WAY: package (the installed static archives, whole), archives (the same
# from a subproject) or objects (the subproject's object library). The
# CMAKE_ARGS go to each build, the module's and the enclosing library's.
set -euo pipefail
way=$1 src=$2 cc=$3 cxx=$4 mpicc=$5 work=$6
shift 6
job=()
while [[ $1 != -- ]]; do job+=("$1"); shift; done
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../abi/symbols.sh"

# quietly COMMAND...: its output only if it fails, such as a link's errors.
quietly() {
  local log
  log=$("$@" 2>&1) || { echo "$log"; return 1; }
}

compilers=(-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc" "$@")
rm -rf "$work"
consumer=(-DEMBED_FROM="$way")
if [[ $way == package ]]; then
  cmake -S "$src" -B "$work/module" "${compilers[@]}" -DVARN_UUID_SHARED=OFF \
    -DVARN_UUID_BUILD_TESTS=OFF -DVARN_UUID_BUILD_EXAMPLES=OFF -DVARN_UUID_INSTALL=ON >/dev/null
  quietly cmake --build "$work/module"
  cmake --install "$work/module" --prefix "$work/prefix" >/dev/null
  consumer+=(-DCMAKE_PREFIX_PATH="$work/prefix")
else
  consumer+=(-DVARN_UUID_SOURCE_DIR="$src")
fi
cmake -S "$here/enclosing" -B "$work/enclosing" "${compilers[@]}" "${consumer[@]}" >/dev/null
quietly cmake --build "$work/enclosing"

lib=$work/enclosing/libenclosing.so
mapfile -t names < <(interface_names "$src/include/varn_uuid.h" "$src/include/varn_util.h")
expect_exports "$lib" Enclosing_new_id "${names[@]}"
expect_pmpi_only "$lib"
if readelf -d "$lib" | grep -E 'NEEDED.*libvarn_'; then
  echo "libenclosing.so needs the module's libraries above: it should hold the module"
  exit 1
fi
"${job[@]}" "$work/enclosing/enclosing_job"
