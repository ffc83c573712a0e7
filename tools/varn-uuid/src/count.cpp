// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "count.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace varn_uuid_tool {

const char *count_error(const char *text, unsigned long long &count) {
  // A minus sign before digits is a whole number still, just not a count.
  const bool negative = *text == '-';
  const char *digits = negative ? text + 1 : text;
  const char *c = digits;
  while (std::isdigit(static_cast<unsigned char>(*c)) != 0) {
    ++c;
  }
  if (*c != '\0' || c == digits) {
    return "not a whole number";
  }
  if (negative) {
    return "not a positive number";
  }
  errno = 0;
  count = std::strtoull(text, nullptr, 10);
  if (errno == ERANGE) {
    return "more identifiers than any memory holds";
  }
  return count == 0 ? "not a positive number" : nullptr;
}

}  // namespace varn_uuid_tool
