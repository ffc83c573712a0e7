/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The record's layout of varn_uuid.h, held to the types that the operations
// move its fields as: they compile only where it is what the header says.
#ifndef VARN_UUID_LAYOUT_H
#define VARN_UUID_LAYOUT_H

#include <cstdint>
#include <limits>

#include "varn_uuid.h"

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "the time field is an IEEE 754 binary64");
static_assert(VARN_UUID_RANDOM_OFFSET == 0);
static_assert(VARN_UUID_TIME_OFFSET ==
              VARN_UUID_RANDOM_OFFSET + sizeof(std::int32_t));
static_assert(VARN_UUID_NAME_OFFSET == VARN_UUID_TIME_OFFSET + sizeof(double));
static_assert(VARN_UUID_NAME_OFFSET + VARN_UUID_NAME_BYTES == VARN_UUID_BYTES);
static_assert(sizeof(VARN_Uuid) == VARN_UUID_BYTES);

#endif
