#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the module into an enclosing shared library as one unit, by the
# recipes of docs/embedding.md as they stand, and checks that this library
# exports its own function and the module's interface alone, reaches MPI by
# PMPI_ names alone and needs none of the module's libraries and no C++
# runtime. A caller of the library (caller/) is then a project of its own.
#   enclosing.sh WAY SOURCE_DIR C_COMPILER CXX_COMPILER MPI_C_COMPILER
#                DOC_BLOCKS DOCUMENT WORK_DIR [CMAKE_ARGS...]
# DOC_BLOCKS writes out the blocks of DOCUMENT. WAY, with CMake: archives
# (the document's CMakeLists.txt, the module a subproject), package (its
# archives-CMakeLists.txt, on the installed static archives), objects (the same on the module's
# objects), shared_parent (archives, in a build with BUILD_SHARED_LIBS=ON);
# with Autotools and libtool: autotools (the sources compiled in),
# libtool_archives (the installed static archives, whole); with Meson: meson
# (the sources compiled in, the module's names hidden), meson_default (the
# same, no name hidden), meson_cmake (archives of the module's CMake,
# through Meson's cmake module). The CMAKE_ARGS go to each CMake build, the
# module's and the enclosing library's. The library is left in WORK_DIR's
# build/ (CMake), project/.libs/ (Autotools) or project/build/ (Meson).
set -euo pipefail
way=$1 src=$2 cc=$3 cxx=$4 mpicc=$5 doc_blocks=$6 document=$7 work=$8
shift 8
here=$(cd "$(dirname "$0")" && pwd)
# major_minor: the version a consumer asks for, the header's.
major_minor() {
  sed -n 's/^#define VARN_UUID_VERSION_\(MAJOR\|MINOR\) \([0-9]*\)$/\2/p' "$src/include/varn_uuid.h" |
    paste -sd .
}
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
if "$mpicc" -showme:version >/dev/null 2>&1; then mpi=openmpi; else mpi=mpich; fi
mpicxx=${mpicc/mpicc/mpicxx}
rm -rf "$work"

# The document's blocks, and a project folder with the enclosing library's
# own source in it.
blocks=$work/blocks project=$work/project
quietly "$doc_blocks" "$document" "$blocks" varn.c CMakeLists.txt archives-CMakeLists.txt \
  configure.ac Makefile.am autotools.sh archives-configure.ac archives-Makefile.am meson.build meson_cmake.build meson.sh
mkdir -p "$project"
cp "$blocks/varn.c" "$project/"

# The mpicc and mpicxx of the document's commands are this build's MPI's.
wrapper() {
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
mkdir -p "$work/bin"
wrapper mpicc "$mpicc"
wrapper mpicxx "$mpicxx"
export PATH=$work/bin:$PATH

# block NAME [AS]: the document's block NAME in the project, as AS.
block() { cp "$blocks/$1" "$project/${2:-$1}"; }

# substitute FILE OLD NEW: in the project's FILE, OLD replaced by NEW, as
# the document says to; OLD must be there, so that no change of the document
# leaves this way building something else than it says.
substitute() {
  local file=$project/$1 old=$2 new=$3 text
  text=$(<"$file")
  if [[ $text != *"$old"* ]]; then
    echo "$1 of the document has no '$old' to put '$new' in place of"
    return 1
  fi
  printf '%s\n' "${text//"$old"/"$new"}" >"$file"
}

# module_sources: the module's sources in the project's varn-uuid/, as
# links, so that a build in the project's folder writes nothing into them.
module_sources() {
  mkdir "$project/varn-uuid"
  cp -rs "$src/src" "$src/include" "$project/varn-uuid/"
}

# cleanly LOG COMMAND...: runs COMMAND, its output in LOG, shown where
# COMMAND fails or warns: a recipe of the document builds without a warning.
cleanly() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if [[ $status != 0 ]]; then
    cat "$log"
    return $status
  fi
  if grep -iE 'warning:|warning \(' "$log"; then
    echo "the build warns, above (all it wrote is in $log)"
    return 1
  fi
}

