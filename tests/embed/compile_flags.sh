#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The compile commands of a parent that added the module: no flag of the
# module reaches the parent's code, the module's code takes the headers from
# outside it (MPI's) as system headers, so that a parent's warning flags are
# not about them, and warnings are no errors outside the module's own
# development build. Then runs COMMAND, the parent's program.
#   compile_flags.sh SOURCE_DIR BUILD_DIR COMMAND...
set -euo pipefail
src=$1 work=$2
shift 2

commands=$work/compile_commands.json
parent_command=$(grep -E '"command": .*parent\.c' "$commands")
if grep -E -- ' -W| -D_XOPEN| -fvisibility' <<<"$parent_command"; then
  echo "the parent's code is compiled with the module's flags, above"
  exit 1
fi
module_command=$(grep -E '"command": .*uuid_generate\.cpp' "$commands")
if grep -oE -- ' -I ?[^ ]+' <<<"$module_command" | grep -vE -- "-I ?($src|$work)/"; then
  echo "the module's code includes the headers above as its own, not as system headers"
  exit 1
fi
if grep -E -- '-Werror' "$commands"; then
  echo "warnings are errors in a build that is not the module's own development build"
  exit 1
fi
exec "$@"
