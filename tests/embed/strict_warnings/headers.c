/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The module's headers, as an enclosing library's C code includes them. */
#include "varn_util.h"
#include "varn_uuid.h"

int varn_headers_as_c(void);
