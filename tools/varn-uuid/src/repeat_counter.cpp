// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "repeat_counter.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace varn_uuid_tool {

// Counts equal records by comparing neighbours, which finds them all only where equal records lie
// side by side. RepeatCounter takes one record at a time and remembers the one before it,
// repeats_of_sorted walks an array run by run, and add_repeats joins two results. For A A A B B,
// copies is 3 and values is 2.
void RepeatCounter::add(const Record &record, int rank) {
  const bool repeats = records_ > 0 && same(previous_, record);
  if (repeats) {
    ++repeats_.copies;
    if (!in_value_) {
      ++repeats_.values;
      shown_ = repeats_.shown.size() < Repeats::values_shown;
      if (shown_) {
        // A value is known to repeat only at its second copy, so the entry starts with the first
        // copy and its rank; the lines below then bring times to 2.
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

Repeats repeats_of_sorted(const Record *first, std::size_t count) {
  Repeats repeats;
  std::size_t at = 0;
  while (at < count) {
    std::size_t end = at + 1;
    while (end < count && same(first[at], first[end])) {
      ++end;
    }
    const std::size_t times = end - at;
    if (times > 1) {
      repeats.copies += times - 1;
      ++repeats.values;
      if (repeats.shown.size() < Repeats::values_shown) {
        repeats.shown.push_back({first[at], times, {}});
      }
    }
    at = end;
  }
  return repeats;
}

void add_repeats(Repeats &all, const Repeats &part) {
  all.copies += part.copies;
  all.values += part.values;
  std::vector<Repeats::Value> shown;
  // Both lists are in order and hold the first values of their part, so the first five of the
  // merge are the first five of the whole. A value in both parts would be listed and counted
  // twice.
  std::merge(std::make_move_iterator(all.shown.begin()),
             std::make_move_iterator(all.shown.end()), part.shown.begin(),
             part.shown.end(), std::back_inserter(shown),
             [](const Repeats::Value &a, const Repeats::Value &b) {
               return before(a.record, b.record);
             });
  shown.resize(std::min(shown.size(), Repeats::values_shown));
  all.shown = std::move(shown);
}

}  // namespace varn_uuid_tool
