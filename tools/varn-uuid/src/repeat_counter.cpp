// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "repeat_counter.h"

namespace varn_uuid_tool {

void RepeatCounter::add(const Record &record, int rank) {
  const bool repeats =
      records_ > 0 && VARN_Uuid_is_equal(previous_.bytes, record.bytes);
  if (repeats) {
    ++repeats_.copies;
    if (!in_value_) {
      ++repeats_.values;
      shown_ = repeats_.shown.size() < Repeats::values_shown;
      if (shown_) {
        repeats_.shown.push_back({previous_, 1, {previous_rank_}});
      }
    }
    if (shown_) {
      ++repeats_.shown.back().times;
      repeats_.shown.back().ranks.insert(rank);
    }
  }
  in_value_ = repeats;
  previous_ = record;
  previous_rank_ = rank;
  ++records_;
}

}  // namespace varn_uuid_tool
