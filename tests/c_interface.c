/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* Compiled as C99 with -pedantic: the public headers are plain C and need no
 * MPI header. */
#include <string.h>

#include "varn_util.h"
#include "varn_uuid.h"

int varn_c_interface_check(void);

int varn_c_interface_check(void) {
  VARN_Uuid a;
  VARN_Uuid b;
  char text[VARN_UUID_TEXT_BYTES];
  unsigned char pair[2] = {1, 2};

  VARN_Uuid_copy(VARN_UUID_NULL, a);
  VARN_Uuid_copy(a, b);
  b[VARN_UUID_BYTES - 1] = 1;
  VARN_Uuid_swap_bytes(a);
  VARN_Uuid_sprint(a, text);
  VARN_Util_swap_bytes(pair, 2, 1);

  if (strcmp(text, "0-0.000000-") != 0) return 1;
  if (!VARN_Uuid_is_equal(a, VARN_UUID_NULL)) return 2;
  if (VARN_Uuid_is_equal(a, b)) return 3;
  if (VARN_Uuid_compare(a, b) >= 0) return 4;
  if (pair[0] != 2 || pair[1] != 1) return 5;
  if (sizeof(VARN_Uuid) != VARN_UUID_BYTES) return 6;
  return 0;
}
