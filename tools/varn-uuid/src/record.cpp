// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "record.h"

namespace varn_uuid_tool {

bool before(const Record &a, const Record &b) {
  return VARN_Uuid_compare(a.bytes, b.bytes) < 0;
}

}  // namespace varn_uuid_tool
