/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// One identifier as the program holds it, and the order in which equal ones
// come together. No MPI, so that the analysis, which counts them, needs
// none either.
#ifndef VARN_UUID_TOOL_RECORD_H
#define VARN_UUID_TOOL_RECORD_H

#include "varn_uuid.h"

namespace varn_uuid_tool {

struct Record {
  VARN_Uuid bytes;
};

// The order of VARN_Uuid_compare.
bool before(const Record &a, const Record &b);

}  // namespace varn_uuid_tool

#endif
