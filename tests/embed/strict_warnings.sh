#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Compiles the module's sources as an enclosing library's own build would,
# with -I include alone and MPI's headers as system headers, under a strict
# set of warnings that such a build may turn into errors; and its headers
# in a C file, under the same set.
#   strict_warnings.sh gcc|clang SOURCE_DIR MPI_INCLUDE_DIR...
set -euo pipefail
compilers=$1 src=$2
shift 2
system=()
for dir in "$@"; do system+=(-isystem "$dir"); done

case $compilers in
  gcc)
    cc=gcc cxx=g++
    c_flags=(-Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wcast-qual)
    cxx_flags=("${c_flags[@]}" -Wuseless-cast)
    ;;
  clang)
    cc=clang cxx=clang++
    c_flags=(-Weverything)
    cxx_flags=(-Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic)
    ;;
esac
command -v $cxx >/dev/null || { echo "skipped: no $cxx here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for source in "$src"/src/*.cpp; do
  $cxx -std=c++17 -O2 "${cxx_flags[@]}" -Werror -I "$src/include" "${system[@]}" \
    -c "$source" -o "$work/$(basename "$source").o" || status=1
done
printf '#include "varn_util.h"\n#include "varn_uuid.h"\nint varn_headers_as_c(void);\n' \
  >"$work/headers.c"
$cc -std=c11 -O2 "${c_flags[@]}" -Werror -I "$src/include" -c "$work/headers.c" \
  -o "$work/headers.o" || status=1
[[ $status == 0 ]] && echo "$cxx: the module's code has none of these warnings: ${cxx_flags[*]}"
exit $status
