// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include <unistd.h>

#include <cstdlib>

#include "varn_uuid.h"

extern "C" {

void VARN_Uuid_init(void) { srand48(static_cast<long>(getpid())); }

void VARN_Uuid_finalize(void) {}
}
