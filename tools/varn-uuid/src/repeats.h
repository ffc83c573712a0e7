/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The equal identifiers among every rank's, counted by all the ranks
// together, for check and for the probe of equal identifiers alike. Each
// record goes to the rank that its key (record.h) chooses, so that all the
// copies of a value meet on one rank, which sorts what it receives and
// counts them; rank 0 adds up what every rank counted. The records go in
// rounds, each of the records whose keys fall in a range of its own, so
// that beside its own a rank holds what it receives in one round alone.
#ifndef VARN_UUID_TOOL_REPEATS_H
#define VARN_UUID_TOOL_REPEATS_H

#include <mpi.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "repeat_counter.h"

namespace varn_uuid_tool {

// The records that a rank receives in a round on average, at the most, as
// the program counts them: 16 MiB.
constexpr unsigned long long round_records = 1ULL << 19;

// The rounds of a job of size ranks, where no rank has more than per_rank
// records and a rank receives per_round in a round on average at the most,
// and the records that each rank makes room for to receive those of a
// round: what it receives in one on average, and a margin for the spread of
// the keys.
struct Rounds {
  int count;
  std::size_t room;
};
Rounds rounds_of(unsigned long long per_rank, int size,
                 unsigned long long per_round);

// Waits for requests to complete; step says what the job is doing.
using Wait =
    std::function<void(MPI_Request *requests, int count, const char *step)>;

// On rank 0, after the records are ordered for the rounds and after each
// round: how many records of the job are counted, of how many.
using Counted =
    std::function<void(unsigned long long counted, unsigned long long records)>;

// On every rank of comm together: counts the equal records among all of
// theirs, own, which it reorders, in the rounds of per_round records,
// received into room, which holds rounds_of(...).room records, or more
// where a round brings more. Returns the job's repeats on rank 0, and none
// on the others.
Repeats count_repeats(std::vector<Record> &own, std::vector<Record> &room,
                      unsigned long long per_round, MPI_Comm comm,
                      const Wait &wait, const Counted &counted);

}  // namespace varn_uuid_tool

#endif
