#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Lints the manual pages with mandoc, in their folder, where it finds the
# pages they refer to one another; any message at all fails.
#   man_lint.sh MAN_DIR
set -euo pipefail
if ! command -v mandoc >/dev/null; then
  echo "skipped: no mandoc here (Debian package mandoc)"
  exit 77
fi
cd "$1"
mapfile -t pages < <(find . -type f | sort)
mandoc -T lint "${pages[@]}"
