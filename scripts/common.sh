# Shared by the scripts: packages, MPI as root, and incremental builds.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

# Debian packages that building and testing the module needs.
base_packages=(g++ cmake ninja-build pkgconf binutils locales
  libopenmpi-dev openmpi-bin libgtest-dev libbenchmark-dev uuid-dev libboost-dev
  clang-format clang-tidy)
# ... and that the checks of scripts/test add: fuzzing and ThreadSanitizer
# with clang, memcheck, MPICH beside Open MPI, a big-endian cross build, the
# ABI check, and reading CTest's results.
check_packages=(clang libclang-rt-14-dev valgrind libmpich-dev mpich
  g++-s390x-linux-gnu qemu-user-static googletest abigail-tools python3)

# Each MPI implementation by its own wrappers, whichever is the default; and
# warnings as errors, as this project's own development build.
openmpi=(-DMPI_C_COMPILER=mpicc.openmpi -DMPIEXEC_EXECUTABLE=/usr/bin/mpiexec.openmpi
  -DVARN_UUID_WERROR=ON)
mpich=(-DMPI_C_COMPILER=mpicc.mpich -DMPIEXEC_EXECUTABLE=/usr/bin/mpiexec.mpich
  -DVARN_UUID_WERROR=ON)

# Installs the missing ones when run as root; otherwise names them and stops.
require_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Open MPI refuses to start as root unless told that it is meant.
if [[ $(id -u) -eq 0 ]]; then
  export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi

# configure DIR [CMAKE_ARGS...]: configures DIR when it has no build files
# yet or was configured with other arguments; a folder whose configure failed
# or was cut short starts afresh.
configure() {
  local dir=$1
  shift
  local wanted
  wanted=$(printf '%s\n' "CC=${CC-}" "CXX=${CXX-}" "$@")
  if [[ -f $dir/build.ninja && -f $dir/configured-with &&
        $(<"$dir/configured-with") == "$wanted" ]]; then
    return 0
  fi
  if [[ ! -f $dir/build.ninja ]]; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  rm -f "$dir/configured-with"
  cmake -S "$root" -B "$dir" -G Ninja "$@" || return
  printf '%s\n' "$wanted" >"$dir/configured-with"
}

# build DIR [CMAKE_ARGS...]: configures DIR if needed, then builds what
# changed; TARGET, if set, limits the build to those targets.
build() {
  configure "$@" || return
  # shellcheck disable=SC2086
  cmake --build "$1" -j "$jobs" ${TARGET:+--target $TARGET}
}

# build_fuzz SECONDS: the fuzzing build (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer), its test set to run for SECONDS.
build_fuzz() {
  CC=clang CXX=clang++ TARGET=varn_uuid_records_fuzz build "$root/build-fuzz" "${openmpi[@]}" \
    -DVARN_UUID_FUZZ=ON -DVARN_UUID_SANITIZERS=address,undefined -DVARN_UUID_FUZZ_SECONDS="$1"
}
