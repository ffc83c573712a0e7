#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the libraries shared and static, as a distribution builds them for
# one prefix: the pkg-config modules name their prefix, and the static build
# has no program of its own. Installs the static build with --prefix over the
# prefix it was configured with, and the shared one into its own, the same,
# and checks that the files both install are the same and that each kind
# serves a consumer: find_package takes the shared libraries, and the static
# ones as its component static; a link with pkg-config takes either, the
# archives by the README's recipe; and the enclosing library of
# docs/embedding.md takes the archives whole by its recipe.
#   static_beside_shared.sh SOURCE_DIR WORK_DIR MPI_C_COMPILER NAME MPIEXEC...
# NAME is the program's, varn-uuid with the build's suffix.
set -euo pipefail
source_dir=$1 work=$2 mpicc=$3 program=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/prefix
source "$here/names.sh"
source "$here/../embed/common.sh"

rm -rf "$work"
mkdir -p "$work"
# Release builds: what is installed is what this holds, and debug
# information would only take their time.
for kind in shared static; do
  configured_prefix=$([[ $kind == shared ]] && echo "$prefix" || echo "$work/not_this_prefix")
  cmake -S "$source_dir" -B "$work/build-$kind" -DMPI_C_COMPILER="$mpicc" \
    -DVARN_UUID_NAME_SUFFIX="$suffix" -DVARN_UUID_SHARED="$([[ $kind == shared ]] && echo ON || echo OFF)" \
    -DVARN_UUID_RELOCATABLE_PKGCONFIG=OFF -DCMAKE_INSTALL_PREFIX="$configured_prefix" \
    -DCMAKE_BUILD_TYPE=Release -DVARN_UUID_BUILD_EXAMPLES=OFF \
    -DVARN_UUID_BUILD_PROGRAM="$([[ $kind == shared ]] && echo ON || echo OFF)" \
    >"$work/configure-$kind.log"
  cmake --build "$work/build-$kind" --parallel 2 >/dev/null
done
cmake --install "$work/build-static" --prefix "$prefix" >/dev/null
cp -a "$prefix" "$work/static_alone"
cmake --install "$work/build-shared" >/dev/null

# Only the libraries and the export files are a kind's own; what both
# install, the shared build has left as the static one wrote it.
both=$(comm -12 <(sort "$work/build-shared/install_manifest.txt") \
  <(sort "$work/build-static/install_manifest.txt"))
for file in $both; do
  cmp -s "$file" "$work/static_alone/${file#"$prefix"/}" ||
    { echo "the shared and the static build install different $file"; exit 1; }
done
config_dir=$(dirname "$(find "$prefix" -name "${package}Config.cmake")")
for file in "$config_dir"/VarnUuidSharedTargets.cmake "$config_dir"/VarnUuidStaticTargets.cmake \
  "$prefix"/lib/libvarn_uuid"$lib_suffix".{a,so} "$prefix"/lib/libvarn_util.{a,so}; do
  test -e "$file" || { echo "missing $file"; exit 1; }
done

# The modules name the prefix installed into as it is, so that pkgconf can
# leave out the flags of folders the compiler searches anyway.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
own_cflag() { pkg-config --cflags "$pc_uuid" | tr ' ' '\n' | grep -cxF -- "-I$prefix/include"; }
[[ $(pkg-config --variable=prefix "$pc_uuid") == "$prefix" && $(own_cflag) == 1 ]] ||
  { echo "$pc_uuid.pc does not name $prefix:"; cat "$prefix/lib/pkgconfig/$pc_uuid.pc"; exit 1; }
[[ $(PKG_CONFIG_SYSTEM_INCLUDE_PATH=$prefix/include own_cflag) == 0 ]] ||
  { echo "pkg-config does not leave out -I$prefix/include where it is a system folder"; exit 1; }

# loaded OUTPUT: the libraries of ours that the job loaded, one line.
loaded() { sed -n 's/^loaded .*\/\(libvarn_[a-z_]*\)\.so.*/\1/p' "$1" | sort | tr '\n' ' '; }
expect_loaded() {
  [[ $(loaded "$1") == "$2" ]] || { echo "$1: loaded '$(loaded "$1")', not '$2'"; exit 1; }
}
dynamic="libvarn_util libvarn_uuid$lib_suffix "

