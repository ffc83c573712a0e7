#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the libraries with pkg-config modules that name their prefix, as a
# distribution builds them, makes the build tree read-only, as it is to an
# installer who did not build it, and installs it to two prefixes: each
# install writes into its prefix alone, and each module names its own
# prefix.
#   read_only_build.sh SOURCE_DIR WORK_DIR MPI_C_COMPILER
set -euo pipefail
source_dir=$1 work=$2 mpicc=$3
build=$work/build

# A bind mount of the tree onto itself, read-only in a mount namespace of
# the test's own: as root too, whom no file's mode stops, and with nothing
# to undo. Another user needs a user namespace for it.
namespace=(unshare --mount)
[[ $(id -u) == 0 ]] || namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
  echo "skipped: no mount namespace can be made here (${namespace[*]} fails)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cmake -S "$source_dir" -B "$build" -DMPI_C_COMPILER="$mpicc" \
  -DVARN_UUID_RELOCATABLE_PKGCONFIG=OFF -DCMAKE_INSTALL_PREFIX="$work/not_this_prefix" \
  -DVARN_UUID_BUILD_EXAMPLES=OFF -DVARN_UUID_BUILD_PROGRAM=OFF >"$work/configure.log"
cmake --build "$build" --parallel 2 >/dev/null

# CMake writes its list of the installed files into the build tree whatever
# the project does: that one file stays writable, bound over from outside.
touch "$build/install_manifest.txt" "$work/install_manifest.txt"
# shellcheck disable=SC2016
"${namespace[@]}" sh -c 'mount --bind -o ro "$1" "$1" &&
                         mount --bind "$2/install_manifest.txt" "$1/install_manifest.txt" &&
                         cmake --install "$1" --prefix "$2/one" >"$2/one.log" 2>&1 &&
                         cmake --install "$1" --prefix "$2/two" >"$2/two.log" 2>&1' \
  sh "$build" "$work" || { cat "$work"/*.log; exit 1; }

for prefix in "$work/one" "$work/two"; do
  for pc in varn-uuid varn-util; do
    grep -qxF "prefix=$prefix" "$prefix/lib/pkgconfig/$pc.pc" ||
      { echo "$prefix/lib/pkgconfig/$pc.pc does not name $prefix:"; cat "$prefix/lib/pkgconfig/$pc.pc"; exit 1; }
  done
done
