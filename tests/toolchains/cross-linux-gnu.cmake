# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Cross build for another Linux host with Debian's cross compilers
# (g++-TRIPLET), whose tests run under qemu-user (qemu-user-static), the
# host named by two cache variables that the cross presets set:
#   CROSS_TRIPLET  the GNU triplet, as in s390x-linux-gnu
#   CROSS_QEMU     qemu's name of the processor, as in s390x (qemu-s390x-static)
# The presets also take MPI's header from the stand-in of tests/standin_mpi,
# since no MPI is built for the target.
foreach(variable IN ITEMS CROSS_TRIPLET CROSS_QEMU)
  if(NOT ${variable})
    message(FATAL_ERROR "cross-linux-gnu.cmake needs ${variable} (see the file's head)")
  endif()
endforeach()
# The checks that CMake compiles are for the same host.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET CROSS_QEMU)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_QEMU})
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The target's loader and libraries. Its loader would otherwise search the
# host's folders too, where a 32-bit host libc (/lib32, from the multilib
# packages that clang's runtime pulls in) can be taken for the target's: the
# first pthread_create then never returns.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CROSS_QEMU}-static -L /usr/${CROSS_TRIPLET}
    -E LD_LIBRARY_PATH=/usr/${CROSS_TRIPLET}/lib)
