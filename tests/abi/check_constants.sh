#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Compares the layout and size constants of varn_uuid.h (constants.sh) with
# a baseline of them (varn_uuid.constants beside this script, or a
# release's; lines of # are comments), and fails on any difference.
#   check_constants.sh BASELINE HEADER
set -euo pipefail
baseline=$1 header=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! diff <(grep -v '^#' "$baseline") <("$here/constants.sh" "$header"); then
  echo "the constants of $header (>) differ from $baseline (<)."
  echo "A change of the interface is made on purpose only: with a new version in"
  echo "include/varn_uuid.h and a new baseline written by scripts/abi-baseline,"
  echo "committed together."
  exit 1
fi
echo "the constants of $(basename "$header") are those of $baseline:"
"$here/constants.sh" "$header"
