#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Builds the library for Open MPI and for MPICH, each with its name suffix,
# installs both into one prefix and checks that neither overwrote the other.
# Then builds a consumer of each with pkg-config and with find_package, runs
# it as a job of its own MPI's mpiexec, and checks which libraries the job
# loaded; and runs each build's varn-uuid. A consumer that finds the other
# MPI is stopped when it configures, whether it finds MPI before the package
# or after it.
#   side_by_side.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/prefix

for tool in mpicc.openmpi mpiexec.openmpi mpicc.mpich mpiexec.mpich; do
  if ! command -v $tool >/dev/null; then
    echo "skipped: no $tool here (Debian packages libopenmpi-dev, libmpich-dev)"
    exit 77
  fi
done
declare -A implementation=([openmpi]="Open MPI" [mpich]=MPICH)
declare -A mpi_library=([openmpi]=libmpi.so [mpich]=libmpich.so)
declare -A job=([openmpi]="mpiexec.openmpi -n 2 --oversubscribe" [mpich]="mpiexec.mpich -n 2")

# Release builds: what is installed is what this holds, and debug
# information would only take their time.
rm -rf "$work"
for mpi in openmpi mpich; do
  cmake -S "$source_dir" -B "$work/build-$mpi" -DVARN_UUID_NAME_SUFFIX=$mpi \
    -DCMAKE_BUILD_TYPE=Release -DVARN_UUID_BUILD_EXAMPLES=OFF \
    -DMPI_C_COMPILER=mpicc.$mpi -DMPIEXEC_EXECUTABLE="$(command -v mpiexec.$mpi)" >/dev/null
  cmake --build "$work/build-$mpi" --parallel 2 >/dev/null
  cmake --install "$work/build-$mpi" --prefix "$prefix" >/dev/null
done

# The headers and the manual pages are the same and need no MPI, and so is
# the utility, library and pkg-config module, which calls none; every other
# file is one build's.
shared=("$prefix/include/varn_util.h" "$prefix/include/varn_uuid.h")
for page in "$source_dir"/man/*; do
  shared+=("$prefix/share/man/man${page##*.}/$(basename "$page")")
done
util_files=$(grep -E '/(libvarn_util\.so[.0-9]*|varn-util\.pc)$' "$work/build-openmpi/install_manifest.txt")
[[ $(wc -l <<<"$util_files") -eq 4 ]] ||
  { echo "not the utility's three library names and its module: $util_files"; exit 1; }
mapfile -t -O "${#shared[@]}" shared <<<"$util_files"
both=$(comm -12 <(sort "$work/build-openmpi/install_manifest.txt") \
  <(sort "$work/build-mpich/install_manifest.txt") | tr '\n' ' ')
if [[ $both != "$(printf '%s\n' "${shared[@]}" | sort | tr '\n' ' ')" ]]; then
  echo "both builds install: $both"
  exit 1
fi

# libraries OUTPUT: what the job loaded, libraries of the prefix marked.
libraries() {
  sed -n 's/^loaded //p' "$1" | xargs -r realpath |
    sed -E "s|^$libdir/|prefix:|; s|^/.*/||; s/\\.so[.0-9]*$/.so/" | sort | tr '\n' ' '
}
# check_job MPI OUTPUT: it loaded this build's libraries and its own MPI's.
check_job() {
  local expected got
  expected="${mpi_library[$1]} prefix:libvarn_util.so prefix:libvarn_uuid_$1.so "
  got=$(libraries "$2")
  [[ $got == "$expected" ]] || { echo "$2: loaded $got, not $expected"; exit 1; }
}

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
for mpi in openmpi mpich; do
  libdir=$(realpath "$(pkg-config --variable=libdir varn-uuid-$mpi)")
  [[ $(pkg-config --variable=mpi varn-uuid-$mpi) == "${implementation[$mpi]}" ]] ||
    { echo "varn-uuid-$mpi.pc does not name ${implementation[$mpi]}"; exit 1; }

  # shellcheck disable=SC2046
  mpicc.$mpi -Wall -Wextra -Werror "$here/consumer.c" -o "$work/consumer_pkg_config_$mpi" \
    $(pkg-config --cflags --libs varn-uuid-$mpi) -Wl,-rpath,"$libdir"
  ${job[$mpi]} "$work/consumer_pkg_config_$mpi" >"$work/pkg_config_$mpi.out"
  check_job $mpi "$work/pkg_config_$mpi.out"

  cmake -S "$here" -B "$work/consumer_$mpi" -DCMAKE_PREFIX_PATH="$prefix" \
    -DVARN_UUID_PACKAGE=VarnUuid_$mpi -DMPI_C_COMPILER=mpicc.$mpi >"$work/consumer_$mpi.log"
  grep -qF -- "-- VarnUuid_$mpi is built against ${implementation[$mpi]}" \
    "$work/consumer_$mpi.log" || { echo "VarnUuid_$mpi does not name its MPI"; exit 1; }
  cmake --build "$work/consumer_$mpi" >/dev/null
  ${job[$mpi]} "$work/consumer_$mpi/consumer" >"$work/find_package_$mpi.out"
  check_job $mpi "$work/find_package_$mpi.out"

  # The build's program, under its own name and with a page of its own that
  # names it wherever it names the command, which man shows by that name.
  page=$prefix/share/man/man1/varn-uuid-$mpi.1
  [[ -f $page && ! -L $page ]] && ! grep -q '^\.so ' "$page" ||
    { echo "varn-uuid-$mpi.1 is no page of its own"; exit 1; }
  if grep -nE 'varn-uuid([^-_.A-Za-z0-9]|$)' "$page" ||
    ! grep -qx ".Nm varn-uuid-$mpi" "$page" || ! grep -qix ".Dt varn-uuid-$mpi 1" "$page"; then
    echo "varn-uuid-$mpi.1 names varn-uuid (above), or not varn-uuid-$mpi in its title and NAME"
    exit 1
  fi
  if command -v man >/dev/null; then
    MANPATH=$prefix/share/man man -P cat varn-uuid-$mpi 2>/dev/null |
      sed -n '/^NAME$/{n;p;}' | grep -q "varn-uuid-$mpi " ||
      { echo "man varn-uuid-$mpi does not show the page of varn-uuid-$mpi"; exit 1; }
  fi
  ${job[$mpi]} "$prefix/bin/varn-uuid-$mpi" --version >"$work/version_$mpi.out"
  grep -q "^MPI: ${implementation[$mpi]}" "$work/version_$mpi.out" ||
    { echo "varn-uuid-$mpi does not run with ${implementation[$mpi]}"; exit 1; }
