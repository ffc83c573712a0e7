# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Read by CTest before it runs the tests: what every job's launcher is told.
# Open MPI refuses to start as root unless told that it is meant, which it is
# where the tests run as root.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(ENV{OMPI_ALLOW_RUN_AS_ROOT} 1)
  set(ENV{OMPI_ALLOW_RUN_AS_ROOT_CONFIRM} 1)
endif()
# Every job runs on this host alone, so it needs no remote shell, which a
# build daemon has none of (or one set to a path that is not there); Open
# MPI's launcher stops where its agent is not found, unless it is one that
# is: false, never called.
set(ENV{OMPI_MCA_plm_rsh_agent} false)
# Where a rank ends with a status other than 0, Open MPI's launcher ends the
# others and waits a second for them to go, twice, even where all have gone:
# each such job took 2 s more. None is left to wait for, as the program has
# written all it has before any rank ends.
set(ENV{OMPI_MCA_odls_base_sigkill_timeout} 0)
