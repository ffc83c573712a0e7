#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The changelog's top entry is this version, with the date of its release:
# "## [VERSION] - YYYY-MM-DD", under the changes not yet released, if any
# ("## [Unreleased]").
#   changelog.sh CHANGELOG VERSION
set -euo pipefail
changelog=$1 version=$2
top=$(grep '^## ' "$changelog" | grep -vxF '## [Unreleased]' | head -n 1 || true)
if ! [[ $top =~ ^"## [$version] - "[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]]; then
  echo "the top entry of $(basename "$changelog") is '$top', not version $version and its date"
  exit 1
fi
echo "$top"