done

# A project that finds its MPI before the package, which finds it again.
cmake -S "$here" -B "$work/mpi_first" -DCMAKE_PREFIX_PATH="$prefix" -DFIND_MPI_FIRST=ON \
  -DVARN_UUID_PACKAGE=VarnUuid_openmpi -DMPI_C_COMPILER=mpicc.openmpi >"$work/mpi_first.log" ||
  { echo "a project with Open MPI, found first, did not configure against VarnUuid_openmpi"; exit 1; }

# The Open MPI build's package, asked for by a project whose MPI is MPICH,
# whether the project finds its MPI after the package or before it.
told="VarnUuid_openmpi is built against Open MPI, but this project's MPI is MPICH"
for mpi_first in OFF ON; do
  log=$work/mixed_mpi_first_$mpi_first.log
  if cmake -S "$here" -B "$work/mixed_mpi_first_$mpi_first" -DCMAKE_PREFIX_PATH="$prefix" \
    -DFIND_MPI_FIRST=$mpi_first -DVARN_UUID_PACKAGE=VarnUuid_openmpi \
    -DMPI_C_COMPILER=mpicc.mpich >"$log" 2>&1; then
    echo "a project with MPICH (FIND_MPI_FIRST=$mpi_first) configured against VarnUuid_openmpi"
    exit 1
  fi
  # ... and names the package of that MPI.
  tr -s ' \n' '  ' <"$log" | grep -F "$told" | grep -qF "find_package(VarnUuid_mpich)" || {
    echo "configuring with the other MPI (FIND_MPI_FIRST=$mpi_first) failed, but not with: $told" \
      "... find_package(VarnUuid_mpich)"
    cat "$log"
    exit 1
  }
done
# Neither build has a program varn-uuid, nor its page.
[[ ! -e $prefix/share/man/man1/varn-uuid.1 ]] || { echo "the builds install varn-uuid.1"; exit 1; }
echo "side by side: Open MPI and MPICH builds in one prefix, each consumer ran on its own"
