# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Shared by the scripts: the Debian packages they need, and MPI as root.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The Debian packages that scripts/demo needs: those the README tells a user
# to install, as the demo builds as a user does. netbase's /etc/hosts, which
# a minimal system lacks, names localhost, which MPI's launchers look up:
# without it each lookup asks the DNS, and now and then a job waits 5 s for
# its answer.
demo_packages=(g++ cmake make pkgconf man-db netbase libopenmpi-dev openmpi-bin)
# ... and those that scripts/test adds, the packages of every development
# build of CMakePresets.json: Ninja, GoogleTest, a JSON parser that reads
# back what the program writes, the benchmarks' libraries, the format and
# the lint, locales for the text tests, MPICH beside Open MPI, clang for
# fuzzing and ThreadSanitizer, memcheck, the cross builds for other hosts
# (with GoogleTest's sources), the ABI check, the builds of
# Autotools, libtool and Meson that take the module in, the manual pages'
# lint (with the C library's pages, which they refer to), the licence of
# every file, and the Slurm cluster that the program's tests make
# (tools/varn-uuid/tests/cluster/): its daemons, commands and munge, ip for
# its network and ps.
test_packages=(ninja-build binutils locales python3 libgtest-dev googletest
  nlohmann-json3-dev libbenchmark-dev uuid-dev libboost-dev clang-format
  clang-tidy libmpich-dev mpich clang libclang-rt-14-dev valgrind
  g++-s390x-linux-gnu g++-mips64el-linux-gnuabi64 g++-arm-linux-gnueabihf
  g++-powerpc-linux-gnu qemu-user-static abigail-tools
  autoconf automake libtool meson mandoc manpages-dev reuse
  slurmd slurmctld slurm-client munge iproute2 procps)

# munge's setup makes its key as the user munge, which cannot even start a
# shell where other users may not search / (a system unpacked into a folder
# of mode 0700, as a chroot may be): there, the key is made beforehand as
# munge's setup makes it, and the setup takes it. The tests' clusters have
# keys of their own.
munge_key_for_a_closed_root() {
  [[ -e /etc/munge/munge.key ]] && return 0
  [[ $(stat -c %A /) == ?????????x ]] && return 0
  echo "/ is closed to other users: making /etc/munge/munge.key for munge's setup" >&2
  mkdir -p -m 0700 /etc/munge
  dd if=/dev/urandom of=/etc/munge/munge.key bs=1024 count=1 status=none
  chmod 0400 /etc/munge/munge.key
}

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
  munge_key_for_a_closed_root
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Open MPI refuses to start as root unless told that it is meant: for the
# jobs that the scripts start themselves (the tests' are told by
# tests/harness/launcher.cmake).
if [[ $(id -u) -eq 0 ]]; then
  export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi

# build PRESET TARGET...: configures the preset's folder and builds what
# changed of the targets.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null || return
  cmake --build --preset "$preset" --target "$@"
}