# run_block NAME: the document's shell block NAME, in the project's folder.
run_block() { (cd "$project" && cleanly "$work/$1.log" bash -e "$blocks/$1"); }

# install_static PREFIX: the module's static archives, installed.
install_static() {
  quietly cmake -S "$src" -B "$work/module" "${compilers[@]}" -DVARN_UUID_SHARED=OFF \
    -DVARN_UUID_BUILD_TESTS=OFF -DVARN_UUID_BUILD_EXAMPLES=OFF -DVARN_UUID_BUILD_PROGRAM=OFF \
    -DVARN_UUID_INSTALL=ON
  quietly cmake --build "$work/module"
  quietly cmake --install "$work/module" --prefix "$1"
}

# Meson finds MPICH by its pkg-config module, as the document says.
meson_mpi() {
  [[ $mpi == openmpi ]] || substitute meson.build "dependency('mpi', language: 'c')" \
    "dependency('mpich')"
}

case $way in
  archives | package | objects | shared_parent)
    block CMakeLists.txt
    ln -s "$src" "$project/varn-uuid"
    consumer=()
    case $way in
      package)
        install_static "$work/prefix"
        block archives-CMakeLists.txt CMakeLists.txt
        consumer=(-DCMAKE_PREFIX_PATH="$work/prefix")
        ;;
      objects)
        substitute CMakeLists.txt 'project(Varn LANGUAGES C)' 'project(Varn LANGUAGES C CXX)'
        substitute CMakeLists.txt '$<LINK_LIBRARY:WHOLE_ARCHIVE,Varn::uuid>' \
          'Varn::uuid_objects Varn::util'
        ;;
      shared_parent) consumer=(-DBUILD_SHARED_LIBS=ON) ;;
    esac
    # (The C++ compiler is given to every way, and some use none.)
    cleanly "$work/configure.log" cmake -S "$project" -B "$work/build" "${compilers[@]}" \
      "${consumer[@]}" --no-warn-unused-cli
    cleanly "$work/build.log" cmake --build "$work/build"
    libdir=$work/build
    ;;
  autotools)
    block configure.ac
    block Makefile.am
    module_sources
    run_block autotools.sh
    libdir=$project/.libs
    ;;
  libtool_archives)
    install_static "$work/prefix"
    block archives-configure.ac configure.ac
    block archives-Makefile.am Makefile.am
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name varn-uuid.pc)")
    run_block autotools.sh
    libdir=$project/.libs
    ;;
  meson | meson_default)
    block meson.build
    module_sources
    meson_mpi
    if [[ $way == meson_default ]]; then
      substitute meson.build "gnu_symbol_visibility: 'hidden'," ""
    fi
    CC=$cc CXX=$cxx run_block meson.sh
    libdir=$project/build
    ;;
  meson_cmake)
    block meson_cmake.build meson.build
    mkdir "$project/subprojects"
    ln -s "$src" "$project/subprojects/varn-uuid"
    meson_mpi
    if [[ $mpi != openmpi ]]; then
      substitute meson.build "'VARN_UUID_SHARED': false}" \
        "'VARN_UUID_SHARED': false, 'MPI_C_COMPILER': '$mpicc'}"
    fi
    CC=$cc CXX=$cxx run_block meson.sh
    libdir=$project/build
    # The module's CMake found the MPI that libvarn links, not another one
    # whose header its objects would then be compiled with.
    found=$(sed -n 's/.*Found MPI_C: \([^ ]*\).*/\1/p' "$work/meson.sh.log")
    linked=$(readelf -d "$libdir/libvarn.so" | sed -n 's/.*NEEDED.*\[\(libmpi[^.]*\)\..*/\1/p')
    if [[ $(basename "$found" .so) != "$linked" ]]; then
      echo "the module's CMake found MPI in ${found:-nothing}, libvarn links ${linked:-no MPI}"
      exit 1
    fi
    ;;
  *)
    echo "no such way: $way"
    exit 2
    ;;
esac

expect_enclosing "$libdir/libvarn.so"
