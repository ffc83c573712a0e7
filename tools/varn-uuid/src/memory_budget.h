/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The memory that a command's identifiers take: whether every host, and each
// rank, has room for them before any is made, and what is said where memory
// runs out after all.
#ifndef VARN_UUID_TOOL_MEMORY_BUDGET_H
#define VARN_UUID_TOOL_MEMORY_BUDGET_H

#include <functional>
#include <vector>

#include "record.h"

namespace varn_uuid_tool {

struct Job;

// Held by main for the whole run, as it ends a job that runs out of memory
// in the command that reserved it.
class MemoryBudget {
 public:
  // Whether count identifiers on every rank, and the extra bytes that each
  // rank needs beside them, fit, with what MPI maps for each of the peers
  // that the rank exchanges large messages with: the ranks of each host find
  // out together whether they fit in the host's memory and in each rank's
  // address space, and then each allocates its records, and its buffers
  // with allocate_buffers (which throws std::bad_alloc where it cannot).
  // Where any does not, rank 0 says so for the command (make, check), and
  // every rank returns false. The ranks wait for one another within job's
  // time limit.
  bool reserve(const char *command, unsigned long long count,
               double extra_bytes, int peers, Job &job,
               std::vector<Record> &records,
               const std::function<void()> &allocate_buffers);

  // Where an allocation fails after the ranks agreed that all of theirs
  // were made, while the others may wait in a send or a receive and cannot
  // be told: says so, from the rank that it failed on, for the command that
  // reserved, and ends the whole job with status 3 (MPI_Abort).
  [[noreturn]] void out_of_memory(const char *step) const;

 private:
  const char *command_ = nullptr;  // none reserved yet
  unsigned long long count_ = 0;
};

}  // namespace varn_uuid_tool

#endif
