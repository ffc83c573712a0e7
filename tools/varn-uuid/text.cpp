// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "text.h"

namespace varn_uuid_tool {

std::string ranges(const std::set<int> &ranks) {
  std::string text;
  for (auto it = ranks.begin(); it != ranks.end();) {
    const int first = *it;
    int last = first;
    // This increment also advances the outer loop: the set is sorted, so 0, 1, 5 stops at 5, where
    // the next range starts.
    while (++it != ranks.end() && *it == last + 1) {
      last = *it;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(first);
    // A lone rank stays a single number, without a dash.
    if (last != first) {
      text += "-" + std::to_string(last);
    }
  }
  return text;
}

}  // namespace varn_uuid_tool
