/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// What each rank tells rank 0 of its identifiers, for the findings: its
// process, its host's name and its first identifier's fields.
#ifndef VARN_UUID_TOOL_RANK_REPORT_H
#define VARN_UUID_TOOL_RANK_REPORT_H

#include <mpi.h>

#include <vector>

#include "findings.h"
#include "record.h"
#include "records.h"

namespace varn_uuid_tool {

// On every rank of comm, given its first identifier: on rank 0, every
// rank's report in rank order; on the others, none.
std::vector<RankReport> gather_reports(const Record &first, MPI_Comm comm,
                                       const Wait &wait = wait_all);

}  // namespace varn_uuid_tool

#endif
