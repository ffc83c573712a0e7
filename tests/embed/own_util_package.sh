#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The package that a parent with its own varn_util installed into PREFIX is
# the module's alone: none of our utility, nor its manual page, and no
# pkg-config module that would name it.
#   own_util_package.sh PREFIX
set -euo pipefail
prefix=$1

ours=$(find "$prefix" -name 'varn-util*.pc' -o -name 'libvarn_util*.so*' \
  -o -name 'VARN_Util_swap_bytes.3')
[[ -z $ours ]] || { echo "the package installs our utility beside the parent's: $ours"; exit 1; }
pc=$(find "$prefix" -name varn-uuid.pc)
[[ -n $pc ]] || { echo "the package installs no varn-uuid.pc"; exit 1; }
if grep -n 'varn-util' "$pc"; then
  echo "varn-uuid.pc requires our utility's module, which is not installed"
  exit 1
fi
