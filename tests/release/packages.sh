#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The packages the documents tell a reader to install are those the scripts
# install: the README's, scripts/demo's; CONTRIBUTING's first line, every
# development build's, scripts/test's.
#   packages.sh SOURCE_DIR WORK_DIR DOC_BLOCKS
set -euo pipefail
source_dir=$1 work=$2 doc_blocks=$3
source "$source_dir/scripts/common.sh"

rm -rf "$work"
"$doc_blocks" "$source_dir/README.md" "$work/readme" packages.sh
# CONTRIBUTING's other blocks are commands for a maintainer to adapt, which
# the document checker would refuse: its one block is read alone.
mkdir -p "$work/contributing"
awk '/^<!-- file: first-patch-packages.sh -->$/ { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside' "$source_dir/CONTRIBUTING.md" >"$work/contributing/first-patch-packages.sh"
# named FILE: the packages an apt-get install line of FILE names, sorted.
named() { sed 's/\\$//' "$1" | tr -s ' \n' '\n\n' | grep -vxE 'apt-get|install|' | sort; }
sorted() { printf '%s\n' "$@" | sort; }

status=0
diff <(named "$work/readme/packages.sh") <(sorted "${demo_packages[@]}") ||
  { echo "the README's packages (<) are not scripts/demo's (>)"; status=1; }
diff <(named "$work/contributing/first-patch-packages.sh") \
  <(sorted "${demo_packages[@]}" "${test_packages[@]}") ||
  { echo "CONTRIBUTING's packages (<) are not scripts/test's (>)"; status=1; }
exit $status
