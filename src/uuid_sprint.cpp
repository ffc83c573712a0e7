// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "uuid_layout.h"

extern "C" void VARN_Uuid_sprint(const VARN_Uuid uuid, char *str) {
  std::int32_t random = 0;
  double time = 0.0;
  // The extra byte stays zero, so %s stops even when the name fills all 20 bytes.
  char name[VARN_UUID_NAME_BYTES + 1] = {};
  std::memcpy(&random, uuid + VARN_UUID_RANDOM_OFFSET, sizeof random);
  std::memcpy(&time, uuid + VARN_UUID_TIME_OFFSET, sizeof time);
  std::memcpy(name, uuid + VARN_UUID_NAME_OFFSET, VARN_UUID_NAME_BYTES);
  // %f keeps six decimals, so times less than a microsecond apart can print alike.
  std::sprintf(str, "%" PRId32 "-%f-%s", random, time, name);
}
