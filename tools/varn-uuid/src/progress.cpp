// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "progress.h"

#include <cstdio>

namespace varn_uuid_tool {

void Progress::start(const char *step, unsigned long long total) {
  step_ = step;
  total_ = total;
  next_ = 0;
  advance(0);
}

void Progress::draw(unsigned long long done) {
  drawn_ = true;
  if (total_ == 0) {  // a step that cannot tell how far it is
    std::fprintf(stderr, "\r%s\033[K", step_);
    next_ = ~0ULL;
    return;
  }
  // In long double, since done * 100 can overflow.
  const auto percent = static_cast<unsigned long long>(
      static_cast<long double>(done) * 100 / static_cast<long double>(total_));
  // "\033[K" clears the rest of the line that the last draw left.
  std::fprintf(stderr, "\r%s: %llu%%\033[K", step_, percent);
  next_ = static_cast<unsigned long long>(
      static_cast<long double>(total_) * static_cast<long double>(percent + 1) /
      100);
}

void Progress::clear() {
  if (drawn_) {
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }
}

}  // namespace varn_uuid_tool
