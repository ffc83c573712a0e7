#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The compile commands of a parent that added the module: no flag of the
# module reaches the parent's code, the module's code takes the headers from
# outside it (MPI's) as system headers, so that a parent's warning flags are
# not about them, and warnings are no errors outside the module's own
# development build.
#   compile_flags.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 work=$2

# The builder's own flags (CFLAGS and CXXFLAGS, which CMake takes as its
# CMAKE_C_FLAGS and CMAKE_CXX_FLAGS, such as Debian's -Wformat
# -Werror=format-security) are the builder's to give everyone: left out of
# the commands before they are read.
mapfile -t builders < <(sed -nE 's/^CMAKE_(C|CXX)_FLAGS(_[A-Z]+)?:[A-Z]+=(.+)$/\3/p' \
  "$work/CMakeCache.txt" | tr ' ' '\n' | sort -u)
commands=$work/compile_commands
while IFS= read -r line; do
  for flag in "${builders[@]}"; do line=${line// "$flag" / }; done
  printf '%s\n' "$line"
done < <(sed 's/ /  /g' "$work/compile_commands.json") >"$commands"
parent_command=$(grep -E '"command": .*/parent[a-z_]*\.c' "$commands")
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
