// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "command.h"
#include "memory_budget.h"

namespace varn_uuid_tool {

// Reserves memory first and returns false without making anything where that fails; then fills
// records in place, between VARN_Uuid_init and VARN_Uuid_finalize.
bool make_identifiers(const char *command, unsigned long long count,
                      double extra_bytes, int peers, Job &job,
                      const std::function<void()> &allocate_buffers,
                      Progress &progress, std::vector<Record> &records) {
  if (!job.memory.reserve(command, count, extra_bytes, peers, job, records,
                          allocate_buffers)) {
    return false;
  }
  progress.start("making identifiers", count);
  VARN_Uuid_init();
  // Relies on records holding count entries once reserve has returned true. Progress gets the
  // number done, i + 1, so the last call reports count.
  for (unsigned long long i = 0; i < count; ++i) {
    VARN_Uuid_generate(records[i].bytes);
    progress.advance(i + 1);
  }
  VARN_Uuid_finalize();
  return true;
}

}  // namespace varn_uuid_tool
