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

rm -rf "$work"
mkdir -p "$work"
cmake -S "$source_dir" -B "$build" -DMPI_C_COMPILER="$mpicc" \
  -DVARN_UUID_RELOCATABLE_PKGCONFIG=OFF -DCMAKE_INSTALL_PREFIX="$work/not_this_prefix" \
  -DVARN_UUID_BUILD_EXAMPLES=OFF -DVARN_UUID_BUILD_PROGRAM=OFF >"$work/configure.log"
cmake --build "$build" --parallel 2 >/dev/null

# CMake writes its list of the installed files into the build tree whatever
# the project does: that one file stays writable.
touch "$build/install_manifest.txt"
mkdir "$work/logs"
# shellcheck disable=SC2016
installs='cmake --install "$1" --prefix "$2/one" >"$2/logs/one.log" 2>&1 &&
          cmake --install "$1" --prefix "$2/two" >"$2/logs/two.log" 2>&1'
# The tree read-only: a bind mount of it onto itself, read-only, in a mount
# namespace of the test's own (as root too, whom no file's mode stops; with a
# user namespace for another user). Where none can be made (a chroot, whose
# / is no mount point), root installs as another user, to whom root's tree
# is read-only, into prefixes of that user's.
namespace=(unshare --mount)
[[ $(id -u) == 0 ]] || namespace+=(--map-root-user)
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if "${namespace[@]}" true 2>/dev/null; then
  touch "$work/install_manifest.txt"
  "${namespace[@]}" sh -c 'mount --bind -o ro "$1" "$1" &&
                           mount --bind "$2/install_manifest.txt" "$1/install_manifest.txt" &&
                           '"$installs" sh "$build" "$work" || { cat "$work"/logs/*.log; exit 1; }
elif [[ $(id -u) == 0 ]] && "${nobody[@]}" test -r "$build/cmake_install.cmake" -a \
       -r "$source_dir/include/varn_uuid.h" 2>/dev/null; then
  mkdir "$work/one" "$work/two"
  chown 65534:65534 "$work/one" "$work/two" "$work/logs" "$build/install_manifest.txt"
  "${nobody[@]}" test -w "$build" && { echo "the build tree is writable by another user"; exit 1; }
  "${nobody[@]}" sh -c "$installs" sh "$build" "$work" || { cat "$work"/logs/*.log; exit 1; }
else
  echo "skipped: no mount namespace can be made here (${namespace[*]} fails)," \
    "nor, as root, can another user read the tree"
  exit 77
fi

for prefix in "$work/one" "$work/two"; do
  for pc in varn-uuid varn-util; do
    grep -qxF "prefix=$prefix" "$prefix/lib/pkgconfig/$pc.pc" ||
      { echo "$prefix/lib/pkgconfig/$pc.pc does not name $prefix:"; cat "$prefix/lib/pkgconfig/$pc.pc"; exit 1; }
  done
done
