# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# What a shared library exports and references, against what the public
# headers declare. Sourced by the checks of tests/abi, tests/embed and
# tests/install.
# shellcheck shell=bash

varn_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# interface_names HEADER...: the names each header marks with its _API macro.
interface_names() {
  sed -nE 's/^VARN_[A-Z]+_API [^(;]*[ *]([A-Za-z_0-9]+)[(;].*/\1/p' "$@" | sort
}

# interface_exports LIB: what the shared libvarn_LIB (uuid or util) exports:
# each name that include/varn_LIB.h marks, at the version node of
# src/varn_LIB.map that lists it (NAME@@NODE).
interface_exports() {
  interface_names "$varn_sources/include/varn_$1.h" |
    awk 'FNR == NR {
           if ($0 ~ /^[A-Za-z_0-9.]+ *\{/) node = $1
           else if ($0 ~ /^[ \t]*[A-Za-z_][A-Za-z_0-9]*;[ \t]*$/) { sub(/;/, "", $1); node_of[$1] = node }
           next
         }
         { print $1 "@@" ($1 in node_of ? node_of[$1] : "(in no version node)") }' \
      "$varn_sources/src/varn_$1.map" -
}

# exports LIB: the names LIB defines for the dynamic linker, each with its
# version if it has one (NAME@@VERSION); the version nodes themselves left out.
exports() {
  nm -D --defined-only "$1" | awk '$2 != "A" {print $3}' | sort
}

# expect_exports LIB NAME...: LIB exports exactly the NAMEs, or says how not.
expect_exports() {
  local lib=$1 got want
  shift
  got=$(exports "$lib")
  want=$(printf '%s\n' "$@" | sort)
  if [[ $got != "$want" ]]; then
    echo "$(basename "$lib") exports other names than expected (< expected, > exported):"
    diff <(echo "$want") <(echo "$got") | grep '^[<>]'
    return 1
  fi
}

# expect_pmpi_only LIB: LIB reaches MPI by PMPI_ names alone, which a
# profiling layer leaves alone, and calls both of those the module needs.
expect_pmpi_only() {
  local lib=$1 undefined name
  undefined=$(nm -D --undefined-only --without-symbol-versions "$lib" | awk '{print $2}')
  if grep -E '^MPI_' <<<"$undefined"; then
    echo "$(basename "$lib") references the MPI_ names above, which a profiling layer intercepts"
    return 1
  fi
  for name in PMPI_Wtime PMPI_Get_processor_name; do
    grep -qx "$name" <<<"$undefined" || { echo "$(basename "$lib") does not call $name"; return 1; }
  done
}
