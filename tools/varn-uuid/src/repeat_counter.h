/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The equal identifiers among records given in order: how many repeat one
// before them, of how many values, and the first few of those values, with
// the ranks that made them where the order tells them; and the repeats of
// parts of the records, each part holding every copy of its values, added
// up into those of all.
#ifndef VARN_UUID_TOOL_REPEAT_COUNTER_H
#define VARN_UUID_TOOL_REPEAT_COUNTER_H

#include <cstddef>
#include <set>
#include <vector>

#include "record.h"

namespace varn_uuid_tool {

// Equal identifiers among all: how many repeat one before them in the
// order of before(), how many values were made more than once, and the
// first few of those values in that order, with the ranks that made them.
struct Repeats {
  struct Value {
    Record record;
    unsigned long long times;
    std::set<int> ranks;
  };
  static constexpr std::size_t values_shown = 5;

  unsigned long long copies = 0;
  unsigned long long values = 0;
  std::vector<Value> shown;
};

// Counts the repeats of records given in order, each with the rank that
// made it.
class RepeatCounter {
 public:
  void add(const Record &record, int rank);
  unsigned long long records() const { return records_; }
  const Repeats &repeats() const { return repeats_; }

 private:
  Repeats repeats_;
  unsigned long long records_ = 0;
  Record previous_{};
  int previous_rank_ = 0;
  bool in_value_ = false;  // the previous record repeats the one before it
  bool shown_ = false;     // ... and that value is one of those shown
};

// The repeats of count records in order from first on, whose ranks are not
// known: the values shown name none.
Repeats repeats_of_sorted(const Record *first, std::size_t count);

// Adds to all the repeats of a part of the records whose values all holds
// none of: their counts, and the first values of the two, in order.
void add_repeats(Repeats &all, const Repeats &part);

}  // namespace varn_uuid_tool

#endif
