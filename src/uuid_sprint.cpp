// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "uuid_layout.h"

extern "C" void VARN_Uuid_sprint(const VARN_Uuid uuid, char *str) {
  using namespace varn_uuid;

  std::int32_t random = 0;
  double time = 0.0;
  char name[VARN_UUID_NAME_BYTES + 1] = {};
  std::memcpy(&random, uuid + random_offset, sizeof random);
  std::memcpy(&time, uuid + time_offset, sizeof time);
  std::memcpy(name, uuid + name_offset, VARN_UUID_NAME_BYTES);
  std::sprintf(str, "%" PRId32 "-%f-%s", random, time, name);
}
