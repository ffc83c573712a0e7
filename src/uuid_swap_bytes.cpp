// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cstdint>

#include "uuid_layout.h"
#include "varn_util.h"

extern "C" void VARN_Uuid_swap_bytes(VARN_Uuid uuid) {
  VARN_Util_swap_bytes(uuid + VARN_UUID_RANDOM_OFFSET, sizeof(std::int32_t), 1);
  // One element of 8 bytes: byte 4 trades places with byte 11, 5 with 10, and so on.
  VARN_Util_swap_bytes(uuid + VARN_UUID_TIME_OFFSET, sizeof(double), 1);
}
