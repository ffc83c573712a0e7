// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cstring>

#include "varn_uuid.h"

extern "C" {

int VARN_Uuid_is_equal(const VARN_Uuid uuid1, const VARN_Uuid uuid2) {
  // Bitwise, not numeric: times 0.0 and -0.0 count as different.
  return std::memcmp(uuid1, uuid2, VARN_UUID_BYTES) == 0 ? 1 : 0;
}

int VARN_Uuid_compare(const VARN_Uuid uuid1, const VARN_Uuid uuid2) {
  // On a little-endian host, random number 256 (00 01 00 00) sorts before 1 (01 00 00 00).
  return std::memcmp(uuid1, uuid2, VARN_UUID_BYTES);
}
}
