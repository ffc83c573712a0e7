#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Installs a project's build into PREFIX, a new folder, so that nothing an
# earlier run installed is found there; then runs COMMAND, if given.
#   install.sh BUILD_DIR PREFIX [COMMAND...]
set -euo pipefail
build=$1 prefix=$2
shift 2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ $# -eq 0 ]] || exec "$@"
