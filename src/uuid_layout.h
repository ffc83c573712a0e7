/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Where the record's fields lie, for the operations that move them.
#ifndef VARN_UUID_LAYOUT_H
#define VARN_UUID_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <limits>

#include "varn_uuid.h"

namespace varn_uuid {

constexpr std::size_t random_offset = 0;
constexpr std::size_t time_offset = 4;
constexpr std::size_t name_offset = 12;

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "the time field is an IEEE 754 binary64");
static_assert(time_offset == random_offset + sizeof(std::int32_t));
static_assert(name_offset == time_offset + sizeof(double));
static_assert(name_offset + VARN_UUID_NAME_BYTES == VARN_UUID_BYTES);
static_assert(sizeof(VARN_Uuid) == VARN_UUID_BYTES);

}  // namespace varn_uuid

#endif
