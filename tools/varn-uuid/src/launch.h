// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
// How the process was started, as its launcher tells it in the environment,
// seen before MPI_Init: a launcher whose ranks this build's MPI cannot join
// ends the process with the program's own status, not with what MPI_Init
// or the launcher would make of it.
#ifndef VARN_UUID_TOOL_LAUNCH_H
#define VARN_UUID_TOOL_LAUNCH_H

namespace varn_uuid_tool {

// Before MPI_Init. Where another MPI's launcher started the process (MPICH's
// mpiexec for an Open MPI build, Open MPI's for an MPICH build), says which
// launcher to use, on the launcher's rank 0, and exits with status 3. Where
// no launcher of this MPI's did (a process started alone, or by srun with
// another PMI or none), returns in a child process of this one, which waits
// for it and ends as it does; but where MPI_Init ends the child by itself,
// as Open MPI's does with status 1 where it cannot start, says so and exits
// with status 3.
void check_launch();

// Right after MPI_Init: MPI has started, and the process's status from now
// on is the program's.
void mpi_started();

}  // namespace varn_uuid_tool

#endif
