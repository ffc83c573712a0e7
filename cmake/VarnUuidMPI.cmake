# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# varn_uuid_mpi_implementation(RESULT): which MPI implementation FindMPI
# found, as its library's version string says (find_package(MPI) with
# MPI_DETERMINE_LIBRARY_VERSION): "Open MPI", "MPICH", or "" for any other
# or where the string is unknown (a cross build). The build names its MPI so
# in the package files; the installed package compares it with its
# consumer's.
function(varn_uuid_mpi_implementation result)
  if(MPI_C_LIBRARY_VERSION_STRING MATCHES "^Open MPI ")
    set(${result} "Open MPI" PARENT_SCOPE)
  elseif(MPI_C_LIBRARY_VERSION_STRING MATCHES "^MPICH Version:")
    set(${result} "MPICH" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()
