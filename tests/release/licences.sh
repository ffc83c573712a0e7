#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Every file of the release carries its licence and copyright, as REUSE
# defines it: reuse lint over a copy of the release's files alone, so that
# neither a build folder nor the want of git decides what it reads.
#   licences.sh SOURCE_DIR WORK_DIR
set -euo pipefail
if ! command -v reuse >/dev/null; then
  echo "skipped: no reuse here (Debian package reuse)"
  exit 77
fi
"$(dirname "$0")/files.sh" "$1" "$2"
cd "$2"
reuse lint
