/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Where the command waits for the other ranks: every collective and message
// of a command is begun without waiting, and waited for here.
#ifndef VARN_UUID_TOOL_WAIT_H
#define VARN_UUID_TOOL_WAIT_H

#include <mpi.h>

namespace varn_uuid_tool {

struct Job;

// Waits for count requests to complete; step says what the job is doing
// ("exchanging identifiers").
void wait_for(Job &job, MPI_Request *requests, int count, const char *step);

}  // namespace varn_uuid_tool

#endif
