# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# varn_uuid_mpi_implementation(RESULT [TEXT]): which MPI implementation
# FindMPI found, as its library's version string says (find_package(MPI)
# with MPI_DETERMINE_LIBRARY_VERSION), or that TEXT, what its library or its
# launcher (mpiexec --version) says of itself, names: "Open MPI", "MPICH",
# or "" for any other or where the text is unknown (a cross build). The
# build names its MPI so in the package files; the installed package
# compares it with its consumer's (varn_uuid_mpi_mismatch).
function(varn_uuid_mpi_implementation result)
  set(text "${MPI_C_LIBRARY_VERSION_STRING}")
  if(ARGC GREATER 1)
    set(text "${ARGV1}")
  endif()
  if(text MATCHES "^(Open MPI |[^ ]+ \\(OpenRTE\\) )")
    set(${result} "Open MPI" PARENT_SCOPE)
  elseif(text MATCHES "^(MPICH Version:|HYDRA build details:)")
    set(${result} "MPICH" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

# varn_uuid_mpi_mismatch(PACKAGE RESULT): in RESULT, where the MPI that
# FindMPI found is another implementation than PACKAGE_MPI, the package's,
# what to do about it; else nothing.
function(varn_uuid_mpi_mismatch package result)
  varn_uuid_mpi_implementation(consumers)
  set(ours "${${package}_MPI}")
  if(NOT ours OR NOT consumers OR consumers STREQUAL ours)
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  # Builds for each MPI installed side by side carry its name: VarnUuid_mpich.
  string(TOLOWER "${consumers}" suffix)
  string(REPLACE " " "" suffix "${suffix}")
  set(${result} "${package} is built against ${ours}, but this project's MPI is ${consumers} \
(MPI_C_COMPILER: ${MPI_C_COMPILER}). Set MPI_C_COMPILER to ${ours}'s mpicc, in a new build \
folder or with cmake --fresh, as FindMPI keeps what it found in the cache; or use the package \
built for ${consumers} (find_package(VarnUuid_${suffix}) where the builds for each MPI are \
installed side by side)." PARENT_SCOPE)
endfunction()
