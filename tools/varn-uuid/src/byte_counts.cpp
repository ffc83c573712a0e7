// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "byte_counts.h"

#include <cstdio>
#include <cstdlib>

namespace varn_uuid_tool {

namespace {

// A number of bytes in its unit, with digits after the point (none in
// bytes), and what it reads as, in bytes.
struct Shown {
  std::string text;
  double value;
};

Shown shown(double bytes, int digits) {
  const char *units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  std::size_t unit = 0;
  double scale = 1;
  while (bytes / scale >= 1024 && unit + 1 < sizeof units / sizeof *units) {
    scale *= 1024;
    ++unit;
  }
  char number[64];
  std::snprintf(number, sizeof number, "%.*f", unit == 0 ? 0 : digits,
                bytes / scale);
  return {std::string(number) + " " + units[unit],
          std::strtod(number, nullptr) * scale};
}

}  // namespace

std::string bytes_text(double bytes) { return shown(bytes, 1).text; }

NeedAndRoom need_and_room_text(double needed, double room) {
  // Whole bytes differ in the 16th digit of the largest unit at the most.
  constexpr int most_digits = 16;
  Shown need = shown(needed, 1);
  Shown has = shown(room, 1);
  for (int digits = 2;
       needed > room && need.value <= has.value && digits <= most_digits;
       ++digits) {
    need = shown(needed, digits);
    has = shown(room, digits);
  }
  return {need.text, has.text};
}

}  // namespace varn_uuid_tool
