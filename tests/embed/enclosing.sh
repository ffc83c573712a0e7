#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the module into an enclosing shared library as one unit, checks
# that this library exports the module's interface beside its own name,
# reaches MPI by PMPI_ names alone and needs none of the module's libraries
# and no C++ runtime, and runs its program as a job of 2 ranks.
#   enclosing.sh WAY SOURCE_DIR C_COMPILER CXX_COMPILER MPI_C_COMPILER WORK_DIR
#                MPIEXEC... -- [CMAKE_ARGS...]
# WAY, with CMake: package (the installed static archives, whole), archives
# (the same from a subproject), objects (the subproject's object library),
# shared_parent (archives, in a build with BUILD_SHARED_LIBS=ON); with
# Autotools and libtool: autotools (the sources compiled in), libtool_archives
# (the installed static archives, whole); with Meson: meson (the sources
# compiled in, names hidden), meson_default (the same, names visible),
# meson_cmake (archives of the module's CMake, through Meson's cmake module).
# The CMAKE_ARGS go to each CMake build, the module's and the enclosing
# library's.
set -euo pipefail
way=$1 src=$2 cc=$3 cxx=$4 mpicc=$5 work=$6
shift 6
job=()
while [[ $1 != -- ]]; do job+=("$1"); shift; done
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

case $way in
  autotools | libtool_archives) tool=autoreconf ;;
  meson*) tool=meson ;;
  *) tool=cmake ;;
esac
if ! command -v $tool >/dev/null; then
  echo "skipped: no $tool here (Debian packages autoconf, automake and libtool; meson)"
  exit 77
fi
compilers=(-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DMPI_C_COMPILER="$mpicc" "$@")
# Meson knows Open MPI by its own MPI dependency, MPICH by its pkg-config
# module; Autotools builds with the implementation's wrappers.
if "$mpicc" -showme:version >/dev/null 2>&1; then mpi=openmpi; else mpi=mpich; fi
mpicxx=${mpicc/mpicc/mpicxx}
rm -rf "$work"

# install_static PREFIX: the module's static archives, installed.
install_static() {
  quietly cmake -S "$src" -B "$work/module" "${compilers[@]}" -DVARN_UUID_SHARED=OFF \
    -DVARN_UUID_BUILD_TESTS=OFF -DVARN_UUID_BUILD_EXAMPLES=OFF -DVARN_UUID_BUILD_PROGRAM=OFF \
    -DVARN_UUID_INSTALL=ON
  quietly cmake --build "$work/module"
  quietly cmake --install "$work/module" --prefix "$1"
}

# project DIR: the enclosing project of DIR with its two C files, in
# $work/project.
project() {
  mkdir -p "$work/project"
  cp "$here/$1"/* "$here/enclosing/enclosing.c" "$here/enclosing/job.c" "$work/project/"
}

case $way in
  package | archives | objects | shared_parent)
    case $way in
      package)
        install_static "$work/prefix"
        consumer=(-DEMBED_FROM=package -DCMAKE_PREFIX_PATH="$work/prefix")
        ;;
      shared_parent)
        consumer=(-DEMBED_FROM=archives -DVARN_UUID_SOURCE_DIR="$src" -DBUILD_SHARED_LIBS=ON)
        ;;
      *) consumer=(-DEMBED_FROM="$way" -DVARN_UUID_SOURCE_DIR="$src") ;;
    esac
    quietly cmake -S "$here/enclosing" -B "$work/build" "${compilers[@]}" "${consumer[@]}"
    quietly cmake --build "$work/build"
    lib=$work/build/libenclosing.so program=$work/build/enclosing_job
    ;;
  autotools | libtool_archives)
    project autotools
    if [[ $way == autotools ]]; then
      ln -s "$src" "$work/project/varn-uuid"
      with=sources
    else
      install_static "$work/prefix"
      export PKG_CONFIG_PATH
      PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name varn-uuid.pc)")
      with=installed
    fi
    (cd "$work/project" && quietly autoreconf -i)
    mkdir -p "$work/build"
    (cd "$work/build" && quietly "$work/project/configure" --with-varn-uuid=$with \
      CC="$mpicc" CXX="$mpicxx" && quietly make)
    lib=$work/build/.libs/libenclosing.so program=$work/build/enclosing_job
    ;;
  meson | meson_default)
    project meson
    ln -s "$src" "$work/project/varn-uuid"
    visibility=$([[ $way == meson ]] && echo hidden || echo "")
    CC=$cc CXX=$cxx quietly meson setup "$work/build" "$work/project" -Dmpi=$mpi \
      -Dvisibility="$visibility"
    quietly ninja -C "$work/build"
    lib=$work/build/libenclosing.so program=$work/build/enclosing_job
    ;;
  meson_cmake)
    project meson_cmake
    mkdir -p "$work/project/subprojects"
    ln -s "$src" "$work/project/subprojects/varn-uuid"
    CC=$cc CXX=$cxx quietly meson setup "$work/build" "$work/project" -Dmpi=$mpi -Dmpicc="$mpicc"
    quietly ninja -C "$work/build"
    lib=$work/build/libenclosing.so program=$work/build/enclosing_job
    ;;
  *)
    echo "no such way: $way"
    exit 2
    ;;
esac

expect_enclosing "$lib"
"${job[@]}" "$program"
