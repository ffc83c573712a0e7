# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The tests' harness, for the library's tests and the program's alike: the
# jobs, the unit tests' discovery and the tests of scripts. It is included
# after find_package(MPI), with varn_uuid_mpi set to the MPI the build is for
# ("Open MPI", "MPICH" or ""), by the top folder of the tests that launch
# jobs.
#   job.sh          every process a job starts ends with it
#   own_hosts.sh    each rank as on a host of its own (namespaces)
#   launcher.cmake  what every launcher is told (as root, no remote shell)
#   mpi_main.cpp    main of a GoogleTest program that runs as a job
#   doc_blocks.py   the code blocks of a document, for the tests that run them
include_guard(DIRECTORY)

set(varn_uuid_harness ${CMAKE_CURRENT_LIST_DIR})
set(varn_uuid_job_sh ${varn_uuid_harness}/job.sh)
set(varn_uuid_own_hosts_sh ${varn_uuid_harness}/own_hosts.sh)
set(varn_uuid_doc_blocks ${varn_uuid_harness}/doc_blocks.py)
set(varn_uuid_launcher_settings ${varn_uuid_harness}/launcher.cmake)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${varn_uuid_launcher_settings})

# varn_uuid_launcher_mpi(VAR LAUNCHER): in VAR, whose launcher LAUNCHER is,
# as it says itself: "Open MPI", "MPICH", or "".
function(varn_uuid_launcher_mpi var launcher)
  execute_process(COMMAND ${launcher} --version OUTPUT_VARIABLE said ERROR_VARIABLE said
                  TIMEOUT 30)
  varn_uuid_mpi_implementation(mpi "${said}")
  set(${var} "${mpi}" PARENT_SCOPE)
endfunction()

# The jobs run under the launcher of the build's MPI. FindMPI takes the
# first mpiexec it finds, which may be another MPI's (Debian's
# /usr/bin/mpiexec is Open MPI's where both are installed): then the one
# beside MPI_C_COMPILER with its name (mpicc.mpich, mpiexec.mpich) is taken,
# or the configure says what to set.
if(MPIEXEC_EXECUTABLE AND varn_uuid_mpi)
  varn_uuid_launcher_mpi(launcher_mpi ${MPIEXEC_EXECUTABLE})
  if(launcher_mpi AND NOT launcher_mpi STREQUAL varn_uuid_mpi)
    cmake_path(GET MPI_C_COMPILER PARENT_PATH compiler_dir)
    cmake_path(GET MPI_C_COMPILER FILENAME compiler_name)
    string(REPLACE mpicc mpiexec beside ${compiler_name})
    find_program(varn_uuid_beside NAMES ${beside} HINTS ${compiler_dir} NO_CACHE)
    if(varn_uuid_beside)
      varn_uuid_launcher_mpi(beside_mpi ${varn_uuid_beside})
    endif()
    if(NOT varn_uuid_beside OR NOT beside_mpi STREQUAL varn_uuid_mpi)
      message(FATAL_ERROR "The tests' launcher ${MPIEXEC_EXECUTABLE} is ${launcher_mpi}'s, but "
        "this build's MPI is ${varn_uuid_mpi} (MPI_C_COMPILER: ${MPI_C_COMPILER}): set "
        "MPIEXEC_EXECUTABLE to ${varn_uuid_mpi}'s mpiexec")
    endif()
    message(STATUS "The tests' launcher: ${varn_uuid_beside}, ${varn_uuid_mpi}'s, as "
                   "${MPIEXEC_EXECUTABLE} is ${launcher_mpi}'s")
    set(MPIEXEC_EXECUTABLE ${varn_uuid_beside} CACHE FILEPATH "Executable for running MPI programs." FORCE)
  endif()
endif()

# Jobs of more ranks than cores.
if(varn_uuid_mpi STREQUAL "Open MPI")
  set(varn_uuid_oversubscribe --oversubscribe)
else()
  set(varn_uuid_oversubscribe "")
endif()

