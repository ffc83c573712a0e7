#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# What a shared library of a project that took the module in exports.
# module: libvarn_uuid exports the module's interface alone, never a
# parent's VARN_Util_swap_bytes; enclosing: libvarn holds the module as one
# unit (expect_enclosing).
#   exports.sh module|enclosing LIBRARY
set -euo pipefail
kind=$1 lib=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

case $kind in
  module)
    mapfile -t names < <(interface_exports uuid)
    expect_exports "$lib" "${names[@]}"
    ;;
  enclosing) expect_enclosing "$lib" ;;
  *)
    echo "no such library: $kind"
    exit 2
    ;;
esac
