/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The enclosing library's own code beside the module's: its one name,
 * exported whatever visibility the library's build gives its names. */
#include "varn_uuid.h"

__attribute__((visibility("default"))) void Enclosing_new_id(VARN_Uuid id);

void Enclosing_new_id(VARN_Uuid id) { VARN_Uuid_generate(id); }
