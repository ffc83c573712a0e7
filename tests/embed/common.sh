# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Shared by the checks of projects that take the module into their build.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/../abi/symbols.sh"

# quietly COMMAND...: runs COMMAND, showing its output only if it fails.
quietly() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [[ $status == 0 ]] || printf '%s\n' "$output"
  return $status
}

# expect_enclosing LIB: the enclosing shared library LIB (libvarn, of the
# recipes of docs/embedding.md) exports its own function, Varn_new_id, and
# the module's interface alone, reaches MPI by PMPI_ names alone, and
# needs none of the module's libraries and no C++ runtime.
expect_enclosing() {
  local lib=$1 names
  mapfile -t names < <(interface_names "$varn_sources/include/varn_uuid.h" \
    "$varn_sources/include/varn_util.h")
  expect_exports "$lib" Varn_new_id "${names[@]}" || return
  expect_pmpi_only "$lib" || return
  if readelf -d "$lib" | grep -E 'NEEDED.*(libvarn_|libstdc\+\+|libmpi_cxx)'; then
    echo "$(basename "$lib") needs the libraries above: it should hold the module, in C"
    return 1
  fi
}
