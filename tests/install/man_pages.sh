#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Installs the build into a fresh prefix and reads its manual pages with
# man, as a user would: each page of man/ installed as it is, a name that
# shares a page a .so request for it, not a link; man shows each by its
# name; every file a page names by a path is one the install holds, or the
# system's; the example each page of the library shows, copied from what
# man prints, builds against the installed package and runs; and so does
# the recipe for linking of varn_uuid(7).
# NAME is the program's, varn-uuid with the build's suffix: the recipe's
# package names take it too.
#   man_pages.sh BUILD_DIR WORK_DIR MPI_C_COMPILER NAME MPIEXEC...
set -euo pipefail
build=$1 work=$2 mpicc=$3 program=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/names.sh"
pages=("$here"/../../man/* "$here"/../../tools/varn-uuid/man/*)
prefix=$work/prefix
mandir=$prefix/share/man

if ! command -v man >/dev/null; then
  echo "skipped: no man here (Debian package man-db)"
  exit 77
fi
rm -rf "$work"
cmake --install "$build" --prefix "$prefix" >/dev/null

for page in "${pages[@]}"; do
  file=$(basename "$page")
  installed=$mandir/man${file##*.}/$file
  # A link does not hold where a distribution puts the page it links to
  # into another package.
  [[ ! -L $page ]] || { echo "$file is a symbolic link: make it a .so request"; exit 1; }
  cmp "$page" "$installed"
  # A path of the source tree (docs/...) is not there for a reader of the
  # installed page.
  while read -r path; do
    [[ $path == /* || -e $prefix/$path ]] ||
      { echo "$file names $path, which the install does not hold"; exit 1; }
  done < <(grep -oE '(^\.| )Pa [^ ]*/[^ ]*' "$page" | sed 's/.*Pa //')
done

pc=$(find "$prefix" -name "$pc_uuid.pc")
[[ -n $pc ]] || { echo "the build installs no $pc_uuid.pc"; exit 1; }
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir "$pc_uuid")
for page in "${pages[@]}"; do
  file=$(basename "$page")
  name=${file%.*}
  text=$work/$file.txt
  # man writes plain text to a pipe: what a reader copies from the page.
  MANWIDTH=80 man -M "$mandir" "${file##*.}" "$name" >"$text"
  sed -n '/^NAME$/{n;p;}' "$text" | grep -qw -- "$name" ||
    { echo "man shows no page named $name:"; cat "$text"; exit 1; }
  { grep -q '^\.so ' "$page" || [[ ${file##*.} == 1 ]]; } && continue

  # The example: the lines of the display under EXAMPLES, indented further
  # than its text.
  example=$work/$name.c
  awk '/^EXAMPLES$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$text" |
    sed -n 's/^           //p' >"$example"
  [[ -s $example ]] || { echo "$file shows no example"; exit 1; }
  # shellcheck disable=SC2046
  "$mpicc" -Wall -Wextra -Werror "$example" -o "$work/$name" \
    $(pkg-config --cflags --libs "$pc_uuid" "$pc_util") -Wl,-rpath,"$libdir" ||
    { echo "the example of $file does not build:"; cat -n "$example"; exit 1; }
  "$@" "$work/$name" >"$work/$name.out" ||
    { echo "the example of $file failed:"; cat "$work/$name.out"; exit 1; }
  echo "$file: shown by man; its example built and ran: $(head -n 1 "$work/$name.out")"
done

# The one recipe for linking, in varn_uuid(7), as man shows it: its CMake
# lines build an example of each library against the installed package, and
# so do its pkg-config lines; the CMake-built one of libvarn_uuid runs.
recipe=$work/recipe
mkdir -p "$recipe"
# The page names the unsuffixed package, which a suffixed build's names
# stand for (the utility's take no suffix).
awk '/^   Linking$/ { on = 1; next } /^   [A-Z]/ { on = 0 } on' "$work/varn_uuid.7.txt" |
  sed -n 's/^           //p' |
  sed -E "s/find_package\(VarnUuid /find_package($package /; s/varn-uuid\)/$pc_uuid)/g" \
    >"$recipe/lines"
grep -q '^find_package(VarnUuid' "$recipe/lines" ||
  { echo "varn_uuid(7) shows no recipe for linking:"; cat "$work/varn_uuid.7.txt"; exit 1; }
cp "$work/VARN_Uuid_init.c" "$recipe/app.c"
cp "$work/VARN_Util_swap_bytes.c" "$recipe/tool.c"
{
  printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "project(recipe C)" \
    "add_executable(app app.c)" "add_executable(tool tool.c)"
  grep -E '^(find_package|target_link_libraries)\(' "$recipe/lines"
} >"$recipe/CMakeLists.txt"
if ! { cmake -S "$recipe" -B "$recipe/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DMPI_C_COMPILER="$mpicc" && cmake --build "$recipe/build"; } >"$recipe/cmake.log" 2>&1; then
  echo "varn_uuid(7)'s CMake lines do not build:"
  cat "$recipe/CMakeLists.txt" "$recipe/cmake.log"
  exit 1
fi
"$@" "$recipe/build/app" >/dev/null
grep -E '^(mpicc|cc) ' "$recipe/lines" | sed "s|^mpicc |$mpicc |" | while read -r line; do
  (cd "$recipe" && bash -euc "$line -o pkg-config-built") ||
    { echo "varn_uuid(7)'s '$line' does not build"; exit 1; }
done
echo "varn_uuid.7: its CMake and pkg-config lines build against the installed package"
