#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Functions are global in CMake: every function and macro that the module's
# CMake files define carries the module's prefix, as its targets do. The
# files are the release's, as FILES_SH lists them, so that nothing a build,
# an install or a packager left in the tree is read; the parents of
# tests/embed's projects are not the module's.
#   cmake_prefix.sh FILES_SH SOURCE_DIR
set -euo pipefail
files_sh=$1 src=$2

listed=$("$files_sh" "$src" | tr '\0' '\n')
grep -qx CMakeLists.txt <<<"$listed" || { echo "$files_sh lists no CMakeLists.txt in $src"; exit 1; }
status=0
while read -r file; do
  case $file in
    tests/embed/*/*) ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake)
      if grep -HnE '^\s*(function|macro)\(' "$src/$file" | grep -vE '(function|macro)\(varn_uuid_'; then
        status=1
      fi
      ;;
  esac
done <<<"$listed"
if [[ $status != 0 ]]; then
  echo "the module defines the CMake functions above without its prefix"
  exit 1
fi
echo "every CMake function and macro of the module carries its prefix"
