#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The layout and size constants of a varn_uuid.h: each #define of a number
# but the version's, as NAME VALUE in the header's order. A caller compiles
# their values in, so no abidiff of the libraries sees them; the checks of
# this folder compare them with a baseline, which scripts/abi-baseline writes.
#   constants.sh HEADER
set -euo pipefail
sed -nE 's/^#define (VARN_UUID_[A-Z_]+) ([0-9]+)$/\1 \2/p' "$1" | grep -v '^VARN_UUID_VERSION_'
