/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The equal identifiers among every rank's: the merge of records.h, counted
// by repeat_counter.h's RepeatCounter, for check and for the probe of equal
// identifiers alike.
#ifndef VARN_UUID_TOOL_REPEATS_H
#define VARN_UUID_TOOL_REPEATS_H

#include <mpi.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "records.h"
#include "repeat_counter.h"

namespace varn_uuid_tool {

// Called with each record in the merged order, once it is counted, and the
// number of records counted so far.
using EachRecord =
    std::function<void(const Record &record, unsigned long long counted)>;

// On rank 0: counts the equal ones among its own sorted records and the
// per_rank that every other rank sorted and hands over with send_records,
// read into spare's chunks while they last.
RepeatCounter count_repeats(std::vector<Record> own, std::size_t per_rank,
                            MPI_Comm comm, SpareChunks &spare,
                            const EachRecord &each,
                            const Wait &wait = wait_all);

}  // namespace varn_uuid_tool

#endif
