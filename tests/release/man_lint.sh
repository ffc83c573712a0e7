#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Lints the manual pages with mandoc, all in one folder, where it finds the
# pages they refer to one another (varn_uuid(7) to varn-uuid(1) too); any
# message at all fails.
#   man_lint.sh PAGE_OR_FOLDER...
set -euo pipefail
if ! command -v mandoc >/dev/null; then
  echo "skipped: no mandoc here (Debian package mandoc)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in "$@"; do
  if [[ -d $source ]]; then
    cp -P "$source"/* "$work"
  else
    cp -P "$source" "$work"
  fi
done
cd "$work"
# A page that only reads another with .so, for a name the two share, mandoc
# calls fragile beside a link, and finds what it reads only in a folder of
# pages by section: man_pages.sh has man read it as installed.
mapfile -t pages < <(find . -type f ! -exec grep -q '^\.so ' {} \; -print | sort)
mandoc -T lint "${pages[@]}"
