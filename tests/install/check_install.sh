#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Installs the build into a fresh prefix, WORK_DIR/prefix, and moves it,
# checks that the package files name no path of this machine, builds a C
# consumer against it with pkg-config (with cc alone too, for static
# libraries), runs it and the installed varn-uuid as MPI jobs, and checks
# what the installed shared libraries export and reference. The consumers
# of its CMake package are projects of their own (tests/CMakeLists.txt),
# on the prefix this leaves.
#   check_install.sh BUILD_DIR WORK_DIR MPI_C_COMPILER SHARED PROGRAM NAME MPIEXEC...
# NAME is the program's, varn-uuid with the build's suffix (varn-uuid-mpich):
# the names of the package's files follow from it; PROGRAM is ON where the
# build makes the program too.
set -euo pipefail
build=$1 work=$2 mpicc=$3 shared=$4 with_program=$5 program=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/prefix
source "$here/names.sh"

# The build's settings that a packager may give (CONTRIBUTING.md).
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
relocatable=$(setting VARN_UUID_RELOCATABLE_PKGCONFIG)
configured_prefix=$(setting CMAKE_INSTALL_PREFIX)
configured_libdir=$(setting CMAKE_INSTALL_LIBDIR)

rm -rf "$work"
if [[ $relocatable == ON ]]; then
  # Installed into one folder and used from another: nothing may lead back.
  cmake --install "$build" --prefix "$work/moved_from" >/dev/null
  mv "$work/moved_from" "$prefix"
else
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi

pc=$(find "$prefix" -name "$pc_uuid.pc")
config=$(find "$prefix" -name "${package}Config.cmake")
version=$(find "$prefix" -name "${package}ConfigVersion.cmake")
files=(include/varn_uuid.h include/varn_util.h)
[[ $with_program == ON ]] && files+=("bin/$program" "share/man/man1/$program.1")
for file in "${files[@]}"; do
  test -f "$prefix/$file" || { echo "missing $file"; exit 1; }
done
[[ -n $pc && -n $config && -n $version ]] || { echo "missing package files"; exit 1; }
[[ $config == "$prefix"/lib*/cmake/$package/* ]] || { echo "config at $config"; exit 1; }

# Paths only through ${prefix} and the like in the pkg-config files, or the
# prefix installed into where they name it; none of this machine's MPI,
# build or sources in any package file. Comments aside, CMake's own files
# name the folder they were configured to go to where that is under /usr,
# to see through a /lib that links to /usr/lib.
package_lines() {
  local file
  for file in "$(dirname "$pc")"/*.pc "$(dirname "$config")"/*; do
    grep -v '^[[:space:]]*#' "$file" | grep -vxF "prefix=$prefix" |
      grep -vF "\"$configured_prefix/$configured_libdir/cmake/$package\"" |
      sed "s/^/${file##*/}: /" || true
  done
}
if package_lines | grep -E '^[^ ]+\.pc: ([a-z_]+=|.*[ ,:])/'; then
  echo "absolute paths in the pkg-config files above"
  exit 1
fi
source_dir=$(cd "$here/../.." && pwd)
if package_lines | grep -F -e "$source_dir" -e "$(cd "$build" && pwd)" -e "$work/moved_from" -e /usr/; then
  echo "paths of the build machine in the package files above"
  exit 1
fi
if [[ $relocatable != ON ]] && ! grep -qxF "prefix=$prefix" "$pc"; then
  echo "$pc does not name the prefix installed into, $prefix"
  exit 1
fi

export PKG_CONFIG_PATH=$(dirname "$pc")
# Where the modules name the prefix, the flags and libdir, which a program's
# RUNPATH takes, are plain paths of it: no /../, which pkgconf leaves as it
# is. Moved, pkgconf's --define-prefix finds the prefix where they lie.
if [[ $relocatable != ON ]]; then
  for module in "$pc_uuid" "$pc_util"; do
    flags="$(pkg-config --cflags --libs "$module") $(pkg-config --variable=libdir "$module")"
    if grep -qE '(^|/)\.\.(/|$| )' <<<"$flags" || ! grep -qF -- "-L$prefix/" <<<"$flags"; then
      echo "$module.pc gives '$flags', not plain paths of $prefix"
      exit 1
    fi
  done
