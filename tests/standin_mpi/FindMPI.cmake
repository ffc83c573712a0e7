# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Stands in for CMake's FindMPI where no MPI implementation is built for the
# target, as in a cross build (CMAKE_MODULE_PATH names this folder): MPI's
# header alone, from here, with no library and no launcher. The module's
# code then compiles, and the unit tests link it against the test double of
# its two MPI calls; nothing that needs a real MPI is built or run.
if(NOT TARGET MPI::MPI_C)
  add_library(MPI::MPI_C INTERFACE IMPORTED)
  set_target_properties(MPI::MPI_C PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR})
endif()
set(MPI_FOUND TRUE)
set(MPI_C_FOUND TRUE)
