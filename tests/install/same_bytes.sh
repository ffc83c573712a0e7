#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the library and the program twice, in build folders of different
# names and lengths, and stages each install as a distribution's package
# build does: the two install the same bytes, every file of them. Release
# builds, which hold no debug information (that names the build folder).
#   same_bytes.sh SOURCE_DIR WORK_DIR MPI_C_COMPILER
set -euo pipefail
source_dir=$1 work=$2 mpicc=$3

rm -rf "$work"
mkdir -p "$work"
for build in b a-build-folder-of-a-longer-name; do
  cmake -S "$source_dir" -B "$work/$build" -DCMAKE_BUILD_TYPE=Release \
    -DVARN_UUID_BUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX=/usr -DMPI_C_COMPILER="$mpicc" \
    >"$work/$build.log"
  cmake --build "$work/$build" --parallel 2 >>"$work/$build.log"
  DESTDIR=$work/stage-$build cmake --install "$work/$build" >>"$work/$build.log"
done
one=$work/stage-b two=$work/stage-a-build-folder-of-a-longer-name
[[ -f $one/usr/bin/varn-uuid && -n $(find "$one/usr" -name 'libvarn_uuid.so.*' -type f) ]] ||
  { echo "the build installed no program or no library"; exit 1; }
if ! diff -r "$one" "$two"; then
  echo "the installs of two build folders differ (above)"
  exit 1
fi
echo "two build folders installed the same bytes: $(cd "$one" && find . -type f | wc -l) files"