fi
if [[ $relocatable != ON && $configured_libdir == lib ]]; then
  cp -a "$prefix" "$work/moved"
  flags=$(PKG_CONFIG_PATH=${PKG_CONFIG_PATH/#$prefix/$work/moved} \
    pkg-config --define-prefix --cflags --libs "$pc_uuid")
  [[ " $flags " == *" -I$work/moved/include "*" -L$work/moved/$configured_libdir "* &&
    $flags != *"$prefix/"* ]] ||
    { echo "moved, $pc_uuid.pc gives with --define-prefix '$flags'"; exit 1; }
  rm -rf "$work/moved"
fi
libdir=$(realpath "$(pkg-config --variable=libdir "$pc_uuid")")
# Without the installed RUNPATHs (CMAKE_SKIP_INSTALL_RPATH, as distributions
# build), libvarn_uuid finds libvarn_util where the loader looks, as a
# system's libraries do: here, where LD_LIBRARY_PATH says.
if [[ $(setting CMAKE_SKIP_INSTALL_RPATH) =~ ^(ON|TRUE|YES|1)$ ]]; then
  export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
fi
static=$([[ $shared == ON ]] || echo --static)
# shellcheck disable=SC2046
"$mpicc" -Wall -Wextra -Werror "$here/consumer.c" -o "$work/consumer_pkg_config" \
  $(pkg-config $static --cflags --libs "$pc_uuid") -Wl,-rpath,"$libdir"
"$@" "$work/consumer_pkg_config" | tee "$work/pkg_config.out"
if [[ $shared == ON ]]; then
  loaded=$(sed -n 's/^loaded //p' "$work/pkg_config.out" | xargs -r realpath)
  grep -q "^$libdir/libvarn_uuid$lib_suffix\.so" <<<"$loaded" ||
    { echo "the consumer did not load the installed libvarn_uuid: $loaded"; exit 1; }
else
  # The static archive's MPI calls are left for the program's link: the MPI
  # module that varn-uuid requires gives them, so no mpicc is needed.
  # shellcheck disable=SC2046
  cc -Wall -Wextra -Werror "$here/consumer.c" -o "$work/consumer_cc" \
    $(pkg-config --static --cflags --libs "$pc_uuid")
  "$@" "$work/consumer_cc"
fi

# VARN_Util_swap_bytes alone, through its own module.
printf '#include <varn_util.h>\nint main(void) { unsigned char b[2] = {1, 2};
VARN_Util_swap_bytes(b, 2, 1); return b[0] != 2; }\n' >"$work/util_consumer.c"
# shellcheck disable=SC2046
cc -Wall -Werror "$work/util_consumer.c" -o "$work/util_consumer" \
  $(pkg-config $static --cflags --libs "$pc_util") -Wl,-rpath,"$libdir"
"$work/util_consumer"

# The program, as a job from the prefix, with the prefix's library.
if [[ $with_program == ON ]]; then
  "$@" "$prefix/bin/$program" check -n 100 | tee "$work/check.out"
  grep -q '^ranks  *1 rank on 1 host, 100 identifiers each$' "$work/check.out" ||
    { echo "$program check printed no table"; exit 1; }
fi
if [[ $with_program == ON && $shared == ON ]]; then
  loaded=$(ldd "$prefix/bin/$program" | awk '$1 ~ /^libvarn_uuid/ { print $3 }' | xargs -r realpath)
  grep -q "^$libdir/libvarn_uuid$lib_suffix\.so" <<<"$loaded" ||
    { echo "$program does not load the installed libvarn_uuid: $loaded"; exit 1; }
fi

# MPI and the utility are the library's own to link: required privately,
# so that a dynamic link names neither.
[[ -z $(pkg-config --print-requires "$pc_uuid") ]] ||
  { echo "$pc_uuid.pc requires $(pkg-config --print-requires "$pc_uuid") of every link"; exit 1; }
private=$(pkg-config --print-requires-private "$pc_uuid")
grep -q "^$pc_util = " <<<"$private" && grep -qE '^(ompi-c|mpich)$' <<<"$private" ||
  { echo "$pc_uuid.pc requires privately '$private', not $pc_util and its MPI's module"; exit 1; }

# The pkg-config module names the MPI it was built against, as the CMake
# package does (its consumer's EXPECTED_MPI).
mpi=$(pkg-config --variable=mpi "$pc_uuid")
[[ $mpi == "Open MPI" || $mpi == MPICH ]] || { echo "$pc_uuid.pc names MPI '$mpi'"; exit 1; }

[[ $shared == ON ]] || exit 0

# Each name at the version of the interface that brought it.
source "$here/../abi/symbols.sh"
for lib in uuid util; do
  mapfile -t names < <(interface_exports $lib)
  expect_exports "$libdir/libvarn_$lib$([[ $lib == util ]] || echo "$lib_suffix").so" "${names[@]}"
done
expect_pmpi_only "$libdir/libvarn_uuid$lib_suffix.so"
# Both name the C library, which a distribution's tools read as what they
# need, though the utility calls none of it.
for lib in "libvarn_uuid$lib_suffix.so" libvarn_util.so; do
  readelf -d "$libdir/$lib" | grep -qF '(NEEDED)             Shared library: [libc.so' ||
    { echo "$lib does not name the C library:"; readelf -d "$libdir/$lib" | grep NEEDED; exit 1; }
done
undefined=$(nm -D --undefined-only --without-symbol-versions "$libdir/libvarn_uuid$lib_suffix.so")
grep -qw VARN_Util_swap_bytes <<<"$undefined" ||
  { echo "libvarn_uuid does not call VARN_Util_swap_bytes"; exit 1; }
echo "installed package: consumers built and ran; exports and references as expected"
