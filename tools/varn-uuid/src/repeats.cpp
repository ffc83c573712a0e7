// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "repeats.h"

#include <utility>

namespace varn_uuid_tool {

// Drains the merge into a RepeatCounter and hands each record on after counting it, so the count
// passed starts at 1; each must hold a callable, as calling an empty std::function throws.
RepeatCounter count_repeats(std::vector<Record> own, std::size_t per_rank,
                            MPI_Comm comm, SpareChunks &spare,
                            const EachRecord &each, const Wait &wait) {
  MergedRecords merged(std::move(own), per_rank, comm, spare, wait);
  RepeatCounter counter;
  Record record{};
  int rank = 0;
  while (merged.next(record, rank)) {
    counter.add(record, rank);
    each(record, counter.records());
  }
  return counter;
}

}  // namespace varn_uuid_tool
