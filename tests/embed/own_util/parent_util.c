/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The parent's own byte-order utility. */
#include "varn_util.h"

void VARN_Util_swap_bytes(void *data, int32_t width, int32_t count) {
  unsigned char *bytes = data;
  int32_t i, low, high;

  for (i = 0; i < count; ++i, bytes += width) {
    for (low = 0, high = width - 1; low < high; ++low, --high) {
      unsigned char byte = bytes[low];
      bytes[low] = bytes[high];
      bytes[high] = byte;
    }
  }
}
