#!/usr/bin/env bash
# Installs the build into a fresh prefix, builds a C consumer against it with
# pkg-config and with find_package, runs both as MPI jobs, and checks what the
# installed shared libraries export and reference.
#   check_install.sh BUILD_DIR WORK_DIR MPI_C_COMPILER SHARED MPIEXEC...
set -euo pipefail
build=$1 work=$2 mpicc=$3 shared=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/prefix

rm -rf "$work"
cmake --install "$build" --prefix "$prefix" >/dev/null

pc=$(find "$prefix" -name varn-uuid.pc)
config=$(find "$prefix" -name VarnUuidConfig.cmake)
version=$(find "$prefix" -name VarnUuidConfigVersion.cmake)
for file in include/varn_uuid.h include/varn_util.h; do
  test -f "$prefix/$file" || { echo "missing $file"; exit 1; }
done
[[ -n $pc && -n $config && -n $version ]] || { echo "missing package files"; exit 1; }
[[ $config == "$prefix"/lib*/cmake/VarnUuid/* ]] || { echo "config at $config"; exit 1; }

export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir varn-uuid)
static=$([[ $shared == ON ]] || echo --static)
# shellcheck disable=SC2046
"$mpicc" -Wall -Wextra -Werror "$here/consumer.c" -o "$work/consumer_pkg_config" \
  $(pkg-config $static --cflags --libs varn-uuid) -Wl,-rpath,"$libdir"
"$@" "$work/consumer_pkg_config"

cmake -S "$here" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DMPI_C_COMPILER="$mpicc" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$@" "$work/consumer/consumer"

[[ $shared == ON ]] || exit 0

# Each name at the version of the interface that brought it; the version
# nodes themselves (absolute symbols) left out.
exported() { nm -D --defined-only "$1" | awk '$2 != "A" {print $3}' | sort | tr '\n' ' '; }
expected_uuid=$(printf '%s@@VARN_UUID_0.1 ' VARN_UUID_NULL VARN_Uuid_compare VARN_Uuid_copy \
  VARN_Uuid_finalize VARN_Uuid_generate VARN_Uuid_init VARN_Uuid_is_equal VARN_Uuid_sprint \
  VARN_Uuid_swap_bytes)
got=$(exported "$libdir/libvarn_uuid.so")
[[ $got == "$expected_uuid" ]] || { echo "libvarn_uuid exports: $got"; exit 1; }
got=$(exported "$libdir/libvarn_util.so")
[[ $got == "VARN_Util_swap_bytes@@VARN_UTIL_0.1 " ]] || { echo "libvarn_util exports: $got"; exit 1; }

undefined=$(nm -D --undefined-only --without-symbol-versions "$libdir/libvarn_uuid.so" |
  awk '{print $2}')
if grep -E '^MPI_' <<<"$undefined"; then
  echo "libvarn_uuid references the MPI_ names above, which a profiling layer intercepts"
  exit 1
fi
for name in PMPI_Wtime PMPI_Get_processor_name VARN_Util_swap_bytes; do
  grep -qx "$name" <<<"$undefined" || { echo "libvarn_uuid does not call $name"; exit 1; }
done
echo "installed package: consumers built and ran; exports and references as expected"
