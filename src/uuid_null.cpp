// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "varn_uuid.h"

extern "C" {
const VARN_Uuid VARN_UUID_NULL = {};
}
