# Which MPI implementation the target MPI::MPI_C compiles against, as its
# mpi.h says: "Open MPI", "MPICH" (whose macros the implementations built on
# it, with its ABI, define too), or "" for any other. Used by the build to
# name its MPI in the package files, and by the installed package to compare
# that with the MPI its consumer found.
function(varn_uuid_mpi_implementation result)
  set(work ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/VarnUuidMPI)
  set(${result} "" PARENT_SCOPE)
  foreach(implementation IN ITEMS "Open MPI=OPEN_MPI" "MPICH=MPICH_VERSION")
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${implementation}")
    set(source ${work}/${CMAKE_MATCH_2}.c)
    file(WRITE ${source} "#include <mpi.h>\n#ifndef ${CMAKE_MATCH_2}\n#error\n#endif\n")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(varn_uuid_mpi_is ${work}/${CMAKE_MATCH_2} ${source}
                LINK_LIBRARIES MPI::MPI_C)
    set(is ${varn_uuid_mpi_is})
    unset(varn_uuid_mpi_is CACHE)  # MPI may be another one on the next run
    if(is)
      set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
