// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <cstring>

#include "varn_uuid.h"

extern "C" void VARN_Uuid_copy(const VARN_Uuid src, VARN_Uuid dest) {
  std::memcpy(dest, src, VARN_UUID_BYTES);
}
