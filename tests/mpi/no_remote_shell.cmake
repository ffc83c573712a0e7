# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# A job runs as the tests launch it where the builder's environment names a
# remote shell that is not there, as on a build daemon.
#   cmake -DLAUNCHER_SETTINGS=FILE -DJOB="COMMAND;..." -P no_remote_shell.cmake
set(ENV{OMPI_MCA_plm_rsh_agent} /nonexistent/ssh)
include(${LAUNCHER_SETTINGS})
execute_process(COMMAND ${JOB} RESULT_VARIABLE status TIMEOUT 100)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the job ended with ${status}, with a remote shell that is not there")
endif()
