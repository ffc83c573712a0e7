// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "wait.h"

namespace varn_uuid_tool {

void wait_for(Job &, MPI_Request *requests, int count, const char *) {
  MPI_Waitall(count, requests, MPI_STATUSES_IGNORE);
}

}  // namespace varn_uuid_tool