# varn_uuid_mpi_job(VAR RANKS HOSTS): in VAR, the launcher of a job of RANKS,
# up to the program; where HOSTS is not empty, each rank as on a host of its
# own named HOSTS and its rank (own_hosts.sh, which exits 77 where that
# cannot be made).
function(varn_uuid_mpi_job var ranks hosts)
  set(job ${MPIEXEC_EXECUTABLE} ${MPIEXEC_NUMPROC_FLAG} ${ranks} ${varn_uuid_oversubscribe}
          ${MPIEXEC_PREFLAGS})
  if(hosts)
    set(job ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/own_hosts.sh ${hosts} ${job} --)
  endif()
  set(${var} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/job.sh ${job} PARENT_SCOPE)
endfunction()

# varn_uuid_mpi_test_properties(NAME RANKS): those of every job's test.
function(varn_uuid_mpi_test_properties name ranks)
  # MPI libraries keep allocations to the end of the process. A job ends
  # within seconds; one that hangs fails by its name after two minutes. A job
  # of more than two ranks takes two of CTest's processors: on a machine of
  # few cores, more would wait until every other test had ended, and then
  # run alone, while its ranks mostly wait for one another to start.
  set(processors ${ranks})
  if(processors GREATER 2)
    set(processors 2)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "mpi;distribution"
    TIMEOUT 120
    PROCESSORS ${processors}
    SKIP_RETURN_CODE 77
    ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
endfunction()

# varn_uuid_add_mpi_test(NAME RANKS TARGET [OWN_HOSTS PREFIX] [ARGS...]):
# TARGET as a job of RANKS, on hosts of their own with OWN_HOSTS.
function(varn_uuid_add_mpi_test name ranks target)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "OWN_HOSTS" "")
  varn_uuid_mpi_job(job ${ranks} "${arg_OWN_HOSTS}")
  add_test(NAME ${name}
    COMMAND ${job} $<TARGET_FILE:${target}> ${MPIEXEC_POSTFLAGS} ${arg_UNPARSED_ARGUMENTS})
  varn_uuid_mpi_test_properties(${name} ${ranks})
endfunction()

# varn_uuid_add_mpi_gtest(TARGET SOURCE...): a GoogleTest program that runs
# as an MPI job, every rank running every test and rank 0 reporting; its
# main is compiled once in each project.
function(varn_uuid_add_mpi_gtest target)
  set(main ${PROJECT_NAME}_mpi_gtest_main)
  if(NOT TARGET ${main})
    add_library(${main} STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/mpi_main.cpp)
    target_link_libraries(${main} PUBLIC MPI::MPI_C GTest::gtest)
    target_compile_definitions(${main} PRIVATE OMPI_SKIP_MPICXX MPICH_SKIP_MPICXX)
    target_compile_options(${main} PRIVATE -O0)
  endif()
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ${main})
endfunction()

# varn_uuid_discover_unit_tests(TARGET LIST ARGS...): each test of the
# GoogleTest program TARGET a test of CTest's (gtest_discover_tests with
# ARGS, after include(GoogleTest)), the list of them in LIST, labelled unit
# and distribution. As gtest_discover_tests gives each test one label at the
# most, CTest gives them both once it has read them.
function(varn_uuid_discover_unit_tests target list)
  gtest_discover_tests(${target} NO_PRETTY_VALUES TEST_LIST ${list} ${ARGN})
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/${list}_labels.cmake)
  file(WRITE ${labels} "if(${list})
  set_tests_properties(\${${list}} PROPERTIES LABELS \"unit;distribution\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
endfunction()

# varn_uuid_python_test(NAME SCRIPT LABELS): the test NAME of the Python
# script SCRIPT, which skips, saying why, where there is no python3.
function(varn_uuid_python_test name script labels)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME ${name} COMMAND Python3::Interpreter -B ${script})
  else()
    cmake_path(GET script FILENAME file)
    add_test(NAME ${name} COMMAND sh -c "echo 'skipped: no python3 to run ${file}'; exit 77")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 60 SKIP_RETURN_CODE 77)
endfunction()