# shellcheck disable=SC2046
"$mpicc" -Wall -Werror "$here/consumer.c" -o "$work/pkg_config_shared" \
  $(pkg-config --cflags --libs "$pc_uuid") -Wl,-rpath,"$prefix/lib"
"$@" "$work/pkg_config_shared" >"$work/pkg_config_shared.out"
expect_loaded "$work/pkg_config_shared.out" "$dynamic"
# The documents' recipes as they stand, with this build's mpicc and the
# names of its flavour (the utility's take no suffix).
blocks=$work/blocks
"$here/../harness/doc_blocks.py" "$source_dir/README.md" "$blocks/readme" pkg-config-static.sh
"$here/../harness/doc_blocks.py" "$source_dir/docs/embedding.md" "$blocks/embedding" varn.c \
  archives-CMakeLists.txt
mkdir -p "$work/bin"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$mpicc" >"$work/bin/mpicc"
chmod +x "$work/bin/mpicc"
flavour() { sed -E "s/varn-uuid([ )])/$pc_uuid\1/g; s/find_package\(VarnUuid /find_package($package /" "$1"; }

# The archives, where the linker is told to take them, with MPI's own
# libraries from mpicc: the README's recipe, for a program that calls into
# both libraries (consumer.c).
mkdir "$work/pkg_config_static"
cp "$here/consumer.c" "$work/pkg_config_static/app.c"
flavour "$blocks/readme/pkg-config-static.sh" >"$work/pkg_config_static/recipe.sh"
(cd "$work/pkg_config_static" && PATH=$work/bin:$PATH bash -e recipe.sh) ||
  { echo "the README's pkg-config-static.sh does not link:"; cat "$work/pkg_config_static/recipe.sh"; exit 1; }
"$@" "$work/pkg_config_static/app" >"$work/pkg_config_static.out"
expect_loaded "$work/pkg_config_static.out" ""

# The enclosing library of docs/embedding.md on the installed archives,
# beside the shared libraries: the module's objects in it, whole.
enclosing=$work/enclosing
mkdir "$enclosing"
cp "$blocks/embedding/varn.c" "$enclosing/"
flavour "$blocks/embedding/archives-CMakeLists.txt" >"$enclosing/CMakeLists.txt"
cmake -S "$enclosing" -B "$enclosing/build" -DCMAKE_PREFIX_PATH="$prefix" -DMPI_C_COMPILER="$mpicc" \
  >"$work/enclosing.log"
cmake --build "$enclosing/build" >/dev/null
expect_enclosing "$enclosing/build/libvarn.so" ||
  { echo "docs/embedding.md's archives-CMakeLists.txt, beside the shared libraries, above"; exit 1; }

for components in "" "COMPONENTS;shared" "COMPONENTS;static"; do
  name=find_package${components:+_${components#COMPONENTS;}}
  cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$prefix" -DMPI_C_COMPILER="$mpicc" \
    -DVARN_UUID_PACKAGE="$package" -DVARN_UUID_COMPONENTS="$components" >"$work/$name.log"
  cmake --build "$work/$name" >/dev/null
  "$@" "$work/$name/consumer" >"$work/$name.out"
  expect_loaded "$work/$name.out" "$([[ $components == *static ]] || echo "$dynamic")"
done

# A component that is not there, or two kinds at once, is refused with why.
rm "$config_dir"/VarnUuidStaticTargets*.cmake
for components in "COMPONENTS;static|static libraries are not installed in" \
  "COMPONENTS;shared;static|components are shared or static, one of them"; do
  log=$work/refused.log
  if cmake -S "$here" -B "$work/refused" -DCMAKE_PREFIX_PATH="$prefix" -DMPI_C_COMPILER="$mpicc" \
    -DVARN_UUID_PACKAGE="$package" -DVARN_UUID_COMPONENTS="${components%|*}" >"$log" 2>&1; then
    echo "find_package($package ${components%|*}) was taken without the static targets"
    exit 1
  fi
  tr -s ' \n' '  ' <"$log" | grep -qF "${components#*|}" ||
    { echo "find_package($package ${components%|*}) failed, but not with: ${components#*|}"; cat "$log"; exit 1; }
  rm -rf "$work/refused"
done
echo "static beside shared: both kinds in one prefix, each consumer linked the one it asked for"
