#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a command with a terminal of its own for its standard input, output
# and error, as a rank started from a terminal of its own would have.
#   on_a_terminal.sh COMMAND [ARGS...]
set -euo pipefail
exec script --quiet --return --command "$(printf '%q ' "$@")" /dev/null
